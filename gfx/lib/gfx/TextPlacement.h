#pragma once

#include "gfx/api/IGFX.h"

#include <cmath>

namespace lib::gfx
{

// Where text starts, in device units. With whole units (int) every half is
// an integer division that truncates toward zero, as GDI computes it; with
// floating units the placement is exact.
template <class T>
struct CTextPlace
{
    T x{};
    T y{};
};

// TextOut with GFX_TEXT_ALIGN: a text of extent cx x cy at (x, y).
template <class T>
CTextPlace<T> AlignText(T x, T y, T cx, T cy, unsigned flags)
{
    if (!(flags & api::GFX_TEXT_VERTICAL))
    {
        if (flags & api::GFX_TEXT_RIGHT)
            x -= cx;
        else if (flags & api::GFX_TEXT_CENTER_X)
            x -= cx / 2;
        if (!(flags & api::GFX_TEXT_TOP))
            y -= (flags & api::GFX_TEXT_CENTER_Y) ? cy / 2 : cy;
        return {x, y};
    }
    // Vertical text: the axes swap.
    if (flags & api::GFX_TEXT_RIGHT)
        y += cx;
    else if (flags & api::GFX_TEXT_CENTER_X)
        x -= cx / 2;
    if (!(flags & api::GFX_TEXT_TOP))
        x -= (flags & api::GFX_TEXT_CENTER_Y) ? cy / 2 : cy;
    return {x, y};
}

// Rotated DrawText: where the bottom-left of a rotated box w x h starts in the
// rectangle, for the formats DT_CENTER, DT_RIGHT, DT_VCENTER and DT_BOTTOM.
template <class T>
CTextPlace<T> AlignRotatedText(T left, T top, T right, T bottom, T w, T h, bool vertical, unsigned format)
{
    const T aw = w < 0 ? -w : w;
    const T ah = h < 0 ? -h : h;
    CTextPlace<T> at{left + (w < 0 ? aw : T{}), T{}};
    if (vertical)
    {
        at.y = bottom - ah / 2;
        return at;
    }
    at.y = top + (h >= 0 ? ah : T{});
    if (format & DT_CENTER)
        at.x = left + (right - left) / 2 - (w >= 0 ? aw / 2 : T{});
    if (format & DT_RIGHT)
        at.x = right - (w >= 0 ? aw : T{});
    if (format & DT_VCENTER)
        at.y = top + (bottom + ah - top) / 2;
    if (format & DT_BOTTOM)
        at.y = bottom;
    return at;
}

// Text at an escapement in degrees counts as vertical between 45 and 135 and between 225 and 315.
inline bool IsVerticalEscapement(double degrees)
{
    return (degrees > 45.0 && degrees < 135.0) || (degrees > 225.0 && degrees < 315.0);
}

// The box a text of extent cx x cy covers when turned by the angle.
inline void RotatedBox(double cx, double cy, double degrees, double& w, double& h)
{
    const double radians = degrees * 0.017453292522222223;
    w = cx * std::cos(radians) - cy * std::sin(radians);
    h = cx * std::sin(radians) + cy * std::cos(radians);
}

} // namespace lib::gfx
