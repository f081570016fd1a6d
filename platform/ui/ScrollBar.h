#pragma once

#include "platform/ui/Wnd.h"

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;

struct SCROLLINFO
{
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// A scroll bar control ("ScrollBar"). It moves only when told (SetScrollPos / SetScrollInfo): the user's
// actions reach the parent as WM_HSCROLL / WM_VSCROLL with SB_LINEUP ... SB_THUMBTRACK, SB_THUMBPOSITION
// and SB_ENDSCROLL, and lParam the bar. Positions run from nMin to nMax - nPage + 1.
class CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    int SetScrollPos(int pos, BOOL redraw = TRUE);
    int GetScrollPos() const;
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(LPINT minPos, LPINT maxPos) const;
    int GetScrollLimit() const;
    BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH);
    void ShowScrollBar(BOOL show = TRUE);
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& ScrollBarWindowClass();

// The own scroll bars (SB_VERT, SB_HORZ) of a plain window: real bars along its right and bottom edges,
// outside its client area, shown while its style has WS_VSCROLL / WS_HSCROLL. The user's actions reach
// the window as WM_VSCROLL / WM_HSCROLL with lParam null; the wheel over them as WM_MOUSEWHEEL.
bool HasStandardScrollBars(HWND window);
// Sets the bar's values; a new range or page shows the bar while the range exceeds the page and hides it
// otherwise (SIF_DISABLENOSCROLL: disables it). True when the client area changed.
bool SetStandardScrollInfo(HWND window, int bar, const SCROLLINFO& info);
// False when the window never had that bar.
bool GetStandardScrollInfo(HWND window, int bar, SCROLLINFO* info, UINT mask);
// Shows and hides the bars as the window's style says; true when the client area changed.
bool SyncStandardScrollBars(HWND window);
// The width of the shown vertical bar and the height of the shown horizontal one.
CSize StandardScrollBarsExtent(HWND window);
// The default of WM_MOUSEWHEEL for a window with a shown vertical bar: SB_LINEUP / SB_LINEDOWN, three a
// notch, then SB_ENDSCROLL. False when the window has no such bar.
bool ScrollByWheel(HWND window, WPARAM wParam);
} // namespace platform::ui
