#include "gfx/lib/gfx/GFXBaseFont.h"

#include "core/stdex/xml/Serialize.h"

#include <cmath>

namespace lib::gfx
{

int CGFXBaseFont::Serialize(stdex::xml::CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr || IsFixed())
        return 0;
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
    m_rotation = std::trunc(rotation);
    return 1;
}

int CGFXBaseFont::CreateWithFlags(const CString& name, double height, int flags, double rotation)
{
    return Create(name, height, (flags & 1) ? 1 : 0, (flags & 2) ? 1 : 0, (flags & 4) ? 1 : 0, rotation);
}

void CGFXBaseFont::SetName(const CString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    DeleteHandle();
}

void CGFXBaseFont::SetColor(COLORREF color)
{
    if (m_color == color)
        return;
    m_color = color;
    DeleteHandle();
}

void CGFXBaseFont::SetHeight(double height)
{
    if (m_height == height)
        return;
    m_height = height;
    DeleteHandle();
}

void CGFXBaseFont::SetBold(int bold)
{
    if (m_bold == bold)
        return;
    m_bold = bold;
    DeleteHandle();
}

void CGFXBaseFont::SetItalic(int italic)
{
    if (m_italic == italic)
        return;
    m_italic = italic;
    DeleteHandle();
}

void CGFXBaseFont::SetRotation(double degrees)
{
    const double whole = std::trunc(degrees);
    if (m_rotation == whole)
        return;
    m_rotation = whole;
    DeleteHandle();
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

bool CGFXBaseFont::IsSameFont(const api::IGFXFont* font) const
{
    return font != nullptr && font->GetId() == GetId() && m_name.CompareNoCase(font->GetName()) == 0;
}

} // namespace lib::gfx
