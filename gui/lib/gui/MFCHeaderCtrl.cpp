/*
 * Draws a column header and lets its dividers be dragged, keeping the items in a vector whose
 * order gives their place from left to right. A press near a divider captures the mouse, each move
 * becomes a new width, and the release ends the drag. Drags and SetItem share one change routine,
 * which asks the parent, stores the fields named in the mask, repaints and then tells the parent.
 * Stored widths are zero or more.
 */
#include "gui/lib/gui/MFCHeaderCtrl.h"

#include "platform/ui/DC.h"
#include "platform/ui/GlobalData.h"
#include "platform/ui/SysColor.h"

#include <QPainter>
#include <QWidget>

namespace lib::gui
{
namespace
{

constexpr int kDividerGrip = 4;

// The halves are read as signed 16-bit numbers, since during a captured drag the mouse may be left
// of or above the window: a low word of 0xFFFB gives x = -5.
CPoint PointOf(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<short>(HIWORD(static_cast<DWORD>(lParam)))};
}

// Sends synchronously, so info can live on the stack. Without a parent the answer is 0, which
// ChangeItem takes as consent.
LRESULT NotifyHeaderChange(CWnd& header, UINT code, int index, HDITEMW* item)
{
    CWnd* parent = header.GetParent();
    if (parent == nullptr)
    {
        return 0;
    }
    NMHEADERW info;
    info.hdr.hwndFrom = header.m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(header.GetDlgCtrlID());
    info.hdr.code = code;
    info.iItem = index;
    info.pitem = item;
    return parent->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

} // namespace

BOOL CMFCHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CMFCHeaderCtrl::InsertItem(int index, const HDITEMW* item)
{
    if (item == nullptr || index < 0)
    {
        return -1;
    }
    // An index past the end appends: with 3 items, index 9 becomes 3, and that real position is
    // returned.
    const auto at = std::min(static_cast<std::size_t>(index), m_items.size());
    HDITEMW stored;
    // Fields not named in the mask may hold anything, so defaults replace them: width 0,
    // left-aligned, no caption.
    stored.cxy = (item->mask & HDI_WIDTH) != 0 ? std::max(0, item->cxy) : 0;
    stored.fmt = (item->mask & HDI_FORMAT) != 0 ? item->fmt : HDF_LEFT;
    stored.text = (item->mask & HDI_TEXT) != 0 ? item->text : CString();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), stored);
    Invalidate();
    return static_cast<int>(at);
}

BOOL CMFCHeaderCtrl::GetItem(int index, HDITEMW* item) const
{
    if (item == nullptr || index < 0 || index >= GetItemCount())
    {
        return FALSE;
    }
    const HDITEMW& stored = m_items[static_cast<std::size_t>(index)];
    // All three fields are filled whatever the caller's mask asks for, and that mask is left as it
    // was.
    item->cxy = stored.cxy;
    item->fmt = stored.fmt;
    item->text = stored.text;
    return TRUE;
}

BOOL CMFCHeaderCtrl::SetItem(int index, const HDITEMW* item)
{
    return item != nullptr && ChangeItem(index, *item) ? TRUE : FALSE;
}

bool CMFCHeaderCtrl::ChangeItem(int index, const HDITEMW& change)
{
    if (index < 0 || index >= GetItemCount())
    {
        return false;
    }
    // The parent sees a copy while the values stored below come from change, so it can refuse the
    // change but not adjust it.
    HDITEMW asked = change;
    if (NotifyHeaderChange(*this, HDN_ITEMCHANGINGW, index, &asked) != 0)
    {
        return false;
    }
    HDITEMW& stored = m_items[static_cast<std::size_t>(index)];
    if ((change.mask & HDI_WIDTH) != 0)
    {
        stored.cxy = std::max(0, change.cxy);
    }
    if ((change.mask & HDI_FORMAT) != 0)
    {
        stored.fmt = change.fmt;
    }
    if ((change.mask & HDI_TEXT) != 0)
    {
        stored.text = change.text;
    }
    Invalidate();
    HDITEMW told = stored;
    told.mask = change.mask;
    NotifyHeaderChange(*this, HDN_ITEMCHANGEDW, index, &told);
    return true;
}

BOOL CMFCHeaderCtrl::GetItemRect(int index, LPRECT rect) const
{
    if (rect == nullptr || index < 0 || index >= GetItemCount())
    {
        return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    int left = 0;
    for (int i = 0; i < index; ++i)
    {
        left += m_items[static_cast<std::size_t>(i)].cxy;
    }
    *rect = CRect(left, 0, left + m_items[static_cast<std::size_t>(index)].cxy, client.bottom);
    return TRUE;
}

int CMFCHeaderCtrl::HitTest(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    if (point.y < 0 || point.y >= client.bottom)
    {
        return -1;
    }
    for (int i = 0; i < GetItemCount(); ++i)
    {
        CRect rect;
        GetItemRect(i, &rect);
        // The right edge is excluded: a shared edge belongs to the item on its right, and an item
        // of width 0 is never hit.
        if (point.x >= rect.left && point.x < rect.right)
        {
            return i;
        }
    }
    return -1;
}

int CMFCHeaderCtrl::DividerAt(CPoint point) const
{
    // Goes from right to left so that a column dragged shut can be opened again: with widths 100
    // and 0 both dividers lie at 100, and a press at 98 finds item 1, not item 0.
    for (int i = GetItemCount() - 1; i >= 0; --i)
    {
        CRect rect;
        GetItemRect(i, &rect);
        if (point.x >= rect.right - kDividerGrip && point.x <= rect.right + kDividerGrip)
        {
            return i;
        }
    }
    return -1;
}

void CMFCHeaderCtrl::Paint()
{
    QPainter painter(m_hWnd);
    CDC dc(&painter);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CFont* old = dc.SelectObject(&afxGlobalData.fontRegular);
    for (int i = 0; i < GetItemCount(); ++i)
    {
        CRect rect;
        GetItemRect(i, &rect);
        CRect edge = rect;
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        const HDITEMW& item = m_items[static_cast<std::size_t>(i)];
        const UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                           : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                        : DT_LEFT;
        rect.DeflateRect(6, 0);
        dc.DrawText(item.text, &rect, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    dc.SelectObject(old);
}

LRESULT CMFCHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONDOWN:
        m_tracking = DividerAt(PointOf(lParam));
        if (m_tracking >= 0)
        {
            SetCapture();
        }
        return 0;
    case WM_MOUSEMOVE:
        if (m_tracking >= 0)
        {
            CRect rect;
            GetItemRect(m_tracking, &rect);
            HDITEMW change;
            change.mask = HDI_WIDTH;
            // The item's left edge stays put: with it at 100, a mouse at 160 gives width 60 and a
            // mouse at 80 gives 0.
            change.cxy = std::max(0, static_cast<int>(PointOf(lParam).x) - static_cast<int>(rect.left));
            ChangeItem(m_tracking, change);
        }
        break;
    case WM_LBUTTONUP:
        if (m_tracking >= 0)
        {
            // Cleared before the capture goes, so a message raised by the release finds no drag in
            // progress.
            m_tracking = -1;
            ReleaseCapture();
        }
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

} // namespace lib::gui
