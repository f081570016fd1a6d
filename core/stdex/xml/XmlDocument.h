#pragma once

#include "platform/base/String.h"

#include <cstdint>
#include <memory>

namespace stdex::stream
{
class istream;
class ostream;
} // namespace stdex::stream

// A small document tree of UTF-16 nodes. Each node owns its children and its attributes.
namespace stdex::xml
{

class xmlelement;

class xmlvalue
{
public:
    xmlvalue() = default;
    explicit xmlvalue(const CString& text)
        : m_text(text)
    {
    }
    virtual ~xmlvalue() = default;

    [[nodiscard]] const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }

protected:
    CString m_text;
};

class xmlnode : public xmlvalue
{
public:
    static constexpr int TypeNode = 0;
    static constexpr int TypeElement = 1;

    xmlnode() = default;
    explicit xmlnode(const CString& name, int type = TypeNode);
    ~xmlnode() override;
    xmlnode(const xmlnode&) = delete;
    xmlnode& operator=(const xmlnode&) = delete;

    // A deep copy; a plain node gives null.
    [[nodiscard]] virtual std::unique_ptr<xmlnode> Clone() const;
    // Takes the node. Unsorted it goes after the last child; sorted before the first child whose name
    // compares greater (ordinal), otherwise at the end. False for a null node.
    virtual bool AddChild(std::unique_ptr<xmlnode> node, bool sorted);
    // Adds a copy of the node; the copy, or null when the node cannot be copied.
    virtual xmlnode* AddClone(const xmlnode& node, bool sorted);

    // The first child element of that name; with a null name, the first child element.
    [[nodiscard]] xmlelement* FindChildElement(const char16_t* name) const;
    // A new empty element appended as the last child; its name is stored escaped.
    xmlelement* AddChildElement(const CString& name);

    [[nodiscard]] const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    [[nodiscard]] int GetType() const { return m_type; }
    [[nodiscard]] bool IsElement() const { return m_type == TypeElement; }
    [[nodiscard]] xmlnode* GetParent() const { return m_parent; }
    [[nodiscard]] xmlnode* GetFirstChild() const { return m_firstChild.get(); }
    [[nodiscard]] xmlnode* GetNextSibling() const { return m_nextSibling.get(); }
    [[nodiscard]] bool HasChildren() const { return m_firstChild != nullptr; }
    // This node as an element, or null.
    [[nodiscard]] xmlelement* AsElement();
    [[nodiscard]] const xmlelement* AsElement() const;

protected:
    void CopyChildrenFrom(const xmlnode& source);
    void RemoveChildren();

private:
    CString m_name;
    std::unique_ptr<xmlnode> m_firstChild;
    std::unique_ptr<xmlnode> m_nextSibling;
    xmlnode* m_lastChild = nullptr;
    xmlnode* m_parent = nullptr;
    int m_type = TypeNode;
};

class xmlattribute : public xmlvalue
{
public:
    xmlattribute(const CString& name, const CString& value)
        : xmlvalue(value)
        , m_name(name)
    {
    }
    ~xmlattribute() override;
    xmlattribute(const xmlattribute&) = delete;
    xmlattribute& operator=(const xmlattribute&) = delete;

    [[nodiscard]] const CString& GetName() const { return m_name; }
    [[nodiscard]] const CString& GetValue() const { return m_text; }
    void SetValue(const CString& value) { m_text = value; }
    [[nodiscard]] xmlattribute* GetNext() const { return m_next.get(); }

private:
    friend class xmlelement;

    CString m_name;
    std::unique_ptr<xmlattribute> m_next;
};

class xmlelement : public xmlnode
{
public:
    explicit xmlelement(const CString& name);
    ~xmlelement() override;

    [[nodiscard]] std::unique_ptr<xmlnode> Clone() const override;

    // The first attribute of exactly that name (case-sensitive), or null.
    [[nodiscard]] xmlattribute* FindAttribute(const CString& name) const;
    [[nodiscard]] xmlattribute* GetFirstAttribute() const { return m_firstAttribute.get(); }
    // Replace the value of an existing attribute or append a new one at the end.
    void SetAttribute(const CString& name, const CString& text);
    // Written as a signed 32-bit decimal.
    void SetAttributeInt(const CString& name, unsigned value);
    // "%f": six decimals.
    void SetAttributeDouble(const CString& name, double value);

private:
    std::unique_ptr<xmlattribute> m_firstAttribute;
    xmlattribute* m_lastAttribute = nullptr;
};

// The root; its element children are the document's top-level elements.
class xmldocument : public xmlnode
{
public:
    xmldocument();
    ~xmldocument() override;

    // A missing file is created empty, and then fails to parse.
    [[nodiscard]] bool LoadFile(const CString& path);
    // Replaces the file only after a complete write.
    [[nodiscard]] bool SaveFile(const CString& path) const;
    // Replaces the document's children by those parsed from the stream.
    [[nodiscard]] bool Load(stream::istream& input);
    [[nodiscard]] bool Save(stream::ostream& output) const;

    // Removes every child and the text.
    void Clear();
};

// Steps through the child elements of a node.
class xmliterator
{
public:
    explicit xmliterator(const xmlnode* parent)
        : m_current(parent != nullptr ? parent->FindChildElement(nullptr) : nullptr)
    {
    }
    virtual ~xmliterator() = default;

    [[nodiscard]] xmlelement* Get() const { return m_current; }
    [[nodiscard]] bool IsValid() const { return m_current != nullptr; }
    // The next sibling element; false at the end.
    bool Next();

private:
    xmlelement* m_current;
};

} // namespace stdex::xml
