/*
 * Sets and reads the range, page and position of a window's scroll bars. SetScrollInfo reads the
 * present state through GetScrollInfo, lays the fields named in the mask over it, limits the
 * position, and hands the result to a scroll area's bars or to a property of the widget. The
 * position and range methods call this pair with one mask bit set. Standard bars are left to their
 * own functions, and a change that these report is followed by WM_SIZE.
 */
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/Wnd.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>

// The scroll bars that belong to a window: a scroll area's own bars, a plain window's standard bars, or
// the values a control keeps for bars that it draws itself.
namespace
{

// The window hears of its smaller or larger client area when a bar comes or goes.
void TellClientSize(const CWnd& wnd)
{
    const QSize size = wnd.m_hWnd->size();
    wnd.SendMessage(WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height())));
}

QScrollBar* AreaBar(HWND hwnd, int bar)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(hwnd);
    if (area == nullptr)
    {
        return nullptr;
    }
    return bar == SB_VERT ? area->verticalScrollBar() : area->horizontalScrollBar();
}

const char* KeptName(int bar)
{
    return bar == SB_VERT ? "ondalis.vscroll" : "ondalis.hscroll";
}

// Until Keep has stored a list for this bar the property is empty, so the size check fails and a
// default SCROLLINFO comes back.
SCROLLINFO Kept(HWND hwnd, int bar)
{
    SCROLLINFO info;
    const QVariantList kept = hwnd->property(KeptName(bar)).toList();
    if (kept.size() == 4)
    {
        info.nMin = kept[0].toInt();
        info.nMax = kept[1].toInt();
        info.nPage = kept[2].toUInt();
        info.nPos = kept[3].toInt();
    }
    return info;
}

// Kept reads the four values by index, so their order must change in both places together. The
// track position is not stored; GetScrollInfo gives the position in its place.
void Keep(HWND hwnd, int bar, const SCROLLINFO& info)
{
    hwnd->setProperty(KeptName(bar), QVariantList{info.nMin, info.nMax, info.nPage, info.nPos});
}

} // namespace

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    if (m_hWnd == nullptr || info == nullptr)
    {
        return FALSE;
    }
    if (bar == SB_CTL)
    {
        // SB_CTL says that the window itself is the bar. A caller may pass it only on an object
        // that is a CScrollBar, as the static_cast does not check.
        return static_cast<CScrollBar*>(this)->SetScrollInfo(info, redraw);
    }
    if (platform::ui::HasStandardScrollBars(m_hWnd))
    {
        if (platform::ui::SetStandardScrollInfo(m_hWnd, bar, *info))
        {
            TellClientSize(*this);
        }
        return TRUE;
    }
    // Starting from the present state lets the fields outside the mask keep their values.
    SCROLLINFO current;
    current.fMask = SIF_ALL;
    GetScrollInfo(bar, &current);
    if ((info->fMask & SIF_RANGE) != 0)
    {
        current.nMin = info->nMin;
        current.nMax = std::max(info->nMin, info->nMax);
    }
    if ((info->fMask & SIF_PAGE) != 0)
    {
        current.nPage = info->nPage;
    }
    if ((info->fMask & SIF_POS) != 0)
    {
        current.nPos = info->nPos;
    }
    const int page = static_cast<int>(current.nPage);
    // The last position is the one that shows the final page: range 0 to 99 with page 10 gives 99
    // - 9 = 90, and page 0 gives 99. The outer max keeps it from falling below nMin, as std::clamp
    // needs ordered bounds.
    const int last = std::max(current.nMin, current.nMax - (page > 0 ? page - 1 : 0));
    current.nPos = std::clamp(current.nPos, current.nMin, last);
    if (QScrollBar* qbar = AreaBar(m_hWnd, bar))
    {
        // Qt's maximum is the last position, not the end of the range. The range goes first
        // because setValue limits the value to the range then in force.
        qbar->setRange(current.nMin, last);
        qbar->setPageStep(std::max(page, 1));
        qbar->setValue(current.nPos);
        return TRUE;
    }
    Keep(m_hWnd, bar, current);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    if (m_hWnd == nullptr || info == nullptr)
    {
        return FALSE;
    }
    if (bar == SB_CTL)
    {
        return static_cast<const CScrollBar*>(this)->GetScrollInfo(info, mask);
    }
    SCROLLINFO current;
    if (platform::ui::GetStandardScrollInfo(m_hWnd, bar, info, mask))
    {
        return TRUE;
    }
    if (QScrollBar* qbar = AreaBar(m_hWnd, bar))
    {
        current.nMin = qbar->minimum();
        current.nPage = static_cast<UINT>(qbar->pageStep());
        // Turns Qt's maximum back into the end of the range: maximum 90 and page step 10 give 90 +
        // 10 - 1 = 99.
        current.nMax = qbar->maximum() + qbar->pageStep() - 1;
        current.nPos = qbar->value();
        current.nTrackPos = qbar->sliderPosition();
    }
    else
    {
        current = Kept(m_hWnd, bar);
        current.nTrackPos = current.nPos;
    }
    // A mask inside the structure wins over the argument. Fields that are not asked for keep what
    // the caller had in them.
    const UINT wanted = info->fMask != 0 ? info->fMask : mask;
    if ((wanted & SIF_RANGE) != 0)
    {
        info->nMin = current.nMin;
        info->nMax = current.nMax;
    }
    if ((wanted & SIF_PAGE) != 0)
    {
        info->nPage = current.nPage;
    }
    if ((wanted & SIF_POS) != 0)
    {
        info->nPos = current.nPos;
    }
    if ((wanted & SIF_TRACKPOS) != 0)
    {
        info->nTrackPos = current.nTrackPos;
    }
    return TRUE;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    // Read before the change, since the old position is the result.
    const int previous = GetScrollPos(bar);
    info.nPos = pos;
    SetScrollInfo(bar, &info, redraw);
    return previous;
}

int CWnd::GetScrollPos(int bar) const
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(bar, &info) ? info.nPos : 0;
}

// With a scroll area or kept values a shorter range also pulls the position in: from position 80
// with page 10, a new range of 0 to 49 leaves 49 - 9 = 40.
void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(bar, &info, redraw);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    const BOOL ok = GetScrollInfo(bar, &info);
    if (minPos != nullptr)
    {
        *minPos = ok ? info.nMin : 0;
    }
    if (maxPos != nullptr)
    {
        *maxPos = ok ? info.nMax : 0;
    }
}

void CWnd::ShowScrollBar(UINT bar, BOOL show)
{
    if (platform::ui::HasStandardScrollBars(m_hWnd) && bar != static_cast<UINT>(SB_CTL))
    {
        DWORD bits = 0;
        bits |= bar == static_cast<UINT>(SB_VERT) || bar == static_cast<UINT>(SB_BOTH) ? WS_VSCROLL : 0;
        bits |= bar == static_cast<UINT>(SB_HORZ) || bar == static_cast<UINT>(SB_BOTH) ? WS_HSCROLL : 0;
        const DWORD style = platform::ui::WindowStyle(m_hWnd);
        platform::ui::SetWindowStyleBits(m_hWnd, show ? (style | bits) : (style & ~bits));
        if (platform::ui::SyncStandardScrollBars(m_hWnd))
        {
            TellClientSize(*this);
        }
        return;
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(m_hWnd);
    if (area == nullptr)
    {
        // Outside a scroll area SB_CTL shows or hides the widget itself; the other values do
        // nothing here.
        if (bar == static_cast<UINT>(SB_CTL) && m_hWnd != nullptr)
        {
            m_hWnd->setVisible(show != FALSE);
        }
        return;
    }
    // Showing means as needed: Qt still hides the bar while there is nothing to scroll.
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (bar == static_cast<UINT>(SB_VERT) || bar == static_cast<UINT>(SB_BOTH))
    {
        area->setVerticalScrollBarPolicy(policy);
    }
    if (bar == static_cast<UINT>(SB_HORZ) || bar == static_cast<UINT>(SB_BOTH))
    {
        area->setHorizontalScrollBarPolicy(policy);
    }
}
