/*
 * Holds the values of a font and loads or stores them as XML attributes. Loading and copying both
 * pass through the setters, which hand the new value to ChangeValue, while Create writes the
 * fields directly and so leaves an existing device object alone. The rotation is cut to whole
 * degrees on either path.
 */
#include "gfx/lib/gfx/GFXBaseFont.h"

#include "core/stdex/xml/Serialize.h"

#include <cmath>

namespace lib::gfx
{

int CGFXBaseFont::Serialize(stdex::xml::CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr || IsFixed())
        return 0;
    // The attributes go through local copies, so the fields change only in the loading branch, by
    // way of the setters.
    std::uint64_t id = GetId();
    CString name = m_name;
    double height = m_height;
    auto bold = static_cast<unsigned>(m_bold);
    auto italic = static_cast<unsigned>(m_italic);
    auto underline = static_cast<unsigned>(m_underline);
    double rotation = m_rotation;
    std::uint32_t color = m_color;
    SerializeResourceId(cursor, id);
    cursor->SerializeString(u"name", name);
    cursor->SerializeDouble(u"height", height);
    cursor->SerializeUInt(u"bold", bold);
    cursor->SerializeUInt(u"italic", italic);
    cursor->SerializeUInt(u"underline", underline);
    cursor->SerializeDouble(u"rotation", rotation);
    cursor->SerializeColor(u"color", color);
    if (cursor->IsLoading())
    {
        // The 64-bit id is split into its two 32-bit halves, the form SetId takes.
        const CGFXID read(id);
        SetId(read.GetLow(), read.GetHigh());
        SetName(name);
        SetHeight(height);
        SetBold(static_cast<int>(bold));
        SetItalic(static_cast<int>(italic));
        SetUnderline(static_cast<int>(underline));
        SetRotation(rotation);
        SetColor(color);
    }
    return 1;
}

bool CGFXBaseFont::CopyFrom(const api::IGFXResource* source)
{
    if (source == nullptr)
        return false;
    // Id and fixed flag are taken over before the kind is known, so they change even when the
    // source is no font and the result is false.
    CopyCommon(*source);
    const auto* font = dynamic_cast<const api::IGFXFont*>(source);
    if (font == nullptr)
        return false;
    CopyValues(font);
    return true;
}

int CGFXBaseFont::Create(const CString& name, double height, int bold, int italic, int underline,
                         double rotation)
{
    m_name = name;
    m_height = height;
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    // The fraction is dropped towards zero: 44.9 becomes 44 and -44.9 becomes -44.
    m_rotation = std::trunc(rotation);
    return 1;
}

int CGFXBaseFont::CreateWithFlags(const CString& name, double height, int flags, double rotation)
{
    // Flags of 5 give a bold, underlined font that is not italic, since 5 = 1 + 4.
    return Create(name, height, (flags & 1) ? 1 : 0, (flags & 2) ? 1 : 0, (flags & 4) ? 1 : 0, rotation);
}

void CGFXBaseFont::SetName(const CString& name)
{
    ChangeValue(m_name, name);
}

void CGFXBaseFont::SetColor(COLORREF color)
{
    ChangeValue(m_color, color);
}

void CGFXBaseFont::SetHeight(double height)
{
    ChangeValue(m_height, height);
}

void CGFXBaseFont::SetBold(int bold)
{
    ChangeValue(m_bold, bold);
}

void CGFXBaseFont::SetItalic(int italic)
{
    ChangeValue(m_italic, italic);
}

void CGFXBaseFont::SetRotation(double degrees)
{
    ChangeValue(m_rotation, std::trunc(degrees));
}

void CGFXBaseFont::CopyValues(const api::IGFXFont* font)
{
    if (font == nullptr)
        return;
    SetName(font->GetName());
    SetHeight(font->GetHeight());
    SetBold(font->IsBold());
    SetItalic(font->IsItalic());
    SetUnderline(font->IsUnderline());
    SetRotation(font->GetRotation());
    SetColor(font->GetColor());
}

// Height, style and colour are not compared, so fonts differing only in these count as the same.
// With equal ids, the names Arial and ARIAL match.
bool CGFXBaseFont::IsSameFont(const api::IGFXFont* font) const
{
    return font != nullptr && font->GetId() == GetId() && m_name.CompareNoCase(font->GetName()) == 0;
}

} // namespace lib::gfx
