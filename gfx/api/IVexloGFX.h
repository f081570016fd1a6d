#pragma once

#include "gfx/api/IGFX.h"

namespace api
{

// The drawing surface of the PDF library: a surface in millimetres that writes
// its pages as a PDF file.
class IVexloGFX : public IGFX
{
public:
    // Frees the object.
    virtual void Release() = 0;
    // Finishes the last page and writes the file; nonzero on success. A failed
    // write leaves any earlier file at the path as it was.
    virtual int SaveToFile(const char16_t* path) = 0;
    virtual void SetPageHeight(double millimetres) = 0;
    virtual void SetPageWidth(double millimetres) = 0;
};

// The library's only export: a new surface, or null.
using GetVexloFunction = IVexloGFX* (*)();
inline constexpr const char* GetVexloExport = "GetVexlo";

} // namespace api
