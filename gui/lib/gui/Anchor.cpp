/*
 * Re-positions controls when their owner's client area changes size. Add records how far each
 * control stands from the four client edges, and Layout turns those distances into new rectangles,
 * with the flags choosing which edges follow. The owner must be set before either call, as both
 * measure against its client area.
 */
#include "gui/lib/gui/Anchor.h"

#include <QWidget>

namespace lib::gui
{
namespace
{

// The control's rectangle in its owner's client coordinates; false when a window is gone.
bool ControlRect(HWND owner, HWND control, CRect& rect)
{
    CWnd* controlWnd = CWnd::FromHandle(control);
    CWnd* ownerWnd = CWnd::FromHandle(owner);
    if (controlWnd == nullptr || ownerWnd == nullptr || controlWnd->m_hWnd == nullptr)
    {
        return false;
    }
    controlWnd->GetWindowRect(&rect);
    ownerWnd->ScreenToClient(&rect);
    return true;
}

bool OwnerClient(HWND owner, CRect& client)
{
    CWnd* ownerWnd = CWnd::FromHandle(owner);
    if (ownerWnd == nullptr || ownerWnd->m_hWnd == nullptr)
    {
        return false;
    }
    ownerWnd->GetClientRect(&client);
    return true;
}

} // namespace

void CAnchor::Reset()
{
    m_owner = nullptr;
    m_entries.clear();
}

bool CAnchor::Add(HWND control, int flags)
{
    CRect client;
    CRect rect;
    if (!OwnerClient(m_owner, client) || !ControlRect(m_owner, control, rect))
    {
        return false;
    }
    // In a client area of 200 by 100, a control from (10, 10) to (60, 30) is stored with left 10,
    // top 10, right 140 and bottom 70.
    m_entries.push_back({control, rect.left - client.left, rect.top - client.top, client.right - rect.right,
                         client.bottom - rect.bottom, flags});
    return true;
}

void CAnchor::Layout() const
{
    CRect client;
    if (!OwnerClient(m_owner, client))
    {
        return;
    }
    for (const Entry& entry : m_entries)
    {
        CRect rect;
        if (!ControlRect(m_owner, entry.control, rect))
        {
            // A control whose window is gone is skipped, but its entry stays.
            continue;
        }
        // The width is kept and one side is placed: kLeftFree uses the stored left distance and
        // wins over kRightFree, which uses the right one. If the client widens from 200 to 300,
        // the control above moves to 110..160 with kRightFree. With neither flag it stays put
        // horizontally.
        if ((entry.flags & kKeepWidth) != 0)
        {
            const int width = rect.Width();
            if ((entry.flags & kLeftFree) != 0)
            {
                rect.left = client.left + entry.left;
                rect.right = rect.left + width;
            }
            else if ((entry.flags & kRightFree) != 0)
            {
                rect.right = client.right - entry.right;
                rect.left = rect.right - width;
            }
        }
        else
        {
            // Here a free edge keeps its present position and the other follows the client. With
            // no flags the same control spans 10..160, so it grows with the owner.
            if ((entry.flags & kLeftFree) == 0)
            {
                rect.left = client.left + entry.left;
            }
            if ((entry.flags & kRightFree) == 0)
            {
                rect.right = client.right - entry.right;
            }
        }
        if ((entry.flags & kKeepVertical) == 0)
        {
            if ((entry.flags & kTopFree) == 0)
            {
                rect.top = client.top + entry.top;
            }
            if ((entry.flags & kBottomFree) == 0)
            {
                rect.bottom = client.bottom - entry.bottom;
            }
        }
        CWnd::FromHandle(entry.control)->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    }
}

} // namespace lib::gui
