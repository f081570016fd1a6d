#pragma once

#include "core/api/RefCounted.h"
#include "core/api/Serializable.h"
#include "core/lib/utils/ImplRefCount.h"
#include "platform/base/String.h"

namespace lib::translate
{

// One translation: the key without its brackets, and its text.
class CTranslateItem : public api::ISerializable, public CImplRefCount<api::IRefCounted>
{
public:
    CTranslateItem() = default;
    CTranslateItem(const CString& id, const CString& text)
        : m_id(id)
        , m_text(text)
    {
    }

    // Element "item" with the attributes "id" and "text".
    [[nodiscard]] bool Serialize(api::ISerialize* cursor) override;

    [[nodiscard]] const CString& GetId() const { return m_id; }
    [[nodiscard]] const CString& GetText() const { return m_text; }

private:
    CString m_id;
    CString m_text;
};

} // namespace lib::translate
