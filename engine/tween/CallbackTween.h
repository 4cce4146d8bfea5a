#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace eng {

// A zero-length tween whose whole effect is a call: delayed calls and sequence callbacks.
// The call runs each time the tween's end is crossed going forwards, before OnComplete.
class CallbackTween : public Tween {
public:
    explicit CallbackTween(std::function<void()> fn) : Tween(0, Ease::Linear), fn_(std::move(fn)) {}
    void Release() override {
        Tween::Release();
        fn_ = nullptr;
    }

protected:
    void OnPassEnd() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

}  // namespace eng
