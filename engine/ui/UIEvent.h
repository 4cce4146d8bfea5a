#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A list of callbacks (a button's onClick, an input field's onEndEdit). Listeners are
// called in the order they were added; one added during Invoke runs from the next Invoke.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.first == id) l.second = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.second = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l.second ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        // Copy first: a listener may add or remove listeners (or free the owner of the event).
        auto snapshot = listeners_;
        for (auto& l : snapshot)
            if (l.second) l.second(args...);
        std::erase_if(listeners_, [](const auto& l) { return !l.second; });
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace eng
