/*
 * Keeps the list of languages and the selected one, and moves them to and from an XML file.
 * Serialize handles both directions, the cursor's mode choosing between them. Load and Import
 * first read into a separate controller and take over its languages only after the whole file was
 * accepted, while Save and Export write this controller directly. The selection is a counted
 * reference of its own beside the list, so code that replaces a list entry has to keep the two in
 * step.
 */
#include "core/lib/translate/TranslateController.h"

#include "core/api/Serialize.h"
#include "core/lib/serialize/SerializeObject.h"
#include "core/lib/serialize/TinyXML2Serializer.h"
#include "core/lib/utils/FileTools.h"
#include "platform/base/Folders.h"

#include <algorithm>

namespace lib::translate
{

namespace
{

bool SameName(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

} // namespace

CTranslateController& CTranslateController::Instance()
{
    static CTranslateController controller;
    return controller;
}

bool CTranslateController::Serialize(api::ISerialize* cursor)
{
    if (!cursor)
        return false;
    const bool storing = cursor->IsStoring();
    // SelectLanguage changes only the reference, so the name is brought up to date here, before it
    // is stored as "selected".
    if (storing && m_selected)
        m_selectedName = m_selected->GetName();

    // A document whose root is no translation file is refused, not read as an empty one.
    CSerializeObject root(cursor, u"translatation");
    if (!root)
        return false;
    cursor->SerializeAttribute(u"selected", m_selectedName);
    {
        CSerializeObject languages(cursor, u"languages");
        if (languages && storing)
        {
            for (const auto& language : m_languages)
            {
                if (!language->Serialize(cursor))
                    return false;
            }
        }
        else if (languages)
        {
            // The old list goes before the new one is complete, which is why Load and Import run
            // this on a separate controller.
            m_languages.clear();
            api::SerializeIteratorPtr it(cursor->GetChildren());
            // The iterator already stands on the first child, so the body runs once before Next is
            // called; a null iterator skips the loop.
            for (bool more = it != nullptr; more; more = it->Next())
            {
                CRefPtr<CTranslateLanguage> language(new CTranslateLanguage());
                // A language that fails to load is left out, and the rest of the file is still
                // read.
                if (language->Serialize(it->GetSerializer()))
                    m_languages.push_back(language);
            }
        }
    }

    if (!storing)
    {
        // Must be noted before the default language is added below; afterwards the list is never
        // empty and Import could not tell that the file held none.
        m_fileHeldLanguages = !m_languages.empty();
        if (m_languages.empty())
        {
            // A successful load thus leaves at least one language in the list. This one has a name
            // but no code, so FindLanguage does not match it.
            m_languages.emplace_back(new CTranslateLanguage(CTranslateLanguage::kEnglishName));
            m_selected = m_languages.back();
        }
        else
        {
            const auto match = std::find_if(m_languages.begin(), m_languages.end(),
                                            [&](const auto& language)
                                            { return SameName(language->GetName(), m_selectedName); });
            if (match != m_languages.end())
                m_selected = *match;
        }
        // Clears only the controller's own flag; each language resets its own while loading.
        m_modified = false;
    }
    return true;
}

bool CTranslateController::IsModified() const
{
    return m_modified || std::any_of(m_languages.begin(), m_languages.end(),
                                     [](const auto& language) { return language->IsModified(); });
}

CTranslateLanguage* CTranslateController::FindLanguage() const
{
    for (const auto& language : m_languages)
    {
        if (language->GetCode().CompareNoCase(u"EN") == 0)
            return language.Get();
    }
    return nullptr;
}

bool CTranslateController::ReadFile(const CString& path)
{
    serialize::CTinyXML2Serializer serializer;
    serializer.SetObject(this);
    return serializer.Load(path);
}

bool CTranslateController::WriteFile(const CString& path)
{
    serialize::CTinyXML2Serializer serializer;
    serializer.SetObject(this);
    return serializer.Save(path);
}

// Moves the list out of the loaded controller, which must not be used for its languages
// afterwards. The file path is not taken over: Load sets it once this is done.
void CTranslateController::TakeLoaded(CTranslateController& loaded)
{
    m_languages = std::move(loaded.m_languages);
    m_selectedName = loaded.m_selectedName;
    // No language of the file matching the selected name leaves the selection as it was.
    if (loaded.m_selected)
        m_selected = loaded.m_selected;
    m_modified = false;
}

// IsModified combines the controller's flag with those of the languages, so both kinds must be
// cleared after a save.
void CTranslateController::ClearModified()
{
    m_modified = false;
    for (const auto& language : m_languages)
        language->SetModified(false);
}

bool CTranslateController::Load(const CString& path)
{
    CTranslateController loaded;
    if (!loaded.ReadFile(path))
        return false;
    TakeLoaded(loaded);
    m_filePath = path;
    return true;
}

bool CTranslateController::Save(const CString& path)
{
    if (!WriteFile(path))
        return false;
    ClearModified();
    m_filePath = path;
    return true;
}

bool CTranslateController::Export(const CString& path)
{
    return WriteFile(path);
}

bool CTranslateController::Import(const CString& path)
{
    CTranslateController loaded;
    // A file without languages would otherwise pass here and bring in the default English entry
    // that Serialize adds.
    if (!loaded.ReadFile(path) || !loaded.m_fileHeldLanguages)
        return false;
    for (const auto& language : loaded.m_languages)
        AddLanguage(language.Get());
    // Freshly loaded languages carry a cleared flag and AddLanguage sets none, so without this the
    // import would not count as a change.
    m_modified = true;
    return true;
}

bool CTranslateController::AddLanguage(CTranslateLanguage* language)
{
    if (!language)
        return false;
    // Takes a reference before the erase below, so that adding a language already in the list does
    // not destroy it.
    CRefPtr<CTranslateLanguage> added(language);
    const auto same = std::find_if(m_languages.begin(), m_languages.end(),
                                   [&](const auto& existing)
                                   { return SameName(existing->GetName(), language->GetName()); });
    if (same != m_languages.end())
    {
        // The selection follows its replacement, so that later keys reach a language that is saved.
        if (*same == m_selected)
            m_selected = added;
        m_languages.erase(same);
    }
    // A replacement goes to the end, not to the old place: replacing A in A, B, C gives B, C, A.
    // Indexes obtained earlier for SelectLanguage may then mean other languages.
    m_languages.push_back(added);
    return true;
}

bool CTranslateController::SelectLanguage(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_languages.size())
        return false;
    const CRefPtr<CTranslateLanguage>& language = m_languages[static_cast<std::size_t>(index)];
    if (language == m_selected)
        return true;
    m_selected = language;
    // The selection is part of the stored file, so a new one counts as a change; selecting the
    // same language again does not.
    m_modified = true;
    return true;
}

bool CTranslateController::LoadOrRecover(const CString& path)
{
    if (Load(path))
        return true;
    // Load remembers the backup's path here; the Save that follows sets it to the main path when
    // it succeeds. Its result is ignored because the languages are already in memory.
    if (!Load(path + kBackupSuffix))
        return false;
    (void)Save(path);
    return true;
}

bool CTranslateController::SaveWithBackup(const CString& path)
{
    // On the first save there is no file yet and so nothing to back up.
    if (platform::FileExists(path))
        (void)utils::CFileTools().CreateBackup(path);
    return Save(path);
}

} // namespace lib::translate
