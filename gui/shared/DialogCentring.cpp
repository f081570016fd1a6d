#include "gui/shared/DialogCentring.h"

namespace shared
{

CRect CentredDialogRect(const CRect& dialog, int monitorCount, const std::optional<CRect>& mainWindow,
                        const CSize& screen)
{
    CPoint reference(screen.cx / 2, screen.cy / 2);
    if (monitorCount > 1)
    {
        const CRect area = mainWindow.value_or(CRect(0, 0, screen.cx, screen.cy));
        reference = CPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    }
    const CPoint centre(dialog.left + (dialog.right - dialog.left) / 2,
                        dialog.top + (dialog.bottom - dialog.top) / 2);
    CRect moved = dialog;
    moved.OffsetRect(reference.x - centre.x, reference.y - centre.y);
    return moved;
}

} // namespace shared
