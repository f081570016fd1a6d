/*
 * Gives a frame window its layout, title, command routing, accelerators and closing rules on top
 * of Qt widgets. LoadFrame creates the window, and during that creation OnCreate, OnCreateClient
 * and CreateView make the view. The layout is a vertical box of top bars, body and bottom bars,
 * with m_topBars as the index where the body begins. Commands try the active view, then the frame,
 * then the application. PostNcDestroy deletes the object, so a frame has to be created on the
 * heap.
 */
#include "platform/ui/FrameWnd.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/QtString.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndHook.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_DROPFILES()
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CFrameWnd::OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CFrameWnd::OnPreviewPrint)
END_MESSAGE_MAP()

namespace
{

// One value per thread, changed only by CCurrentCommandScope.
thread_local UINT t_currentCommand = 0;

// The Qt key of a virtual key, by the window layer's own mapping.
int QtKeyFromVirtualKey(UINT vk)
{
    static const int specials[] = {Qt::Key_Backspace, Qt::Key_Tab,    Qt::Key_Return,   Qt::Key_Escape,
                                   Qt::Key_Space,     Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,
                                   Qt::Key_Home,      Qt::Key_Left,   Qt::Key_Up,       Qt::Key_Right,
                                   Qt::Key_Down,      Qt::Key_Insert, Qt::Key_Delete};
    // Searches backwards by trying candidate Qt keys against VirtualKeyFromQt, so the two
    // directions cannot disagree. The first match wins; 0 means no key was found, and
    // SetAccelerators skips such an entry.
    const auto matches = [vk](int key) { return platform::ui::VirtualKeyFromQt(key) == vk; };
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
    {
        if (matches(key))
        {
            return key;
        }
    }
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
    {
        if (matches(key))
        {
            return key;
        }
    }
    for (int key = Qt::Key_F1; key <= Qt::Key_F24; ++key)
    {
        if (matches(key))
        {
            return key;
        }
    }
    for (const int key : specials)
    {
        if (matches(key))
        {
            return key;
        }
    }
    return 0;
}

} // namespace

// The old id is saved before the body overwrites it, so scopes can nest: if command 10 sends
// command 20, the id is 20 inside and 10 again afterwards.
CCurrentCommandScope::CCurrentCommandScope(UINT id)
    : m_previous(t_currentCommand)
{
    t_currentCommand = id;
}

CCurrentCommandScope::~CCurrentCommandScope()
{
    t_currentCommand = m_previous;
}

CFrameWnd* AfxGetParentFrame(const CWnd* wnd)
{
    if (wnd == nullptr || wnd->m_hWnd == nullptr)
    {
        return nullptr;
    }
    // The search starts at the parent widget, so a frame is never its own parent frame.
    // GetTopLevelFrame relies on this to move upwards and stop.
    for (QWidget* widget = wnd->m_hWnd->parentWidget(); widget != nullptr; widget = widget->parentWidget())
    {
        if (auto* frame = dynamic_cast<CFrameWnd*>(platform::ui::PermanentOf(widget)))
        {
            return frame;
        }
    }
    return nullptr;
}

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

UINT CFrameWnd::GetCurrentCommandId()
{
    return t_currentCommand;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd*, CCreateContext* context)
{
    CString title;
    AfxLoadString(nIDResource, title);
    // The string may hold several fields split by newlines; the first one is the window title, so
    // "Draw\nSketch" gives "Draw".
    const int newline = title.Find(u'\n');
    m_strTitle = newline >= 0 ? title.Left(newline) : title;
    m_nIDHelp = nIDResource;
    // The frame is created without a parent, so WS_CHILD is taken out of the style. The context
    // travels as the creation parameter and comes back in OnCreate as lpCreateParams.
    return CreateEx(0, nullptr, m_strTitle.GetString(), style & ~WS_CHILD, CRect(0, 0, 1024, 768), nullptr, 0,
                    context);
}

void CFrameWnd::EnsureLayout()
{
    // Several methods call this before using the layout; the first call with a window builds it
    // and later ones do nothing.
    if (m_layout != nullptr || m_hWnd == nullptr)
    {
        return;
    }
    m_layout = new QVBoxLayout(m_hWnd);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
    {
        return -1;
    }
    // The layout has to exist before the client is created, since views and bars are placed in it.
    // Returning -1 makes the creation fail, and with it LoadFrame.
    EnsureLayout();
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    return OnCreateClient(cs, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    // A frame without a view class is valid and stays empty; failure is reported only when a
    // wanted view could not be made.
    if (context == nullptr || context->m_pNewViewClass == nullptr)
    {
        return TRUE;
    }
    return CreateView(context) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    CObject* object = context->m_pNewViewClass->CreateObject();
    // The cast is to CWnd, so a window class that is not a CView can fill the frame too. Such a
    // window does not become the active view.
    auto* view = dynamic_cast<CWnd*>(object);
    if (view == nullptr)
    {
        delete object;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id, context))
    {
        // A view whose window failed before WM_CREATE never deleted itself.
        if (view->GetSafeHwnd() == nullptr)
        {
            delete view;
        }
        return nullptr;
    }
    EnsureLayout();
    // Goes right below the top bars, and the stretch of 1 gives it the height the bars leave over.
    m_layout->insertWidget(m_topBars, view->m_hWnd, 1);
    if (m_pViewActive == nullptr)
    {
        // The first view becomes active without an OnActivateView call.
        m_pViewActive = dynamic_cast<CView*>(view);
    }
    return view;
}

void CFrameWnd::AddBar(CWnd* bar, CBarSide side)
{
    if (bar == nullptr || bar->m_hWnd == nullptr)
    {
        return;
    }
    EnsureLayout();
    switch (side)
    {
    case CBarSide::Top:
        // Two top bars take indexes 0 and 1 and leave m_topBars at 2, where the body goes. A bar
        // added after the view is inserted at that index and pushes the view down, so it still
        // ends up above it.
        m_layout->insertWidget(m_topBars++, bar->m_hWnd, 0);
        break;
    case CBarSide::Bottom:
        // Appended at the end, so each further bottom bar lands below the earlier ones.
        m_layout->addWidget(bar->m_hWnd, 0);
        break;
    }
}

QMainWindow* CFrameWnd::GetDockHost()
{
    // The host is made on first use, so a frame without docked panes has none; null is returned
    // while there is no window.
    if (m_dockHost != nullptr || m_hWnd == nullptr)
    {
        return m_dockHost;
    }
    EnsureLayout();
    m_dockHost = new QMainWindow(m_hWnd);
    // A main window always makes itself a top-level window; this one is the body of the frame.
    m_dockHost->setWindowFlags(Qt::Widget);
    m_dockHost->setObjectName(QStringLiteral("frameBody"));
    m_layout->insertWidget(m_topBars, m_dockHost, 1);
    return m_dockHost;
}

BOOL CFrameWnd::DockPane(CWnd* pane, const CString& caption, DWORD alignStyle)
{
    QMainWindow* host = GetDockHost();
    if (pane == nullptr || pane->m_hWnd == nullptr || host == nullptr)
    {
        return FALSE;
    }
    // Left is used when no other side is given; if several bits are set, right comes before top
    // and top before bottom.
    Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
    if ((alignStyle & CBRS_ALIGN_RIGHT) != 0)
    {
        area = Qt::RightDockWidgetArea;
    }
    else if ((alignStyle & CBRS_ALIGN_TOP) != 0)
    {
        area = Qt::TopDockWidgetArea;
    }
    else if ((alignStyle & CBRS_ALIGN_BOTTOM) != 0)
    {
        area = Qt::BottomDockWidgetArea;
    }
    // The pane keeps the size its window was created with across the frame (its width at a side).
    const QSize size = pane->m_hWnd->size();
    auto* dock = new QDockWidget(platform::ui::QStringFromCString(caption), host);
    // Qt's saveState and restoreState recognise a dock by its object name. A pane with control id
    // 120 is "pane120", so the ids within one frame must differ.
    dock->setObjectName(QStringLiteral("pane%1").arg(pane->GetDlgCtrlID()));
    dock->setWidget(pane->m_hWnd);
    host->addDockWidget(area, dock);
    // Only the size across the dock area is requested: a pane of 200 by 600 asks for a width of
    // 200 on the left but a height of 600 at the bottom. Without a positive extent Qt chooses.
    const bool side = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    const int extent = side ? size.width() : size.height();
    if (extent > 0)
    {
        host->resizeDocks({dock}, {extent}, side ? Qt::Horizontal : Qt::Vertical);
    }
    return TRUE;
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* previous = m_pViewActive;
    if (view == previous)
    {
        return;
    }
    // Stored before the notifications, so a handler that calls GetActiveView already gets the new
    // view. The old view is told first, then the new one.
    m_pViewActive = view;
    if (!notify)
    {
        return;
    }
    if (previous != nullptr)
    {
        previous->OnActivateView(FALSE, view, previous);
    }
    if (view != nullptr)
    {
        view->OnActivateView(TRUE, view, previous);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view != nullptr ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

CFrameWnd* CFrameWnd::GetTopLevelFrame()
{
    CFrameWnd* frame = this;
    while (CFrameWnd* parent = AfxGetParentFrame(frame))
    {
        frame = parent;
    }
    return frame;
}

void CFrameWnd::SetFrameText(const CString& text)
{
    CWnd::SetWindowText(text.GetString());
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR documentName)
{
    CString name = documentName != nullptr ? CString(documentName) : CString();
    // With document "Plan", window number 2 and frame title "Draw", the result is "Plan:2 - Draw"
    // under FWS_PREFIXTITLE and "Draw - Plan:2" otherwise. If one of the two parts is empty, the
    // other stands alone.
    if (!name.IsEmpty() && m_nWindow > 0)
    {
        name += u":";
        name += CString::FromUtf8(std::to_string(m_nWindow));
    }
    if (name.IsEmpty())
    {
        SetFrameText(m_strTitle);
        return;
    }
    if ((GetStyle() & FWS_PREFIXTITLE) != 0 || m_strTitle.IsEmpty())
    {
        SetFrameText(m_strTitle.IsEmpty() ? name : name + u" - " + m_strTitle);
        return;
    }
    SetFrameText(m_strTitle + u" - " + name);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // Without FWS_ADDTOTITLE the frame keeps its plain title, whatever the caller asks.
    if (!addToTitle || (GetStyle() & FWS_ADDTOTITLE) == 0)
    {
        SetFrameText(m_strTitle);
        return;
    }
    CDocument* document = GetActiveDocument();
    UpdateFrameTitleForDocument(document != nullptr ? document->GetTitle().GetString() : nullptr);
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible)
{
    // Covers a frame whose creation left no active view: the window with the first pane id is
    // taken if it is a CView. It is not notified, as its first update is still to come.
    if (m_pViewActive == nullptr && m_hWnd != nullptr)
    {
        if (auto* view = dynamic_cast<CView*>(GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST))))
        {
            SetActiveView(view, FALSE);
        }
    }
    // Every view of this frame gets its first update once.
    std::vector<CView*> views;
    if (document != nullptr)
    {
        POSITION position = document->GetFirstViewPosition();
        while (position != nullptr)
        {
            CView* view = document->GetNextView(position);
            if (view != nullptr && view->GetParentFrame() == this)
            {
                // The views are collected before any is updated, because OnInitialUpdate may add
                // or remove views and upset the walk. Views in other frames are left out.
                views.push_back(view);
            }
        }
        document->UpdateFrameCounts();
    }
    for (CView* view : views)
    {
        view->OnInitialUpdate();
    }
    if (makeVisible)
    {
        // The window is shown after the first updates, so the views are prepared before they
        // appear.
        ActivateFrame();
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int showCommand)
{
    // -1 stands for "no particular command" and becomes SW_SHOW.
    ShowWindow(showCommand == -1 ? SW_SHOW : showCommand);
}

void CFrameWnd::UpdateCommandUI(BOOL disableIfNoHandler)
{
    // An update handler may ask for another update; the flag keeps that from starting a second
    // round inside the first.
    if (m_inIdleUpdate || m_hWnd == nullptr)
    {
        return;
    }
    m_inIdleUpdate = true;
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, static_cast<WPARAM>(disableIfNoHandler), 0, TRUE);
    m_inIdleUpdate = false;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    return 0;
}

BOOL CFrameWnd::RouteToViewAndSelf(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The application is left out here; OnCmdMsg adds it as the last stop. A view that handles the
    // command hides it from the frame.
    if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    {
        return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (RouteToViewAndSelf(nID, nCode, pExtra, pHandlerInfo))
    {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam is 0 for menu and accelerator commands, whose id becomes the current one; a
    // notification from a control keeps the id already set. The scope must stay a named variable,
    // so that it lasts through the base call.
    const CCurrentCommandScope scope(lParam == 0 ? LOWORD(wParam) : t_currentCommand);
    return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::SetAccelerators(const std::vector<ACCEL>& table)
{
    // The old shortcuts go first: two shortcuts on the same key are ambiguous to Qt, and neither
    // would fire its activated signal.
    for (QObject* shortcut : m_shortcuts)
    {
        delete shortcut;
    }
    m_shortcuts.clear();
    m_accelerators = table;
    // Without a window the table is only stored, as the shortcuts need a widget as parent.
    if (m_hWnd == nullptr)
    {
        return;
    }
    for (const ACCEL& entry : table)
    {
        // An entry without FVIRTKEY holds a character code, used directly as the Qt key: 65 is
        // both 'A' and Qt::Key_A.
        const int key = (entry.fVirt & FVIRTKEY) != 0 ? QtKeyFromVirtualKey(entry.key) : entry.key;
        if (key == 0)
        {
            continue;
        }
        Qt::KeyboardModifiers modifiers;
        modifiers.setFlag(Qt::ShiftModifier, (entry.fVirt & FSHIFT) != 0);
        modifiers.setFlag(Qt::ControlModifier, (entry.fVirt & FCONTROL) != 0);
        modifiers.setFlag(Qt::AltModifier, (entry.fVirt & FALT) != 0);
        auto* shortcut =
            new QShortcut(QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))), m_hWnd);
        // The shortcut works while the frame's window is active, whichever child has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        // Copied by value for the lambda, because entry refers to the caller's table, which may be
        // gone when the key is pressed.
        const UINT id = entry.cmd;
        QObject::connect(shortcut, &QShortcut::activated, m_hWnd,
                         [this, id] { static_cast<void>(TranslateAcceleratorCommand(id)); });
        m_shortcuts.push_back(shortcut);
    }
}

BOOL CFrameWnd::TranslateAcceleratorCommand(UINT id)
{
    CCmdUI state;
    state.m_nID = id;
    // The command's state is asked for at the moment of the key press, so a disabled command is
    // not sent even if no menu has refreshed it.
    state.DoUpdate(this, m_bAutoMenuEnable);
    if (!state.m_bEnabled)
    {
        return FALSE;
    }
    // The low word carries the id and the high word 1 marks an accelerator, as on Windows. The
    // zero lParam makes OnCommand record the id as current.
    SendMessage(WM_COMMAND, MAKEWPARAM(id, 1), 0);
    return TRUE;
}

void CFrameWnd::SetPrintPreview(QDialog* preview)
{
    m_preview = preview;
    // A new preview drops an old print request. Passing null leaves the request alone, so it can
    // still be taken after the preview has ended.
    if (preview != nullptr)
    {
        m_previewPrint = false;
    }
}

bool CFrameWnd::TakePreviewPrintRequest()
{
    const bool request = m_previewPrint;
    // Reading clears the request, so one press of Print is reported once.
    m_previewPrint = false;
    return request;
}

void CFrameWnd::OnPreviewClose()
{
    if (m_preview != nullptr)
    {
        m_preview->reject();
    }
}

void CFrameWnd::OnPreviewPrint()
{
    if (m_preview != nullptr)
    {
        // Closing and printing both end the dialog through reject, and this flag tells them apart.
        // It is set first, so it is already there when the code waiting on the dialog goes on.
        m_previewPrint = true;
        m_preview->reject();
    }
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this)
    {
        // For the main window, the application is asked about modified documents before any is
        // closed, so a refusal leaves them all open.
        if (!app->SaveAllModified())
        {
            return;
        }
        app->CloseAllDocuments(FALSE);
        DestroyWindow();
        return;
    }
    CDocument* document = GetActiveDocument();
    if (document == nullptr)
    {
        DestroyWindow();
        return;
    }
    if (!document->CanCloseFrame(this))
    {
        return;
    }
    bool shownElsewhere = false;
    POSITION position = document->GetFirstViewPosition();
    while (position != nullptr)
    {
        CView* view = document->GetNextView(position);
        // Another frame showing the document means only this frame goes and the document stays
        // open.
        shownElsewhere = shownElsewhere || (view != nullptr && view->GetParentFrame() != this);
    }
    if (shownElsewhere)
    {
        DestroyWindow();
        return;
    }
    // Destroys this frame too, through the document's views, so the frame may no longer exist
    // afterwards.
    document->OnCloseDocument();
}

void CFrameWnd::OnDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this && app->IsRunning())
    {
        // The program's loop ends with its main window (quit would ask the other windows to close).
        QCoreApplication::exit(0);
    }
    CWnd::OnDestroy();
}

void CFrameWnd::OnDropFiles(HDROP drop)
{
    SetForegroundWindow();
    CWinApp* app = AfxGetApp();
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count && app != nullptr; ++index)
    {
        // With a null buffer the call returns the length without the terminator. A path of 6
        // characters thus needs a buffer of 7, and the resize below cuts it back to 6.
        const UINT length = DragQueryFile(drop, index, nullptr, 0);
        std::u16string path(length + 1, u'\0');
        DragQueryFile(drop, index, path.data(), length + 1);
        path.resize(length);
        app->OpenDocumentFile(path.c_str());
    }
    // Releases the drop data, so it must come after the last path has been read.
    DragFinish(drop);
}

void CFrameWnd::PostNcDestroy()
{
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this)
    {
        // Cleared before the delete, so the application is not left with a pointer to a dead
        // frame.
        app->m_pMainWnd = nullptr;
    }
    // A frame that had a window deletes itself here, which is why CreateNewFrame deletes only one
    // that has none.
    delete this;
}
