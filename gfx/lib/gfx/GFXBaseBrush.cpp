/*
 * Holds a brush's colour and style, keeps the two in step, and loads or stores them as XML
 * attributes. Colour changes go through SetColor, which picks the style from the colour and drops
 * the device handle; the style is then set separately where the colour alone does not settle it.
 */
#include "gfx/lib/gfx/GFXBaseBrush.h"

#include "core/stdex/xml/Serialize.h"

namespace lib::gfx
{

int CGFXBaseBrush::Serialize(stdex::xml::CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr || IsFixed())
        return 0;
    std::uint64_t id = GetId();
    std::uint32_t color = m_color;
    auto style = static_cast<unsigned>(m_style);
    SerializeResourceId(cursor, id);
    cursor->SerializeColor(u"color", color);
    cursor->SerializeUInt(u"style", style);
    if (cursor->IsLoading())
    {
        const CGFXID read(id);
        SetId(read.GetLow(), read.GetHigh());
        SetColor(color);
        // No colour is always the null brush.
        const int loaded = color == GFX_NO_COLOR ? GFX_BRUSH_NULL : static_cast<int>(style);
        ChangeValue(m_style, loaded);
    }
    return 1;
}

bool CGFXBaseBrush::CopyFrom(const api::IGFXResource* source)
{
    if (source == nullptr)
        return false;
    // Runs before the kind test, so a false result can still mean that the id and fixed flag
    // changed.
    CopyCommon(*source);
    const auto* brush = dynamic_cast<const api::IGFXBrush*>(source);
    if (brush == nullptr)
        return false;
    CopyValues(brush);
    return true;
}

int CGFXBaseBrush::CreateSolid(COLORREF color)
{
    SetColor(color);
    // SetColor returns early for an unchanged colour, so a null style would otherwise survive.
    ChangeValue(m_style, GFX_BRUSH_SOLID);
    return 1;
}

int CGFXBaseBrush::CreateNull()
{
    SetColor(GFX_NO_COLOR);
    return 1;
}

void CGFXBaseBrush::SetColor(const COLORREF& color)
{
    if (m_color == color)
        return;
    m_color = color;
    m_style = color == GFX_NO_COLOR ? GFX_BRUSH_NULL : GFX_BRUSH_SOLID;
    DeleteHandle();
}

void CGFXBaseBrush::CopyValues(const api::IGFXBrush* brush)
{
    if (brush == nullptr)
        return;
    SetColor(brush->GetColor());
    ChangeValue(m_style, brush->GetStyle());
}

} // namespace lib::gfx
