#include "host/platform/Application.h"

#include "host/platform/Log.h"

namespace kw {
namespace {

bool g_quitRequested = false;

}  // namespace

void Application::Quit() {
    if (g_quitRequested) return;
    g_quitRequested = true;
    log::Info("the game asks to quit: the application closes after this frame");
}

bool Application::QuitRequested() {
    return g_quitRequested;
}

void Application::ClearQuitRequest() {
    g_quitRequested = false;
}

}  // namespace kw
