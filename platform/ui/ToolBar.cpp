/*
 * Keeps a list of button records and mirrors it in QToolButton children of the bar's window.
 * SetButtons and LoadBitmap fill the records and images, RebuildButtons makes the widgets from
 * them, and LayoutButtons places them in a row. A click asks the command route whether the command
 * is enabled and then sends WM_COMMAND to the owner. On the idle message the same route refreshes
 * the enabled and checked state of the buttons.
 */
#include "platform/ui/ToolBar.h"

#include "platform/ui/MessageMap.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

IMPLEMENT_DYNAMIC(CMFCToolBar, CWnd)

BEGIN_MESSAGE_MAP(CMFCToolBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CMFCToolBar::OnIdleUpdateCmdUI)
ON_WM_SIZE()
END_MESSAGE_MAP()

CMFCToolBar::CMFCToolBar() = default;

CMFCToolBar::~CMFCToolBar() = default;

BOOL CMFCToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, CRect, UINT id)
{
    // The window starts with an empty rectangle, and the control style and borders passed in are
    // not used.
    if (parent == nullptr || !CWnd::CreateEx(0, nullptr, u"", style | WS_CHILD, CRect(), parent, id))
        return FALSE;
    // Buttons and images may have been set before the window existed, when RebuildButtons returned
    // at once.
    RebuildButtons();
    return TRUE;
}

BOOL CMFCToolBar::LoadBitmap(UINT bitmapId)
{
    m_images.Clear();
    // The strip is cut at this size while loading, so SetSizes has to come before LoadBitmap to
    // have an effect on the cut.
    m_images.SetImageSize(m_imageSize);
    if (!m_images.Load(bitmapId))
        return FALSE;
    RebuildButtons();
    return TRUE;
}

BOOL CMFCToolBar::SetButtons(const UINT* ids, int count)
{
    if (ids == nullptr || count < 0)
        return FALSE;
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < count; ++i)
    {
        SButton button;
        button.id = ids[i];
        // Separators use up no image: ids {10, ID_SEPARATOR, 11} get images 0, -1 and 1.
        if (button.id != ID_SEPARATOR)
            button.image = image++;
        m_buttons.push_back(button);
    }
    RebuildButtons();
    return TRUE;
}

void CMFCToolBar::SetSizes(CSize button, CSize image)
{
    // Each size is taken on its own; one that is not positive leaves the former value in place.
    if (button.cx > 0 && button.cy > 0)
        m_buttonSize = button;
    if (image.cx > 0 && image.cy > 0)
        m_imageSize = image;
    LayoutButtons();
}

UINT CMFCToolBar::GetItemID(int index) const
{
    // A bad index gives the same answer as a real gap.
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : ID_SEPARATOR;
}

int CMFCToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (id != ID_SEPARATOR && m_buttons[static_cast<size_t>(i)].id == id)
            return i;
    }
    return -1;
}

// Adds up the widths from the left. With buttons 23 wide and a gap of 8, the third entry after a
// button and a gap runs from 31 to 54. An index outside the list gives an empty rectangle.
CRect CMFCToolBar::GetItemRect(int index) const
{
    int x = 0;
    for (int i = 0; i < GetCount(); ++i)
    {
        const int width =
            m_buttons[static_cast<size_t>(i)].id == ID_SEPARATOR ? kSeparatorWidth : m_buttonSize.cx;
        if (i == index)
            return CRect(x, 0, x + width, m_buttonSize.cy);
        x += width;
    }
    return CRect();
}

bool CMFCToolBar::IsButtonEnabled(int index) const
{
    return index >= 0 && index < GetCount() && m_buttons[static_cast<size_t>(index)].enabled;
}

bool CMFCToolBar::IsButtonChecked(int index) const
{
    return index >= 0 && index < GetCount() && m_buttons[static_cast<size_t>(index)].checked;
}

void CMFCToolBar::RebuildButtons()
{
    if (m_hWnd == nullptr)
        return;
    for (SButton& button : m_buttons)
    {
        delete button.widget;
        button.widget = nullptr;
        if (button.id == ID_SEPARATOR)
            continue;
        auto* widget = new QToolButton(m_hWnd);
        widget->setObjectName(QStringLiteral("toolBarButton%1").arg(button.id));
        widget->setAutoRaise(true);
        // A click must not toggle the button by itself; the checked look comes from OnUpdateCmdUI.
        widget->setCheckable(false);
        // An index without an image gives a null image, and the button then has no icon.
        const QImage image = m_images.GetImage(button.image);
        if (!image.isNull())
        {
            widget->setIcon(QIcon(QPixmap::fromImage(image)));
            widget->setIconSize(QSize(image.width(), image.height()));
        }
        widget->setEnabled(button.enabled);
        const UINT id = button.id;
        // The id is captured by value, since the record it comes from may move or go; the
        // connection ends with the widget.
        QObject::connect(widget, &QToolButton::clicked, widget, [this, id] { SendCommand(id); });
        widget->show();
        button.widget = widget;
    }
    LayoutButtons();
}

void CMFCToolBar::LayoutButtons()
{
    for (int i = 0; i < GetCount(); ++i)
    {
        const SButton& button = m_buttons[static_cast<size_t>(i)];
        if (button.widget == nullptr)
            continue;
        const CRect rect = GetItemRect(i);
        button.widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
        button.widget->setIconSize(QSize(m_imageSize.cx, m_imageSize.cy));
    }
}

void CMFCToolBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    LayoutButtons();
}

// Asks again at the click, because the button's look dates from the last idle pass and may be out
// of date. With no frame to ask, the command goes out unchecked.
void CMFCToolBar::SendCommand(UINT id) const
{
    CWnd* owner = GetOwner();
    if (owner == nullptr)
        return;
    // As a toolbar does: the command goes only when the route enables it now.
    CFrameWnd* target = GetCommandTarget();
    if (target != nullptr)
    {
        CCmdUI state;
        state.m_nID = id;
        state.DoUpdate(target, TRUE);
        if (!state.m_bEnabled)
            return;
    }
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// The owner is preferred when it is a frame itself; otherwise the bar's parent frame serves.
CFrameWnd* CMFCToolBar::GetCommandTarget() const
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetOwner()))
        return frame;
    return AfxGetParentFrame(this);
}

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    if (target == nullptr)
        return;
    for (SButton& button : m_buttons)
    {
        if (button.id == ID_SEPARATOR)
            continue;
        CCmdUI state;
        state.m_nID = button.id;
        // Starts from the present mark, so a route that leaves m_nCheck alone keeps it.
        state.m_nCheck = button.checked ? 1 : 0;
        state.DoUpdate(target, disableIfNoHandler);
        button.enabled = state.m_bEnabled != FALSE;
        button.checked = state.m_nCheck != 0;
        if (button.widget != nullptr)
        {
            button.widget->setEnabled(button.enabled);
            // Checkable comes first, as Qt ignores setChecked on a button that is not checkable.
            // An unchecked button goes back to not checkable.
            button.widget->setCheckable(button.checked);
            button.widget->setChecked(button.checked);
        }
    }
}

LRESULT CMFCToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // wParam carries the flag that disables buttons without a handler.
    OnUpdateCmdUI(GetCommandTarget(), static_cast<BOOL>(wParam));
    return 0;
}
