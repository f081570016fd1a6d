#include "app/BaseDialog.h"

#include "gui/shared/DialogCentring.h"
#include "platform/ui/WinApp.h"

#include <optional>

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
    CRect rect;
    GetWindowRect(&rect);
    std::optional<CRect> mainWindow;
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
    {
        CRect mainRect;
        main->GetWindowRect(&mainRect);
        mainWindow = mainRect;
    }
    const CSize screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const CRect moved = shared::CentredDialogRect(rect, GetSystemMetrics(SM_CMONITORS), mainWindow, screen);
    SetWindowPos(nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
