#pragma once

#include "gfx/lib/gfx/GFXBaseFont.h"
#include "gfx/lib/gfx/gdi/ImplGDIResource.h"

namespace lib::gfx::gdi
{

class CImplGDIFont final : public CImplGDIResource<CGFXBaseFont, HFONT>
{
public:
    [[nodiscard]] api::IGFXResource* Clone() const override { return CloneResource(*this); }
    // Reuses the font when it is fixed or was made at the surface's scale.
    bool Realise(api::IGFX* surface) override;

    // The font's description at a scale: a positive height asks for the cell
    // height, a negative one for the character height, as GDI reads them.
    [[nodiscard]] LOGFONTW MakeLogFont(float scale) const;
};

} // namespace lib::gfx::gdi
