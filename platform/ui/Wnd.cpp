/*
 * Gives Qt widgets the behaviour of Windows windows: the widget pointer is the handle, and a
 * message runs through WindowProc, OnWndMsg with the message map, and then DefWindowProc. A CWnd
 * is either permanent, tied to its widget by CreateEx or Attach with a hook, or temporary, lent by
 * FromHandle and owned by the widget. The message being handled is in m_current, from which
 * Default takes its parameters. Handlers may destroy the window in the middle of an operation, so
 * m_hWnd or a QPointer is checked again after sends. The functions on handles at the end share
 * these paths.
 */
#include "platform/ui/Wnd.h"

#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/QtString.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WndHook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

using platform::ui::CStringFromQString;
using platform::ui::QStringFromCString;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop;
// SetWindowPos recognises these objects by their address; they have no window of their own.
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace
{

// A plain window: it draws nothing of its own.
class CPlainWindow : public QWidget
{
public:
    using QWidget::QWidget;
};

QWidget* CreatePlainWindow(const CREATESTRUCT& cs, QWidget* parent)
{
    // WS_CHILD without a parent would make a top-level widget here; CreateEx turns that case down
    // beforehand.
    const bool child = (cs.style & WS_CHILD) != 0 && parent != nullptr;
    auto* widget = new CPlainWindow(child ? parent : nullptr);
    if (!child)
    {
        widget->setWindowFlag(Qt::Window);
        if (parent != nullptr)
        {
            // An owned top-level window stays with its owner.
            widget->setParent(parent, Qt::Window);
        }
    }
    return widget;
}

// Holds the window object that FromHandle lends for a window the program did not make.
class CTemporaryHolder : public QObject
{
public:
    // As a QObject child of the widget the holder is deleted with it, and that ends the life of
    // the lent window object.
    CTemporaryHolder(QWidget* widget, CWnd* wnd)
        : QObject(widget)
        , m_wnd(wnd)
    {
    }
    ~CTemporaryHolder() override
    {
        // Cleared first so that the CWnd destructor finds no window to destroy; the widget is
        // already being torn down.
        m_wnd->m_hWnd = nullptr;
        delete m_wnd;
    }
    CTemporaryHolder(const CTemporaryHolder&) = delete;
    CTemporaryHolder& operator=(const CTemporaryHolder&) = delete;
    CWnd* Wnd() const { return m_wnd; }

private:
    CWnd* m_wnd;
};

// Holds the address of the widget's CTemporaryHolder, so that repeated FromHandle calls lend the
// same object.
constexpr const char* kTemporary = "ondalis.temporary";
constexpr const char* kFont = "ondalis.font";

// A window font from its logical description: a negative height is the character height in pixels, a
// positive one the cell height.
QFont QFontOf(const LOGFONTW& logFont)
{
    QFont font(platform::ui::ResolveFaceName(logFont.lfFaceName));
    // A cell height is cut to four fifths: 20 gives 16 pixels, while -13 gives 13. With 0 no pixel
    // size is set and the font keeps its default size.
    const int height = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight * 4 / 5;
    if (height > 0)
    {
        font.setPixelSize(height);
    }
    font.setBold(logFont.lfWeight >= 600);
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    return font;
}

void DeleteWidget(QWidget* widget)
{
    // Hidden at once, so that a deferred deletion leaves nothing on the screen.
    widget->hide();
    // Inside the event loop the widget may be the one whose event is being delivered.
    if (platform::ui::CLoopDispatchScope::Active())
    {
        widget->deleteLater();
    }
    else
    {
        delete widget;
    }
}

// The Qt parent serves both as the parent of a child and as the owner of a top-level window, the
// way CreatePlainWindow sets it.
QWidget* NativeParent(QWidget* widget)
{
    return widget != nullptr ? widget->parentWidget() : nullptr;
}

} // namespace

CWnd::CWnd() = default;

// The derived parts of the object are gone by now, so virtual calls made during this destruction
// run the CWnd versions. A derived class that needs its own handling of WM_DESTROY or
// PostNcDestroy has to have its window destroyed before the destructor gets here.
CWnd::~CWnd()
{
    if (m_hWnd != nullptr && !m_temporary)
    {
        DestroyWindow();
    }
    DetachHook();
}

// Makes no object: the answer is null where FromHandle would lend a temporary one.
CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    return platform::ui::PermanentOf(hwnd);
}

// Looks for the permanent object, then for one lent earlier, and makes a new temporary object
// last. A lent object has no hook. It belongs to the widget and goes with it, so callers must
// neither delete it nor keep it longer than the widget lives.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (hwnd == nullptr)
    {
        return nullptr;
    }
    if (CWnd* wnd = platform::ui::PermanentOf(hwnd))
    {
        return wnd;
    }
    const QVariant held = hwnd->property(kTemporary);
    if (held.isValid())
    {
        return reinterpret_cast<CTemporaryHolder*>(held.toULongLong())->Wnd();
    }
    platform::ui::RegisterWindow(hwnd);
    const platform::ui::CWindowClass* windowClass = platform::ui::WindowClassOf(hwnd);
    // The window class chooses the C++ type, so that the lent object can be used as the control
    // class it stands for; a widget without a class gets a plain CWnd.
    CWnd* wnd =
        windowClass != nullptr && windowClass->makeWrapper != nullptr ? windowClass->makeWrapper() : new CWnd;
    wnd->m_hWnd = hwnd;
    wnd->m_temporary = true;
    auto* holder = new CTemporaryHolder(hwnd, wnd);
    hwnd->setProperty(kTemporary, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(holder)));
    return wnd;
}

void CWnd::AttachHook(HWND hwnd)
{
    m_hWnd = hwnd;
    m_temporary = false;
    // No client area has this size, so the first sizing through SetWindowPos counts as a change
    // and is reported.
    m_lastSize = CSize(-1, -1);
    platform::ui::SetPermanent(hwnd, this);
    m_hook = std::make_unique<platform::ui::CWndHook>(this);
    m_hook->Install(hwnd);
}

// Does nothing without a hook, so the destructor can call it again after DestroyTree has done so.
void CWnd::DetachHook()
{
    if (!m_hook)
    {
        return;
    }
    m_hook->Remove();
    // The hook may be delivering the event that led here.
    if (platform::ui::CLoopDispatchScope::Active())
    {
        m_hook.release()->deleteLater();
    }
    else
    {
        m_hook.reset();
    }
}

// A widget has at most one permanent object and an object at most one window. A call that would
// break this is refused and changes nothing.
BOOL CWnd::Attach(HWND hwnd)
{
    if (hwnd == nullptr || m_hWnd != nullptr || platform::ui::PermanentOf(hwnd) != nullptr)
    {
        return FALSE;
    }
    AttachHook(hwnd);
    return TRUE;
}

// The widget stays alive and goes back to the caller. A temporary object was not entered as the
// permanent one, so there is no entry to clear for it.
HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    if (hwnd != nullptr && !m_temporary)
    {
        platform::ui::SetPermanent(hwnd, nullptr);
    }
    DetachHook();
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
    {
        return FALSE;
    }
    // Runs after the attach, so an override can already use m_hWnd. WM_CREATE is not sent on this
    // path, because the widget exists already; set-up that must also work for subclassed controls
    // belongs in PreSubclassWindow.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (parent == nullptr)
    {
        return FALSE;
    }
    // A missing item gives a null handle, which Attach refuses, so the result is FALSE.
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context)
{
    // WS_CHILD is forced on, so a null parent makes the creation fail in the call below.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT_PTR id, void* param)
{
    // Turns position and size into edges: x 10 with width 100 becomes left 10 and right 110, from
    // which the other overload gets the width back by subtraction.
    return CreateEx(exStyle, className, windowName, style, CRect(x, y, x + width, y + height),
                    FromHandle(parent), static_cast<UINT>(id), param);
}

// The order of steps matters: class and style data first, then geometry, text and state, then the
// hook, and after it WM_CREATE, WM_SIZE and the first show. The result is FALSE when the object
// already has a window, when PreCreateWindow or a WM_CREATE handler refuses, when no widget can be
// made, and when a handler destroys the window on the way.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param)
{
    if (m_hWnd != nullptr)
    {
        return FALSE;
    }
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hwndParent = parent != nullptr ? parent->m_hWnd : nullptr;
    cs.hMenu = id;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // An override may change the fields, so from here on the values are read from cs and no longer
    // from the arguments.
    if (!PreCreateWindow(cs))
    {
        return FALSE;
    }
    const DWORD finalStyle = static_cast<DWORD>(cs.style);
    if ((finalStyle & WS_CHILD) != 0 && cs.hwndParent == nullptr)
    {
        return FALSE;
    }
    // A null, empty or unknown class name gives null, and then a plain window is made.
    const platform::ui::CWindowClass* windowClass = platform::ui::FindWindowClass(cs.lpszClass);
    QWidget* widget = windowClass != nullptr ? windowClass->create(cs, cs.hwndParent)
                                             : CreatePlainWindow(cs, cs.hwndParent);
    if (widget == nullptr)
    {
        return FALSE;
    }
    platform::ui::SetWindowClassOf(widget, windowClass);
    // For a child hMenu carries the control id; for a top-level window it is no id, so 0 is
    // stored.
    platform::ui::SetWindowId(widget, (finalStyle & WS_CHILD) != 0 ? static_cast<int>(cs.hMenu) : 0);
    // Stored before the text, because SetWidgetText reads SS_NOPREFIX from the style of a label.
    platform::ui::SetWindowStyleBits(widget, finalStyle);
    platform::ui::SetWindowExStyleBits(widget, cs.dwExStyle);
    if ((cs.dwExStyle & WS_EX_ACCEPTFILES) != 0)
    {
        widget->setAcceptDrops(true);
    }
    widget->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    platform::ui::SyncStandardScrollBars(widget);
    if (cs.lpszName != nullptr && *cs.lpszName != 0)
    {
        platform::ui::SetWidgetText(widget, CString(cs.lpszName));
    }
    if ((finalStyle & WS_DISABLED) != 0)
    {
        widget->setEnabled(false);
    }
    if ((finalStyle & WS_VISIBLE) == 0)
    {
        // The explicit call is needed, because Qt shows a child along with its parent unless the
        // child was hidden by a call.
        widget->hide();
    }
    // The geometry, text and state above are set before the hook is installed, so this object gets
    // no message about them ahead of WM_CREATE.
    AttachHook(widget);
    PreSubclassWindow();
    // A handler refuses the window by returning -1. cs lives in this stack frame, so a handler
    // must not keep the pointer.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        DestroyWindow();
        return FALSE;
    }
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    const QSize size = platform::ui::ClientWidget(widget)->size();
    m_lastSize = CSize(size.width(), size.height());
    SendMessage(WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height())));
    // Shown last, so that the handlers of WM_CREATE and WM_SIZE have made and placed the children
    // before anything is seen.
    if (m_hWnd != nullptr && (finalStyle & WS_VISIBLE) != 0)
    {
        widget->show();
    }
    return m_hWnd != nullptr;
}

// A window gets WM_DESTROY before its children and WM_NCDESTROY after them, so a parent can still
// reach its controls in the first and finds them finished in the second. No widget is deleted
// here: DestroyWindow deletes the top one, and Qt deletes the children along with it.
void CWnd::DestroyTree(QWidget* widget)
{
    QPointer<QWidget> guard(widget);
    if (CWnd* wnd = platform::ui::PermanentOf(widget))
    {
        platform::ui::DispatchMessageTo(wnd, WM_DESTROY, 0, 0, false, nullptr);
    }
    else if (const platform::ui::CWindowClass* windowClass = platform::ui::WindowClassOf(widget);
             windowClass != nullptr && windowClass->defWindowProc != nullptr)
    {
        // A control without a window object still does its own part of the destruction.
        bool handled = false;
        windowClass->defWindowProc(widget, WM_DESTROY, 0, 0, &handled);
    }
    // A handler may have deleted the widget, which turns the guard null.
    if (!guard)
    {
        return;
    }
    // Copied as guarded pointers, because the handlers of one child may delete others and so
    // change the live child list.
    std::vector<QPointer<QWidget>> children;
    for (QObject* child : widget->children())
    {
        if (auto* w = qobject_cast<QWidget*>(child))
        {
            children.emplace_back(w);
        }
    }
    for (const QPointer<QWidget>& child : children)
    {
        if (child)
        {
            DestroyTree(child);
        }
    }
    if (!guard)
    {
        return;
    }
    // Looked up again, since a handler may have detached the object in the meantime.
    if (CWnd* wnd = platform::ui::PermanentOf(widget))
    {
        platform::ui::DispatchMessageTo(wnd, WM_NCDESTROY, 0, 0, false, nullptr);
        // A handler that called Detach has given the window up already; then there is nothing left
        // to clear and PostNcDestroy is not called.
        if (platform::ui::PermanentOf(widget) == wnd)
        {
            platform::ui::SetPermanent(widget, nullptr);
            wnd->DetachHook();
            wnd->m_hWnd = nullptr;
            wnd->m_current = nullptr;
            // This has to come last: an override may delete the object, so wnd must not be touched
            // afterwards.
            wnd->PostNcDestroy();
        }
    }
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    QPointer<QWidget> widget(m_hWnd);
    // A lent object does not own its window and cannot destroy it.
    if (m_temporary)
    {
        return FALSE;
    }
    DestroyTree(widget);
    // PostNcDestroy may have deleted this object by now, so the rest uses the local guarded
    // pointer and no member.
    if (widget)
    {
        DeleteWidget(widget);
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

// The message map comes first, and what it leaves unhandled gets the default processing. OnWndMsg
// has its own copy of lParam, so for WM_SIZE DefWindowProc still gets the size with the scroll
// bars in it.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
    {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

// WM_COMMAND and WM_NOTIFY take routes of their own, because their entries are chosen by control
// id and code and not by the message number alone. For other messages the entry found is called,
// and one that returns FALSE leaves the message to the default processing.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    BOOL handled = FALSE;
    if (message == WM_SIZE)
    {
        // The size of the client area, which the window's own scroll bars take their part of.
        if (const CSize bars = platform::ui::StandardScrollBarsExtent(m_hWnd); bars != CSize(0, 0))
        {
            // With a vertical bar 17 wide, a size of 300 by 200 reaches the handlers as 283 by
            // 200. The result stops at 0 when the window is smaller than its bars.
            lParam = MAKELPARAM(static_cast<unsigned>(std::max(0, LOWORD(lParam) - bars.cx)),
                                static_cast<unsigned>(std::max(0, HIWORD(lParam) - bars.cy)));
        }
    }
    if (message == WM_COMMAND)
    {
        handled = OnCommand(wParam, lParam);
        result = handled ? 1 : 0;
    }
    else if (message == WM_NOTIFY)
    {
        handled = lParam != 0 && OnNotify(wParam, lParam, &result);
    }
    else if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(AfxSigMessage, message, 0, 0))
    {
        AFX_MSGCALL call;
        call.message = message;
        call.wParam = wParam;
        call.lParam = lParam;
        call.pResult = &result;
        handled = entry->pfn(this, call);
    }
    if (pResult != nullptr)
    {
        *pResult = result;
    }
    return handled;
}

// The control that sent the command is asked first through reflection, and if it returns TRUE this
// window's own map is not used. What is left goes to OnCmdMsg with the id and the notification
// code.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    auto* control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (control != nullptr)
    {
        CWnd* child = FromHandlePermanent(control);
        if (child != nullptr && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
        {
            return TRUE;
        }
    }
    else
    {
        // Menus (0) and accelerators (1) both give commands.
        code = CN_COMMAND;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// Asks the sending control first, then searches the maps of this window from the most derived
// class down to the base, so a derived entry wins over an inherited one.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom != nullptr)
    {
        CWnd* child = FromHandlePermanent(header->hwndFrom);
        // A window that names itself as the sender is not asked by reflection; its ordinary
        // entries below are used.
        if (child != nullptr && child != this &&
            child->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, pResult))
        {
            return TRUE;
        }
    }
    const UINT id = static_cast<UINT>(header->idFrom);
    const AFX_MSGMAP* map = GetMessageMap();
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSigEnd; ++e)
        {
            // An entry covers the ids from nID to nLastID with both ends included: for 100 to 105,
            // id 105 matches and 106 does not.
            if (e->nSig != AfxSigNotify || e->nCode != header->code || id < e->nID || id > e->nLastID)
            {
                continue;
            }
            AFX_MSGCALL call;
            call.message = WM_NOTIFY;
            call.lParam = lParam;
            call.nID = id;
            call.pExtra = header;
            call.pResult = pResult;
            // An entry that returns FALSE declines, and the search goes on with the later entries
            // and the base classes.
            if (e->pfn(this, call))
            {
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Looks in the control's own map under the message number raised by WM_REFLECT_BASE. That keeps a
// control's handling of its own notifications apart from those that its children send to it.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT code = 0;
    void* extra = nullptr;
    if (message == WM_COMMAND)
    {
        code = HIWORD(wParam);
    }
    else if (message == WM_NOTIFY)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        code = header->code;
        extra = header;
    }
    else
    {
        return FALSE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(AfxSigReflect, WM_REFLECT_BASE + message, code, 0);
    if (entry == nullptr)
    {
        return FALSE;
    }
    // OnCommand passes no result pointer; this one stands in so that the entry can write a result
    // without a check.
    LRESULT ignored = 0;
    AFX_MSGCALL call;
    call.message = WM_REFLECT_BASE + message;
    call.wParam = wParam;
    call.lParam = lParam;
    call.pExtra = extra;
    call.pResult = pResult != nullptr ? pResult : &ignored;
    return entry->pfn(this, call);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Runs the default processing for the message now being handled, with the parameters it came with.
// Arguments that a handler changed have no effect here, and outside a message the answer is 0.
LRESULT CWnd::Default()
{
    if (m_current == nullptr)
    {
        return 0;
    }
    return DefWindowProc(m_current->msg.message, m_current->msg.wParam, m_current->msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() const
{
    return m_current != nullptr ? &m_current->msg : nullptr;
}

// Tries the window's scroll bars for the wheel, then Qt, then the window class, and last the
// general messages in the switch. A message that none of them knows gives 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL && platform::ui::ScrollByWheel(m_hWnd, wParam))
    {
        return 0;
    }
    // A message that came from a Qt event gets no work here; the flag marks the event to be passed
    // on to Qt. The number is compared because a handler may ask for the default processing of
    // another message while this one is current.
    if (m_current != nullptr && m_current->fromQt && m_current->msg.message == message)
    {
        m_current->passToQt = true;
        return 0;
    }
    if (m_hWnd == nullptr)
    {
        return 0;
    }
    if (const platform::ui::CWindowClass* windowClass = platform::ui::WindowClassOf(m_hWnd);
        windowClass != nullptr && windowClass->defWindowProc != nullptr)
    {
        bool handled = false;
        const LRESULT result = windowClass->defWindowProc(m_hWnd, message, wParam, lParam, &handled);
        // The class's answer counts when it has set handled; otherwise the result is dropped and
        // the general cases below apply.
        if (handled)
        {
            return result;
        }
    }
    switch (message)
    {
    case WM_SETTEXT:
        platform::ui::SetWidgetText(m_hWnd,
                                    lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString());
        return TRUE;
    case WM_GETTEXT:
    {
        const CString text = platform::ui::GetWidgetText(m_hWnd);
        auto* buffer = reinterpret_cast<LPTSTR>(lParam);
        if (buffer == nullptr || wParam == 0)
        {
            return 0;
        }
        // One place is kept for the closing 0: "Hello" into a buffer of 4 gives "Hel" and returns
        // 3.
        const int count = std::min(text.GetLength(), static_cast<int>(wParam) - 1);
        std::copy_n(text.GetString(), count, buffer);
        buffer[count] = 0;
        return count;
    }
    case WM_GETTEXTLENGTH:
        return platform::ui::GetWidgetText(m_hWnd).GetLength();
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_ERASEBKGND:
    {
        // The background of the window's palette.
        auto* dc = reinterpret_cast<CDC*>(wParam);
        QPainter* painter = dc != nullptr ? dc->GetPainter() : nullptr;
        if (painter == nullptr)
        {
            // 0 tells the sender that the background was not erased.
            return 0;
        }
        QWidget* client = platform::ui::ClientWidget(m_hWnd);
        painter->fillRect(QRect(QPoint(0, 0), client->size()), client->palette().window());
        return 1;
    }
    case WM_SETFONT:
    {
        // The font is borrowed: the window keeps its handle for WM_GETFONT and draws with a copy.
        auto* font = reinterpret_cast<HFONT>(wParam);
        // A null handle is stored as well, so WM_GETFONT then gives null, while the widget goes on
        // drawing with the font it has.
        m_hWnd->setProperty(kFont, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(font)));
        if (font != nullptr)
        {
            m_hWnd->setFont(QFontOf(font->m_font));
        }
        return 0;
    }
    case WM_GETFONT:
        return static_cast<LRESULT>(m_hWnd->property(kFont).toULongLong());
    case WM_SETREDRAW:
        m_hWnd->setUpdatesEnabled(wParam != 0);
        if (wParam != 0)
        {
            // Draws what changed while painting was switched off.
            m_hWnd->update();
        }
        return 0;
    case WM_CONTEXTMENU:
        // The message climbs from parent to parent until a window handles it or a top-level window
        // ends the way.
        if (!m_hWnd->isWindow() && m_hWnd->parentWidget() != nullptr)
        {
            return ::SendMessage(m_hWnd->parentWidget(), message, wParam, lParam);
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// The targets are collected first as guarded pointers, because a handler may destroy or add
// widgets during the round. Widgets without a permanent object, such as the inner ones of Qt's
// controls, are left out.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    if (m_hWnd == nullptr)
    {
        return;
    }
    const auto options = deep ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
    std::vector<QPointer<QWidget>> targets;
    for (QWidget* child : m_hWnd->findChildren<QWidget*>(QString(), options))
    {
        if (platform::ui::PermanentOf(child) != nullptr)
        {
            targets.emplace_back(child);
        }
    }
    for (const QPointer<QWidget>& child : targets)
    {
        if (child)
        {
            ::SendMessage(child, message, wParam, lParam);
        }
    }
}

// Timers live in the hook, so a temporary object, which has none, gets 0.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC timerProc)
{
    if (m_hWnd == nullptr || !m_hook)
    {
        return 0;
    }
    return m_hook->SetTimer(id, elapse, timerProc);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return m_hook && m_hook->KillTimer(id);
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

// Counts the parents too: a child in a hidden parent is not visible here, although GetStyle may
// still give it WS_VISIBLE.
BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd != nullptr && m_hWnd->isVisible();
}

// A child of a disabled parent counts as disabled here, while WS_DISABLED in GetStyle tells of the
// widget's own switch.
BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd != nullptr && m_hWnd->isEnabled();
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// Moves, sizes, restacks and shows as far as the flags allow. A changed client size is reported
// with WM_SIZE before the call returns, so callers can rely on the children being laid out
// afterwards.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    QWidget* widget = m_hWnd;
    QPoint pos = widget->pos();
    QSize size = widget->size();
    if ((flags & SWP_NOMOVE) == 0)
    {
        pos = QPoint(x, y);
    }
    if ((flags & SWP_NOSIZE) == 0)
    {
        size = QSize(std::max(cx, 0), std::max(cy, 0));
    }
    if (widget->isWindow())
    {
        // For a top-level window pos() and move() include the frame and setGeometry() does not.
        // With SWP_NOMOVE the old pos() has to go back through move(), or the window would shift
        // by its frame.
        widget->resize(size);
        widget->move(pos);
    }
    else
    {
        widget->setGeometry(QRect(pos, size));
    }
    // A null insertAfter leaves the stacking order alone. wndTop, wndTopMost and wndNoTopMost have
    // the same effect, a raise.
    if ((flags & SWP_NOZORDER) == 0 && insertAfter != nullptr)
    {
        if (insertAfter == &wndBottom)
        {
            widget->lower();
        }
        else if (insertAfter == &wndTop || insertAfter == &wndTopMost || insertAfter == &wndNoTopMost)
        {
            widget->raise();
        }
        else if (insertAfter->m_hWnd != nullptr)
        {
            widget->stackUnder(insertAfter->m_hWnd);
        }
    }
    // The window hears of its new size at once, as it would on Windows, even while hidden.
    const QSize client = platform::ui::ClientWidget(widget)->size();
    // Compared with the size reported last, so an unchanged client area gets no second WM_SIZE.
    if (m_lastSize != CSize(client.width(), client.height()) && (flags & SWP_NOSIZE) == 0)
    {
        m_lastSize = CSize(client.width(), client.height());
        SendMessage(
            WM_SIZE, SIZE_RESTORED,
            MAKELPARAM(static_cast<unsigned>(client.width()), static_cast<unsigned>(client.height())));
    }
    // The WM_SIZE handler may have destroyed the window, so the member is checked again in place
    // of the local widget.
    if (m_hWnd != nullptr && (flags & SWP_SHOWWINDOW) != 0)
    {
        m_hWnd->show();
    }
    if (m_hWnd != nullptr && (flags & SWP_HIDEWINDOW) != 0)
    {
        m_hWnd->hide();
    }
    return TRUE;
}

// Left and top are 0, and right and bottom leave out the window's own scroll bars, the same
// reduction that OnWndMsg makes for WM_SIZE; the two must agree. Without a window the rectangle is
// empty.
void CWnd::GetClientRect(LPRECT rect) const
{
    *rect = RECT{};
    if (m_hWnd == nullptr)
    {
        return;
    }
    const QSize size = platform::ui::ClientWidget(m_hWnd)->size();
    const CSize bars = platform::ui::StandardScrollBarsExtent(m_hWnd);
    rect->right = std::max(0, size.width() - bars.cx);
    rect->bottom = std::max(0, size.height() - bars.cy);
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    *rect = RECT{};
    if (m_hWnd == nullptr)
    {
        return;
    }
    // A top-level window is measured with its frame, a child by its own area on the screen. Right
    // and bottom lie one past the last pixel: left 10 with width 100 gives 110, where
    // QRect::right() would give 109.
    const QRect frame = m_hWnd->isWindow() ? m_hWnd->frameGeometry()
                                           : QRect(m_hWnd->mapToGlobal(QPoint(0, 0)), m_hWnd->size());
    *rect = RECT{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    if (m_hWnd == nullptr)
    {
        return;
    }
    // Client coordinates start at the viewport in a scroll area, not at the outer corner of the
    // widget.
    const QPoint p = platform::ui::ClientWidget(m_hWnd)->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    if (m_hWnd == nullptr)
    {
        return;
    }
    const QPoint p = platform::ui::ClientWidget(m_hWnd)->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

// Centres in the given owner, else in the parent, else in the available area of the primary
// screen. An owner 800 wide at x 100 and a window 300 wide give x = 100 + (800 - 300) / 2 = 350.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    if (m_hWnd == nullptr)
    {
        return;
    }
    QRect reference;
    QWidget* owner = alternateOwner != nullptr ? alternateOwner->m_hWnd : NativeParent(m_hWnd);
    if (owner != nullptr)
    {
        reference = owner->isWindow() ? owner->frameGeometry()
                                      : QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    }
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
    {
        reference = screen->availableGeometry();
    }
    CRect mine;
    GetWindowRect(mine);
    const int x = reference.left() + (reference.width() - mine.Width()) / 2;
    const int y = reference.top() + (reference.height() - mine.Height()) / 2;
    if (m_hWnd->isWindow())
    {
        m_hWnd->move(x, y);
    }
    else
    {
        // x and y are screen coordinates, but a child is placed relative to its parent. The parent
        // exists here, because a widget without one is a window.
        m_hWnd->move(m_hWnd->parentWidget()->mapFromGlobal(QPoint(x, y)));
    }
}

void CWnd::BringWindowToTop()
{
    if (m_hWnd != nullptr)
    {
        m_hWnd->raise();
    }
}

// Goes through WM_SETTEXT, so that a handler or the window class can act on the new text; null
// counts as an empty text.
void CWnd::SetWindowText(LPCTSTR text)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : u""));
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const
{
    if (buffer == nullptr || maxCount <= 0)
    {
        return 0;
    }
    return static_cast<int>(
        SendMessage(WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

// Reads the widget directly, so no buffer limits the length and no WM_GETTEXT handler is asked.
void CWnd::GetWindowText(CString& text) const
{
    text = platform::ui::GetWidgetText(m_hWnd);
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(SendMessage(WM_GETTEXTLENGTH));
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? static_cast<HFONT>(*font) : nullptr),
                redraw);
}

// Makes an object from the handle that WM_SETFONT stored, or gives null when there is none. The
// window does not own the font, so it has to stay alive for as long as it is set here.
CFont* CWnd::GetFont() const
{
    auto* handle = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    return handle != nullptr ? CFont::FromHandle(handle) : nullptr;
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture()
{
    // Asked before the grab, since afterwards the answer would be this window.
    CWnd* previous = GetCapture();
    if (m_hWnd != nullptr)
    {
        platform::ui::ClientWidget(m_hWnd)->grabMouse();
    }
    return previous;
}

CWnd* CWnd::GetCapture()
{
    QWidget* grabber = QWidget::mouseGrabber();
    // Undoes the step to the client widget in SetCapture: the viewport has the grab, but the
    // window that the program knows is the scroll area around it.
    if (grabber != nullptr && grabber->parentWidget() != nullptr &&
        platform::ui::ClientWidget(grabber->parentWidget()) == grabber)
    {
        grabber = grabber->parentWidget();
    }
    return FromHandle(grabber);
}

void CWnd::SetForegroundWindow()
{
    if (m_hWnd != nullptr)
    {
        m_hWnd->window()->activateWindow();
    }
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(QApplication::activeWindow());
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(NativeParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* newParent)
{
    if (m_hWnd == nullptr)
    {
        return nullptr;
    }
    CWnd* previous = GetParent();
    // Qt hides a widget when its parent changes, so the state is noted first and the widget is
    // shown again afterwards.
    const bool visible = !m_hWnd->isHidden();
    m_hWnd->setParent(newParent != nullptr ? newParent->m_hWnd : nullptr);
    if (visible)
    {
        m_hWnd->show();
    }
    return previous;
}

CWnd* CWnd::GetTopLevelParent() const
{
    return m_hWnd != nullptr ? FromHandle(m_hWnd->window()) : nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    return m_hWnd != nullptr && wnd != nullptr && wnd->m_hWnd != nullptr && m_hWnd->isAncestorOf(wnd->m_hWnd);
}

// GW_CHILD looks below this window, GW_OWNER answers for top-level windows, and the other commands
// step through the siblings in the order of the parent's Qt child list. Top-level widgets in those
// lists are passed over, since they are owned windows and not children.
CWnd* CWnd::GetWindow(UINT command) const
{
    if (m_hWnd == nullptr)
    {
        return nullptr;
    }
    if (command == GW_CHILD)
    {
        for (QObject* child : m_hWnd->children())
        {
            if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isWindow())
            {
                return FromHandle(w);
            }
        }
        return nullptr;
    }
    if (command == GW_OWNER)
    {
        return m_hWnd->isWindow() ? FromHandle(NativeParent(m_hWnd)) : nullptr;
    }
    QWidget* parent = NativeParent(m_hWnd);
    if (parent == nullptr)
    {
        return nullptr;
    }
    std::vector<QWidget*> siblings;
    for (QObject* child : parent->children())
    {
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isWindow())
        {
            siblings.push_back(w);
        }
    }
    const auto it = std::find(siblings.begin(), siblings.end(), m_hWnd);
    // An owned top-level window has a parent but is not among the collected children, so it ends
    // here with null.
    if (siblings.empty() || it == siblings.end())
    {
        return nullptr;
    }
    switch (command)
    {
    case GW_HWNDFIRST:
        return FromHandle(siblings.front());
    case GW_HWNDLAST:
        return FromHandle(siblings.back());
    case GW_HWNDNEXT:
        // The last sibling has no next one and the first no previous one; both give null and do
        // not wrap round.
        return it + 1 != siblings.end() ? FromHandle(*(it + 1)) : nullptr;
    case GW_HWNDPREV:
        return it != siblings.begin() ? FromHandle(*(it - 1)) : nullptr;
    default:
        return nullptr;
    }
}

// The point is in client coordinates. Outside the client area the answer is null, and where no
// known child lies under the point it is this window. Children of children are not searched.
CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    if (m_hWnd == nullptr)
    {
        return nullptr;
    }
    const QPoint p(point.x, point.y);
    if (!QRect(QPoint(0, 0), platform::ui::ClientWidget(m_hWnd)->size()).contains(p))
    {
        return nullptr;
    }
    for (QObject* child : m_hWnd->children())
    {
        auto* w = qobject_cast<QWidget*>(child);
        if (w != nullptr && !w->isWindow() && w->geometry().contains(p) && platform::ui::IsKnownWindow(w))
        {
            return FromHandle(w);
        }
    }
    return const_cast<CWnd*>(this);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

int CWnd::GetDlgCtrlID() const
{
    return platform::ui::WindowId(m_hWnd);
}

int CWnd::SetDlgCtrlID(int id)
{
    const int previous = GetDlgCtrlID();
    if (m_hWnd != nullptr)
    {
        platform::ui::SetWindowId(m_hWnd, id);
    }
    return previous;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text)
{
    if (CWnd* item = GetDlgItem(id))
    {
        item->SetWindowText(text);
    }
}

int CWnd::GetDlgItemText(int id, LPTSTR buffer, int maxCount) const
{
    CWnd* item = GetDlgItem(id);
    if (item == nullptr)
    {
        if (buffer != nullptr && maxCount > 0)
        {
            // A missing item empties the buffer too, so the caller does not read old text.
            buffer[0] = 0;
        }
        return 0;
    }
    return item->GetWindowText(buffer, maxCount);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text.Empty();
    if (CWnd* item = GetDlgItem(id))
    {
        item->GetWindowText(text);
    }
    return text.GetLength();
}

// Blanks at both ends are cut, and the rest has to be a number as a whole: " 42 " gives 42 and
// "42x" gives 0. A field that holds 0 also gives 0, and translated tells the two apart. A signed
// -5 comes back as the UINT with the same bits, 4294967291.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    bool ok = false;
    const QString q = QStringFromCString(text);
    const long long value = isSigned ? q.toLongLong(&ok) : static_cast<long long>(q.toULongLong(&ok));
    if (translated != nullptr)
    {
        *translated = ok ? TRUE : FALSE;
    }
    return ok ? static_cast<UINT>(value) : 0;
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    CString text;
    // The sign decides how the top bit is read: 0xFFFFFFFF is written as -1 or as 4294967295.
    if (isSigned)
    {
        text.Format(u"%d", static_cast<int>(value));
    }
    else
    {
        text.Format(u"%u", value);
    }
    SetDlgItemText(id, text);
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (CWnd* item = GetDlgItem(id))
    {
        item->SendMessage(BM_SETCHECK, check);
    }
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    CWnd* item = GetDlgItem(id);
    return item != nullptr ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

// Goes through the ids with both ends included and clears all but checkId. Ids without a control
// are passed over by CheckDlgButton, and a checkId outside the range leaves none checked.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
    {
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    }
}

// The first checked button in id order wins; 0 means that none is checked.
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
    {
        if (IsDlgButtonChecked(id) == BST_CHECKED)
        {
            return id;
        }
    }
    return 0;
}

DWORD CWnd::GetStyle() const
{
    return platform::ui::WindowStyle(m_hWnd);
}

DWORD CWnd::GetExStyle() const
{
    return platform::ui::WindowExStyle(m_hWnd);
}

// Bits are removed before others are added, so a bit in both masks ends up set. FALSE means that
// nothing changed, and then the widget is not touched. SetWindowLong carries out what the changed
// bits ask for.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    const DWORD old = GetStyle();
    const DWORD style = (old & ~remove) | add;
    if (style == old)
    {
        return FALSE;
    }
    SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    if ((flags & SWP_FRAMECHANGED) != 0 && m_hWnd != nullptr)
    {
        m_hWnd->update();
    }
    return TRUE;
}

// Stores the bits and nothing more. An effect on the widget is up to the caller, as
// DragAcceptFiles shows.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    const DWORD old = GetExStyle();
    const DWORD style = (old & ~remove) | add;
    if (style == old)
    {
        return FALSE;
    }
    SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(style));
    return TRUE;
}

void CWnd::Invalidate(BOOL)
{
    InvalidateRect(nullptr);
}

// Asks for a later paint event; Qt joins several such requests into one. A null rectangle means
// the whole client area.
void CWnd::InvalidateRect(LPCRECT rect, BOOL)
{
    if (m_hWnd == nullptr)
    {
        return;
    }
    QWidget* client = platform::ui::ClientWidget(m_hWnd);
    if (rect == nullptr)
    {
        client->update();
    }
    else
    {
        client->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    }
}

void CWnd::ValidateRect(LPCRECT) {}

// repaint() paints before it returns, unlike the update() in InvalidateRect. A window that is not
// visible is left alone.
void CWnd::UpdateWindow()
{
    if (m_hWnd != nullptr && m_hWnd->isVisible())
    {
        platform::ui::ClientWidget(m_hWnd)->repaint();
    }
}

BOOL CWnd::RedrawWindow(LPCRECT rect, void*, UINT flags)
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    if ((flags & RDW_INVALIDATE) != 0)
    {
        InvalidateRect(rect);
    }
    if ((flags & RDW_UPDATENOW) != 0)
    {
        UpdateWindow();
    }
    return TRUE;
}

void CWnd::SetRedraw(BOOL redraw)
{
    SendMessage(WM_SETREDRAW, redraw ? TRUE : FALSE);
}

// Stops painting of this window and its children. Calls are not counted, so one UnlockWindowUpdate
// ends several locks.
BOOL CWnd::LockWindowUpdate()
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    m_hWnd->setUpdatesEnabled(false);
    return TRUE;
}

void CWnd::UnlockWindowUpdate()
{
    if (m_hWnd != nullptr)
    {
        m_hWnd->setUpdatesEnabled(true);
        m_hWnd->update();
    }
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    if (m_hWnd == nullptr)
    {
        return;
    }
    // The style bit and Qt's own switch are set together, because SetWindowLong just stores an
    // extended style.
    ModifyStyleEx(accept ? 0 : WS_EX_ACCEPTFILES, accept ? WS_EX_ACCEPTFILES : 0);
    m_hWnd->setAcceptDrops(accept != FALSE);
}

// The question goes to the program-wide prompt and not through this window, so it also works for
// an object without a window.
int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    return platform::GetPrompt().MessageBox(CString(text != nullptr ? text : u""),
                                            CString(caption != nullptr ? caption : u""), type);
}

// This handler and the ones after it end in Default, which takes its parameters from the stored
// message. An override that calls the base version can therefore not pass changed arguments on.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnNcDestroy()
{
    Default();
}
// The default processing gets the size as it was sent, not the one that OnWndMsg reduced by the
// scroll bars.
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnNcPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
// The default processing is what closes the window, so an override that does not call this version
// keeps it open.
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
// The window's own scroll bars are offered the wheel first; if they take it, the answer is 0.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseHover(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseLeave()
{
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnDropFiles(HDROP)
{
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}

// The functions on handles.

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == nullptr)
    {
        return 0;
    }
    // Widgets belong to the user interface thread, so a call from another thread is handed over
    // instead of being run here.
    if (!platform::ui::IsUserInterfaceThread())
    {
        return platform::ui::SendFromOtherThread(hwnd, message, wParam, lParam);
    }
    // FromHandle lends an object where the program has none, so a control without one is reached
    // in the same way as the others.
    return platform::ui::DispatchMessageTo(CWnd::FromHandle(hwnd), message, wParam, lParam, false, nullptr);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (hwnd == nullptr || app == nullptr)
    {
        return FALSE;
    }
    // Another thread skips this test and relies on the one made at delivery.
    if (platform::ui::IsUserInterfaceThread() && !platform::ui::IsKnownWindow(hwnd))
    {
        return FALSE;
    }
    platform::ui::CountPostedMessage(1);
    // The call hangs on the application and not on the widget. With the widget as receiver Qt
    // would drop the call when the widget is deleted, and the count would stay too high.
    QMetaObject::invokeMethod(
        app,
        [hwnd, message, wParam, lParam]
        {
            // Counted off before the test, so that a message to a window that has gone meanwhile
            // is counted off as well.
            platform::ui::CountPostedMessage(-1);
            if (!platform::ui::IsKnownWindow(hwnd))
            {
                return;
            }
            // While this scope lives, DeleteWidget and DetachHook put their deletions off, so a
            // handler can destroy the very window that is getting the message.
            const platform::ui::CLoopDispatchScope scope;
            ::SendMessage(hwnd, message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    return platform::ui::IsKnownWindow(hwnd) ? TRUE : FALSE;
}

// Milliseconds since the first call, which starts the clock and gives about 0, so just differences
// between two calls have a meaning. The value wraps after 2^32 ms, about 49.7 days; a difference
// taken in DWORD stays right across one wrap.
DWORD GetTickCount()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
    {
        clock.start();
    }
    return static_cast<DWORD>(clock.elapsed());
}

// Answers for shift, control, alt and the left and right mouse buttons; other keys give 0. The
// left and right variants of shift and control answer alike, because Qt's modifiers do not tell
// them apart.
short GetKeyState(int virtualKey)
{
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    bool down = false;
    switch (virtualKey)
    {
    case static_cast<int>(VK_SHIFT):
    case static_cast<int>(VK_LSHIFT):
    case static_cast<int>(VK_RSHIFT):
        down = (modifiers & Qt::ShiftModifier) != 0;
        break;
    case static_cast<int>(VK_CONTROL):
    case static_cast<int>(VK_LCONTROL):
    case static_cast<int>(VK_RCONTROL):
        down = (modifiers & Qt::ControlModifier) != 0;
        break;
    case static_cast<int>(VK_MENU):
        down = (modifiers & Qt::AltModifier) != 0;
        break;
    case static_cast<int>(VK_LBUTTON):
        down = (buttons & Qt::LeftButton) != 0;
        break;
    case static_cast<int>(VK_RBUTTON):
        down = (buttons & Qt::RightButton) != 0;
        break;
    default:
        break;
    }
    // The top bit makes the short negative, so callers can test for < 0 or mask with 0x8000.
    return down ? static_cast<short>(0x8000) : 0;
}

short GetAsyncKeyState(int virtualKey)
{
    return GetKeyState(virtualKey);
}

LONG GetWindowLong(HWND hwnd, int index)
{
    switch (index)
    {
    case GWL_STYLE:
        return static_cast<LONG>(platform::ui::WindowStyle(hwnd));
    case GWL_EXSTYLE:
        return static_cast<LONG>(platform::ui::WindowExStyle(hwnd));
    case GWL_ID:
        return platform::ui::WindowId(hwnd);
    default:
        return 0;
    }
}

// The old value is read before the write, stored bits come next, and then the differing ones are
// applied to the widget. The window class hears of the change last, when the widget already has
// its new state. Without a window or with an unknown index the answer is 0 and nothing changes.
LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    if (hwnd == nullptr)
    {
        return 0;
    }
    const LONG previous = GetWindowLong(hwnd, index);
    switch (index)
    {
    case GWL_STYLE:
    {
        const auto style = static_cast<DWORD>(value);
        const auto old = static_cast<DWORD>(previous);
        platform::ui::SetWindowStyleBits(hwnd, style);
        // XOR leaves the bits that differ: with WS_DISABLED in old and not in style the widget is
        // enabled, and with the bit equal in both it is left alone.
        if (((old ^ style) & WS_DISABLED) != 0)
        {
            hwnd->setEnabled((style & WS_DISABLED) == 0);
        }
        // Only the flag changes, as on Windows where no redraw follows.
        if (((old ^ style) & WS_VISIBLE) != 0)
        {
            hwnd->setVisible((style & WS_VISIBLE) != 0);
        }
        if (((old ^ style) & (WS_VSCROLL | WS_HSCROLL)) != 0 && platform::ui::SyncStandardScrollBars(hwnd))
        {
            // The whole size of the widget is sent; OnWndMsg takes the new extent of the bars off
            // before the handlers see it.
            const QSize size = hwnd->size();
            ::SendMessage(
                hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height())));
        }
        if (const platform::ui::CWindowClass* windowClass = platform::ui::WindowClassOf(hwnd);
            windowClass != nullptr && windowClass->styleChanged != nullptr)
        {
            windowClass->styleChanged(hwnd, old, style);
        }
        break;
    }
    case GWL_EXSTYLE:
        platform::ui::SetWindowExStyleBits(hwnd, static_cast<DWORD>(value));
        break;
    case GWL_ID:
        platform::ui::SetWindowId(hwnd, value);
        break;
    default:
        break;
    }
    return previous;
}

HWND GetParent(HWND hwnd)
{
    return NativeParent(hwnd);
}

HWND GetFocus()
{
    QWidget* focus = QApplication::focusWidget();
    // The focus may be on the viewport of a scroll area; the window that the program knows is the
    // area itself.
    if (focus != nullptr && focus->parentWidget() != nullptr &&
        platform::ui::ClientWidget(focus->parentWidget()) == focus)
    {
        return focus->parentWidget();
    }
    return focus;
}

HWND SetFocus(HWND hwnd)
{
    // Read before the change, since the caller gets the window that had the focus until now.
    HWND previous = GetFocus();
    if (hwnd != nullptr)
    {
        hwnd->setFocus(Qt::OtherFocusReason);
    }
    return previous;
}

BOOL ReleaseCapture()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
    {
        grabber->releaseMouse();
    }
    return TRUE;
}

// The result is the former state and not success: TRUE when the window itself was disabled before.
// A disabled parent does not count.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    if (hwnd == nullptr)
    {
        return FALSE;
    }
    const BOOL wasDisabled = hwnd->testAttribute(Qt::WA_ForceDisabled) ? TRUE : FALSE;
    hwnd->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    if (hwnd == nullptr)
    {
        return FALSE;
    }
    // isHidden() looks at the widget's own state, so a child that was shown inside a hidden parent
    // counts as visible.
    const BOOL wasVisible = hwnd->isHidden() ? FALSE : TRUE;
    switch (command)
    {
    case SW_HIDE:
        hwnd->hide();
        break;
    case SW_SHOWMAXIMIZED:
        hwnd->showMaximized();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        hwnd->showMinimized();
        break;
    case SW_RESTORE:
        hwnd->showNormal();
        break;
    default:
        hwnd->show();
        break;
    }
    return wasVisible;
}

// Searches the whole tree below the dialog, so a control inside a nested pane is found too. Inner
// widgets of Qt's controls have no id and would match a search for 0; IsKnownWindow keeps them
// out.
HWND GetDlgItem(HWND dialog, int id)
{
    if (dialog == nullptr)
    {
        return nullptr;
    }
    for (QWidget* child : dialog->findChildren<QWidget*>())
    {
        if (!child->isWindow() && platform::ui::WindowId(child) == id && platform::ui::IsKnownWindow(child))
        {
            return child;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    return platform::ui::WindowId(hwnd);
}

namespace
{
// Goes depth first, so a child is reported before its own children. One FALSE from the callback
// ends the whole walk, because each level passes the false on to the one above. A widget that is
// skipped hides what lies below it as well.
bool EnumChildren(HWND parent, BOOL (*fn)(HWND, LPARAM), LPARAM lParam)
{
    for (QObject* object : parent->children())
    {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow() || !platform::ui::IsKnownWindow(child))
        {
            continue;
        }
        if (!fn(child, lParam) || !EnumChildren(child, fn, lParam))
        {
            return false;
        }
    }
    return true;
}
} // namespace

// FALSE means either a null argument or a walk that the callback cut short.
BOOL EnumChildWindows(HWND parent, BOOL (*fn)(HWND, LPARAM), LPARAM lParam)
{
    if (parent == nullptr || fn == nullptr)
    {
        return FALSE;
    }
    return EnumChildren(parent, fn, lParam) ? TRUE : FALSE;
}

int GetClassName(HWND hwnd, LPTSTR buffer, int maxCount)
{
    if (buffer == nullptr || maxCount <= 0)
    {
        return 0;
    }
    const platform::ui::CWindowClass* windowClass = platform::ui::WindowClassOf(hwnd);
    // A widget without a window class answers with "Window". Into a buffer of 4 that gives "Win"
    // and returns 3.
    const CString name = windowClass != nullptr ? CString(windowClass->name) : CString(u"Window");
    const int count = std::min(name.GetLength(), maxCount - 1);
    std::copy_n(name.GetString(), count, buffer);
    buffer[count] = 0;
    return count;
}

// Screen sizes, drag distance and the number of screens come from Qt, while scroll bars, caption
// and border are fixed pixel counts that do not follow the desktop style. An index not listed
// gives 0, as do the screen sizes when there is no screen.
int GetSystemMetrics(int index)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (index)
    {
    case SM_CXSCREEN:
        return screen != nullptr ? screen->geometry().width() : 0;
    case SM_CYSCREEN:
        return screen != nullptr ? screen->geometry().height() : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return QApplication::startDragDistance();
    case SM_CMONITORS:
        return static_cast<int>(QGuiApplication::screens().size());
    default:
        return 0;
    }
}
