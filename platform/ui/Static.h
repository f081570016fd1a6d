#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/Wnd.h"

// A static text, frame, bitmap or icon ("Static"). With SS_NOTIFY a click reaches the parent as
// STN_CLICKED.
class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    // The bitmap or icon is borrowed; returns the previous one.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& StaticWindowClass();
} // namespace platform::ui
