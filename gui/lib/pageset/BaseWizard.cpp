/*
 * Puts a wizard under a banner: it is centred before the base set-up runs, its pages are white
 * run-time pages, and the page area starts below the banner.
 */
#include "gui/lib/pageset/BaseWizard.h"

#include "gui/lib/pageset/BaseWizardPage.h"
#include "gui/shared/DialogCentring.h"

CBaseWizard::CBaseWizard(UINT templateId, CWnd* parent)
    : CImplPageSetWizard(templateId, parent)
{
    SetHeaderBitmapId(kHeaderBitmapId);
}

BOOL CBaseWizard::OnInitDialog()
{
    CenterOnMainWindow();
    return CImplPageSetWizard::OnInitDialog();
}

void CBaseWizard::CenterOnMainWindow()
{
    shared::CenterOnMainWindow(*this);
}

int CBaseWizard::AddDialogPage(const CString& name, int templateId)
{
    if (templateId == 0)
        return 0;
    return AddRuntimePage(name, new CBaseWizardPage(templateId, WS_CHILD));
}

void CBaseWizard::OnHeaderAttached()
{
    // Page and buttons are placed again once the banner has grown the dialog.
    CRect banner;
    if (m_banner.GetSafeHwnd() != nullptr)
        m_banner.GetClientRect(&banner);
    // Posted, not sent, so the base's WM_SIZE handling places page and buttons after the current
    // call has returned.
    PostMessage(WM_SIZE,
                MAKEWPARAM(static_cast<unsigned>(banner.Width()), static_cast<unsigned>(banner.Height())), 0);
}

void CBaseWizard::AdjustPageRect(RECT* rect)
{
    if (rect == nullptr || m_banner.GetSafeHwnd() == nullptr)
        return;
    CRect banner;
    m_banner.GetWindowRect(&banner);
    // A banner 60 high moves a top of 0 to 60; the bottom stays.
    rect->top += banner.Height();
}
