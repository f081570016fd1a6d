/*
 * Implements MDI frames and their document windows on a QMdiArea. A CMDIChildWnd is created
 * hidden, wrapped in a QMdiSubWindow by the frame's AddChild and from then on shown, activated and
 * titled through that sub window. The frame passes activation on to the views, sends commands to
 * the active child first and shows the active document in its title. CMDIFrameWndEx adds tabs, a
 * drop-down menu of the open documents and a dialog to activate or close them. Children are found
 * again from their Qt widgets, so one that has gone is simply not found.
 */
#include "platform/ui/MDIFrameWnd.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/QtString.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndHook.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <functional>

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWndEx, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWndEx, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

namespace
{

// Calls back whenever the watched widget changes its size.
class CResizeWatch : public QObject
{
public:
    // Being a child of the watched object, the watch is deleted with it, so its creator need not
    // keep a pointer.
    CResizeWatch(QObject* watched, std::function<void()> onResize)
        : QObject(watched)
        , m_onResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
        {
            m_onResize();
        }
        // False lets the event go on to the widget, which must still do its own resizing.
        return false;
    }

private:
    std::function<void()> m_onResize;
};

// Goes from the sub window to the widget inside it and from there to its CWnd. Null for a null
// window and for content that is not a CMDIChildWnd.
CMDIChildWnd* ChildOf(QMdiSubWindow* window)
{
    return window != nullptr ? dynamic_cast<CMDIChildWnd*>(platform::ui::PermanentOf(window->widget()))
                             : nullptr;
}

} // namespace

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

// Needs the dock host to exist already; without it there is no client area, and AddChild later
// gives null. The connection has the area as its context, so it ends with the area.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    QMainWindow* host = GetDockHost();
    if (host == nullptr)
    {
        return FALSE;
    }
    m_mdiArea = new QMdiArea(host);
    m_mdiArea->setObjectName(QStringLiteral("mdiClient"));
    host->setCentralWidget(m_mdiArea);
    QObject::connect(m_mdiArea, &QMdiArea::subWindowActivated, m_mdiArea,
                     [this](QMdiSubWindow* window) { OnSubWindowActivated(window); });
    return TRUE;
}

QMdiSubWindow* CMDIFrameWnd::AddChild(CMDIChildWnd* child)
{
    if (m_mdiArea == nullptr || child == nullptr || child->m_hWnd == nullptr)
    {
        return nullptr;
    }
    QMdiSubWindow* window = m_mdiArea->addSubWindow(child->m_hWnd);
    // addSubWindow makes a wrapper that deletes itself on closing. That is turned off because
    // CMDIChildWnd::DestroyWindow removes and deletes the sub window itself.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

// Reached from Qt's signal and directly from MDIActivate, so it may run twice for one change; the
// second time previous equals current and nothing happens. Going from view A to view B, A gets
// FALSE and then B gets TRUE, both with B as the new and A as the old view.
void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow* window)
{
    // Qt sends null when no sub window is active any more. m_lastActive is left alone, as
    // MDIGetActive falls back on it.
    if (window == nullptr)
    {
        return;
    }
    CMDIChildWnd* previous = ChildOf(m_lastActive);
    CMDIChildWnd* current = ChildOf(window);
    // Set before the views are called, so that code they run already finds the new window as the
    // last active one.
    m_lastActive = window;
    if (previous == current)
    {
        return;
    }
    CView* previousView = previous != nullptr ? previous->GetActiveView() : nullptr;
    CView* currentView = current != nullptr ? current->GetActiveView() : nullptr;
    if (previousView != nullptr)
    {
        previousView->OnActivateView(FALSE, currentView, previousView);
    }
    if (currentView != nullptr)
    {
        currentView->OnActivateView(TRUE, currentView, previousView);
    }
    OnUpdateFrameTitle(TRUE);
}

// The output is cleared first, so every early return leaves it FALSE. Null means that neither the
// current nor the last activated sub window holds a child frame.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    if (maximized != nullptr)
    {
        *maximized = FALSE;
    }
    if (m_mdiArea == nullptr)
    {
        return nullptr;
    }
    CMDIChildWnd* child = ChildOf(m_mdiArea->currentSubWindow());
    if (child == nullptr)
    {
        // The current one may have gone; the last activated one that is still there.
        child = ChildOf(m_lastActive);
    }
    if (maximized != nullptr && child != nullptr && child->GetSubWindow() != nullptr)
    {
        *maximized = child->GetSubWindow()->isMaximized() ? TRUE : FALSE;
    }
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    auto* frame = dynamic_cast<CMDIChildWnd*>(child);
    if (m_mdiArea != nullptr && frame != nullptr && frame->GetSubWindow() != nullptr)
    {
        m_mdiArea->setActiveSubWindow(frame->GetSubWindow());
        // Offscreen and in the background Qt may not report it.
        OnSubWindowActivated(frame->GetSubWindow());
    }
}

void CMDIFrameWnd::MDINext()
{
    if (m_mdiArea != nullptr)
    {
        m_mdiArea->activateNextSubWindow();
    }
}

void CMDIFrameWnd::MDIPrev()
{
    if (m_mdiArea != nullptr)
    {
        m_mdiArea->activatePreviousSubWindow();
    }
}

// In the order of creation, which does not change with activation. Sub windows that hold something
// other than a CMDIChildWnd are left out.
std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const
{
    std::vector<CMDIChildWnd*> children;
    if (m_mdiArea == nullptr)
    {
        return children;
    }
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
    {
        if (CMDIChildWnd* child = ChildOf(window))
        {
            children.push_back(child);
        }
    }
    return children;
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child != nullptr ? child->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child != nullptr ? child->GetActiveDocument() : nullptr;
}

// Never null: without a document window the frame itself is the active one.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child != nullptr ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The active document window (its view, document and frame), then this frame, then the application.
    if (CMDIChildWnd* child = MDIGetActive();
        child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    {
        return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Shows the frame's own title alone when addToTitle is FALSE or the style lacks FWS_ADDTOTITLE.
// Otherwise the active document's title is passed on, or null if there is none.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!addToTitle || (GetStyle() & FWS_ADDTOTITLE) == 0)
    {
        SetFrameText(m_strTitle);
        return;
    }
    CMDIChildWnd* child = MDIGetActive();
    CDocument* document = child != nullptr ? child->GetActiveDocument() : nullptr;
    UpdateFrameTitleForDocument(document != nullptr ? document->GetTitle().GetString() : nullptr);
}

// Opens another window on the active document, using the template that the document came from.
// Without an active child, document or template the command does nothing.
void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* document = active != nullptr ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = document != nullptr ? document->GetDocTemplate() : nullptr;
    if (docTemplate == nullptr)
    {
        return;
    }
    CFrameWnd* frame = docTemplate->CreateNewFrame(document, active);
    if (frame != nullptr)
    {
        docTemplate->InitialUpdateFrame(frame, document);
    }
}

void CMDIFrameWndEx::EnableMDITabbedGroups(BOOL enable, const CMDITabInfo& info)
{
    // Must be stored first, since EnableMDITabs reads the settings from m_tabInfo.
    m_tabInfo = info;
    EnableMDITabs(enable);
}

void CMDIFrameWndEx::EnableMDITabs(BOOL enable)
{
    // Recorded even when there is no client area yet, but in that case nothing is applied.
    m_tabs = enable != FALSE;
    QMdiArea* area = GetMdiArea();
    if (area == nullptr)
    {
        return;
    }
    area->setViewMode(m_tabs ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    if (!m_tabs)
    {
        return;
    }
    area->setDocumentMode(true);
    // Qt has one switch for all tabs, so asking for the button on the active tab alone shows it on
    // each of them.
    area->setTabsClosable(m_tabInfo.m_bTabCloseButton || m_tabInfo.m_bActiveTabCloseButton);
    area->setTabsMovable(m_tabInfo.m_bEnableTabSwap);
    area->setTabShape(m_tabInfo.m_style == CMDITabInfo::STYLE_3D_ONENOTE ? QTabWidget::Rounded
                                                                         : QTabWidget::Triangular);
    if (m_tabInfo.m_bDocumentMenu)
    {
        EnsureDocumentMenu();
    }
}

// Creates the button once; later calls return early. The button belongs to the client area and the
// menu to the button, so both are deleted along with the area.
void CMDIFrameWndEx::EnsureDocumentMenu()
{
    QMdiArea* area = GetMdiArea();
    if (area == nullptr || m_documentMenu != nullptr)
    {
        return;
    }
    m_documentMenu = new QToolButton(area);
    m_documentMenu->setObjectName(QStringLiteral("documentMenu"));
    m_documentMenu->setArrowType(Qt::DownArrow);
    m_documentMenu->setAutoRaise(true);
    m_documentMenu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_documentMenu);
    m_documentMenu->setMenu(menu);
    // Filled each time it opens, so nothing has to keep it up to date while windows come, go or
    // change their titles.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { FillDocumentMenu(menu); });
    // It sits over the right end of the tab row, which is there while a document window is.
    const auto place = [this] { PlaceDocumentMenu(); };
    // The button has to be placed anew when an activation shows or empties the tab row and when
    // the area changes its width.
    QObject::connect(area, &QMdiArea::subWindowActivated, m_documentMenu, place);
    new CResizeWatch(area, place);
    PlaceDocumentMenu();
}

// Makes the button a square as high as the tab row and puts it at the right edge: with a row 24
// high in an area 800 wide it sits at x = 776. Before there is a tab bar with a height, the
// button's own size hint is used.
void CMDIFrameWndEx::PlaceDocumentMenu()
{
    QMdiArea* area = GetMdiArea();
    if (m_documentMenu == nullptr || area == nullptr)
    {
        return;
    }
    const QTabBar* tabs = area->findChild<QTabBar*>();
    const int height =
        tabs != nullptr && tabs->height() > 0 ? tabs->height() : m_documentMenu->sizeHint().height();
    m_documentMenu->setFixedSize(height, height);
    m_documentMenu->move(area->width() - height, 0);
    m_documentMenu->setVisible(!area->subWindowList().isEmpty());
    // Sibling widgets created later, such as the tab bar, would otherwise cover the button.
    m_documentMenu->raise();
}

void CMDIFrameWndEx::FillDocumentMenu(QMenu* menu)
{
    menu->clear();
    CMDIChildWnd* active = MDIGetActive();
    for (CMDIChildWnd* child : GetChildFrames())
    {
        CString title;
        child->GetWindowText(title);
        QAction* action = menu->addAction(platform::ui::QStringFromCString(title));
        action->setCheckable(true);
        action->setChecked(child == active);
        // The action keeps a guarded pointer to the window and not the CMDIChildWnd, which may be
        // gone when the action fires. The frame is looked up again at that moment.
        const QPointer<QWidget> window = child->m_hWnd;
        QObject::connect(action, &QAction::triggered, menu,
                         [window]
                         {
                             if (auto* frame = dynamic_cast<CMDIChildWnd*>(platform::ui::PermanentOf(window)))
                             {
                                 frame->MDIActivate();
                             }
                         });
    }
    // The entry for the dialog appears only after EnableWindowsDialog has given both a command id
    // and a text.
    if (m_windowsDialogId == 0 || m_windowsMenuText.IsEmpty())
    {
        return;
    }
    menu->addSeparator();
    QAction* windows = menu->addAction(platform::ui::QStringFromCString(m_windowsMenuText));
    windows->setObjectName(QStringLiteral("documentMenuWindows"));
    const UINT id = m_windowsDialogId;
    // Posted, not called, so the command runs from the message loop after the menu's own handling.
    // It takes the normal command route, where another handler may answer it before OnCmdMsg below
    // opens the dialog.
    QObject::connect(windows, &QAction::triggered, menu, [this, id] { PostMessage(WM_COMMAND, id, 0); });
}

// Derives two texts from one string. From "&Windows..." the menu keeps the text as it is, with its
// shortcut mark, while the dialog's title loses the mark and the trailing dots and becomes
// "Windows". The last two arguments are ignored.
void CMDIFrameWndEx::EnableWindowsDialog(UINT commandId, UINT textId, BOOL, BOOL)
{
    m_windowsDialogId = commandId;
    CString text;
    AfxLoadString(textId, text);
    m_windowsMenuText = text;
    text.Remove(u'&');
    m_windowsDialogText = text.TrimRight(u'.');
}

// The normal route is tried first, so a handler for the same id in the child, the frame or the
// application wins over the built-in dialog.
BOOL CMDIFrameWndEx::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    {
        return TRUE;
    }
    // An id of 0 means the dialog is not enabled; without this test a message with id 0 would
    // match.
    if (m_windowsDialogId == 0 || nID != m_windowsDialogId)
    {
        return FALSE;
    }
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr)
    {
        ShowWindowsDialog();
        return TRUE;
    }
    // With pHandlerInfo given, the caller is asking whether a handler exists, so the answer is
    // TRUE without opening the dialog. Other codes, such as those that update the user interface,
    // are not handled.
    return nCode == CN_COMMAND;
}

// Runs modally. The lambdas take the locals by reference, which holds because exec returns before
// they go out of scope. The controls belong to the dialog and are deleted with it.
void CMDIFrameWndEx::ShowWindowsDialog()
{
    QDialog dialog(m_hWnd);
    dialog.setObjectName(QStringLiteral("windowsDialog"));
    dialog.setWindowTitle(m_windowsDialogText.IsEmpty()
                              ? QStringLiteral("Windows")
                              : platform::ui::QStringFromCString(m_windowsDialogText));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("windowsList"));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* activate = new QPushButton(QStringLiteral("Activate"), &dialog);
    activate->setObjectName(QStringLiteral("windowsActivate"));
    auto* close = new QPushButton(QStringLiteral("Close Window(s)"), &dialog);
    close->setObjectName(QStringLiteral("windowsClose"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    auto* side = new QVBoxLayout();
    side->addWidget(activate);
    side->addWidget(close);
    side->addStretch(1);
    side->addWidget(buttons);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(list, 1);
    layout->addLayout(side);

    // Children by their windows, so that a closed one is not reached again.
    std::vector<QPointer<QWidget>> windows;
    // Fills the list and windows together, so that row i of the list stands for windows[i]. Run
    // again after closing windows; the active one is preselected.
    const auto fill = [&]
    {
        list->clear();
        windows.clear();
        for (CMDIChildWnd* child : GetChildFrames())
        {
            CString title;
            child->GetWindowText(title);
            list->addItem(platform::ui::QStringFromCString(title));
            windows.emplace_back(child->m_hWnd);
        }
        if (CMDIChildWnd* active = MDIGetActive())
        {
            for (std::size_t i = 0; i < windows.size(); ++i)
            {
                list->item(static_cast<int>(i))->setSelected(windows[i] == active->m_hWnd);
            }
        }
    };
    const auto childAt = [&](int row) -> CMDIChildWnd*
    {
        // Gives null for row -1, which Qt uses for no current row, and for a window destroyed
        // since the list was filled.
        if (row < 0 || row >= static_cast<int>(windows.size()) ||
            windows[static_cast<std::size_t>(row)] == nullptr)
        {
            return nullptr;
        }
        return dynamic_cast<CMDIChildWnd*>(platform::ui::PermanentOf(windows[static_cast<std::size_t>(row)]));
    };
    fill();
    QObject::connect(activate, &QPushButton::clicked, &dialog,
                     [&]
                     {
                         // Acts on the current row, not on the whole selection. Without one the
                         // dialog just closes.
                         if (CMDIChildWnd* child = childAt(list->currentRow()))
                         {
                             child->MDIActivate();
                         }
                         dialog.accept();
                     });
    QObject::connect(close, &QPushButton::clicked, &dialog,
                     [&]
                     {
                         for (const QListWidgetItem* item : list->selectedItems())
                         {
                             if (CMDIChildWnd* child = childAt(list->row(item)))
                             {
                                 // WM_CLOSE leaves the decision to the child, which may stay open.
                                 // SendMessage returns after it has been handled.
                                 child->SendMessage(WM_CLOSE);
                             }
                         }
                         // Comes after the loop, because it deletes the list items being walked. A
                         // destroyed child has already left the client area, so it is missing now,
                         // while one that stayed open is listed again.
                         fill();
                     });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.exec();
}

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

// Needs an MDI frame with a client area, given as parent or found as the main window; otherwise it
// returns FALSE before anything is created.
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(parent != nullptr ? parent : AfxGetMainWnd());
    if (frame == nullptr || frame->GetMdiArea() == nullptr)
    {
        return FALSE;
    }
    m_pMDIFrame = frame;
    CString title;
    AfxLoadString(nIDResource, title);
    // Only the first line of the resource string is the title: "Chart\nChart document" gives
    // "Chart".
    const int newline = title.Find(u'\n');
    m_strTitle = newline >= 0 ? title.Left(newline) : title;
    m_nIDHelp = nIDResource;
    // Made hidden and top-level, then placed in the client area before it shows.
    if (!CreateEx(0, nullptr, m_strTitle.GetString(), (style & ~(WS_CHILD | WS_VISIBLE)),
                  CRect(0, 0, 640, 480), nullptr, 0, context))
    {
        return FALSE;
    }
    m_subWindow = frame->AddChild(this);
    if (m_subWindow == nullptr)
    {
        // m_subWindow is null here, so DestroyWindow takes down just the window. The object may
        // delete itself in the process, so no member is touched afterwards.
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CMDIChildWnd::DestroyWindow()
{
    // The window object may delete itself while its window goes.
    const QPointer<QMdiSubWindow> subWindow = m_subWindow;
    // Copied from the members before the base call, since this object may no longer exist after
    // it. QPointer also turns null if Qt deletes the area or the sub window meanwhile.
    const QPointer<QMdiArea> area = m_pMDIFrame != nullptr ? m_pMDIFrame->GetMdiArea() : nullptr;
    const BOOL destroyed = CFrameWnd::DestroyWindow();
    if (subWindow != nullptr)
    {
        // Out of the tabs at once; the window itself goes when Qt is done with its events.
        if (area != nullptr)
        {
            area->removeSubWindow(subWindow);
        }
        subWindow->hide();
        subWindow->deleteLater();
    }
    return destroyed;
}

// LoadFrame leaves both the frame's widget and its wrapper to be shown here, before activation.
// With a sub window showCommand is not used.
void CMDIChildWnd::ActivateFrame(int showCommand)
{
    if (m_subWindow == nullptr)
    {
        CFrameWnd::ActivateFrame(showCommand);
        return;
    }
    m_hWnd->show();
    m_subWindow->show();
    MDIActivate();
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame != nullptr)
    {
        m_pMDIFrame->MDIActivate(this);
    }
}

void CMDIChildWnd::SetFrameText(const CString& text)
{
    CFrameWnd::SetFrameText(text);
    if (m_subWindow != nullptr)
    {
        // The sub window has a title of its own, and in tabbed view that is the text on the tab.
        m_subWindow->setWindowTitle(platform::ui::QStringFromCString(text));
    }
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // A document window shows the document's title alone.
    CDocument* document = GetActiveDocument();
    if (!addToTitle || document == nullptr)
    {
        SetFrameText(m_strTitle);
    }
    else
    {
        CString title = document->GetTitle();
        // A number above 0 tells several windows on one document apart: "Report" with number 2
        // becomes "Report:2", and with 0 it stays "Report".
        if (m_nWindow > 0)
        {
            title += u":";
            title += CString::FromUtf8(std::to_string(m_nWindow));
        }
        SetFrameText(title);
    }
    // The frame's title names the active document, so a change in a background window must not
    // touch it.
    if (m_pMDIFrame != nullptr && m_pMDIFrame->MDIGetActive() == this)
    {
        m_pMDIFrame->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The MDI frame goes on to itself and the application.
    return RouteToViewAndSelf(nID, nCode, pExtra, pHandlerInfo);
}
