/*
 * Connects two logging handlers to the app's token and message events once Firebase is ready. Init
 * either subscribes at once or puts a callback on the ready list; that callback drops its own
 * entry and calls Init again. A token field holds zero while there is nothing to remove, and the
 * destructor relies on that.
 */
#include "services/FirebaseMessages.h"

#include "host/platform/Log.h"
#include "host/services/Services.h"
#include "services/FirebaseManager.h"

namespace kw {

FirebaseMessages::~FirebaseMessages() {
    if (_readyToken != 0) FirebaseManager::RemoveModule(_readyToken);
    AppAnalytics& app = Services::App();
    if (_tokenHandler != 0) app.RemoveHandler(_tokenHandler);
    if (_messageHandler != 0) app.RemoveHandler(_messageHandler);
}

void FirebaseMessages::Register() {
    if (_readyToken == 0)
        _readyToken = FirebaseManager::RegisterModule([this] { WaitForFirebaseInit(); });
}

void FirebaseMessages::Init() {
    if (!FirebaseManager::IsInitialised()) {
        Register();
        return;
    }
    // A second call would subscribe again and overwrite the tokens needed for removal.
    if (_tokenHandler != 0) return;
    AppAnalytics& app = Services::App();
    _tokenHandler = app.OnTokenReceived([](const std::string&) {
        // The token itself identifies the device to the messaging service: it stays out of
        // the log.
        log::Info("[Firebase]: Received Registration Token");
    });
    _messageHandler = app.OnMessageReceived([](const AppMessage& message) {
        log::Info("[Firebase]: Received a new message from: " + message.from);
    });
}

void FirebaseMessages::WaitForFirebaseInit() {
    FirebaseManager::RemoveModule(_readyToken);
    _readyToken = 0;
    Init();
}

}  // namespace kw
