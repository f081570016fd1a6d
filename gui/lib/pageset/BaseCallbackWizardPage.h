#pragma once

#include "gui/lib/gui/DialogEx.h"
#include "gui/lib/pageset/ImplWizardPage.h"

namespace lib::pageset
{

// The window of every run-time wizard page: its behaviour lives in the owner's page callback, which sees
// each relayed message once and PSC_NEXTPAGE twice.
class CBaseCallbackWizardPage : public CImplWizardPage<CImplCallBackDialog<lib::gui::CDialogEx>>
{
    DECLARE_DYNCREATE(CBaseCallbackWizardPage)
public:
    CBaseCallbackWizardPage() = default;

    // A white page, as the wizard's own background.
    void SetWhiteBackground();
};

} // namespace lib::pageset
