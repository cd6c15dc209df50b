// The widget painter drawing into a hidden window, read back pixel by pixel. Needs a display
// (the suite runs under xvfb-run); without one every test skips, unless KW_REQUIRE_GL is set
// (as the run under xvfb-run sets it), when every test fails instead.

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/InputField.h"
#include "host/ui/Label.h"
#include "host/ui/Mask.h"
#include "render/GameWindow.h"
#include "render/UiPainter.h"
#include "render/Viewport.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// 540x960: half the canvas, the window's default size.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Rgb {
    int r, g, b;
};

// Looks with exact colours, so a pixel says which widget drew it.
constexpr const char* kLooks = R"({
  "fonts": {"sizes": [20, 40, 80]},
  "pressed": {"brightness": 0.5},
  "disabled": {"saturation": 0, "brightness": 0.5, "alpha": 1},
  "unknown": {"color": "#808080"},
  "input": {"color": "#000000", "textColor": "#ffffff", "placeholderColor": "#808080",
            "caretColor": "#00ff00", "padding": 10},
  "sprites": {"red": {"color": "#ff0000"}, "blue": {"color": "#0000ff"}}
})";

class UiPainterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The game's own window (a sanitizer build keeps the GL driver mapped for the leak
        // report, as in the game).
        std::string error;
        window_holder_ = GameWindow::Open(kWidth, kHeight, error);
        if (!window_holder_) {
            no_window_ = error;
            return;
        }
        window_ = window_holder_->window();
        gl_ = window_holder_->context();
        content_ = fs::temp_directory_path() / "kw_ui_painter_test";
        fs::create_directories(content_);
        std::ofstream(content_ / "ui.json") << kLooks;
        painter_ = new UiPainter(window_, gl_, content_);
    }
    static void TearDownTestSuite() {
        delete painter_;
        painter_ = nullptr;
        window_holder_.reset();
        window_ = nullptr;
        gl_ = nullptr;
        if (!content_.empty()) fs::remove_all(content_);
    }
    void SetUp() override {
        if (painter_) return;
        // A run meant to draw that cannot would otherwise pass with nothing checked.
        const char* require = std::getenv("KW_REQUIRE_GL");
        if (require && *require && std::string(require) != "0") {
            FAIL() << "no display or GL context, and KW_REQUIRE_GL is set: " << no_window_;
        }
        GTEST_SKIP() << "no display or GL context: " << no_window_;
    }

    // Draws the world on black and reads the picture back.
    void Paint() { Paint(world_); }
    void Paint(World& world) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter_->Draw(world, Viewport::Fit(kWidth, kHeight));
        pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    // The pixel at a canvas point (GL rows run bottom-up, as the canvas does).
    Rgb At(float cx, float cy) const {
        const int x = static_cast<int>(cx * kWidth / Viewport::kCanvasWidth);
        const int y = static_cast<int>(cy * kHeight / Viewport::kCanvasHeight);
        const unsigned char* p = &pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels in a canvas rectangle for which `test` holds.
    template <class Test>
    int Count(CanvasRect r, Test test) const {
        int n = 0;
        for (float y = r.yMin; y < r.yMax; y += 2) {
            for (float x = r.xMin; x < r.xMax; x += 2) n += test(At(x, y)) ? 1 : 0;
        }
        return n;
    }
    // The lowest and highest canvas rows in `r` holding a pixel for which `test` holds.
    template <class Test>
    std::pair<float, float> Rows(CanvasRect r, Test test) const {
        float lo = r.yMax, hi = r.yMin;
        for (float y = r.yMin; y < r.yMax; y += 2) {
            for (float x = r.xMin; x < r.xMax; x += 2) {
                if (test(At(x, y))) {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
            }
        }
        return {lo, hi};
    }

    // A new object in the current world with one widget placed on it.
    template <class T>
    T* Add(const char* name, Vec2 center, Vec2 size) {
        T* w = GameObject::Create(name)->AddComponent<T>();
        w->Place(center, size);
        return w;
    }
    Image* AddImage(const char* name, const char* sprite, Vec2 center, Vec2 size) {
        Image* image = Add<Image>(name, center, size);
        image->sprite = sprite;
        return image;
    }

    static bool Near(Rgb a, Rgb b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static bool Bright(Rgb c) { return c.r > 128 && c.g > 128 && c.b > 128; }
    static inline std::unique_ptr<GameWindow> window_holder_;

    static inline SDL_Window* window_ = nullptr;
    static inline SDL_GLContext gl_ = nullptr;
    static inline UiPainter* painter_ = nullptr;
    static inline fs::path content_;
    static inline std::string no_window_;  // why the window could not open

    World world_;
    std::vector<unsigned char> pixels_;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};

TEST_F(UiPainterTest, ImagesDrawTheirSpriteTintedInHierarchyOrder) {
    AddImage("Red", "red", {300, 300}, {400, 200});
    Image* tinted = AddImage("Tinted", "red", {800, 300}, {200, 200});
    tinted->color = {0.5f, 1, 1, 1};
    AddImage("Unknown", "no_such_sprite", {300, 700}, {200, 200});
    AddImage("Plain", "", {800, 700}, {200, 200});
    // A later sibling lies on top.
    AddImage("Under", "red", {540, 1100}, {200, 200});
    AddImage("Over", "blue", {540, 1100}, {100, 100});
    Paint();
    EXPECT_TRUE(Near(At(300, 300), kRed));
    EXPECT_TRUE(Near(At(150, 300), kRed));
    EXPECT_TRUE(Near(At(300, 450), kBlack)) << "outside the rectangle";
    EXPECT_TRUE(Near(At(800, 300), {128, 0, 0}));
    EXPECT_TRUE(Near(At(300, 700), {128, 128, 128}));
    EXPECT_TRUE(Near(At(800, 700), {255, 255, 255}));
    EXPECT_TRUE(Near(At(540, 1100), {0, 0, 255}));
    EXPECT_TRUE(Near(At(470, 1100), kRed));
}

// A filled image shows the part `amount` from its origin; the rest stays unpainted.
TEST_F(UiPainterTest, FilledImagesShowTheirPart) {
    struct Case {
        const char* name;
        FillMethod method;
        FillOrigin origin;
        float amount;
        std::vector<Vec2> filled, empty;  // offsets from the centre, rectangle 400x400
    };
    const std::vector<Case> cases = {
        {"left half", FillMethod::Horizontal, FillOrigin::Left, 0.5f, {{-100, 0}}, {{100, 0}}},
        {"right quarter",
         FillMethod::Horizontal,
         FillOrigin::Right,
         0.25f,
         {{170, 0}},
         {{50, 0}, {-100, 0}}},
        {"bottom third", FillMethod::Vertical, FillOrigin::Bottom, 0.33f, {{0, -150}}, {{0, 0}}},
        {"top half", FillMethod::Vertical, FillOrigin::Top, 0.5f, {{0, 100}}, {{0, -100}}},
        // Clockwise from the top: a quarter is the upper right.
        {"radial quarter from the top",
         FillMethod::Radial,
         FillOrigin::Top,
         0.25f,
         {{100, 100}, {190, 190}},
         {{-100, 100}, {100, -100}, {-100, -100}}},
        {"radial three quarters from the left",
         FillMethod::Radial,
         FillOrigin::Left,
         0.75f,
         {{-100, 100}, {100, 100}, {100, -100}, {190, -190}},
         {{-100, -100}}},
        {"none shown", FillMethod::Horizontal, FillOrigin::Left, 0, {}, {{0, 0}, {-190, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Image* image = AddImage("Bar", "red", {540, 960}, {400, 400});
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        Paint(world);
        for (Vec2 d : c.filled)
            EXPECT_TRUE(Near(At(540 + d.x, 960 + d.y), kRed)) << d.x << "," << d.y;
        for (Vec2 d : c.empty)
            EXPECT_TRUE(Near(At(540 + d.x, 960 + d.y), kBlack)) << d.x << "," << d.y;
    }
}

// A button's graphic (the image on its object) looks darker while a finger holds it and
// greyed while it cannot be used.
TEST_F(UiPainterTest, ButtonImagesShowPressedAndDisabled) {
    Image* held = AddImage("Held", "red", {300, 500}, {300, 200});
    held->gameObject().AddComponent<Button>()->Place({300, 500}, {300, 200});
    Image* off = AddImage("Off", "red", {800, 500}, {300, 200});
    Button* offButton = off->gameObject().AddComponent<Button>();
    offButton->Place({800, 500}, {300, 200});
    offButton->interactable = false;
    AddImage("Idle", "red", {300, 900}, {300, 200})
        ->gameObject()
        .AddComponent<Button>()
        ->Place({300, 900}, {300, 200});
    Input::QueuePointer(PointerEvent::Phase::Down, {300, 500}, 0);
    world_.Frame(1 / 60.0, 1 / 60.0);
    Paint();
    EXPECT_TRUE(Near(At(300, 500), {128, 0, 0}));
    EXPECT_TRUE(Near(At(800, 500), {38, 38, 38}));
    EXPECT_TRUE(Near(At(300, 900), kRed));

    Input::QueuePointer(PointerEvent::Phase::Up, {300, 500}, 0);
    world_.Frame(1 / 60.0, 2 / 60.0);
    Paint();
    EXPECT_TRUE(Near(At(300, 500), kRed)) << "still pressed after the finger came up";
}

TEST_F(UiPainterTest, LabelsDrawTextAlignedInTheirRectangle) {
    struct Case {
        TextAlignment alignment;
        CanvasRect inked;  // where the text must show
        CanvasRect blank;  // where it must not
    };
    // The label's rectangle is 800x400 around (540, 960); "Keep" at 80 is about 200 wide.
    const std::vector<Case> cases = {
        {TextAlignment::UpperLeft, {140, 1060, 440, 1160}, {640, 760, 940, 1160}},
        {TextAlignment::MiddleCenter, {390, 900, 690, 1020}, {140, 760, 340, 1160}},
        {TextAlignment::LowerRight, {640, 760, 940, 860}, {140, 760, 440, 1160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        World world;
        Label* label = Add<Label>("Text", {540, 960}, {800, 400});
        label->text = "Keep";
        label->fontSize = 80;
        label->alignment = c.alignment;
        Paint(world);
        EXPECT_GT(Count(c.inked, Bright), 40);
        EXPECT_EQ(Count(c.blank, Bright), 0);
    }
}

TEST_F(UiPainterTest, RichTextRunsKeepTheirColours) {
    Label* label = Add<Label>("Text", {540, 960}, {1000, 200});
    label->text = "<color=#00ff00>GGGG</color> <color=#0000ff>BBBB</color>";
    label->fontSize = 80;
    Paint();
    auto green = [](Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; };
    auto blue = [](Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    EXPECT_GT(Count({40, 860, 540, 1060}, green), 40);
    EXPECT_EQ(Count({40, 860, 540, 1060}, blue), 0);
    EXPECT_GT(Count({540, 860, 1040, 1060}, blue), 40);
    EXPECT_EQ(Count({540, 860, 1040, 1060}, green), 0);
}

// Text wider than its rectangle wraps at spaces; a line break always starts a line.
TEST_F(UiPainterTest, LongTextWrapsIntoLines) {
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const std::vector<Case> cases = {
        {"one two", 900, 1},
        {"one two three four five six", 200, 3},
        {"one\ntwo", 900, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        World world;
        Label* label = Add<Label>("Text", {540, 960}, {c.width, 800});
        label->text = c.text;
        label->fontSize = 40;
        Paint(world);
        const auto [lo, hi] = Rows({0, 500, 1080, 1420}, Bright);
        ASSERT_LT(lo, hi);
        const float lines = (hi - lo) / 40.0f;  // rows of ink over the line height
        EXPECT_NEAR(lines, c.lines - 0.3f, 0.45f) << "ink from " << lo << " to " << hi;
        EXPECT_EQ(Count({0, 0, 540 - c.width / 2 - 4, 1920}, Bright), 0) << "text left of the box";
    }
}

TEST_F(UiPainterTest, InputFieldShowsTextPlaceholderAndCaret) {
    InputField* field = Add<InputField>("Name", {540, 960}, {800, 120});
    field->placeholder = "Your name";
    auto grey = [](Rgb c) {
        return c.r > 90 && std::abs(c.r - c.g) < 8 && std::abs(c.r - c.b) < 8 && c.r < 180;
    };
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto caret = [](Rgb c) { return c.g > 200 && c.r < 60; };
    const CanvasRect box{140, 900, 940, 1020};
    Paint();
    EXPECT_GT(Count(box, grey), 20);
    EXPECT_EQ(Count(box, caret), 0);

    field->TypeText("Ann");
    ASSERT_TRUE(field->focused());
    Paint();
    EXPECT_GT(Count(box, white), 20);
    EXPECT_GT(Count(box, caret), 3);
    field->EndEdit();
}

// An image whose material draws outside the masks leaves the masks' rectangles bare.
TEST_F(UiPainterTest, InverseMaskedImageLeavesHoles) {
    Image* dim = AddImage("Dim", "red", {540, 960}, {1080, 1920});
    dim->material.SetInt(Material::kStencilComp, Material::kStencilNotEqual);
    Add<Mask>("Hole", {300, 500}, {200, 200});
    Add<Mask>("Other", {700, 1400}, {200, 200});
    Paint();
    EXPECT_TRUE(Near(At(300, 500), kBlack));
    EXPECT_TRUE(Near(At(700, 1400), kBlack));
    for (Vec2 p :
         {Vec2{300, 650}, Vec2{300, 350}, Vec2{150, 500}, Vec2{450, 500}, Vec2{900, 100}}) {
        EXPECT_TRUE(Near(At(p.x, p.y), kRed)) << p.x << "," << p.y;
    }
}

// Looks that cannot be read leave the game drawable: a file that is not JSON draws every
// sprite grey, a value of the wrong kind keeps its default.
TEST_F(UiPainterTest, BadLooksFallBack) {
    struct Case {
        const char* file;
        Rgb red;  // how the sprite "red" shows
    };
    const std::vector<Case> cases = {
        {"{not json", {128, 128, 128}},
        {R"({"sprites": {"red": {"color": 5, "rounding": "round"}}, "fonts": 3})", {255, 255, 255}},
        {R"({"sprites": []})", {128, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path dir = content_ / "bad";
        fs::create_directories(dir);
        std::ofstream(dir / "ui.json") << c.file;
        {
            UiPainter painter(window_, gl_, dir);
            World world;
            AddImage("Box", "red", {540, 960}, {400, 400});
            Add<Label>("Text", {540, 400}, {800, 200})->text = "Still here";
            glClear(GL_COLOR_BUFFER_BIT);
            painter.Draw(world, Viewport::Fit(kWidth, kHeight));
            pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
            EXPECT_TRUE(Near(At(540, 960), c.red));
            EXPECT_GT(Count({140, 300, 940, 500}, Bright), 20);
        }
        fs::remove_all(dir);
    }
}

// A font file that is not a font (junk, empty, text) must not stop the window: the text
// shows in the default font.
TEST_F(UiPainterTest, BadFontFilesDrawInTheDefaultFont) {
    std::string junk(300, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) % 256);
    for (const std::string& bytes : {junk, std::string(), std::string("not a font\n")}) {
        const fs::path dir = content_ / "badfont";
        fs::create_directories(dir / "fonts");
        std::ofstream(dir / "ui.json") << R"({"fonts": {"regular": "face.ttf", "sizes": [40]}})";
        std::ofstream(dir / "fonts" / "face.ttf", std::ios::binary) << bytes;
        {
            UiPainter painter(window_, gl_, dir);
            World world;
            Add<Label>("Text", {540, 400}, {800, 200})->text = "Still here";
            glClear(GL_COLOR_BUFFER_BIT);
            painter.Draw(world, Viewport::Fit(kWidth, kHeight));
            pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
            EXPECT_GT(Count({140, 300, 940, 500}, Bright), 20) << bytes.size() << " bytes";
        }
        fs::remove_all(dir);
    }
}

// Typed text goes to the focused field; with none focused the painter takes nothing.
TEST_F(UiPainterTest, TypedTextGoesToTheFocusedField) {
    InputField* field = Add<InputField>("Name", {540, 960}, {800, 120});
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "Zoë");
    SDL_Event letter{};
    letter.type = SDL_KEYDOWN;
    letter.key.keysym.sym = SDLK_n;
    SDL_Event back = letter;
    back.key.keysym.sym = SDLK_BACKSPACE;

    EXPECT_FALSE(painter_->HandleEvent(typed));
    EXPECT_FALSE(painter_->HandleEvent(letter));
    EXPECT_EQ(field->text, "");

    field->Focus();
    EXPECT_TRUE(painter_->HandleEvent(typed));
    EXPECT_TRUE(painter_->HandleEvent(letter));
    EXPECT_FALSE(painter_->HandleEvent(back)) << "Backspace is the host's key";
    EXPECT_EQ(field->text, "Zoë");
    field->EndEdit();
}

// The font atlas holds the sizes the window needs; a window grown past them bakes it again,
// and text keeps drawing (four times the ink at twice the scale).
TEST_F(UiPainterTest, GrowingTheWindowBakesLargerText) {
    Label* label = Add<Label>("Text", {540, 960}, {1000, 400});
    label->text = "Keep";
    label->fontSize = 110;
    auto inkAt = [&](float zoom) {
        Viewport vp = Viewport::Fit(kWidth, kHeight);
        vp.scale *= zoom;
        vp.width = static_cast<int>(vp.width * zoom);
        vp.height = static_cast<int>(vp.height * zoom);
        vp.x = (kWidth - vp.width) / 2;
        vp.y = (kHeight - vp.height) / 2;
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter_->Draw(world_, vp);
        pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        int n = 0;
        for (size_t i = 0; i < pixels_.size(); i += 4) n += pixels_[i] > 128 ? 1 : 0;
        return n;
    };
    const int normal = inkAt(1);
    const int doubled = inkAt(2);
    EXPECT_GT(normal, 100);
    EXPECT_GT(doubled, normal * 3);
    EXPECT_EQ(inkAt(1), normal) << "back to the first size, the same picture";
}

}  // namespace
}  // namespace kw
