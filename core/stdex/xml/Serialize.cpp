/*
 * Turns values into attributes of the element the cursor stands on, or back, as the cursor's mode
 * says, so one Serialize body can serve both directions. CSelect moves the cursor into a child
 * element for a scope, and the value calls made in that scope work on the child. Except for ids, a
 * missing attribute gives 0 when loading, which lets the caller keep its default.
 */
#include "core/stdex/xml/Serialize.h"

#include "platform/base/Numbers.h"

#include <cstdlib>
#include <string>

namespace stdex::xml
{

namespace
{

constexpr const char16_t* kColorAttribute = u"color";

const xmlattribute* FindValue(const xmlelement* element, const CString& name)
{
    return element != nullptr ? element->FindAttribute(name) : nullptr;
}

// Unsigned, so that values above the signed range read back.
unsigned long long ReadUnsigned(const CString& text, int base)
{
    // Parsing stops at the first character that is not a digit of the base; text without digits
    // gives 0.
    const std::string narrow = text.ToUtf8();
    return std::strtoull(narrow.c_str(), nullptr, base);
}

uint32_t ExchangeRedBlue(uint32_t value)
{
    // Alpha and green stay in place while the lowest and third bytes change places: 0x80112233
    // becomes 0x80332211. Applying it twice gives the first value back.
    return (value & 0xFF00FF00u) | (value & 0xFFu) << 16 | (value >> 16 & 0xFFu);
}

} // namespace

int CSerializeSettings::Serialize(CSerialize* cursor)
{
    if (cursor == nullptr)
        return 0;
    const CSelect options(cursor, u"options");
    // The selection ends on return, so this call only creates or finds the element and handles no
    // values inside it.
    return options.IsSelected() ? 1 : 0;
}

xmlelement* CSerialize::CurrentElement() const
{
    // A document is a plain node, not an element. A cursor that still stands on the document
    // therefore gives null here, and the value calls fail until a CSelect has entered an element.
    return m_current != nullptr ? m_current->AsElement() : nullptr;
}

int CSerialize::SerializeDouble(const CString& name, double& value)
{
    xmlelement* element = CurrentElement();
    if (element == nullptr)
        return 0;
    if (IsStoring())
    {
        element->SetAttributeDouble(name, value);
        return 1;
    }
    const xmlattribute* attribute = FindValue(element, name);
    if (attribute == nullptr)
        return 0;
    value = _wtof(attribute->GetValue());
    return 1;
}

int CSerialize::SerializeUInt(const CString& name, unsigned& value)
{
    xmlelement* element = CurrentElement();
    if (element == nullptr)
        return 0;
    if (IsStoring())
    {
        element->SetAttributeInt(name, value);
        return 1;
    }
    const xmlattribute* attribute = FindValue(element, name);
    if (attribute == nullptr)
        return 0;
    // Undoes the signed form that SetAttributeInt writes: 4294967295 is stored as "-1", read as -1
    // and cast back to 4294967295.
    value = static_cast<unsigned>(_wtoi(attribute->GetValue()));
    return 1;
}

int CSerialize::SerializeString(const CString& name, CString& value)
{
    xmlelement* element = CurrentElement();
    if (element == nullptr)
        return 0;
    if (IsStoring())
    {
        element->SetAttribute(name, value);
        return 1;
    }
    const xmlattribute* attribute = FindValue(element, name);
    if (attribute == nullptr)
        return 0;
    value = attribute->GetValue();
    return 1;
}

int CSerialize::SerializeId(const CString& name, uint64_t& value)
{
    if (CurrentElement() == nullptr)
        return 0;
    CString text;
    if (IsStoring())
    {
        text.Format(u"%llu", static_cast<unsigned long long>(value));
        SerializeString(name, text);
        return 1;
    }
    // The result does not tell a missing id from one that was read; the value just keeps what the
    // caller put there.
    if (SerializeString(name, text) != 0)
        value = ReadUnsigned(text, 10);
    return 1;
}

// The name is not used, so an element holds one colour at most: storing a second one replaces the
// first.
int CSerialize::SerializeColor(const CString&, uint32_t& value)
{
    xmlelement* element = CurrentElement();
    if (element == nullptr)
        return 0;
    if (IsStoring())
    {
        CString text;
        // Alpha first, then the low three bytes from the lowest up: 0x80332211 is written as
        // "#80112233".
        text.Format(u"#%.2x%.2x%.2x%.2x", value >> 24 & 0xFF, value & 0xFF, value >> 8 & 0xFF,
                    value >> 16 & 0xFF);
        element->SetAttribute(kColorAttribute, text);
        return 1;
    }
    const xmlattribute* attribute = FindValue(element, kColorAttribute);
    if (attribute == nullptr)
        return 0;
    // Only the "#" form has red and blue exchanged; decimal text is the stored value itself. So
    // "255" gives 0x000000FF, while "#FF" gives 0x00FF0000.
    const CString& text = attribute->GetValue();
    if (text.IsEmpty())
        value = 0;
    else if (text[0] == u'#')
        value = ExchangeRedBlue(static_cast<uint32_t>(ReadUnsigned(text.Mid(1), 16)));
    else
        value = static_cast<uint32_t>(ReadUnsigned(text, 10));
    return 1;
}

CSelect::CSelect(CSerialize* cursor, const CString& name)
    : m_cursor(cursor)
{
    if (m_cursor == nullptr || m_cursor->GetCurrent() == nullptr)
        return;
    xmlnode* current = m_cursor->GetCurrent();
    if (m_cursor->IsStoring())
    {
        // With an empty name nothing is created and the selection stays empty, even when storing.
        if (!name.IsEmpty())
            Select(current->AddChildElement(name));
        return;
    }
    Select(current->FindChildElement(name));
}

CSelect::CSelect(CSerialize* cursor, const CString& name, bool)
    : m_cursor(cursor)
{
    if (m_cursor == nullptr || m_cursor->GetCurrent() == nullptr)
        return;
    if (m_cursor->IsStoring())
    {
        if (!name.IsEmpty())
            Select(m_cursor->GetCurrent()->AddChildElement(name));
        return;
    }
    // Set without Select, so m_remembered stays false and the destructor leaves the cursor alone.
    // IsSelected is then true whether or not a child of that name exists.
    m_selected = m_cursor->GetCurrent();
}

CSelect::~CSelect()
{
    // Nested selections must end in reverse order, as each puts back the element it found.
    if (m_remembered)
        m_cursor->SetCurrent(m_previous);
}

void CSelect::Select(xmlnode* element)
{
    if (element == nullptr)
        return;
    m_previous = m_cursor->GetCurrent();
    m_remembered = true;
    m_selected = element;
    m_cursor->SetCurrent(element);
}

} // namespace stdex::xml
