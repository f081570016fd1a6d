/*
 * Rebuilds the language gallery so that item positions equal the controller's language positions;
 * a null language gets an item with an empty name, because skipping it would shift every later
 * index.
 */
#include "app/LanguageRibbonGallery.h"

#include "core/lib/translate/Translate.h"
#include "core/lib/translate/TranslateController.h"

namespace lib::gui
{

CLanguageRibbonGallery::CLanguageRibbonGallery()
    : CMFCRibbonGallery(kCommandId, nullptr, -1, -1)
{
    m_groupCaption = TranslateKey(u"[T_LANGUAGE]");
    m_groupCount = 1;
}

bool CLanguageRibbonGallery::SetLanguages(const lib::translate::CTranslateController& controller)
{
    Clear();
    for (const auto& language : controller.GetLanguages())
        AddItem(language ? language->GetName() : CString());
    m_groupCaption = TranslateKey(u"[T_LANGUAGE]");
    m_groupCount = 1;
    return true;
}

} // namespace lib::gui
