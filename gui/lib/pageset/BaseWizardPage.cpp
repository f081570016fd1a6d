/*
 * Turns a newly created page window white, through SetWhiteBackground for callback pages and
 * SetBackgroundColor for other dialogs.
 */
#include "gui/lib/pageset/BaseWizardPage.h"

BOOL CBaseWizardPage::OnCreated(CWnd* window)
{
    if (auto* page = dynamic_cast<lib::pageset::CBaseCallbackWizardPage*>(window))
        page->SetWhiteBackground();
    else if (auto* dialog = dynamic_cast<CDialogEx*>(window))
        dialog->SetBackgroundColor(0xFFFFFF, TRUE);
    return TRUE;
}
