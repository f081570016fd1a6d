#pragma once

#include "core/api/Serialize.h"
#include "core/lib/serialize/ImplBaseSerialize.h"
#include "core/lib/utils/ImplRefCount.h"

namespace tinyxml2
{
class XMLDocument;
class XMLElement;
class XMLNode;
} // namespace tinyxml2

namespace lib::serialize
{

// The cursor over a tinyxml2 document. Names and texts are UTF-8 in the document.
// String attribute values carry a double quote as "&quot;"; every other character is kept raw.
class CTinyXML2Serialize : public CImplBaseSerialize<api::ISerialize>
{
public:
    static constexpr int kModeNone = 0;
    static constexpr int kModeLoading = 1;
    static constexpr int kModeStoring = 2;

    CTinyXML2Serialize(tinyxml2::XMLDocument* document, int mode, tinyxml2::XMLElement* current = nullptr);

    virtual void SetMode(int mode) { m_mode = mode; }
    tinyxml2::XMLElement* GetCurrent() const { return m_current; }
    void SetCurrent(tinyxml2::XMLElement* current) { m_current = current; }

    [[nodiscard]] CString GetText() const override;
    [[nodiscard]] bool IsLoading() const override { return m_mode == kModeLoading; }
    [[nodiscard]] bool IsStoring() const override { return m_mode == kModeStoring; }
    [[nodiscard]] bool IsValid() const override;
    [[nodiscard]] bool FindElement(const char16_t* name) override;
    [[nodiscard]] api::ISerializeIterator* GetChildren() override;
    bool EndElement() override;
    [[nodiscard]] bool EnterElement(const char16_t* name) override { return BeginElement(name); }

    bool SerializeElementWString(const char16_t* name, std::u16string& value) override;
    bool SerializeElementString(const char16_t* name, std::string& value) override;
    bool SerializeElementDouble(const char16_t* name, double& value) override;
    bool SerializeElementFloat(const char16_t* name, float& value) override;
    bool SerializeElementUInt(const char16_t* name, unsigned& value) override;
    bool SerializeElementInt(const char16_t* name, int& value) override;
    bool SerializeElementUShort(const char16_t* name, unsigned short& value) override;
    bool SerializeElementShort(const char16_t* name, short& value) override;
    bool SerializeElementBool(const char16_t* name, bool& value) override;

    [[nodiscard]] bool BeginElement(const char16_t* name) override;

    bool SerializeAttribute(const char16_t* name, CString& value) override;
    bool SerializeAttributeStringA(const char16_t* name, CStringA& value) override;
    bool SerializeAttributeWString(const char16_t* name, std::u16string& value) override;
    bool SerializeAttributeString(const char16_t* name, std::string& value) override;
    bool SerializeAttributeDouble(const char16_t* name, double& value) override;
    bool SerializeAttributeFloat(const char16_t* name, float& value) override;
    bool SerializeAttributeUInt64(const char16_t* name, std::uint64_t& value) override;
    bool SerializeAttributeInt64(const char16_t* name, std::int64_t& value) override;
    bool SerializeAttributeUInt(const char16_t* name, unsigned& value) override;
    bool SerializeAttributeInt(const char16_t* name, int& value) override;
    bool SerializeAttributeUShort(const char16_t* name, unsigned short& value) override;
    bool SerializeAttributeShort(const char16_t* name, short& value) override;
    bool SerializeAttributeBool(const char16_t* name, bool& value) override;

    [[nodiscard]] api::ISerializeCursor* GetCursor() override;

protected:
    tinyxml2::XMLDocument* m_document;

private:
    // The raw text of an attribute or child element; null when missing or the cursor is unusable.
    const char* ReadAttribute(const char16_t* name) const;
    const char* ReadElementText(const char16_t* name) const;
    bool WriteAttribute(const char16_t* name, const std::string& text);
    bool WriteElement(const char16_t* name, const std::string& text);
    bool SerializeQuotedAttribute(const char16_t* name, std::string& utf8);

    enum class Missing
    {
        Keep,
        Zero
    };
    // Writes format(value) when storing; otherwise reads parse(text) back, and a missing element keeps the
    // value.
    template <class T, class Format, class Parse>
    bool ExchangeElement(const char16_t* name, T& value, Format format, Parse parse);
    // The same for an attribute; Missing::Zero sets the value to zero when a usable element lacks it.
    template <class T, class Format, class Parse>
    bool ExchangeAttribute(const char16_t* name, T& value, Format format, Parse parse, Missing missing);

    int m_mode;
    tinyxml2::XMLElement* m_current;
};

// A saved position: Restore, and the destructor, make the saved element current again.
// Release destroys it at once.
class CTinyXML2SerializeCursor : public CImplRefCount<api::ISerializeCursor>
{
public:
    CTinyXML2SerializeCursor(CTinyXML2Serialize* owner, tinyxml2::XMLElement* element);
    ~CTinyXML2SerializeCursor() override;

    void Release() override { delete this; }
    [[nodiscard]] bool Restore() override;

private:
    CTinyXML2Serialize* m_owner;
    tinyxml2::XMLElement* m_element;
};

// An iterator over sibling elements, carrying a loading cursor whose current element is the
// iterator's element. Made on the heap; Release destroys it.
class CTinyXML2SerializeIterator : public api::ISerializeIterator
{
public:
    explicit CTinyXML2SerializeIterator(tinyxml2::XMLElement* element);

    void Release() override { delete this; }
    [[nodiscard]] bool Next() override;
    [[nodiscard]] bool Previous() override;
    [[nodiscard]] api::ISerializeIterator* FindChild(const char16_t* name) override;
    [[nodiscard]] api::ISerializeIterator* Descend(int count) override;
    [[nodiscard]] api::ISerializeIterator* FindFromParent(const char16_t* name) override;
    [[nodiscard]] api::ISerializeIterator* Ascend(int count) override;
    [[nodiscard]] bool MoveDown(int count) override;
    [[nodiscard]] bool MoveUp(int count) override;
    [[nodiscard]] CString GetName() const override;
    [[nodiscard]] CString GetText() const override;
    [[nodiscard]] api::ISerialize* GetSerializer() override { return &m_cursor; }
    [[nodiscard]] bool IsValid() const override { return m_element != nullptr; }

private:
    void MoveTo(tinyxml2::XMLElement* element);
    static tinyxml2::XMLElement* Down(tinyxml2::XMLElement* element, int count);
    static tinyxml2::XMLElement* Up(tinyxml2::XMLElement* element, int count);
    static api::ISerializeIterator* Make(tinyxml2::XMLElement* element);

    CTinyXML2Serialize m_cursor;
    tinyxml2::XMLElement* m_element;
};

} // namespace lib::serialize
