#pragma once

#include "gui/shared/BaseHeaderDialog.h"

// The base of the program's own dialogs: the banner header with the program's header bitmap, centred
// on the main window.
class CBaseDialog : public shared::CBaseHeaderDialog
{
public:
    static constexpr int kHeaderBitmapId = 324;

    explicit CBaseDialog(UINT templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // On the main window with more than one monitor, else on the screen.
    void CenterOnMainWindow();
};
