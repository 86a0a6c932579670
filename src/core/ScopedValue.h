#pragma once

#include <utility>

namespace tess {

// Sets a flag for the length of a scope and restores the previous value on every way out.
template <typename T>
class ScopedValue {
public:
    ScopedValue(T &target, T value) : target_(target), old_(std::move(target))
    {
        target_ = std::move(value);
    }
    ~ScopedValue() { target_ = std::move(old_); }
    ScopedValue(const ScopedValue &) = delete;
    ScopedValue &operator=(const ScopedValue &) = delete;

private:
    T &target_;
    T old_;
};

} // namespace tess
