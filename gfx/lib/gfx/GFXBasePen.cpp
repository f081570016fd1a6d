#include "gfx/lib/gfx/GFXBasePen.h"

namespace lib::gfx
{

bool CGFXBasePen::CopyFrom(const api::IGFXResource* source)
{
    if (source == nullptr)
        return false;
    CopyCommon(*source);
    const auto* pen = dynamic_cast<const api::IGFXPen*>(source);
    if (pen == nullptr)
        return false;
    CopyValues(pen);
    return true;
}

int CGFXBasePen::Create(double width, COLORREF color, int style)
{
    SetWidth(width);
    SetColor(color);
    SetStyle(style);
    return 1;
}

int CGFXBasePen::CreateNull()
{
    SetColor(GFX_NO_COLOR);
    return 1;
}

void CGFXBasePen::SetColor(COLORREF color)
{
    if (m_color == color)
        return;
    m_color = color;
    DeleteHandle();
}

void CGFXBasePen::SetWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    DeleteHandle();
}

void CGFXBasePen::SetStyle(int style)
{
    if (m_style == style)
        return;
    m_style = style;
    DeleteHandle();
}

void CGFXBasePen::CopyValues(const api::IGFXPen* pen)
{
    if (pen == nullptr)
        return;
    SetColor(pen->GetColor());
    SetWidth(pen->GetWidth());
    SetStyle(pen->GetStyle());
}

} // namespace lib::gfx
