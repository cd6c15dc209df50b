// SDL events reach the game as a player means them: a click on the Play button's pixels
// (whatever the window's shape) starts play as the button's call does, a click on the bars
// does nothing, the developer keys act only in a --dev run, Escape quits, and minimising
// pauses. Runs the real menu; SDL events are plain structs here, no display is opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "battle/PlayerData.h"
#include "flow/MenuUI.h"
#include "host/core/Component.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/platform/Store.h"
#include "host/sim/GameSession.h"
#include "render/WindowInput.h"

namespace kw {

class PauseProbe : public Component {
public:
    int pauses = 0, resumes = 0, focusLost = 0;
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
    void OnApplicationFocus(bool focused) override { focusLost += !focused; }
    static void Reflect(TypeBuilder&) {}
};
KW_COMPONENT(PauseProbe)

namespace {

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
    }
    return e;
}

SDL_Event Key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class WindowInputTest : public ::testing::Test {
protected:
    void Start() {
        dir = std::filesystem::temp_directory_path() /
              ("kw-window-input-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // A returning player's store: past the first-run tutorial, Play starts play.
        Store::Open(GameSession::StorePath(dir)).SetInt("TutorialUI", 1);
        session = std::make_unique<GameSession>(
            GameSession::Options{dir, std::filesystem::path(KW_TEST_SOURCE_DIR) / "content", "0"});
        Frames(3);
    }
    void TearDown() override {
        session.reset();
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->world().Frame(1.0 / 60, (++frame) / 60.0);
    }
    void Click(WindowInput& input, const Viewport& vp, int x, int y) {
        input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, x, y), vp, session->world());
        Frames(1);
        input.Handle(Mouse(SDL_MOUSEMOTION, x + 1, y), vp, session->world());
        input.Handle(Mouse(SDL_MOUSEBUTTONUP, x + 1, y), vp, session->world());
        Frames(2);
    }

    std::filesystem::path dir;
    std::unique_ptr<GameSession> session;
    int frame = 0;
};

TEST_F(WindowInputTest, AClickOnThePlayButtonsPixelsStartsPlayInAnyWindowShape) {
    struct Case {
        int width, height;
        int x, y;  // where the Play button (canvas 540, 420) shows, SDL pixels from the top
    };
    const Case cases[] = {
        {540, 960, 270, 750},   // the default window: canvas at half size
        {1080, 960, 540, 750},  // wide: bars left and right
        {540, 1200, 270, 870},  // tall: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Start();
        WindowInput input(false);
        const Viewport vp = Viewport::Fit(c.width, c.height);
        ASSERT_FALSE(MenuUI::IsGame);
        Click(input, vp, c.x, c.y - 150);  // above the button: still the menu
        EXPECT_FALSE(MenuUI::IsGame);
        Click(input, vp, c.x, c.y);
        EXPECT_TRUE(MenuUI::IsGame);
        TearDown();
    }
}

TEST_F(WindowInputTest, ClicksOnTheBarsTouchNothing) {
    Start();
    WindowInput input(false);
    const Viewport vp = Viewport::Fit(1080, 960);  // bars 270 pixels wide either side
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 750), vp, session->world());
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 750), vp, session->world());
    Input::Driver::BeginFrame();
    EXPECT_TRUE(Input::Events().empty());
}

TEST_F(WindowInputTest, DeveloperKeysActOnlyInADevRunAndEscapeAlwaysQuits) {
    Start();
    PlayerData* player = session->world().FindObjectOfType<PlayerData>();
    ASSERT_NE(player, nullptr);
    const int level = player->level;
    const Viewport vp = Viewport::Fit(540, 960);
    WindowInput playerRun(false);
    playerRun.Handle(Key(SDLK_n), vp, session->world());
    Frames(2);
    EXPECT_EQ(player->level, level);
    WindowInput devRun(true);
    devRun.Handle(Key(SDLK_n), vp, session->world());
    Frames(2);
    EXPECT_EQ(player->level, level + 1);
    EXPECT_FALSE(session->quit());
    playerRun.Handle(Key(SDLK_ESCAPE), vp, session->world());
    Frames(1);
    EXPECT_TRUE(session->quit());
}

TEST_F(WindowInputTest, MinimisingPausesOnceAndClosingAsksToQuit) {
    Start();
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    WindowInput input(false);
    const Viewport vp = Viewport::Fit(540, 960);
    World& w = session->world();
    input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), vp, w);
    input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), vp, w);
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), vp, w);
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(probe->focusLost, 1);
    input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED), vp, w);
    input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED), vp, w);  // a restore of a normal window
    EXPECT_EQ(probe->resumes, 1);
    EXPECT_TRUE(input.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE), vp, w));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(input.Handle(quit, vp, w));
}

}  // namespace
}  // namespace kw
