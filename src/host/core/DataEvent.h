#pragma once
// Events that carry one int (DataEvent) or one float (DataEventFloat). Listeners run
// synchronously, in the order they were added; one added or removed while the event is
// being raised takes effect from the next raise.

#include <functional>
#include <vector>

namespace kw {

template <class T>
class BasicDataEvent {
public:
    using Listener = std::function<void(T)>;
    // Identifies a listener for RemoveListener.
    using ListenerId = unsigned;

    ListenerId AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(T value) const {
        const auto snapshot = listeners_;  // a listener may add or remove listeners
        for (const auto& l : snapshot) l.call(value);
    }

private:
    struct Entry {
        ListenerId id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

using DataEvent = BasicDataEvent<int>;
using DataEventFloat = BasicDataEvent<float>;

}  // namespace kw
