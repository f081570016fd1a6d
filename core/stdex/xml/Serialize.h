#pragma once

#include "core/stdex/xml/ISerialize.h"
#include "core/stdex/xml/XmlDocument.h"

#include "platform/base/String.h"

#include <cstdint>

namespace stdex::xml
{

class CSerialize;

// The "options" child of the current element: created when storing, found when loading.
class CSerializeSettings : public ISerialize
{
public:
    int Serialize(CSerialize* cursor) override;
};

// The cursor over a document: every value is an attribute of the current element.
class CSerialize
{
public:
    static constexpr int ModeLoading = 0;
    static constexpr int ModeStoring = 1;

    CSerialize(int mode, xmlnode* current)
        : m_mode(mode)
        , m_current(current)
    {
    }
    virtual ~CSerialize() = default;

    [[nodiscard]] bool IsStoring() const { return m_mode == ModeStoring; }
    [[nodiscard]] bool IsLoading() const { return m_mode == ModeLoading; }
    [[nodiscard]] xmlnode* GetCurrent() const { return m_current; }
    void SetCurrent(xmlnode* current) { m_current = current; }
    [[nodiscard]] CSerializeSettings& GetSettings() { return m_settings; }

    // Each gives 0 when there is no current element; a missing attribute gives 0 and leaves the value.
    int SerializeDouble(const CString& name, double& value);
    int SerializeUInt(const CString& name, unsigned& value);
    int SerializeString(const CString& name, CString& value);
    // Unsigned decimal; 1 unless there is no current element.
    int SerializeId(const CString& name, uint64_t& value);
    // Always the attribute "color": "#AARRGGBB" of a 0xAABBGGRR value; reads "#hex" or decimal.
    int SerializeColor(const CString& name, uint32_t& value);

private:
    [[nodiscard]] xmlelement* CurrentElement() const;

    int m_mode;
    xmlnode* m_current;
    CSerializeSettings m_settings;
};

// Makes a child element current for the length of a scope and then gives the previous one back.
class CSelect
{
public:
    // Storing with a name: a new child element; loading: the first child element of that name. The
    // cursor stays where it was when there is none.
    CSelect(CSerialize* cursor, const CString& name);
    // Storing as above; loading leaves the current element current (the caller walks its children).
    CSelect(CSerialize* cursor, const CString& name, bool walkChildren);
    ~CSelect();
    CSelect(const CSelect&) = delete;
    CSelect& operator=(const CSelect&) = delete;

    [[nodiscard]] xmlnode* GetSelected() const { return m_selected; }
    [[nodiscard]] bool IsSelected() const { return m_selected != nullptr; }

private:
    void Select(xmlnode* element);

    CSerialize* m_cursor;
    xmlnode* m_selected = nullptr;
    xmlnode* m_previous = nullptr;
    bool m_remembered = false;
};

} // namespace stdex::xml
