#pragma once

#include <algorithm>
#include <cmath>

namespace lib::gfx::gdi
{

// A length in device units as the whole number GDI takes, truncated toward
// zero; out-of-range and non-finite values are held to a size no device has.
[[nodiscard]] inline int ToDeviceInt(double value)
{
    constexpr double limit = 1 << 24;
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

} // namespace lib::gfx::gdi
