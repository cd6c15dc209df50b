#include "render/PlayLoop.h"

#include <algorithm>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "host/core/HookFailures.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/platform/Log.h"
#include "host/platform/ProcessStats.h"
#include "host/scene/Content.h"
#include "host/sim/ExitStatus.h"
#include "host/sim/GameSession.h"
#include "host/sim/Script.h"
#include "host/sim/ScriptRunner.h"
#include "render/AdCard.h"
#include "render/AudioOut.h"
#include "render/FrameStats.h"
#include "render/GameWindow.h"
#include "render/Gl.h"
#include "render/SaveNotice.h"
#include "render/SceneCollector.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/UiPainter.h"
#include "render/WindowInput.h"

namespace kw {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The looks of the content folder; a folder without looks.json draws magenta boxes.
Looks LoadLooks(const std::filesystem::path& contentDir) {
    const auto file = contentDir / "looks.json";
    if (!std::filesystem::exists(file)) {
        log::Warning(log::Cat(Content::DisplayPath(file),
                              ": not there, so every object is drawn as a magenta box"));
        return Looks{};
    }
    return Looks::Load(file);
}

std::string FirstScene(const PlayOptions& options) {
    if (!options.scene.empty()) return options.scene;
    Content content(options.contentDir);
    return content.IndexOf("loading") >= 0 ? "loading" : "";
}

// Everything that lives as long as the window: the GL objects and the painters.
class Frontend {
public:
    Frontend(GameWindow& window, const PlayOptions& options)
        : window_(window),
          looks_(LoadLooks(options.contentDir)),
          collector_(looks_),
          ui_(window.window(), window.context(), options.contentDir),
          audio_(options.contentDir),
          input_(options.dev) {}

    // Feeds the window's events to the game; true when the window was closed.
    bool Pump(World& world, LocalAdNetwork& ads) {
        bool closed = false;
        const Viewport vp = window_.CurrentViewport();
        input_.SetPointScale(window_.PointScale());
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Keys typed into the name field are its text, not game keys.
            if (ui_.HandleEvent(e)) continue;
            // A press on the advert card or a banner is the ad network's.
            if (card_.Handle(e, vp, window_.PointScale(), ads)) continue;
            closed |= input_.Handle(e, vp, world);
        }
        return closed;
    }

    // The frame; `unsaved`: the saved game has changes the disk has not taken.
    void Draw(World& world, bool unsaved, const LocalAdNetwork& ads) {
        const Viewport vp = window_.CurrentViewport();
        glViewport(0, 0, vp.windowWidth, vp.windowHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const CameraView view = CameraView::Of(world);
        collector_.Collect(world, view, Time::TimeSinceStart(), list_);
        scene_.Draw(list_, view, looks_, vp);
        ui_.Draw(world, vp);
        notice_.Draw(unsaved, vp);
        card_.Draw(ads, vp);
    }

    // Writes the PNGs asked for since the last frame, of the frame just drawn.
    void Capture(std::vector<std::string>& pending) {
        const Viewport vp = window_.CurrentViewport();
        for (const std::string& path : pending) {
            std::string error;
            if (Screenshot::Capture(path, vp.windowWidth, vp.windowHeight, error)) {
                log::Info(log::Cat("screenshot ", path));
            } else {
                log::Error(log::Cat("screenshot: ", error));
            }
        }
        pending.clear();
    }

    void Sync(World& world) { audio_.Sync(world); }

private:
    GameWindow& window_;
    Looks looks_;
    SceneCollector collector_;
    SceneRenderer scene_;
    DrawList list_;
    UiPainter ui_;
    SaveNotice notice_;
    AdCard card_;
    AudioOut audio_;
    WindowInput input_;
};

}  // namespace

int RunPlay(const PlayOptions& options, std::ostream& out) {
    Script script;
    if (int status = RunWithExitStatus([&] {
            if (options.script) script = Script::Load(*options.script);
        })) {
        return status;
    }
    Random::Seed(options.seed ? *options.seed : std::random_device{}());

    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Open(options.width, options.height, error);
    if (!window) {
        std::cerr << error << "\n";
        return 1;
    }

    try {
        return RunWithExitStatus([&] {
            Frontend front(*window, options);
            GameSession session({options.dataDir, options.contentDir, FirstScene(options),
                                 options.dev,
                                 /*timedAdverts=*/true});
            ScriptRunner runner(script, session, out);
            std::vector<std::string> shots;
            runner.SetScreenshot([&](const std::string& path) { shots.push_back(path); });

            FrameStats stats;
            const Clock::time_point start = Clock::now();
            Clock::time_point last = start;
            double elapsed = 0;  // unscaled seconds given to the game, the script's clock
            bool first = true;
            const double stopAt = options.until.value_or(1e300);
            while (true) {
                const Clock::time_point t0 = Clock::now();
                if (front.Pump(session.world(), session.ads())) session.Quit();
                if (session.quit()) break;
                runner.RunDue(elapsed);
                const double stop = std::min(stopAt, runner.StopTime());
                const bool scriptDone = options.script && !options.until && runner.Finished() &&
                                        runner.StopTime() > 1e299;
                if (session.quit() || elapsed + 1e-9 >= stop || scriptDone) {
                    if (!shots.empty() && !session.quit()) {
                        // Screenshots asked for in the last frame still show that frame.
                        front.Draw(session.world(), session.store().Unsaved() > 0, session.ads());
                        front.Capture(shots);
                    }
                    break;
                }
                const double dt =
                    first ? 1.0 / 60.0 : std::clamp(Seconds(t0 - last), 0.0, kMaxFrameSeconds);
                last = t0;
                session.Frame(dt, Seconds(t0 - start) + dt);
                elapsed += dt;
                if (session.quit()) break;
                const bool drawn = !window->Minimised();
                if (drawn) {
                    front.Draw(session.world(), session.store().Unsaved() > 0, session.ads());
                    if (!shots.empty()) front.Capture(shots);
                }
                // Software GL draws when asked to finish; without this the figure would leave out
                // the drawing itself.
                if (drawn && options.stats) glFinish();
                const Clock::time_point t1 = Clock::now();
                if (drawn) window->Swap();
                if (first) {
                    stats.SetFirstFrame(FrameStats::ProcessAgeMs());
                    first = false;
                } else {
                    stats.Add(Seconds(t1 - t0) * 1000);
                }
                front.Sync(session.world());
                // Without vsync (or minimised), hold the loop near 60 frames a second.
                const Clock::duration spent = Clock::now() - t0;
                const auto frame = std::chrono::microseconds(16400);
                if (spent < frame) std::this_thread::sleep_for(frame - spent);
            }
            if (options.stats) out << stats.Line(ResidentMemoryMb(), HookFailures::Count()) << "\n";
            session.Close();
        });
    } catch (const ShaderError& e) {
        log::Error(log::Cat("renderer: ", e.what()));
        return 1;
    }
}

}  // namespace kw
