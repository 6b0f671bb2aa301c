// Event<Args...>: a multicast event. Listeners run in the order of subscription; raising works on the
// list as it was when the raise began, so a listener may subscribe or unsubscribe others (or itself)
// without disturbing the current raise. A listener's exception ends the raise and reaches the raiser.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using SubscriptionId = std::uint64_t;

    /// Adds a listener; the id removes it again.
    SubscriptionId Subscribe(Listener listener) {
        auto next = std::make_shared<List>(_listeners ? *_listeners : List{});
        SubscriptionId id = ++_lastId;
        next->push_back(Entry{id, std::move(listener)});
        _listeners = std::move(next);
        return id;
    }

    /// Removes the listener with that id; false when it is not subscribed.
    bool Unsubscribe(SubscriptionId id) {
        if (!_listeners) return false;
        auto next = std::make_shared<List>(*_listeners);
        auto removed = std::erase_if(*next, [id](const Entry& e) { return e.Id == id; });
        if (removed == 0) return false;
        _listeners = next->empty() ? nullptr : std::move(next);
        return true;
    }

    void Clear() { _listeners.reset(); }
    std::size_t Count() const { return _listeners ? _listeners->size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        // Copy-on-write: holding the current list keeps it intact while listeners change the event.
        auto snapshot = _listeners;
        if (!snapshot) return;
        for (auto& entry : *snapshot) entry.Call(args...);
    }

  private:
    struct Entry {
        SubscriptionId Id;
        Listener Call;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> _listeners;
    SubscriptionId _lastId = 0;
};

}  // namespace Engine
