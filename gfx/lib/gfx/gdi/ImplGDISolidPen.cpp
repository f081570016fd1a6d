/*
 * Makes the GDI pen for a surface's scale, or takes the stock null pen when there is no colour,
 * and records the scale it was made for.
 */
#include "gfx/lib/gfx/gdi/ImplGDISolidPen.h"

#include "gfx/api/IGFX.h"
#include "gfx/lib/gfx/gdi/GDIUnits.h"

#include <algorithm>

namespace lib::gfx::gdi
{

int CImplGDISolidPen::DeviceWidth(double width, float scale, bool fixed)
{
    // Width 0.4 at scale 2 is 0.8, truncates to 0 and is raised to 1; a fixed width skips the
    // scale.
    return std::max(1, ToDeviceInt(fixed ? width : width * scale));
}

bool CImplGDISolidPen::Realise(api::IGFX* surface)
{
    if (surface == nullptr)
        return false;
    const float scale = surface->GetScale();
    if (GetHandle() != nullptr)
    {
        if (!IsFixed() && GetRealisedScale() == scale)
            return true;
        DeleteHandle();
    }
    SetRealisedScale(scale);
    if (GetColor() == GFX_NO_COLOR)
    {
        SetHandle(static_cast<HPEN>(::GetStockObject(NULL_PEN)), true);
        return GetHandle() != nullptr;
    }
    SetHandle(::CreatePen(GetStyle(), DeviceWidth(GetWidth(), scale, IsFixed()), GetColor() & 0xFFFFFF),
              false);
    return GetHandle() != nullptr;
}

} // namespace lib::gfx::gdi
