/*
 * Makes random resource ids and reads them from text. NewId puts the kind above the random bits,
 * and SerializeResourceId loads through ParseDecimal, so missing or malformed text ends as None
 * and not as a partial number.
 */
#include "gfx/lib/gfx/GFXID.h"

#include "core/stdex/xml/Serialize.h"
#include "gfx/lib/gfx/ImplGFXResource.h"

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
    // Each draw fills 15 bits of a 16-bit field, so bit 15 stays 0 and a new id never equals None.
    for (int i = 0; i < 4; ++i)
        value = (value << 16) | (generator() & 0x7FFFu);
    return value;
}

} // namespace

bool CGFXID::ParseDecimal(const char16_t* text, std::uint64_t& value)
{
    if (text == nullptr || *text == u'\0')
        return false;
    std::uint64_t result = 0;
    for (const char16_t* c = text; *c != u'\0'; ++c)
    {
        if (*c < u'0' || *c > u'9')
            return false;
        const auto digit = static_cast<std::uint64_t>(*c - u'0');
        // Tested before multiplying, because unsigned overflow wraps silently. After
        // 1844674407370955161 a digit 5 still fits and gives None itself, while a 6 is refused.
        if (result > (None - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    value = result;
    return true;
}

CGFXID CGFXID::NewId(int kind)
{
    const std::uint64_t value =
        (Draw15BitValues() & 0x00FFFFFFFFFFFFFFull) | (std::uint64_t(kind & 0xFF) << 56);
    return CGFXID(value);
}

void SerializeResourceId(stdex::xml::CSerialize* cursor, std::uint64_t& id)
{
    if (cursor->IsStoring())
    {
        cursor->SerializeId(u"id", id);
        return;
    }
    CString text;
    if (cursor->SerializeString(u"id", text) == 0 || !CGFXID::ParseDecimal(text.GetString(), id))
        id = CGFXID::None;
}

} // namespace lib::gfx
