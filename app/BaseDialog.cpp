/*
 * Sets the program's header bitmap on construction and centres the dialog before the base class
 * carries out its own initialisation.
 */
#include "app/BaseDialog.h"

#include "gui/shared/DialogCentring.h"

CBaseDialog::CBaseDialog(UINT templateId, CWnd* parent)
    : shared::CBaseHeaderDialog(templateId, parent)
{
    SetHeaderBitmapId(kHeaderBitmapId);
}

BOOL CBaseDialog::OnInitDialog()
{
    CenterOnMainWindow();
    return shared::CBaseHeaderDialog::OnInitDialog();
}

void CBaseDialog::CenterOnMainWindow()
{
    shared::CenterOnMainWindow(*this);
}
