#pragma once

#include "gui/lib/pageset/BaseCallbackWizardPage.h"
#include "gui/lib/pageset/ImplRuntimePage.h"

// A run-time wizard page with a white background.
class CBaseWizardPage : public lib::pageset::CImplRuntimeDialogPage<lib::pageset::CBaseCallbackWizardPage>
{
public:
    using lib::pageset::CImplRuntimeDialogPage<lib::pageset::CBaseCallbackWizardPage>::CImplRuntimeDialogPage;

    BOOL OnCreated(CWnd* window) override;
};
