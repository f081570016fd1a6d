/*
 * Makes a run-time page white by setting both the dialog background and the background colour.
 */
#include "gui/lib/pageset/BaseCallbackWizardPage.h"

namespace lib::pageset
{

IMPLEMENT_DYNCREATE(CBaseCallbackWizardPage, lib::gui::CDialogEx)

void CBaseCallbackWizardPage::SetWhiteBackground()
{
    SetDialogBackground(0xFFFFFF);
    SetBackgroundColor(0xFFFFFF, TRUE);
}

} // namespace lib::pageset
