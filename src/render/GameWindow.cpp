/*
 * Brings up SDL, a window and its OpenGL context in that order, and takes them down in reverse.
 * Open builds the GameWindow step by step and hands it out only when complete; on a later failure
 * the destructor cleans up whatever exists by then. The size queries ask SDL afresh on each call,
 * so they follow a resize.
 */
#include "render/GameWindow.h"

#include <cstdlib>
#include <cstring>

#include "host/platform/Log.h"
#include "render/Gl.h"

#if defined(__SANITIZE_ADDRESS__)
#define KW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_ASAN 1
#endif
#endif
#ifdef KW_ASAN
#include <dlfcn.h>
#include <link.h>
#endif

namespace kw {
namespace {

#ifdef KW_ASAN
// Sanitizer builds only: SDL_Quit unloads the GL driver, and LeakSanitizer, reporting at
// exit, could then not name the library its leftovers belong to (tests/lsan.supp names
// those libraries). Keeping the driver mapped until the exit lets it.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
                // RTLD_NOLOAD only finds the copy already mapped, and RTLD_NODELETE then keeps it
                // mapped whatever SDL closes later.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero lets the walk go on to the next library.
            return 0;
        },
        nullptr);
}
#endif

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(int width, int height, std::string& error) {
    // SDL would try other back ends (or hang on a missing X server) before failing.
    if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        error = kNoDisplay;
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = kNoDisplay;
        log::Info(log::Cat("SDL_Init: ", SDL_GetError()));
        return nullptr;
    }
    // Made only after SDL_Init has succeeded, since from here on each return of null runs the
    // destructor and its SDL_Quit.
    std::unique_ptr<GameWindow> w(new GameWindow);
    // The attributes must be set before the window is created, because SDL picks the window's
    // pixel format by them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    w->window_ =
        SDL_CreateWindow("Keepwatch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open the game window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifdef KW_ASAN
    // The driver is mapped only once a context exists, so this cannot come earlier.
    PinGlDriver();
#endif
    // A driver may refuse vsync; the window then runs without it instead of failing.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    log::Info(log::Cat("window: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                       ", OpenGL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                       ", vsync ", SDL_GL_GetSwapInterval() ? "on" : "off"));
    return w;
}

// The context goes before its window, and SDL_Quit comes last because it shuts down every SDL
// subsystem.
GameWindow::~GameWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

Viewport GameWindow::CurrentViewport() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Viewport::Fit(w, h);
}

float GameWindow::PointScale() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A 540 unit wide window with 1080 drawable pixels gives 2; a width of zero gives 1 and avoids
    // the division.
    return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}

bool GameWindow::Minimised() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

}  // namespace kw
