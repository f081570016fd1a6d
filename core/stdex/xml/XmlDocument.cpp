/*
 * Builds, searches, copies and frees the document tree, and connects it to the parser, the writer
 * and files. Children and attributes are singly linked lists in which each entry owns the next
 * one, while the parent or element also keeps a plain pointer to the last entry so that an append
 * can link there directly. Loading empties the tree and lets xmlparser fill it; saving runs
 * xmlwriter over it. Pointers returned by the find and add calls stay owned by the tree and are
 * valid only as long as their node or attribute is.
 */
#include "core/stdex/xml/XmlDocument.h"

#include "core/stdex/stream/MemStream.h"
#include "core/stdex/stream/MfcFileStream.h"
#include "core/stdex/xml/XmlEntities.h"
#include "core/stdex/xml/XmlParser.h"
#include "core/stdex/xml/XmlWriter.h"

#include "platform/base/SafeFileWriter.h"

namespace stdex::xml
{

xmlnode::xmlnode(const CString& name, int type)
    : m_name(name)
    , m_type(type)
{
}

xmlnode::~xmlnode()
{
    // Siblings are freed one by one, so a long child list does not recurse.
    while (m_firstChild)
        m_firstChild = std::move(m_firstChild->m_nextSibling);
}

std::unique_ptr<xmlnode> xmlnode::Clone() const
{
    // Types that do not override this, xmldocument among them, cannot be copied, and AddClone then
    // adds nothing.
    return nullptr;
}

bool xmlnode::AddChild(std::unique_ptr<xmlnode> node, bool sorted)
{
    if (!node)
        return false;
    node->m_parent = this;
    if (!m_firstChild)
    {
        m_firstChild = std::move(node);
        m_lastChild = m_firstChild.get();
        return true;
    }
    if (sorted)
    {
        // link points at the owning pointer to be changed, so inserting at the front needs no
        // special case. With children a and c, a new b stops at the link that holds c, takes c as
        // its next sibling and takes its place in the link. Equal names are passed over, so they
        // keep the order in which they were added.
        std::unique_ptr<xmlnode>* link = &m_firstChild;
        while (*link && (*link)->m_name.Compare(node->m_name) <= 0)
            link = &(*link)->m_nextSibling;
        if (*link)
        {
            // The old tail must move into the new node first, or assigning the link would free it.
            // m_lastChild stays right because the new node always has a successor here.
            node->m_nextSibling = std::move(*link);
            *link = std::move(node);
            return true;
        }
    }
    // Reached for an unsorted add, and for a sorted one when no child has a greater name.
    m_lastChild->m_nextSibling = std::move(node);
    m_lastChild = m_lastChild->m_nextSibling.get();
    return true;
}

xmlnode* xmlnode::AddClone(const xmlnode& node, bool sorted)
{
    std::unique_ptr<xmlnode> copy = node.Clone();
    // Taken before the move, which leaves copy empty.
    xmlnode* added = copy.get();
    return AddChild(std::move(copy), sorted) ? added : nullptr;
}

xmlelement* xmlnode::FindChildElement(const char16_t* name) const
{
    for (xmlnode* child = m_firstChild.get(); child != nullptr; child = child->m_nextSibling.get())
    {
        if (child->IsElement() && (name == nullptr || child->m_name == name))
            return child->AsElement();
    }
    return nullptr;
}

xmlelement* xmlnode::AddChildElement(const CString& name)
{
    auto element = std::make_unique<xmlelement>(EscapeEntities(name));
    xmlelement* added = element.get();
    AddChild(std::move(element), false);
    return added;
}

xmlelement* xmlnode::AsElement()
{
    // The cast trusts the type number, so only an object constructed as an xmlelement may carry
    // TypeElement.
    return IsElement() ? static_cast<xmlelement*>(this) : nullptr;
}

const xmlelement* xmlnode::AsElement() const
{
    return IsElement() ? static_cast<const xmlelement*>(this) : nullptr;
}

void xmlnode::CopyChildrenFrom(const xmlnode& source)
{
    // A child that cannot be copied comes back null, which AddChild refuses, so it is left out of
    // the copy.
    for (const xmlnode* child = source.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        AddChild(child->Clone(), false);
}

void xmlnode::RemoveChildren()
{
    while (m_firstChild)
        m_firstChild = std::move(m_firstChild->m_nextSibling);
    // Would otherwise point at a freed node.
    m_lastChild = nullptr;
}

xmlattribute::~xmlattribute()
{
    // Unlinks one attribute at a time, so a long list is not freed by nested destructor calls.
    while (m_next)
        m_next = std::move(m_next->m_next);
}

xmlelement::xmlelement(const CString& name)
    : xmlnode(name, TypeElement)
{
}

xmlelement::~xmlelement() = default;

std::unique_ptr<xmlnode> xmlelement::Clone() const
{
    // The name is passed on as stored; going through AddChildElement would escape it a second
    // time.
    auto copy = std::make_unique<xmlelement>(GetName());
    copy->SetText(GetText());
    for (const xmlattribute* a = m_firstAttribute.get(); a != nullptr; a = a->GetNext())
        copy->SetAttribute(a->GetName(), a->GetValue());
    copy->CopyChildrenFrom(*this);
    return copy;
}

xmlattribute* xmlelement::FindAttribute(const CString& name) const
{
    for (xmlattribute* a = m_firstAttribute.get(); a != nullptr; a = a->GetNext())
    {
        if (a->GetName() == name)
            return a;
    }
    return nullptr;
}

void xmlelement::SetAttribute(const CString& name, const CString& text)
{
    if (xmlattribute* existing = FindAttribute(name))
    {
        // The attribute keeps its place in the list, so storing a value again does not change the
        // order.
        existing->SetValue(text);
        return;
    }
    auto added = std::make_unique<xmlattribute>(name, text);
    xmlattribute* last = added.get();
    if (m_lastAttribute != nullptr)
        m_lastAttribute->m_next = std::move(added);
    else
        m_firstAttribute = std::move(added);
    m_lastAttribute = last;
}

void xmlelement::SetAttributeInt(const CString& name, unsigned value)
{
    CString text;
    // Values from 2147483648 up come out negative: 3000000000 is written as "-1294967296".
    text.Format(u"%d", static_cast<int32_t>(value));
    SetAttribute(name, text);
}

void xmlelement::SetAttributeDouble(const CString& name, double value)
{
    CString text;
    // Digits past the sixth decimal are rounded away: 0.1234567 is written as "0.123457".
    text.Format(u"%f", value);
    SetAttribute(name, text);
}

xmldocument::xmldocument() = default;

xmldocument::~xmldocument() = default;

bool xmldocument::LoadFile(const CString& path)
{
    // Read; a missing file is created.
    stream::mfcfilestream file;
    if (!file.Open(path, 0x18))
        return false;
    return Load(file);
}

bool xmldocument::SaveFile(const CString& path) const
{
    // The text is completed in memory first, so a document that fails to write never gets as far
    // as opening the file.
    stream::memstream buffer;
    if (!Save(buffer))
        return false;
    platform::CSafeFileWriter writer;
    return writer.Open(path) && writer.Write(buffer.GetData(), static_cast<std::size_t>(buffer.GetSize())) &&
           writer.Commit();
}

bool xmldocument::Load(stream::istream& input)
{
    Clear();
    xmlparser parser;
    if (parser.Parse(input, *this))
        return true;
    // Drops whatever was parsed before the error, so a failed load leaves an empty document, not
    // the earlier content.
    Clear();
    return false;
}

bool xmldocument::Save(stream::ostream& output) const
{
    xmlwriter writer;
    return writer.Write(*this, output);
}

void xmldocument::Clear()
{
    RemoveChildren();
    SetText(CString());
}

bool xmliterator::Next()
{
    if (m_current == nullptr)
        return false;
    // Reads the link in the current element, which must therefore still be in the tree when the
    // step is made.
    xmlnode* node = m_current->GetNextSibling();
    while (node != nullptr && !node->IsElement())
        node = node->GetNextSibling();
    // Past the last element the iterator becomes invalid, and further calls keep returning false.
    m_current = node != nullptr ? node->AsElement() : nullptr;
    return m_current != nullptr;
}

} // namespace stdex::xml
