#pragma once
// Listens to the messaging client: logs that a registration token arrived (never the
// token) and who sent each message. Its handlers go when it does.

namespace kw {

class FirebaseMessages {
public:
    FirebaseMessages() = default;
    ~FirebaseMessages();
    FirebaseMessages(const FirebaseMessages&) = delete;
    FirebaseMessages& operator=(const FirebaseMessages&) = delete;

    // Subscribes to the messaging events once the client is ready; before that, waits on
    // the client's ready list.
    void Init();
    void WaitForFirebaseInit();
    void Register();

private:
    int _readyToken = 0;
    int _tokenHandler = 0;
    int _messageHandler = 0;
};

}  // namespace kw
