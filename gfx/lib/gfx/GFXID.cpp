#include "gfx/lib/gfx/GFXID.h"

#include <chrono>
#include <mutex>
#include <random>

namespace lib::gfx
{

namespace
{

// One generator for the process, seeded once: re-seeding from the clock per id
// would hand out equal ids within one clock tick.
std::uint64_t Draw15BitValues()
{
    static std::mutex lock;
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device{}()));
    const std::lock_guard guard(lock);
    std::uint64_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 16) | (generator() & 0x7FFFu);
    return value;
}

} // namespace

CGFXID CGFXID::NewId(int kind)
{
    const std::uint64_t value =
        (Draw15BitValues() & 0x00FFFFFFFFFFFFFFull) | (std::uint64_t(kind & 0xFF) << 56);
    return CGFXID(value);
}

} // namespace lib::gfx
