/*
 * Makes the GDI font for a surface's scale: Realise keeps a handle that still fits, else describes
 * the font with MakeLogFont and stores the new handle with its scale.
 */
#include "gfx/lib/gfx/gdi/ImplGDIFont.h"

#include "gfx/api/IGFX.h"
#include "gfx/lib/gfx/gdi/GDIUnits.h"

#include <algorithm>

namespace lib::gfx::gdi
{

LOGFONTW CImplGDIFont::MakeLogFont(float scale) const
{
    LOGFONTW lf;
    // Truncated after scaling: a height of 12.5 at scale 1.5 is 18.75 and becomes 18.
    lf.lfHeight = ToDeviceInt(GetHeight() * scale);
    lf.lfWidth = 0;
    // GDI counts angles in tenths of a degree, so 45 becomes 450.
    lf.lfEscapement = ToDeviceInt(GetRotation() * 10.0);
    lf.lfOrientation = lf.lfEscapement;
    lf.lfWeight = IsBold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = IsItalic() ? 1 : 0;
    lf.lfUnderline = IsUnderline() ? 1 : 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = FF_SWISS;
    const CString name = GetName();
    // One place stays free for the terminating zero; a longer name is cut.
    const int length = std::min(name.GetLength(), LF_FACESIZE - 1);
    std::copy_n(name.GetString(), length, lf.lfFaceName);
    lf.lfFaceName[length] = u'\0';
    return lf;
}

bool CImplGDIFont::Realise(api::IGFX* surface)
{
    if (surface == nullptr)
        return false;
    const float scale = surface->GetScale();
    if (GetHandle() != nullptr)
    {
        if (IsFixed() || GetRealisedScale() == scale)
            return true;
        DeleteHandle();
    }
    SetRealisedScale(scale);
    const LOGFONTW lf = MakeLogFont(scale);
    SetHandle(::CreateFontIndirectW(&lf), false);
    // A font that cannot be made selects as nothing.
    return true;
}

} // namespace lib::gfx::gdi
