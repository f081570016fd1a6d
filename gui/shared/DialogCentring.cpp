/*
 * Computes a centred position from plain numbers, then applies it to a real window with the
 * system's metrics.
 */
#include "gui/shared/DialogCentring.h"

#include "platform/ui/WinApp.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/Wnd.h"

namespace shared
{

CRect CentredDialogRect(const CRect& dialog, int monitorCount, const std::optional<CRect>& mainWindow,
                        const CSize& screen)
{
    CPoint reference(screen.cx / 2, screen.cy / 2);
    if (monitorCount > 1)
    {
        // The main window counts only with several monitors; without one, the area is the screen
        // itself.
        const CRect area = mainWindow.value_or(CRect(0, 0, screen.cx, screen.cy));
        reference = CPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    }
    const CPoint centre(dialog.left + (dialog.right - dialog.left) / 2,
                        dialog.top + (dialog.bottom - dialog.top) / 2);
    CRect moved = dialog;
    // On a 1920 x 1080 screen, a dialog at (100, 100, 500, 400) has centre (300, 250), moves by
    // (660, 290) and lands at (760, 390, 1160, 690).
    moved.OffsetRect(reference.x - centre.x, reference.y - centre.y);
    return moved;
}

void CenterOnMainWindow(CWnd& dialog)
{
    CRect rect;
    dialog.GetWindowRect(&rect);
    std::optional<CRect> mainWindow;
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
    {
        CRect mainRect;
        main->GetWindowRect(&mainRect);
        mainWindow = mainRect;
    }
    const CSize screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const CRect moved = CentredDialogRect(rect, GetSystemMetrics(SM_CMONITORS), mainWindow, screen);
    // The zero width and height are ignored because of SWP_NOSIZE.
    dialog.SetWindowPos(nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace shared
