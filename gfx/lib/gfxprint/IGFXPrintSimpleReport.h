#pragma once

#include "gfx/api/IGFX.h"

namespace lib::gfxprint
{

// The listener of a simple report: header and footer of every page and their heights.
class IGFXPrintSimpleReport
{
public:
    virtual ~IGFXPrintSimpleReport() = default;

    virtual int DrawHeader(api::IGFX* surface) = 0;
    virtual int DrawFooter(api::IGFX* surface) = 0;
    // Millimetres; 0 or less asks for the default.
    [[nodiscard]] virtual double GetHeaderHeight() = 0;
    [[nodiscard]] virtual double GetFooterHeight() = 0;
};

} // namespace lib::gfxprint
