// What drawing the widgets costs per frame: the default content's canvas drawn by the
// UiPainter into a hidden window, with glFinish so the GL work (llvmpipe without a GPU) is
// counted too. Argument 0: the menu (first screen); 1: the battle HUD three seconds after
// the play button; 2: no widgets at all, the clear and glFinish that every frame pays (to be
// taken off the others). Window 540x960 (the default). Needs a display:
//
//     xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/ui_bench

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "flow/MenuUI.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/platform/Store.h"
#include "host/sim/GameSession.h"
#include "host/ui/UI.h"
#include "render/UiPainter.h"
#include "render/Viewport.h"

namespace kw {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

void BM_DrawCanvas(benchmark::State& state) {
    log::SetLevel(log::Level::Warning);
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window =
        SDL_CreateWindow("ui bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("kw-ui-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // A returning player's store: past the first-run tutorial, the play button starts play.
    Store::Open(GameSession::StorePath(data)).SetInt("TutorialUI", 1);
    {
        GameSession session({data, KW_SOURCE_CONTENT_DIR, ""});
        World& world = session.world();
        UiPainter painter(window, gl, KW_SOURCE_CONTENT_DIR);
        for (int frame = 0; frame < 60; ++frame) world.Frame(kFrame, Time::UnscaledTime() + kFrame);
        if (state.range(0) == 2) world.UnloadScene();
        if (state.range(0) == 1) {
            if (MenuUI* menu = world.FindObjectOfType<MenuUI>()) menu->StartGame();
            for (int frame = 0; frame < 180; ++frame) {
                world.Frame(kFrame, Time::UnscaledTime() + kFrame);
            }
        }
        const Viewport vp = Viewport::Fit(kWidth, kHeight);
        painter.Draw(world, vp);  // the font atlas is made on the first frame
        glFinish();
        for (auto _ : state) {
            glClear(GL_COLOR_BUFFER_BIT);
            painter.Draw(world, vp);
            glFinish();
        }
        state.counters["widgets"] = static_cast<double>(UI::VisibleWidgets().size());
    }
    std::filesystem::remove_all(data);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_DrawCanvas)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kw

BENCHMARK_MAIN();
