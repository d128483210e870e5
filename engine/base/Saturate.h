#pragma once
// Integer sums that stop at the type's limits instead of wrapping: values read from the store or
// from a script can be anything, and a coin balance near the limit must not turn negative.

#include <limits>
#include <type_traits>

namespace zr {

// a + b, clamped to T's range.
template <class T>
constexpr T SaturatingAdd(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r{};
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return r;
}

}  // namespace zr
