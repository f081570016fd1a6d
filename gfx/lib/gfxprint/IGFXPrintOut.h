#pragma once

#include "gfx/api/IGFX.h"
#include "gfx/lib/gfx/GFXRect.h"

namespace lib::gfxprint
{

// The owner of a paged print-out: draws the header and footer band of every page.
class IGFXPrintOut
{
public:
    virtual int DrawHeader(api::IGFX* surface, lib::gfx::CGFXRect<double>* band) = 0;
    virtual int DrawFooter(api::IGFX* surface, lib::gfx::CGFXRect<double>* band) = 0;

protected:
    ~IGFXPrintOut() = default;
};

} // namespace lib::gfxprint
