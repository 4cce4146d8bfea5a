#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

// A timed routine: a C++20 coroutine owned by a component (Component::StartCoroutine).
//   Routine Blink() { co_await WaitForSeconds{0.5f}; ...; co_await NextFrame{}; }
// It ends with its owner: a destroyed owner's routine is never resumed.
class Routine {
public:
    enum class Wait { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame };

    struct promise_type {
        Wait wait = Wait::None;
        double remaining = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
struct RoutineAwait {
    Routine::Wait kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits on scaled game time.
struct WaitForSeconds {
    float seconds;
    detail::RoutineAwait operator co_await() const { return {Routine::Wait::Seconds, seconds}; }
};
struct WaitForSecondsRealtime {
    float seconds;
    detail::RoutineAwait operator co_await() const { return {Routine::Wait::SecondsRealtime, seconds}; }
};
struct NextFrame {
    detail::RoutineAwait operator co_await() const { return {Routine::Wait::NextFrame, 0}; }
};
// Resumes late in the same frame, after animations and before destroyed objects are freed.
struct EndOfFrame {
    detail::RoutineAwait operator co_await() const { return {Routine::Wait::EndOfFrame, 0}; }
};

}  // namespace eng
