/*
 * Scales lengths by a percentage held in one object per process, which is created on first use.
 */
#include "core/lib/utils/Display.h"

#include <cstdint>

namespace lib::utils
{

CDisplay& CDisplay::Instance()
{
    static CDisplay display;
    return display;
}

int CDisplay::Scale(int value) const
{
    const std::int64_t product = static_cast<std::int64_t>(value) * m_percent;
    // A product of -250 becomes -300 and gives -3.
    const std::int64_t rounded = product >= 0 ? product + 50 : product - 50;
    return static_cast<int>(rounded / 100);
}

} // namespace lib::utils
