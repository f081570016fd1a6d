#pragma once

#include "platform/ui/Wnd.h"

// A row of tabs ("SysTabControl32"). A change by the user reaches the parent as TCN_SELCHANGING (a
// non-zero answer keeps the tab) then TCN_SELCHANGE.
class CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    LONG InsertItem(int item, LPCTSTR text);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    // Selects without notifying; returns the previous tab or -1.
    int SetCurSel(int item);
    BOOL GetItemRect(int item, LPRECT rect) const;
    // The display area of the tabs' window for a window rectangle (or the other way round).
    void AdjustRect(BOOL larger, LPRECT rect);
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& TabWindowClass();
} // namespace platform::ui
