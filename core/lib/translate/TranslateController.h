#pragma once

#include "core/api/Serializable.h"
#include "core/lib/translate/TranslateLanguage.h"
#include "core/lib/utils/RefPtr.h"
#include "platform/base/String.h"

#include <vector>

namespace lib::translate
{

// The process's translation tables: any number of languages, one of them selected, stored in
// one XML file (root "translatation"). Use it on the user-interface thread only.
class CTranslateController : public api::ISerializable
{
public:
    static constexpr const char16_t* kFileName = u"language.xml";
    static constexpr const char16_t* kBackupSuffix = u".bak";

    using LanguageList = std::vector<CRefPtr<CTranslateLanguage>>;

    // The one controller of the process, made on first use.
    static CTranslateController& Instance();

    // A separate controller, as an import reads a file into.
    CTranslateController() = default;
    CTranslateController(const CTranslateController&) = delete;
    CTranslateController& operator=(const CTranslateController&) = delete;

    [[nodiscard]] bool Serialize(api::ISerialize* cursor) override;

    // True when the controller or any language changed since the last load or save of its file.
    [[nodiscard]] bool IsModified() const;
    // The first language whose code is "EN" (ignoring case), or null.
    [[nodiscard]] CTranslateLanguage* FindLanguage() const;

    // Reads a translation file; on failure the controller stays as it was.
    [[nodiscard]] bool Load(const CString& path);
    // Writes the controller to its own file and clears the modified flags.
    [[nodiscard]] bool Save(const CString& path);
    // Writes the controller to another file; the modified flags and the remembered path stay.
    [[nodiscard]] bool Export(const CString& path);
    // Adds every language of a translation file, each replacing one of the same name. A file
    // that is no translation file, or holds no language, fails and changes nothing.
    [[nodiscard]] bool Import(const CString& path);
    // Replaces a language of the same name (ignoring case), or appends the language.
    bool AddLanguage(CTranslateLanguage* language);
    [[nodiscard]] bool SelectLanguage(int index);

    // Start-up: the file, else its ".bak" copy, which then is written back as the file.
    [[nodiscard]] bool LoadOrRecover(const CString& path);
    // Exit: the file is copied to its hidden ".bak" copy (a failed copy does not stop the save),
    // then replaced. Neither copy is removed before the new file is complete.
    [[nodiscard]] bool SaveWithBackup(const CString& path);

    [[nodiscard]] const CString& GetFilePath() const { return m_filePath; }
    [[nodiscard]] const LanguageList& GetLanguages() const { return m_languages; }
    [[nodiscard]] CTranslateLanguage* GetSelectedLanguage() const { return m_selected.Get(); }
    [[nodiscard]] const CString& GetSelectedName() const { return m_selectedName; }

private:
    [[nodiscard]] bool ReadFile(const CString& path);
    [[nodiscard]] bool WriteFile(const CString& path);
    void TakeLoaded(CTranslateController& loaded);
    void ClearModified();

    bool m_modified = true; // a controller that never loaded its file is written at exit
    CString m_selectedName;
    CRefPtr<CTranslateLanguage> m_selected;
    LanguageList m_languages;
    CString m_filePath;
    bool m_fileHeldLanguages = false;
};

} // namespace lib::translate
