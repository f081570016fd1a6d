/*
 * Passes one key and its text through an "item" element, the cursor's mode deciding whether they
 * are read or written.
 */
#include "core/lib/translate/TranslateItem.h"

#include "core/lib/serialize/SerializeObject.h"

namespace lib::translate
{

bool CTranslateItem::Serialize(api::ISerialize* cursor)
{
    CSerializeObject item(cursor, u"item");
    if (item)
    {
        cursor->SerializeAttribute(u"id", m_id);
        cursor->SerializeAttribute(u"text", m_text);
    }
    return true;
}

} // namespace lib::translate
