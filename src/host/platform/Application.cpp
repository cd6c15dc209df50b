#include "host/platform/Application.h"

#include <csignal>

#include "host/platform/Log.h"

namespace kw {
namespace {

bool g_quitRequested = false;
// The caught signal's number, 0 before one came; written only by the handler.
volatile std::sig_atomic_t g_signal = 0;
bool g_signalLogged = false;

// Back to the default way for both signals: the next one ends the process at once.
void DefaultTermination() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

extern "C" void OnTerminationSignal(int number) {
    g_signal = number;
    DefaultTermination();  // sigaction may be called from a handler
}

const char* SignalName(int number) {
    switch (number) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}
bool g_developerMode = false;

}  // namespace

void Application::Quit() {
    if (g_quitRequested) return;
    g_quitRequested = true;
    log::Info("the game asks to quit: the application closes after this frame");
}

bool Application::QuitRequested() {
    const int number = g_signal;
    if (number != 0 && !g_signalLogged) {
        // Logged here, between frames: a signal handler may not write the log.
        g_signalLogged = true;
        log::Info(log::Cat(SignalName(number), ": the application closes after this frame"));
    }
    return g_quitRequested || number != 0;
}

void Application::ClearQuitRequest() {
    g_quitRequested = false;
}

void Application::CatchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Application::DeveloperMode() {
    return g_developerMode;
}

void Application::SetDeveloperMode(bool on) {
    g_developerMode = on;
}

}  // namespace kw
