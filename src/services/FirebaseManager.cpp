/*
 * Starts the analytics client and keeps the list of callbacks that wait for it. RegisterModules
 * fills the list before calling Init, because Ready runs just the callbacks listed at that moment.
 * Init asks for the dependency status, and the answer is posted to the main thread, where Ready
 * sets the flag and the user ids and then runs the list.
 */
#include "services/FirebaseManager.h"

#include <utility>
#include <vector>

#include "host/core/MainThread.h"
#include "host/core/Ref.h"
#include "host/platform/Log.h"
#include "host/services/Services.h"
#include "services/FirebaseAnalyticsController.h"
#include "services/FirebaseMessages.h"

namespace kw {

bool FirebaseManager::isInitialised = false;
KW_STATIC(FirebaseManager, isInitialised)

namespace {
struct Module {
    int token;
    std::function<void()> call;
};
std::vector<Module>& Modules() {
    static std::vector<Module> modules;
    return modules;
}
int& NextToken() {
    static int next = 1;
    return next;
}
const bool kResetHook = [] {
    StaticRegistry::AddResetHook([] { Modules().clear(); });
    return true;
}();
}  // namespace

FirebaseManager::FirebaseManager() = default;
FirebaseManager::~FirebaseManager() = default;

int FirebaseManager::RegisterModule(std::function<void()> onRegister) {
    // The counter only goes up, and the reset hook empties the list without restarting it, so a
    // token from before a reset cannot match a later entry.
    const int token = NextToken()++;
    Modules().push_back({token, std::move(onRegister)});
    return token;
}

// A token that is not in the list, such as one already removed, changes nothing.
void FirebaseManager::RemoveModule(int token) {
    std::vector<Module>& m = Modules();
    for (size_t i = 0; i < m.size(); ++i) {
        if (m[i].token == token) {
            m.erase(m.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

size_t FirebaseManager::PendingModules() {
    return Modules().size();
}

void FirebaseManager::Start() {
    RegisterModules();
}

void FirebaseManager::RegisterModules() {
    _messages = std::make_unique<FirebaseMessages>();
    _messages->Register();
    FirebaseAnalyticsController::Instance().Register();
    Init();
}

void FirebaseManager::Init() {
    log::Info("[Firebase]: Attempt to initialise");
    // A Ref is captured instead of this because the answer may come after the object is gone; the
    // null test in the posted call then drops it.
    const Ref<FirebaseManager> self(this);
    Services::App().CheckDependencies([self](DependencyStatus status) {
        // The answer may come on a thread of the client's: the set-up runs on the main
        // thread, where the game reads the flag and the modules live.
        MainThread::Post([self, status] {
            if (FirebaseManager* me = self.Get()) me->Ready(static_cast<int>(status));
        });
    });
}

void FirebaseManager::Ready(int status) {
    const auto s = static_cast<DependencyStatus>(status);
    if (s != DependencyStatus::Available) {
        log::Error(
            log::Cat("Could not resolve all Firebase dependencies: ", DependencyStatusName(s)));
        // Leaves the flag unset and the callbacks in the list, so the login event is not sent.
        return;
    }
    // Set before the callbacks run, so one that asks IsInitialised gets true.
    isInitialised = true;
    const std::string id = Services::DeviceIdentifier();
    AppAnalytics& app = Services::App();
    app.SetUserId(id);
    app.SetCollectionEnabled(true);
    app.SetUncaughtExceptionsFatal(true);
    app.SetCrashUserId(id);
    // Each callback leaves the list as it runs; run a copy, in registration order.
    const std::vector<Module> waiting = Modules();
    // Looping over the live list would fail: an erase inside a callback invalidates the loop's
    // iterators and destroys the function that is still running.
    for (const Module& m : waiting) m.call();
}

void FirebaseManager::Reflect(TypeBuilder& t) {
    t.Method("RegisterModules", &FirebaseManager::RegisterModules);
    t.Method("Init", &FirebaseManager::Init);
}

KW_COMPONENT(FirebaseManager)

}  // namespace kw
