/*
 * Shows a row of tabs with a QTabBar inside a plain widget and wraps it as a CWnd. When the user
 * picks a tab, the bar has already moved by the time its signal arrives, so the widget remembers
 * the tab before it and goes back there if the parent refuses. The wrapper's own changes block the
 * bar's signals, which keeps the parent from being notified, and then call SyncPrevious to keep
 * that memory right.
 */
#include "platform/ui/TabCtrl.h"

#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"

#include <QSignalBlocker>
#include <QTabBar>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace
{

class CTabWidget : public QWidget
{
public:
    explicit CTabWidget(QWidget* parent)
        : QWidget(parent)
        , bar(new QTabBar(this))
    {
        bar->setDrawBase(true);
        connect(bar, &QTabBar::currentChanged, this,
                [this](int index)
                {
                    NMHDR header;
                    header.code = TCN_SELCHANGING;
                    // With no earlier tab there is nothing to go back to, so the first selection
                    // is not put to the parent.
                    if (m_previous >= 0 && platform::ui::NotifyParent(this, header) != 0)
                    {
                        // Going back would raise currentChanged again and ask the parent about its
                        // own refusal.
                        const QSignalBlocker block(bar);
                        bar->setCurrentIndex(m_previous);
                        return;
                    }
                    m_previous = index;
                    header.code = TCN_SELCHANGE;
                    platform::ui::NotifyParent(this, header);
                });
    }
    // Must follow each change made with signals blocked; otherwise a later refusal would return to
    // a stale index.
    void SyncPrevious() { m_previous = bar->currentIndex(); }
    QTabBar* bar;

protected:
    // The bar takes the full width at its natural height; the area below stays free for the page.
    void resizeEvent(QResizeEvent*) override { bar->setGeometry(0, 0, width(), bar->sizeHint().height()); }

private:
    int m_previous = -1;
};

CTabWidget* Tabs(HWND hwnd)
{
    return dynamic_cast<CTabWidget*>(hwnd);
}

QWidget* CreateTabWidget(const CREATESTRUCT&, QWidget* parent)
{
    return new CTabWidget(parent);
}

CWnd* MakeTab()
{
    return new CTabCtrl;
}

} // namespace

const platform::ui::CWindowClass& platform::ui::TabWindowClass()
{
    static const CWindowClass windowClass{u"SysTabControl32", &CreateTabWidget, &MakeTab, nullptr, nullptr};
    return windowClass;
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SysTabControl32", u"", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int item, LPCTSTR text)
{
    CTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || item < 0)
    {
        return -1;
    }
    // Qt selects the first tab by itself and shifts the current index when a tab goes in before
    // it: with tab 1 current, an insert at 0 makes it 2.
    const QSignalBlocker block(tabs->bar);
    const int index =
        tabs->bar->insertTab(item, platform::ui::QStringFromCString(CString(text != nullptr ? text : u"")));
    tabs->SyncPrevious();
    // The natural height can change with the tabs, and an insert causes no resize event that would
    // lay out the bar.
    tabs->bar->setGeometry(0, 0, tabs->width(), tabs->bar->sizeHint().height());
    return index;
}

BOOL CTabCtrl::DeleteItem(int item)
{
    CTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || item < 0 || item >= tabs->bar->count())
    {
        return FALSE;
    }
    // Removing the current tab makes Qt choose another; the parent is not told of that choice.
    const QSignalBlocker block(tabs->bar);
    tabs->bar->removeTab(item);
    tabs->SyncPrevious();
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    CTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr)
    {
        return FALSE;
    }
    const QSignalBlocker block(tabs->bar);
    while (tabs->bar->count() > 0)
    {
        tabs->bar->removeTab(0);
    }
    tabs->SyncPrevious();
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    CTabWidget* tabs = Tabs(m_hWnd);
    return tabs != nullptr ? tabs->bar->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    CTabWidget* tabs = Tabs(m_hWnd);
    return tabs != nullptr ? tabs->bar->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int item)
{
    CTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || item < 0 || item >= tabs->bar->count())
    {
        return -1;
    }
    // Also -1 when no tab was selected, the same value as for a bad index.
    const int previous = tabs->bar->currentIndex();
    const QSignalBlocker block(tabs->bar);
    tabs->bar->setCurrentIndex(item);
    tabs->SyncPrevious();
    return previous;
}

BOOL CTabCtrl::GetItemRect(int item, LPRECT rect) const
{
    CTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || rect == nullptr || item < 0 || item >= tabs->bar->count())
    {
        return FALSE;
    }
    // QRect's right and bottom lie inside the rectangle while RECT's lie just past it: a tab 50
    // wide at 0 gives 0 to 50, not 49.
    const QRect r = tabs->bar->tabRect(item);
    *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect)
{
    CTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || rect == nullptr)
    {
        return;
    }
    // With a bar 24 high, a window of (0, 0, 200, 100) gives a display area of (2, 26, 198, 98),
    // and the larger direction turns that back.
    const int band = tabs->bar->sizeHint().height();
    if (larger)
    {
        rect->top -= band + 2;
        rect->left -= 2;
        rect->right += 2;
        rect->bottom += 2;
    }
    else
    {
        rect->top += band + 2;
        rect->left += 2;
        rect->right -= 2;
        rect->bottom -= 2;
    }
}
