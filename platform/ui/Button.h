#pragma once

#include "platform/ui/Wnd.h"

#include "platform/ui/Bitmap.h"

// A push button, check box, radio button or group box ("Button"). A click reaches the parent as
// WM_COMMAND with BN_CLICKED. Automatic radio buttons uncheck the others of their group (up to the next
// WS_GROUP control).
class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    // The bitmap is borrowed; the button shows it in place of its text.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HICON SetIcon(HICON icon);
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& ButtonWindowClass();
} // namespace platform::ui
