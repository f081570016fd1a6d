/*
 * Puts a header strip at the top of a dialog and paints it. Attach creates the window as a child
 * of the dialog, and Layout makes the dialog taller, places the strip and moves the other children
 * down by the same scaled height. Painting goes from the background, a bitmap or a gradient, to
 * the icon and the two lines of text. The dialog is kept as a plain pointer, which the mouse
 * handling and OffsetSiblings use later.
 */
#include "gui/lib/gui/BannerWnd.h"

#include "core/lib/utils/Display.h"
#include "gui/lib/gui/VisualManagerEx.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GlobalData.h"

#include <QPainter>
#include <QWidget>

namespace lib::gui
{
namespace
{

constexpr WPARAM kHitCaption = 2;

// Scales all four edges, so the position changes along with the size.
CRect Scaled(const CRect& rect)
{
    const lib::utils::CDisplay& display = lib::utils::CDisplay::Instance();
    return {display.Scale(rect.left), display.Scale(rect.top), display.Scale(rect.right),
            display.Scale(rect.bottom)};
}

} // namespace

CBannerWnd::CBannerWnd()
    : m_firstColour(GetSysColor(COLOR_BTNFACE))
{
}

CBannerWnd::~CBannerWnd()
{
    // The bitmap is deleted only when the banner owns it; otherwise it stays with whoever supplied
    // it.
    if (m_ownsBitmap && m_bitmap != nullptr)
    {
        DeleteObject(m_bitmap);
    }
    m_icon.DeleteImageList();
    if (m_hWnd != nullptr)
    {
        DestroyWindow();
    }
}

bool CBannerWnd::Attach(CWnd* dialog)
{
    if (dialog == nullptr)
    {
        return false;
    }
    if (m_hWnd != nullptr)
    {
        return Layout(dialog);
    }
    // Created empty and without WS_VISIBLE, so the strip appears only after Layout has given it
    // its place.
    if (!Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), dialog, 0))
    {
        return false;
    }
    const bool laidOut = Layout(dialog);
    ShowWindow(SW_SHOW);
    return laidOut;
}

// The effect adds up: every successful call makes the dialog taller by one strip and moves its
// children down once more.
bool CBannerWnd::Layout(CWnd* dialog)
{
    if (dialog == nullptr || dialog->m_hWnd == nullptr)
    {
        return false;
    }
    m_dialog = dialog;
    // Only lengths are scaled: the dialog's place on the screen stays where it is.
    const int size = lib::utils::CDisplay::Instance().Scale(m_size);
    CRect window;
    dialog->GetWindowRect(&window);
    // The dialog grows upwards and its bottom edge stays. With a scaled size of 60, a window from
    // 200 to 500 becomes 140 to 500.
    window.top -= size;
    CRect client;
    dialog->GetClientRect(&client);
    const CRect strip(client.left, client.top, client.right, client.top + size);
    // Pushes the window back when it starts left of or above the screen origin: a top of 20
    // becomes -40 with a strip of 60, and the shift of 40 puts it at 0.
    if (window.left < 0)
    {
        window.OffsetRect(-window.left, window.top < 0 ? -window.top : 0);
    }
    else if (window.top < 0)
    {
        window.OffsetRect(0, -window.top);
    }
    m_side = Side::Top;
    if (m_hWnd != nullptr)
    {
        // The strip was measured before the dialog is resized, which is enough because only the
        // height changes.
        MoveWindow(strip.left, strip.top, strip.Width(), strip.Height(), TRUE);
    }
    dialog->SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(),
                         SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOZORDER);
    RotateBitmap();
    OffsetSiblings();
    return true;
}

void CBannerWnd::RotateBitmap()
{
    // Only the top side is used, where the bitmap keeps its orientation.
}

void CBannerWnd::OffsetSiblings()
{
    if (m_dialog == nullptr || m_dialog->m_hWnd == nullptr)
    {
        return;
    }
    const int size = lib::utils::CDisplay::Instance().Scale(m_size);
    for (CWnd* child = m_dialog->GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow())
    {
        // The banner is a child of the dialog too and must keep its place at the top.
        if (child->m_hWnd == m_hWnd)
        {
            continue;
        }
        CRect rect;
        child->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, while MoveWindow expects a child's position in
        // its parent's client area.
        m_dialog->ScreenToClient(&rect);
        child->MoveWindow(rect.left, rect.top + size, rect.Width(), rect.Height(), TRUE);
    }
}

LRESULT CBannerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids flicker; Paint covers the whole client
        // area itself.
        return TRUE;
    case WM_LBUTTONDOWN:
        if (m_dialog != nullptr)
        {
            // Dragging the banner moves the dialog.
            m_dialog->PostMessage(WM_NCLBUTTONDOWN, kHitCaption, lParam);
        }
        return 0;
    default:
        break;
    }
    return CImplDPIAware<CWnd>::WindowProc(message, wParam, lParam);
}

void CBannerWnd::Paint()
{
    if (m_hWnd == nullptr)
    {
        return;
    }
    QPainter painter(m_hWnd);
    // The device context draws through the painter, so the painter is declared first and outlives
    // it.
    CDC dc(&painter);
    CRect client;
    GetClientRect(&client);
    PaintBackground(dc, client);
    PaintContent(dc, client);
}

void CBannerWnd::PaintBackground(CDC& dc, const CRect& client) const
{
    if (m_bitmap != nullptr)
    {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* bitmap = CBitmap::FromHandle(m_bitmap);
        CBitmap* old = memory.SelectObject(bitmap);
        BITMAP info{};
        bitmap->GetBitmap(&info);
        dc.StretchBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, info.bmWidth,
                      info.bmHeight, SRCCOPY);
        // The bitmap has to be out of the memory context before that context is destroyed.
        memory.SelectObject(old);
        return;
    }
    CVisualManagerEx manager;
    // The banner's own colours apply only when m_ownColours is set; otherwise both come from the
    // visual manager.
    const COLORREF start = m_ownColours ? m_secondColour : manager.GetColor(3);
    const COLORREF finish = m_ownColours ? m_firstColour : manager.GetColor(2);
    manager.FillGradient(&dc, client, finish, start, FALSE);
    dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, 0);
}

void CBannerWnd::PaintContent(CDC& dc, const CRect& client)
{
    CRect content = client;
    content.DeflateRect(4, 4);
    const int middle = (content.top + content.bottom) / 2;
    if (m_icon.GetSafeHandle() != nullptr && m_icon.GetImageCount() > 0)
    {
        // Starting 16 above the middle centres an image 32 pixels high; the text then begins 40
        // further right.
        m_icon.Draw(&dc, 0, CPoint(content.left + 4, middle - 16), ILD_TRANSPARENT);
        content.left += 40;
    }
    if (m_title.IsEmpty() && m_subtitle.IsEmpty())
    {
        return;
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColour);
    // In a strip of 400 by 60 without an icon, the content is 4..396 by 4..56 and the middle is
    // 30. At 100 percent the title gets 8..396 by 10..30, and the subtitle the same box moved by 5
    // and 20.
    CRect title = Scaled(CRect(content.left + 4, middle - 20, content.right, middle));
    CRect subtitle = title;
    subtitle.OffsetRect(5, 20);
    CFont* old = dc.SelectObject(&afxGlobalData.fontBold);
    dc.DrawText(m_title, &title, DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(&afxGlobalData.fontRegular);
    dc.DrawText(m_subtitle, &subtitle, DT_VCENTER | DT_SINGLELINE);
    // Takes the shared global font out of the context again once both lines are drawn.
    dc.SelectObject(old);
}

} // namespace lib::gui
