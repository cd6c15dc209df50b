#include "host/platform/Application.h"

#include "host/platform/Log.h"

namespace kw {
namespace {

bool g_quitRequested = false;
bool g_developerMode = false;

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

bool Application::DeveloperMode() {
    return g_developerMode;
}

void Application::SetDeveloperMode(bool on) {
    g_developerMode = on;
}

}  // namespace kw
