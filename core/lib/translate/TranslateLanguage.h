#pragma once

#include "core/api/RefCounted.h"
#include "core/api/Serializable.h"
#include "core/lib/serialize/SerializeBinary.h"
#include "core/lib/translate/TranslateItem.h"
#include "core/lib/utils/ImplRefCount.h"
#include "core/lib/utils/RefPtr.h"
#include "platform/base/String.h"

#include <map>

namespace lib::translate
{

// One language: a table from key to text, with a name, a code ("EN") and a small flag image.
class CTranslateLanguage : public api::ISerializable, public CImplRefCount<api::IRefCounted>
{
public:
    static constexpr const char16_t* kEnglishName = u"English";

    // Ordered by key, ordinal comparison of the UTF-16 units.
    using ItemTable = std::map<CString, CRefPtr<CTranslateItem>>;

    CTranslateLanguage() = default; // a language read from a file
    explicit CTranslateLanguage(const CString& name)
        : m_name(name)
    {
    }

    // Element "language" (attributes "name", "code", "image") with its items under "items".
    [[nodiscard]] bool Serialize(api::ISerialize* cursor) override;

    // The text of the key (case-sensitive), or an empty text.
    [[nodiscard]] CString GetText(const CString& id) const;
    // Adds the key unless it is there already (an existing text stays); keys of fewer than
    // three characters are ignored (false). Marks the language modified.
    bool SetText(const CString& id, const CString& text);

    [[nodiscard]] const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    [[nodiscard]] const CString& GetCode() const { return m_code; }
    void SetCode(const CString& code) { m_code = code; }
    [[nodiscard]] bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    [[nodiscard]] const ItemTable& GetItems() const { return m_items; }
    [[nodiscard]] serialize::CSerializeBinaryImagePNG& GetImage() { return m_image; }
    [[nodiscard]] const serialize::CSerializeBinaryImagePNG& GetImage() const { return m_image; }

private:
    CString m_name;
    CString m_code;
    bool m_modified = false;
    ItemTable m_items;
    serialize::CSerializeBinaryImagePNG m_image;
};

} // namespace lib::translate
