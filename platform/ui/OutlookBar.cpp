/*
 * Builds a navigation pane from a docked outer window and an inner tab control that stacks pages
 * over their buttons. CMFCOutlookBar::Create makes the inner control and docks the pane; pages are
 * added afterwards through GetUnderlyingWindow. A button click goes through SetActiveTab to Show,
 * which alone changes the active index and brings page visibility and button state in line with
 * it. Pages are only appended, so a page's index also serves as its button id and stays valid.
 */
#include "platform/ui/OutlookBar.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/QtString.h"

#include <QButtonGroup>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

IMPLEMENT_DYNAMIC(CMFCOutlookBarTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMFCOutlookBar, CWnd)

CMFCOutlookBarTabCtrl::CMFCOutlookBarTabCtrl() = default;
CMFCOutlookBarTabCtrl::~CMFCOutlookBarTabCtrl() = default;

BOOL CMFCOutlookBarTabCtrl::Create(CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id))
    {
        return FALSE;
    }
    m_hWnd->setObjectName(QStringLiteral("outlookTabs"));
    // The layout and the button group are children of the window, which deletes them; the members
    // only point to them.
    m_layout = new QVBoxLayout(m_hWnd);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_buttons = new QButtonGroup(m_hWnd);
    m_buttons->setExclusive(true);
    return TRUE;
}

// Needs a successful Create first, otherwise the call does nothing. The CWnd pointer is kept
// without ownership and used by later Show calls, so the object must outlive its use here. With
// two pages the layout holds page 0, page 1, button 0, button 1; a third page goes in at position
// 2 and its button at the end.
void CMFCOutlookBarTabCtrl::AddControl(CWnd* wnd, LPCTSTR label, int imageIndex, BOOL, DWORD)
{
    if (wnd == nullptr || wnd->m_hWnd == nullptr || m_layout == nullptr)
    {
        return;
    }
    CPage page{wnd, label != nullptr ? CString(label) : CString(), imageIndex, nullptr};
    wnd->SetParent(this);
    // Pages above, their buttons below.
    m_layout->insertWidget(static_cast<int>(m_pages.size()), wnd->m_hWnd, 1);
    page.button = new QPushButton(platform::ui::QStringFromCString(page.label), m_hWnd);
    page.button->setCheckable(true);
    page.button->setObjectName(QStringLiteral("outlookPage%1").arg(m_pages.size()));
    // The icon is cut from the strip only if it fits entirely: with 24-pixel images, index 2 needs
    // a strip at least 72 pixels wide. Otherwise the button shows text alone.
    const QPixmap strip(QStringLiteral(":/res/bitmaps/%1.png").arg(m_imagesId));
    if (!strip.isNull() && imageIndex >= 0 && m_imageWidth > 0 &&
        (imageIndex + 1) * m_imageWidth <= strip.width())
    {
        page.button->setIcon(QIcon(strip.copy(imageIndex * m_imageWidth, 0, m_imageWidth, strip.height())));
    }
    const int tab = static_cast<int>(m_pages.size());
    m_buttons->addButton(page.button, tab);
    QObject::connect(page.button, &QPushButton::clicked, m_hWnd, [this, tab] { SetActiveTab(tab); });
    m_layout->addWidget(page.button);
    m_pages.push_back(page);
    // The first page becomes active at once; later ones start hidden until selected.
    if (m_active < 0)
    {
        Show(0);
    }
    else
    {
        wnd->m_hWnd->hide();
    }
}

BOOL CMFCOutlookBarTabCtrl::SetTabLabel(int tab, LPCTSTR label)
{
    if (tab < 0 || tab >= GetTabsNum())
    {
        return FALSE;
    }
    CPage& page = m_pages[static_cast<std::size_t>(tab)];
    page.label = label != nullptr ? CString(label) : CString();
    if (page.button != nullptr)
    {
        page.button->setText(platform::ui::QStringFromCString(page.label));
    }
    return TRUE;
}

BOOL CMFCOutlookBarTabCtrl::GetTabLabel(int tab, CString& label) const
{
    if (tab < 0 || tab >= GetTabsNum())
    {
        return FALSE;
    }
    label = m_pages[static_cast<std::size_t>(tab)].label;
    return TRUE;
}

BOOL CMFCOutlookBarTabCtrl::SetActiveTab(int tab)
{
    if (tab < 0 || tab >= GetTabsNum())
    {
        return FALSE;
    }
    Show(tab);
    return TRUE;
}

CWnd* CMFCOutlookBarTabCtrl::GetTabWnd(int tab) const
{
    return tab >= 0 && tab < GetTabsNum() ? m_pages[static_cast<std::size_t>(tab)].wnd : nullptr;
}

// Expects a valid index: SetActiveTab checks it, and AddControl passes 0 just after adding the
// first page.
void CMFCOutlookBarTabCtrl::Show(int tab)
{
    m_active = tab;
    for (int index = 0; index < GetTabsNum(); ++index)
    {
        const CPage& page = m_pages[static_cast<std::size_t>(index)];
        if (page.wnd->m_hWnd != nullptr)
        {
            page.wnd->m_hWnd->setVisible(index == tab);
        }
        if (page.button != nullptr)
        {
            // setChecked does not emit clicked, so this cannot call back into SetActiveTab. The
            // exclusive group ignores unchecking its current button, which is cleared when the new
            // one is checked.
            page.button->setChecked(index == tab);
        }
    }
}

// Call before AddControl: icons are cut as pages are added, and existing buttons are not updated.
void CMFCOutlookBarTabCtrl::SetImageList(UINT bitmapId, int cx, COLORREF)
{
    m_imagesId = bitmapId;
    m_imageWidth = cx;
}

void CMFCOutlookBarTabCtrl::SetButtonsFont(CFont* font, BOOL)
{
    for (const CPage& page : m_pages)
    {
        if (page.button != nullptr && font != nullptr)
        {
            QFont bold = page.button->font();
            bold.setBold(true);
            page.button->setFont(bold);
        }
    }
}

CMFCOutlookBar::CMFCOutlookBar() = default;
CMFCOutlookBar::~CMFCOutlookBar() = default;

BOOL CMFCOutlookBar::Create(LPCTSTR caption, CWnd* parentFrame, const RECT& rect, UINT id, DWORD style, DWORD,
                            void*)
{
    // Docking needs a CFrameWnd, so any other parent, or null, fails before a window is made.
    auto* frame = dynamic_cast<CFrameWnd*>(parentFrame);
    if (frame == nullptr ||
        !CWnd::Create(nullptr, caption, (style | WS_CHILD) & ~WS_VISIBLE, rect, parentFrame, id))
    {
        return FALSE;
    }
    m_hWnd->setObjectName(QStringLiteral("outlookBar"));
    auto* layout = new QVBoxLayout(m_hWnd);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_tabs.Create(this, 1))
    {
        DestroyWindow();
        return FALSE;
    }
    layout->addWidget(m_tabs.m_hWnd);
    const int width = rect.right - rect.left;
    if (width > 0)
    {
        // Only the width of rect is applied here, and before docking; the height is left as it is.
        m_hWnd->resize(width, m_hWnd->height());
    }
    CString name;
    // A virtual call, so a derived class can choose the name under which the pane is docked.
    GetPaneName(name);
    if (!frame->DockPane(this, name, style))
    {
        DestroyWindow();
        return FALSE;
    }
    // WS_VISIBLE was masked out at creation, so the pane first appears here, once its content and
    // docking are in place.
    m_hWnd->show();
    return TRUE;
}

void CMFCOutlookBar::GetPaneName(CString& name) const
{
    GetWindowText(name);
}
