/*
 * Holds the texts of one language and exchanges them, with its name, code and image, through the
 * cursor. Lookups and additions work on a map by key; storing walks that map in key order, and
 * loading refills it from the children of "items".
 */
#include "core/lib/translate/TranslateLanguage.h"

#include "core/api/Serialize.h"
#include "core/lib/serialize/SerializeObject.h"

namespace lib::translate
{

namespace
{

// Counts the key without brackets: "T_X" is accepted by SetText, "OK" is not. Keys read from a
// file do not pass this check.
constexpr int kMinimumKeyLength = 3;

} // namespace

CString CTranslateLanguage::GetText(const CString& id) const
{
    const auto found = m_items.find(id);
    // An empty result can mean a missing key or a stored empty text; callers treat both as not
    // translated.
    return found != m_items.end() ? found->second->GetText() : CString();
}

bool CTranslateLanguage::SetText(const CString& id, const CString& text)
{
    if (id.GetLength() < kMinimumKeyLength)
        return false;
    if (!m_items.contains(id))
        m_items.emplace(id, CRefPtr<CTranslateItem>(new CTranslateItem(id, text)));
    m_modified = true;
    return true;
}

bool CTranslateLanguage::Serialize(api::ISerialize* cursor)
{
    CSerializeObject language(cursor, u"language");
    if (!language)
        return false;
    cursor->SerializeAttribute(u"name", m_name);
    cursor->SerializeAttribute(u"code", m_code);
    // An image that cannot be encoded fails the store rather than leaving stale bytes.
    if (!cursor->SerializeObject(u"image", m_image) && cursor->IsStoring())
        return false;

    bool result = true;
    CSerializeObject items(cursor, u"items");
    if (items && cursor->IsStoring())
    {
        // The item is serialized before the old result is looked at, so one failure does not keep
        // the later items from being written.
        for (const auto& [id, item] : m_items)
            result = item->Serialize(cursor) && result;
    }
    else if (items)
    {
        // Reached only when "items" was entered; otherwise the table stays as it was.
        m_items.clear();
        api::SerializeIteratorPtr it(cursor->GetChildren());
        for (bool more = it != nullptr; more; more = it->Next())
        {
            CRefPtr<CTranslateItem> item(new CTranslateItem());
            if (!item->Serialize(it->GetSerializer()))
            {
                result = false;
                continue;
            }
            m_items.emplace(item->GetId(), item); // the first of equal ids wins
        }
    }
    // The table now mirrors the file, so earlier changes no longer count.
    if (cursor->IsLoading())
        m_modified = false;
    return result;
}

} // namespace lib::translate
