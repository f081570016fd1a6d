#pragma once

#include "platform/ui/Ribbon.h"

namespace lib::translate
{
class CTranslateController;
}

namespace lib::gui
{

// The ribbon gallery of the user-interface languages (command 380). Item i is language i of the
// translation controller; a language without a picture still has its item, shown by its name.
class CLanguageRibbonGallery : public CMFCRibbonGallery
{
public:
    static constexpr UINT kCommandId = 380;
    static constexpr int kImageSize = 64;

    CLanguageRibbonGallery();

    // Empties the gallery and adds one item per language, in the controller's order, under one group
    // captioned with the translation of "[T_LANGUAGE]".
    bool SetLanguages(const lib::translate::CTranslateController& controller);
    [[nodiscard]] const CString& GetGroupCaption() const { return m_groupCaption; }
    [[nodiscard]] int GetGroupCount() const { return m_groupCount; }

private:
    CString m_groupCaption;
    int m_groupCount = 0;
};

} // namespace lib::gui
