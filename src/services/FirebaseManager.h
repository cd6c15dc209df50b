#pragma once
// Brings the analytics, messaging and crash-reporting client up at its start: checks the
// client's dependencies and, when they are available, sets the install's id as the user
// id of analytics and of the crash reporter, then runs the modules waiting on the client
// (the messaging listener, then the login event). The check may answer on a thread of the
// client's: the set-up is handed to the main thread.

#include <functional>
#include <memory>

#include "host/core/Singleton.h"

namespace kw {

class FirebaseMessages;

class FirebaseManager : public MonoSingleton<FirebaseManager> {
public:
    FirebaseManager();
    ~FirebaseManager() override;

    // Set once the client is ready (public for the sim's `print static` and a relaunch's
    // reset; the game reads IsInitialised).
    static bool isInitialised;
    static bool IsInitialised() { return isInitialised; }
    // The ready list: callbacks run once the client is ready. Registering gives a token;
    // each callback removes itself (by its token) when it runs.
    static int RegisterModule(std::function<void()> onRegister);
    static void RemoveModule(int token);
    static size_t PendingModules();

    void RegisterModules();
    void Init();

    void Start() override;
    static void Reflect(TypeBuilder& t);

private:
    // The dependency check answered (on the main thread).
    void Ready(int status);
    std::unique_ptr<FirebaseMessages> _messages;
};

}  // namespace kw
