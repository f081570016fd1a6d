#pragma once

#include "platform/ui/Geometry.h"

#include <optional>

class CWnd;

namespace shared
{

// Where a dialog's window rectangle goes so that its centre lands on the main window's centre
// (more than one monitor) or the screen's centre (one monitor, or no main window).
[[nodiscard]] CRect CentredDialogRect(const CRect& dialog, int monitorCount,
                                      const std::optional<CRect>& mainWindow, const CSize& screen);
// Moves the dialog there, by the main window of the application and the system's metrics.
void CenterOnMainWindow(CWnd& dialog);

} // namespace shared
