/*
 * Reads and writes named values as elements and attributes of a tinyxml2 document, moving a
 * current-element pointer through the tree. The numeric, bool and element methods hand a format
 * and a parse function to ExchangeElement or ExchangeAttribute, which choose the direction from
 * the mode; string attributes take their own path, which replaces double quotes. A successful
 * BeginElement needs a matching EndElement, or later values land under the wrong element.
 * Iterators walk the tree with a loading serializer of their own, so moving one leaves the
 * serializer that made it in place.
 */
#include "core/lib/serialize/TinyXML2Serialize.h"

#include "core/lib/serialize/EncodeDecodeBuffer.h"
#include "platform/base/Numbers.h"

#include <tinyxml2.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace lib::serialize
{

namespace
{

constexpr std::string_view kQuote = "\"";
constexpr std::string_view kQuoteEntity = "&quot;";

std::string Utf8(const char16_t* text)
{
    return text ? CString(text).ToUtf8() : std::string();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement is not itself searched again.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// With entity processing off a raw double quote would end the value early and make the file
// unreadable, so it alone is written as an entity.
std::string QuoteForAttribute(std::string text)
{
    ReplaceAll(text, kQuote, kQuoteEntity);
    return text;
}

std::string UnquoteFromAttribute(std::string text)
{
    ReplaceAll(text, kQuoteEntity, kQuote);
    return text;
}

template <class T>
std::string NumberText(T value)
{
    // A 64-bit integer takes at most 20 characters with its sign, so the conversion cannot run out
    // of room and its error code is not looked at.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// "%.17g" and "%.9g" without the process locale.
template <class T>
std::string FloatText(T value, int precision)
{
    // Seventeen significant digits bring a double back exactly, and nine a float. The longest
    // result has a sign, 17 digits, a point and an exponent such as e-300, 24 characters in all,
    // so the buffer suffices.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, result.ptr);
}

// Reads the leading digits and ignores what follows: "12ab" gives 12. Text without leading digits,
// "-5" included, gives 0, and a number too large for 64 bits gives the largest value instead of
// wrapping.
std::uint64_t ReadUInt64(const char* text)
{
    // from_chars accepts neither leading white space nor a plus sign, so both are skipped by hand.
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '+')
        ++text;
    std::uint64_t value = 0;
    const auto result = std::from_chars(text, text + std::strlen(text), value);
    if (result.ec == std::errc::result_out_of_range)
        return std::numeric_limits<std::uint64_t>::max();
    return result.ec == std::errc() ? value : 0;
}

// The low 32 bits, so both "-1" and "4294967295" read as the largest unsigned value.
unsigned ReadUInt(const char* text)
{
    return static_cast<unsigned>(platform::atoi64(text));
}

// Text that tinyxml2 cannot read as a bool counts as false and is not reported as an error.
bool ReadBool(const char* text)
{
    bool value = false;
    return tinyxml2::XMLUtil::ToBool(text, &value) && value;
}

} // namespace

CTinyXML2Serialize::CTinyXML2Serialize(tinyxml2::XMLDocument* document, int mode,
                                       tinyxml2::XMLElement* current)
    : m_document(document)
    , m_mode(mode)
    , m_current(current)
{
}

CString CTinyXML2Serialize::GetText() const
{
    const char* text = m_current ? m_current->GetText() : nullptr;
    return text ? CString::FromUtf8(text) : CString();
}

// Loading needs a current element to read from. Storing may start without one, since the first
// element then goes directly under the document.
bool CTinyXML2Serialize::IsValid() const
{
    return m_document != nullptr && (m_mode != kModeLoading || m_current != nullptr);
}

// Looks only at direct children, unlike BeginElement, which also accepts the current element
// itself. On failure the position does not change.
bool CTinyXML2Serialize::FindElement(const char16_t* name)
{
    if (!IsValid())
        return false;
    tinyxml2::XMLNode* parent = m_current ? static_cast<tinyxml2::XMLNode*>(m_current) : m_document;
    tinyxml2::XMLElement* child = parent->FirstChildElement(Utf8(name).c_str());
    if (!child)
        return false;
    m_current = child;
    return true;
}

// Starts at the first child element; the result is null when there is none. Nothing here keeps the
// new iterator, so the caller has to delete it.
api::ISerializeIterator* CTinyXML2Serialize::GetChildren()
{
    if (!m_current)
        return nullptr;
    tinyxml2::XMLElement* first = m_current->FirstChildElement();
    return first ? new CTinyXML2SerializeIterator(first) : nullptr;
}

bool CTinyXML2Serialize::EndElement()
{
    if (!m_current)
        return false;
    tinyxml2::XMLNode* parent = m_current->Parent();
    // The parent of a top-level element is the document, which is no element, so leaving the root
    // sets the position to null. In loading mode IsValid is false from then on.
    m_current = parent ? parent->ToElement() : nullptr;
    return true;
}

bool CTinyXML2Serialize::BeginElement(const char16_t* name)
{
    if (!IsValid())
        return false;
    const std::string utf8 = Utf8(name);
    if (IsStoring())
    {
        tinyxml2::XMLElement* element = m_document->NewElement(utf8.c_str());
        // Storing appends without looking for an element of the same name, so two calls with one
        // name make two siblings in call order.
        if (m_current)
            m_current->InsertEndChild(element);
        else
            m_document->InsertEndChild(element);
        m_current = element;
        return true;
    }
    if (!m_current)
        return false;
    // A serializer already placed on an element, such as the root or an iterator's element, can
    // enter it by its own name. The position then stays where it is, and children are searched
    // only when the names differ.
    if (utf8 == m_current->Name())
        return true;
    tinyxml2::XMLElement* child = m_current->FirstChildElement(utf8.c_str());
    if (!child)
        return false;
    m_current = child;
    return true;
}

// Null means that the attribute is missing or there is no current element. An attribute that is
// present but empty gives an empty text, so callers can tell the two apart.
const char* CTinyXML2Serialize::ReadAttribute(const char16_t* name) const
{
    if (!IsValid() || !m_current)
        return nullptr;
    return m_current->Attribute(Utf8(name).c_str());
}

const char* CTinyXML2Serialize::ReadElementText(const char16_t* name) const
{
    if (!IsValid() || !m_current)
        return nullptr;
    const tinyxml2::XMLElement* child = m_current->FirstChildElement(Utf8(name).c_str());
    if (!child)
        return nullptr;
    const char* text = child->GetText();
    // An element without text counts as present and empty, so a string read from it becomes empty
    // instead of keeping its old value.
    return text ? text : "";
}

bool CTinyXML2Serialize::WriteAttribute(const char16_t* name, const std::string& text)
{
    if (!IsValid() || !m_current)
        return false;
    // tinyxml2 keeps one attribute per name, so a second write replaces the first. The text goes
    // over as a C string and ends at its first zero byte.
    m_current->SetAttribute(Utf8(name).c_str(), text.c_str());
    return true;
}

// Appends a finished element without moving the current position, so values written one after
// another become siblings. With no current element it goes directly under the document.
bool CTinyXML2Serialize::WriteElement(const char16_t* name, const std::string& text)
{
    if (!IsValid())
        return false;
    tinyxml2::XMLElement* element = m_document->NewElement(Utf8(name).c_str());
    element->SetText(text.c_str());
    if (m_current)
        m_current->InsertEndChild(element);
    else
        m_document->InsertEndChild(element);
    return true;
}

// Format and parse must be inverses of each other for a stored value to read back. Reading takes
// the first child with the name, so repeated elements have to be walked with GetChildren. A
// missing element returns false and leaves the value alone.
template <class T, class Format, class Parse>
bool CTinyXML2Serialize::ExchangeElement(const char16_t* name, T& value, Format format, Parse parse)
{
    if (IsStoring())
        return WriteElement(name, format(value));
    const char* text = ReadElementText(name);
    if (!text)
        return false;
    value = parse(text);
    return true;
}

template <class T, class Format, class Parse>
bool CTinyXML2Serialize::ExchangeAttribute(const char16_t* name, T& value, Format format, Parse parse,
                                           Missing missing)
{
    if (IsStoring())
        return WriteAttribute(name, format(value));
    const char* text = ReadAttribute(name);
    if (text)
    {
        value = parse(text);
        return true;
    }
    // Missing::Zero overwrites the caller's default with 0 or false, but only if there was an
    // element to look in; Missing::Keep leaves the default. The result is false in both cases.
    if (missing == Missing::Zero && IsValid() && m_current)
        value = T{};
    return false;
}

// Element text is not enclosed in quotes, so unlike a string attribute it needs no quote
// replacement.
bool CTinyXML2Serialize::SerializeElementWString(const char16_t* name, std::u16string& value)
{
    return ExchangeElement(
        name, value, [](const auto& v) { return CString(v).ToUtf8(); },
        [](const char* text) { return CString::FromUtf8(text).Str(); });
}

bool CTinyXML2Serialize::SerializeElementString(const char16_t* name, std::string& value)
{
    return ExchangeElement(
        name, value, [](const auto& v) { return v; }, [](const char* text) { return std::string(text); });
}

bool CTinyXML2Serialize::SerializeElementDouble(const char16_t* name, double& value)
{
    return ExchangeElement(
        name, value, [](const auto& v) { return FloatText(v, 17); },
        [](const char* text) { return platform::atof(text); });
}

bool CTinyXML2Serialize::SerializeElementFloat(const char16_t* name, float& value)
{
    return ExchangeElement(
        name, value, [](const auto& v) { return FloatText(v, 9); },
        [](const char* text) { return static_cast<float>(platform::atof(text)); });
}

bool CTinyXML2Serialize::SerializeElementUInt(const char16_t* name, unsigned& value)
{
    return ExchangeElement(
        name, value, [](const auto& v) { return NumberText(v); }, ReadUInt);
}

bool CTinyXML2Serialize::SerializeElementInt(const char16_t* name, int& value)
{
    return ExchangeElement(
        name, value, [](const auto& v) { return NumberText(v); },
        [](const char* text) { return platform::atoi(text); });
}

// The text is parsed as an int and cut to 16 bits, so "65536" reads as 0 and "-1" as 65535. The
// attribute form does the same.
bool CTinyXML2Serialize::SerializeElementUShort(const char16_t* name, unsigned short& value)
{
    return ExchangeElement(
        name, value, [](const auto& v) { return NumberText(v); },
        [](const char* text) { return static_cast<unsigned short>(platform::atoi(text)); });
}

// Cut to 16 bits in the same way: "40000" reads as 40000 - 65536 = -25536.
bool CTinyXML2Serialize::SerializeElementShort(const char16_t* name, short& value)
{
    return ExchangeElement(
        name, value, [](const auto& v) { return NumberText(v); },
        [](const char* text) { return static_cast<short>(platform::atoi(text)); });
}

bool CTinyXML2Serialize::SerializeElementBool(const char16_t* name, bool& value)
{
    // tinyxml2's text form of a bool is "true" or "false"; reading accepts numbers as well.
    return ExchangeElement(
        name, value, [](bool v) { return std::string(v ? "true" : "false"); }, ReadBool);
}

// The common path of the string attributes except the CString one: a"b is stored as a&quot;b and
// read back as a"b. Storing changes only a copy, and a missing attribute leaves the argument as it
// was.
bool CTinyXML2Serialize::SerializeQuotedAttribute(const char16_t* name, std::string& utf8)
{
    if (IsStoring())
        return WriteAttribute(name, QuoteForAttribute(utf8));
    const char* text = ReadAttribute(name);
    if (!text)
        return false;
    utf8 = UnquoteFromAttribute(text);
    return true;
}

bool CTinyXML2Serialize::SerializeAttribute(const char16_t* name, CString& value)
{
    if (IsStoring())
    {
        std::string_view utf8;
        // The view points into the shared conversion buffer and lasts only until the next
        // conversion, so it is copied into a string at once. A text beyond the buffer's bound
        // writes nothing and returns false.
        if (!CEncodeDecodeBuffer::Instance().ToUtf8(value.View(), utf8))
            return false;
        return WriteAttribute(name, QuoteForAttribute(std::string(utf8)));
    }
    const char* text = ReadAttribute(name);
    if (!text)
        return false;
    value = CString::FromUtf8(UnquoteFromAttribute(text));
    return true;
}

bool CTinyXML2Serialize::SerializeAttributeStringA(const char16_t* name, CStringA& value)
{
    std::string text = value.Str();
    if (!SerializeQuotedAttribute(name, text))
        return false;
    // Reached when storing too; the text is unchanged then, and the same value is put back.
    value = CStringA(std::move(text));
    return true;
}

// Goes through UTF-8 in both directions, because the quote handling works on bytes. When storing,
// the value is also converted back and assigned.
bool CTinyXML2Serialize::SerializeAttributeWString(const char16_t* name, std::u16string& value)
{
    std::string text = CString(value).ToUtf8();
    if (!SerializeQuotedAttribute(name, text))
        return false;
    value = CString::FromUtf8(text).Str();
    return true;
}

bool CTinyXML2Serialize::SerializeAttributeString(const char16_t* name, std::string& value)
{
    return SerializeQuotedAttribute(name, value);
}

bool CTinyXML2Serialize::SerializeAttributeDouble(const char16_t* name, double& value)
{
    return ExchangeAttribute(
        name, value, [](const auto& v) { return FloatText(v, 17); },
        [](const char* text) { return platform::atof(text); }, Missing::Zero);
}

bool CTinyXML2Serialize::SerializeAttributeFloat(const char16_t* name, float& value)
{
    return ExchangeAttribute(
        name, value, [](const auto& v) { return FloatText(v, 9); },
        [](const char* text) { return static_cast<float>(platform::atof(text)); }, Missing::Zero);
}

// A missing 64-bit attribute keeps the caller's value, whereas the narrower integers become 0, so
// only here does a default set beforehand survive.
bool CTinyXML2Serialize::SerializeAttributeUInt64(const char16_t* name, std::uint64_t& value)
{
    return ExchangeAttribute(
        name, value, [](const auto& v) { return NumberText(v); }, ReadUInt64, Missing::Keep);
}

bool CTinyXML2Serialize::SerializeAttributeInt64(const char16_t* name, std::int64_t& value)
{
    return ExchangeAttribute(
        name, value, [](const auto& v) { return NumberText(v); },
        [](const char* text) { return platform::atoi64(text); }, Missing::Keep);
}

bool CTinyXML2Serialize::SerializeAttributeUInt(const char16_t* name, unsigned& value)
{
    return ExchangeAttribute(
        name, value, [](const auto& v) { return NumberText(v); }, ReadUInt, Missing::Zero);
}

bool CTinyXML2Serialize::SerializeAttributeInt(const char16_t* name, int& value)
{
    return ExchangeAttribute(
        name, value, [](const auto& v) { return NumberText(v); },
        [](const char* text) { return platform::atoi(text); }, Missing::Zero);
}

bool CTinyXML2Serialize::SerializeAttributeUShort(const char16_t* name, unsigned short& value)
{
    return ExchangeAttribute(
        name, value, [](const auto& v) { return NumberText(static_cast<int>(v)); },
        [](const char* text) { return static_cast<unsigned short>(platform::atoi(text)); }, Missing::Zero);
}

bool CTinyXML2Serialize::SerializeAttributeShort(const char16_t* name, short& value)
{
    return ExchangeAttribute(
        name, value, [](const auto& v) { return NumberText(static_cast<int>(v)); },
        [](const char* text) { return static_cast<short>(platform::atoi(text)); }, Missing::Zero);
}

// Attributes store "1" or "0" where elements store "true" or "false"; ReadBool understands both
// forms.
bool CTinyXML2Serialize::SerializeAttributeBool(const char16_t* name, bool& value)
{
    return ExchangeAttribute(
        name, value, [](bool v) { return std::string(v ? "1" : "0"); }, ReadBool, Missing::Zero);
}

// Remembers the current element so that the caller can wander through the tree and come back.
// Deleting the returned object restores the position, so it must be deleted while this serializer
// and the remembered element still exist.
api::ISerializeCursor* CTinyXML2Serialize::GetCursor()
{
    if (!IsValid())
        return nullptr;
    return new CTinyXML2SerializeCursor(this, m_current);
}

CTinyXML2SerializeCursor::CTinyXML2SerializeCursor(CTinyXML2Serialize* owner, tinyxml2::XMLElement* element)
    : m_owner(owner)
    , m_element(element)
{
}

CTinyXML2SerializeCursor::~CTinyXML2SerializeCursor()
{
    (void)Restore();
}

bool CTinyXML2SerializeCursor::Restore()
{
    // A cursor taken at document level has no element to return to, so it leaves the position as
    // it is. The remembered element is kept after a restore, so restoring can be repeated.
    if (!m_owner || !m_element)
        return false;
    m_owner->SetCurrent(m_element);
    return true;
}

// The inner serializer works in loading mode on the same document, so values are read from the
// iterator's element and nothing is written through it.
CTinyXML2SerializeIterator::CTinyXML2SerializeIterator(tinyxml2::XMLElement* element)
    : m_cursor(element ? element->GetDocument() : nullptr, CTinyXML2Serialize::kModeLoading, element)
    , m_element(element)
{
}

// Both pointers have to move together; otherwise the serializer would read from a different
// element than the one the iterator names.
void CTinyXML2SerializeIterator::MoveTo(tinyxml2::XMLElement* element)
{
    m_element = element;
    m_cursor.SetCurrent(element);
}

bool CTinyXML2SerializeIterator::Next()
{
    if (!m_element)
        return false;
    // Stepping past the last sibling leaves the iterator without an element, and Previous cannot
    // bring it back from there.
    MoveTo(m_element->NextSiblingElement());
    return m_element != nullptr;
}

bool CTinyXML2SerializeIterator::Previous()
{
    if (!m_element)
        return false;
    MoveTo(m_element->PreviousSiblingElement());
    return m_element != nullptr;
}

// Follows the first child element on each level and gives null when the tree is not that deep. A
// count of 0 or less gives the element itself.
tinyxml2::XMLElement* CTinyXML2SerializeIterator::Down(tinyxml2::XMLElement* element, int count)
{
    for (int i = 0; element && i < count; ++i)
        element = element->FirstChildElement();
    return element;
}

tinyxml2::XMLElement* CTinyXML2SerializeIterator::Up(tinyxml2::XMLElement* element, int count)
{
    for (int i = 0; element && i < count; ++i)
    {
        tinyxml2::XMLNode* parent = element->Parent();
        // Above the root comes the document, which is no element, so climbing too far ends in
        // null.
        element = parent ? parent->ToElement() : nullptr;
    }
    return element;
}

api::ISerializeIterator* CTinyXML2SerializeIterator::Make(tinyxml2::XMLElement* element)
{
    return element ? new CTinyXML2SerializeIterator(element) : nullptr;
}

api::ISerializeIterator* CTinyXML2SerializeIterator::FindChild(const char16_t* name)
{
    if (!m_element)
        return nullptr;
    const std::string utf8 = Utf8(name);
    // A null name has to reach tinyxml2 as null, which matches the first child element of whatever
    // name; the empty string that Utf8 makes of it would match none.
    return Make(m_element->FirstChildElement(name ? utf8.c_str() : nullptr));
}

// Returns a separate iterator and leaves this one in place, while MoveDown moves this one.
// Descend(0) gives a second iterator on the same element.
api::ISerializeIterator* CTinyXML2SerializeIterator::Descend(int count)
{
    return Make(Down(m_element, count));
}

api::ISerializeIterator* CTinyXML2SerializeIterator::FindFromParent(const char16_t* name)
{
    const std::string utf8 = Utf8(name);
    // The search begins at the parent itself and goes on through its later siblings; earlier ones
    // are not visited. From a child of B in the row A, B, C, the names B and C are found, but A is
    // not.
    for (tinyxml2::XMLElement* element = Up(m_element, 1); element; element = element->NextSiblingElement())
    {
        if (utf8 == element->Name())
            return Make(element);
    }
    return nullptr;
}

api::ISerializeIterator* CTinyXML2SerializeIterator::Ascend(int count)
{
    return Make(Up(m_element, count));
}

bool CTinyXML2SerializeIterator::MoveDown(int count)
{
    tinyxml2::XMLElement* element = Down(m_element, count);
    // Checked before moving, so a failed move keeps the old place, unlike Next and Previous, which
    // lose it at the end of the row. MoveUp follows the same rule.
    if (!element)
        return false;
    MoveTo(element);
    return true;
}

bool CTinyXML2SerializeIterator::MoveUp(int count)
{
    tinyxml2::XMLElement* element = Up(m_element, count);
    if (!element)
        return false;
    MoveTo(element);
    return true;
}

// After the iterator has run off the end, the name is an empty string, as is the text from
// GetText.
CString CTinyXML2SerializeIterator::GetName() const
{
    return m_element ? CString::FromUtf8(m_element->Name()) : CString();
}

CString CTinyXML2SerializeIterator::GetText() const
{
    const char* text = m_element ? m_element->GetText() : nullptr;
    return text ? CString::FromUtf8(text) : CString();
}

} // namespace lib::serialize
