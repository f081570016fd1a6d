/*
 * Moves a pen's colour, width and style between the fields, XML and other pens. Loading, copying
 * and Create all go through the three setters, and these go through ChangeValue, so the fields are
 * not written directly here.
 */
#include "gfx/lib/gfx/GFXBasePen.h"

#include "core/stdex/xml/Serialize.h"

namespace lib::gfx
{

int CGFXBasePen::Serialize(stdex::xml::CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr || IsFixed())
        return 0;
    // The locals serve both directions: they start with the present values, storing writes them
    // out, and loading hands them to the setters only after all the reads.
    std::uint64_t id = GetId();
    std::uint32_t color = m_color;
    auto style = static_cast<unsigned>(m_style);
    double width = m_width;
    SerializeResourceId(cursor, id);
    cursor->SerializeColor(u"color", color);
    cursor->SerializeUInt(u"style", style);
    cursor->SerializeDouble(u"width", width);
    if (cursor->IsLoading())
    {
        const CGFXID read(id);
        SetId(read.GetLow(), read.GetHigh());
        SetColor(color);
        SetStyle(static_cast<int>(style));
        SetWidth(width);
    }
    return 1;
}

bool CGFXBasePen::CopyFrom(const api::IGFXResource* source)
{
    if (source == nullptr)
        return false;
    // The common part is copied before the type is known, so false can leave it changed; callers
    // discard the target then.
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

// Only the colour marks a null pen; width and style keep their values.
int CGFXBasePen::CreateNull()
{
    SetColor(GFX_NO_COLOR);
    return 1;
}

void CGFXBasePen::SetColor(COLORREF color)
{
    ChangeValue(m_color, color);
}

void CGFXBasePen::SetWidth(double width)
{
    ChangeValue(m_width, width);
}

void CGFXBasePen::SetStyle(int style)
{
    ChangeValue(m_style, style);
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
