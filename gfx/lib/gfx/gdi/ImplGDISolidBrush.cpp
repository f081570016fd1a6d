/*
 * Makes a brush's GDI handle once and keeps it until it is deleted, using the stock null brush
 * when nothing is to be filled.
 */
#include "gfx/lib/gfx/gdi/ImplGDISolidBrush.h"

namespace lib::gfx::gdi
{

bool CImplGDISolidBrush::Realise(api::IGFX*)
{
    if (GetHandle() != nullptr)
        return true;
    if (GetColor() == GFX_NO_COLOR || GetStyle() == GFX_BRUSH_NULL)
        SetHandle(static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)), true);
    else
        SetHandle(::CreateSolidBrush(GetColor() & 0xFFFFFF), false);
    return GetHandle() != nullptr;
}

} // namespace lib::gfx::gdi
