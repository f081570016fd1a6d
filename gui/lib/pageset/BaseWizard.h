#pragma once

#include "gui/lib/pageset/ImplPageSetWizard.h"
#include "gui/shared/BaseHeaderDialog.h"

// The base of the program's new-item wizards: a banner header over white run-time pages.
class CBaseWizard : public lib::pageset::CImplPageSetWizard<shared::CBaseHeaderDialog>
{
public:
    // The header bitmap of the program's dialogs.
    static constexpr int kHeaderBitmapId = 324;

    explicit CBaseWizard(UINT templateId, CWnd* parent = nullptr);

    // Centred on the main window (on the screen with one monitor), then the header dialog's set-up.
    BOOL OnInitDialog() override;
    int AddDialogPage(const CString& name, int templateId) override;
    void OnHeaderAttached() override;
    // The page area starts below the banner.
    void AdjustPageRect(RECT* rect) override;

    void CenterOnMainWindow();
};
