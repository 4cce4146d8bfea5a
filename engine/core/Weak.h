#pragma once
#include <memory>

namespace eng {

// A handle that turns empty once its object has been freed. Every piece of delayed work
// (calls, animations, routines) reaches its target through one, so work on a destroyed
// object does nothing.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* ptr, const std::weak_ptr<void>& life) : ptr_(ptr), life_(life) {}

    template <class U>
    Weak(const Weak<U>& other) : ptr_(other.RawUnchecked()), life_(other.Life()) {}

    T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    T* RawUnchecked() const { return ptr_; }
    const std::weak_ptr<void>& Life() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace eng
