/*
 * Turns Qt events into Windows-style messages for window objects and keeps the table that links
 * widgets to those objects. Input first passes the application-wide filter, which offers it to
 * PreTranslateMessage up the parent chain; what is left reaches the event filter of the window's
 * hook, whose Translate picks the message. DispatchMessageTo then runs WindowProc and reports
 * whether Qt should still process the event. Timers take the same road, but let posted messages go
 * first. The table is locked for lookups and changes only, not while a handler runs, since
 * handlers come back to it.
 */
#include "platform/ui/WndHook.h"

#include "platform/ui/PaintDC.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/Wnd.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

// The file list behind an HDROP. The drop branch of Translate keeps it on the stack, so the handle
// is good only while WM_DROPFILES is being handled.
struct HDROP__
{
    std::vector<CString> files;
};

// Index 0xFFFFFFFF asks for the number of files, and an index past the end answers 0. Without a
// buffer the result is the full length, not counting the terminating zero, so a caller needs one
// character more than that.
UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buf, UINT bufChars)
{
    if (drop == nullptr)
    {
        return 0;
    }
    if (index == 0xFFFFFFFFu)
    {
        return static_cast<UINT>(drop->files.size());
    }
    if (index >= drop->files.size())
    {
        return 0;
    }
    const CString& name = drop->files[index];
    const UINT length = static_cast<UINT>(name.GetLength());
    if (buf == nullptr || bufChars == 0)
    {
        return length;
    }
    // bufChars is at least 1 here, so the subtraction cannot wrap. One place is kept for the
    // terminator: a 10-character name in a buffer of 8 copies 7 characters and returns 7.
    const UINT copied = length < bufChars - 1 ? length : bufChars - 1;
    for (UINT i = 0; i < copied; ++i)
    {
        buf[i] = name.GetAt(static_cast<int>(i));
    }
    buf[copied] = 0;
    return copied;
}

// Nothing to release: the list belongs to the drop branch of Translate and goes when that returns.
void DragFinish(HDROP) {}

// Only hover requests start anything. A leave request needs no work, because the hook sends
// WM_MOUSELEAVE on its own whenever the pointer leaves the client.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (track == nullptr || track->hwndTrack == nullptr || !platform::ui::IsKnownWindow(track->hwndTrack))
    {
        return FALSE;
    }
    if ((track->dwFlags & TME_HOVER) == 0 || (track->dwFlags & TME_CANCEL) != 0)
    {
        return TRUE;
    }
    // HOVER_DEFAULT gives 400 milliseconds; any other time is used as it is, with 0 raised to 1.
    const int delay =
        track->dwHoverTime == HOVER_DEFAULT ? 400 : static_cast<int>(std::max<DWORD>(track->dwHoverTime, 1));
    // The window may be destroyed during the delay; the guarded pointer then turns null instead of
    // dangling.
    QPointer<QWidget> window(track->hwndTrack);
    QTimer::singleShot(delay, window,
                       [window]
                       {
                           if (!window)
                           {
                               return;
                           }
                           QWidget* client = platform::ui::ClientWidget(window);
                           // The pointer position is read when the delay ends, not when it starts,
                           // so a pointer that has left the client by then gives no message.
                           const QPoint at = client->mapFromGlobal(QCursor::pos());
                           if (client->rect().contains(at))
                           {
                               const platform::ui::CLoopDispatchScope scope;
                               ::SendMessage(
                                   window, WM_MOUSEHOVER,
                                   platform::ui::MouseKeyFlags(QGuiApplication::mouseButtons(),
                                                               QGuiApplication::queryKeyboardModifiers()),
                                   MAKELPARAM(static_cast<unsigned>(at.x()), static_cast<unsigned>(at.y())));
                           }
                       });
    return TRUE;
}

namespace platform::ui
{

namespace
{

struct CHandleEntry
{
    // Null for a registered window that has no window object of its own.
    CWnd* permanent = nullptr;
};

struct CHandleTable
{
    // Guards the map. It is not recursive, so no function that uses the table may be called while
    // it is held.
    std::mutex mutex;
    std::unordered_map<QWidget*, CHandleEntry> windows;
};

// Built on first use, so the table is there however early the first window is registered.
CHandleTable& Handles()
{
    static CHandleTable table;
    return table;
}

int g_loopDispatchDepth = 0;
// Atomic because PostMessage may be called from any thread, while the dispatch depth above is a
// plain counter for the user-interface thread.
std::atomic<int> g_pendingPosted{0};

} // namespace

// May be called again for the same widget: the failed emplace returns early, so the destroyed
// signal is connected once per entry and PostNcDestroy is not called twice.
void RegisterWindow(QWidget* widget)
{
    if (widget == nullptr)
    {
        return;
    }
    CHandleTable& table = Handles();
    {
        const std::lock_guard lock(table.mutex);
        if (!table.windows.emplace(widget, CHandleEntry{}).second)
        {
            return;
        }
    }
    QObject::connect(widget, &QObject::destroyed,
                     [widget]
                     {
                         // The entry is removed under the lock, but the object is told after the
                         // lock is released. PostNcDestroy may delete the object or use the table
                         // again, which would deadlock inside the inner block.
                         CWnd* wnd = nullptr;
                         {
                             CHandleTable& t = Handles();
                             const std::lock_guard lock(t.mutex);
                             auto it = t.windows.find(widget);
                             if (it == t.windows.end())
                             {
                                 return;
                             }
                             wnd = it->second.permanent;
                             t.windows.erase(it);
                         }
                         // The widget went without DestroyWindow (its parent was deleted): the object loses
                         // its window.
                         if (wnd != nullptr && wnd->m_hWnd == widget)
                         {
                             wnd->m_hWnd = nullptr;
                             wnd->PostNcDestroy();
                         }
                     });
}

// A null wnd cuts the link while the widget stays known. The registration comes first so that
// there is an entry to fill, and outside the lock, because RegisterWindow takes the same mutex.
// For a null widget nothing is stored.
void SetPermanent(QWidget* widget, CWnd* wnd)
{
    RegisterWindow(widget);
    CHandleTable& table = Handles();
    const std::lock_guard lock(table.mutex);
    auto it = table.windows.find(widget);
    if (it != table.windows.end())
    {
        it->second.permanent = wnd;
    }
}

// Null both for an unknown widget and for a known one without its own object; IsKnownWindow tells
// the two apart.
CWnd* PermanentOf(QWidget* widget)
{
    if (widget == nullptr)
    {
        return nullptr;
    }
    CHandleTable& table = Handles();
    const std::lock_guard lock(table.mutex);
    auto it = table.windows.find(widget);
    return it != table.windows.end() ? it->second.permanent : nullptr;
}

// Looks the pointer up without reading through it, so it can also be asked about a handle whose
// widget is already gone.
bool IsKnownWindow(QWidget* widget)
{
    if (widget == nullptr)
    {
        return false;
    }
    CHandleTable& table = Handles();
    const std::lock_guard lock(table.mutex);
    return table.windows.count(widget) != 0;
}

int PendingPostedMessages()
{
    return g_pendingPosted.load();
}
// Each rise must be matched by an equal fall. A count that stayed above zero would send every
// later timer tick through the queue in timerEvent.
void CountPostedMessage(int delta)
{
    g_pendingPosted += delta;
}

// A depth rather than a flag: when a handler causes a nested dispatch, the end of the inner scope
// leaves Active true for the outer one.
CLoopDispatchScope::CLoopDispatchScope()
{
    ++g_loopDispatchDepth;
}
CLoopDispatchScope::~CLoopDispatchScope()
{
    --g_loopDispatchDepth;
}
bool CLoopDispatchScope::Active()
{
    return g_loopDispatchDepth > 0;
}

// Runs one message through WindowProc with a record of it on the stack. Records are chained
// through previous, so a message sent from inside a handler becomes the current one and the outer
// one comes back afterwards. With no window the answer is 0 and passToQt is false, which makes
// Translate keep the event from Qt.
LRESULT DispatchMessageTo(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromQt, bool* passToQt)
{
    if (passToQt != nullptr)
    {
        *passToQt = false;
    }
    if (wnd == nullptr || wnd->m_hWnd == nullptr)
    {
        return 0;
    }
    CCurrentMessage current;
    current.msg.hwnd = wnd->m_hWnd;
    current.msg.message = message;
    current.msg.wParam = wParam;
    current.msg.lParam = lParam;
    current.msg.time = GetTickCount();
    current.fromQt = fromQt;
    current.previous = wnd->m_current;
    wnd->m_current = &current;
    // The handler may destroy the window object; only a guard kept on the stack sees that.
    QPointer<QWidget> alive(wnd->m_hWnd);
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // The record is taken off only if the widget still lives and still belongs to wnd; otherwise
    // wnd itself may be deleted and must not be touched. The pass flag below is read from the
    // local record, so it does not depend on the object.
    if (alive && PermanentOf(alive) == wnd)
    {
        wnd->m_current = current.previous;
    }
    if (passToQt != nullptr)
    {
        *passToQt = current.passToQt;
    }
    return result;
}

// Returns 0 for a key without a mapping. The callers then send no key message, though Translate
// can still send WM_CHAR for its text.
UINT VirtualKeyFromQt(int qtKey)
{
    // Qt and Windows both number these keys by their ASCII code, so Qt::Key_A (0x41) is passed
    // through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    {
        return static_cast<UINT>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    {
        // Both sides number the function keys in sequence: F5 lies 4 above F1 and becomes VK_F1 +
        // 4.
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    }
    switch (qtKey)
    {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; Windows knows only VK_TAB with Shift held down.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

// Left button and Shift together give MK_LBUTTON | MK_SHIFT, that is 1 + 4 = 5. On a release Qt no
// longer lists the released button, so its flag is absent from the button-up message.
UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
    {
        flags |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton)
    {
        flags |= MK_RBUTTON;
    }
    if (buttons & Qt::MiddleButton)
    {
        flags |= MK_MBUTTON;
    }
    if (modifiers & Qt::ShiftModifier)
    {
        flags |= MK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier)
    {
        flags |= MK_CONTROL;
    }
    return flags;
}

namespace
{

// Puts x in the low and y in the high 16 bits. A negative coordinate keeps its low bits, so -1 is
// stored as 0xFFFF and the reader must take each half as signed.
LPARAM PointParam(const QPoint& p)
{
    return MAKELPARAM(static_cast<unsigned>(p.x()), static_cast<unsigned>(p.y()));
}

// Returns 0 for the other buttons and event types, which the callers leave to Qt. The value called
// column picks the row of the table: a right double click reads table[1][2], WM_RBUTTONDBLCLK.
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button)
{
    const int column = button == Qt::LeftButton     ? 0
                       : button == Qt::RightButton  ? 1
                       : button == Qt::MiddleButton ? 2
                                                    : -1;
    if (column < 0)
    {
        return 0;
    }
    static constexpr UINT table[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                         {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                         {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
    switch (type)
    {
    case QEvent::MouseButtonPress:
        return table[column][0];
    case QEvent::MouseButtonRelease:
        return table[column][1];
    case QEvent::MouseButtonDblClick:
        return table[column][2];
    default:
        return 0;
    }
}

// Builds the key data as Windows lays it out, with the repeat count in the low word. In the high
// word 0x4000 says the key was already down and 0x8000 that it is going up. A first press gives
// 0x00000001, an auto-repeat 0x40000001 and a release 0xC0000001. The scan code bits stay zero.
LPARAM KeyParam(const QKeyEvent* key, bool up)
{
    const unsigned repeat = 1;
    unsigned flags = 0;
    if (key->isAutoRepeat())
    {
        flags |= 0x4000;
    }
    if (up)
    {
        flags |= 0xC000;
    }
    return MAKELPARAM(repeat, flags);
}

} // namespace

// Only stores the window object; nothing is filtered until Install. The pointer does not own,
// since the object owns its hook.
CWndHook::CWndHook(CWnd* wnd)
    : m_wnd(wnd)
{
}

CWndHook::~CWndHook()
{
    Remove();
}

// Starts with Remove, so a hook can be moved to another widget without leaving its filter or
// timers on the old one. A window may have a separate client widget, and then both are watched.
void CWndHook::Install(QWidget* widget)
{
    Remove();
    m_widget = widget;
    m_client = ClientWidget(widget);
    widget->installEventFilter(this);
    if (m_client != widget)
    {
        m_client->installEventFilter(this);
    }
    // Without tracking, Qt reports mouse moves only while a button is held, and WM_MOUSEMOVE would
    // be missing for plain movement.
    m_client->setMouseTracking(true);
    EnsurePreTranslateFilter();
}

// Can be called repeatedly: with both pointers null there is nothing left to detach, and
// eventFilter no longer matches any widget.
void CWndHook::Remove()
{
    KillAllTimers();
    if (m_widget != nullptr)
    {
        m_widget->removeEventFilter(this);
    }
    if (m_client != nullptr && m_client != m_widget)
    {
        m_client->removeEventFilter(this);
    }
    m_widget = nullptr;
    m_client = nullptr;
}

// Returns 0 if Qt cannot start the timer. The map is keyed by Qt's timer id, because that is what
// timerEvent receives; the caller's id is kept in the entry.
UINT_PTR CWndHook::SetTimer(UINT_PTR id, UINT elapse, void (*proc)(HWND, UINT, UINT_PTR, DWORD))
{
    KillTimer(id);
    // An interval of 0 would make Qt fire on every idle pass of the event loop, so it is raised to
    // 1 millisecond.
    const int qtId = startTimer(static_cast<int>(elapse == 0 ? 1 : elapse));
    if (qtId == 0)
    {
        return 0;
    }
    m_timers[qtId] = CTimer{id, proc};
    return id == 0 ? 1 : id;
}

bool CWndHook::KillTimer(UINT_PTR id)
{
    // Searches by the caller's id, which is not the key of the map. One match is enough, because
    // SetTimer removes an earlier timer of the same id.
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
    {
        if (it->second.id == id)
        {
            killTimer(it->first);
            m_timers.erase(it);
            return true;
        }
    }
    return false;
}

void CWndHook::KillAllTimers()
{
    for (const auto& [qtId, timer] : m_timers)
    {
        killTimer(qtId);
    }
    m_timers.clear();
}

// Fires at once when no posted message is waiting; otherwise the tick is put in Qt's queue. Ticks
// may still arrive from Qt while one is queued, and m_due keeps them from piling up behind it.
void CWndHook::timerEvent(QTimerEvent* event)
{
    auto it = m_timers.find(event->timerId());
    if (it == m_timers.end() || m_wnd->m_hWnd == nullptr)
    {
        return;
    }
    // A copy, because the handler may kill the timer and so erase the map entry.
    const CTimer timer = it->second;
    if (PendingPostedMessages() > 0)
    {
        // Deliver after the posted messages queued before now.
        if (m_due.insert(timer.id).second)
        {
            const int qtId = event->timerId();
            QMetaObject::invokeMethod(
                this,
                [this, qtId]
                {
                    // Looked up again, since the timer may have been killed while the call was
                    // waiting. The id leaves m_due before firing, so that a handler running its
                    // own event loop can have the next tick queued.
                    auto found = m_timers.find(qtId);
                    if (found == m_timers.end())
                    {
                        return;
                    }
                    m_due.erase(found->second.id);
                    Fire(found->second);
                },
                Qt::QueuedConnection);
        }
        return;
    }
    Fire(timer);
}

// Takes the timer by value, so it stays valid if the handler kills it. A timer with a callback
// calls that and sends no WM_TIMER. After either call no member of the hook is read, as the
// handler may have ended the window.
void CWndHook::Fire(CTimer timer)
{
    if (m_wnd->m_hWnd == nullptr || m_widget == nullptr)
    {
        return;
    }
    const CLoopDispatchScope scope;
    if (timer.proc != nullptr)
    {
        timer.proc(m_wnd->m_hWnd, WM_TIMER, timer.id, GetTickCount());
        return;
    }
    DispatchMessageTo(m_wnd, WM_TIMER, timer.id, 0, true, nullptr);
}

// Ignores events once the object has lost its window. The match with m_widget or m_client also
// makes the cast to QWidget valid.
bool CWndHook::eventFilter(QObject* watched, QEvent* event)
{
    if (m_wnd->m_hWnd == nullptr || (watched != m_widget && watched != m_client))
    {
        return false;
    }
    const CLoopDispatchScope scope;
    return Translate(static_cast<QWidget*>(watched), event);
}

// Returning true ends the event here; false lets Qt process it. Every send overwrites pass with
// the answer of the handler. Where frame and client are separate widgets, both deliver events, so
// each case accepts one of them: painting, size and mouse from the client, and move, keys, focus,
// visibility and enabling from the outer widget. Otherwise handlers would see such messages twice.
bool CWndHook::Translate(QWidget* widget, QEvent* event)
{
    bool pass = true;
    const auto send = [&](UINT message, WPARAM wParam, LPARAM lParam)
    { return DispatchMessageTo(m_wnd, message, wParam, lParam, true, &pass); };
    const bool onClient = widget == m_client;
    switch (event->type())
    {
    case QEvent::Paint:
        if (!onClient)
        {
            return false;
        }
        // WM_PAINT has no parameter for the area to redraw, so it is stored for the client before
        // the message goes out.
        SetPaintRect(m_client, static_cast<QPaintEvent*>(event)->rect());
        send(WM_PAINT, 0, 0);
        return !pass;
    case QEvent::Resize:
    {
        if (!onClient)
        {
            return false;
        }
        const QSize size = m_client->size();
        // WM_SIZE is sent only for a real change. The stored size starts at -1, -1, so the first
        // resize always counts. It is updated before sending, so that a resize caused by the
        // handler is compared with the new size.
        if (m_wnd->m_lastSize == CSize(size.width(), size.height()))
        {
            return false;
        }
        m_wnd->m_lastSize = CSize(size.width(), size.height());
        send(WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height())));
        return false;
    }
    case QEvent::Move:
        // A client moving inside its own frame does not move the window.
        if (onClient && m_client != m_widget)
        {
            return false;
        }
        send(WM_MOVE, 0, PointParam(m_widget->pos()));
        return false;
    case QEvent::MouseMove:
    {
        if (!onClient)
        {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        send(WM_MOUSEMOVE, MouseKeyFlags(mouse->buttons(), mouse->modifiers()),
             PointParam(mouse->position().toPoint()));
        return !pass;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    {
        if (!onClient)
        {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const UINT message = MouseMessage(event->type(), mouse->button());
        if (message == 0)
        {
            return false;
        }
        send(message, MouseKeyFlags(mouse->buttons(), mouse->modifiers()),
             PointParam(mouse->position().toPoint()));
        return !pass;
    }
    case QEvent::Wheel:
    {
        if (!onClient)
        {
            return false;
        }
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Qt and Windows both use 120 for one notch of the wheel. The delta goes into the high
        // word, so -120 appears there as 0xFF88 and must be read as signed. Unlike the other mouse
        // messages, the position is in screen coordinates.
        const int delta = wheel->angleDelta().y();
        send(WM_MOUSEWHEEL,
             MAKEWPARAM(MouseKeyFlags(wheel->buttons(), wheel->modifiers()), static_cast<unsigned>(delta)),
             PointParam(wheel->globalPosition().toPoint()));
        return !pass;
    }
    case QEvent::Enter:
        m_mouseInside = true;
        return false;
    case QEvent::Leave:
        // Only a client that the pointer has entered before reports a leave, and the flag is
        // cleared before sending, so one entry gives at most one WM_MOUSELEAVE.
        if (!onClient || !m_mouseInside)
        {
            return false;
        }
        m_mouseInside = false;
        send(WM_MOUSELEAVE, 0, 0);
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        if (onClient && m_client != m_widget)
        {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool up = event->type() == QEvent::KeyRelease;
        const UINT vk = VirtualKeyFromQt(key->key());
        bool swallowed = false;
        if (vk != 0)
        {
            const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
            send(up ? (alt ? WM_SYSKEYUP : WM_KEYUP) : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN), vk,
                 KeyParam(key, up));
            swallowed = !pass;
            // The key handler may have destroyed the window. No WM_CHAR may follow then, and Qt
            // must not go on with the key.
            if (m_wnd->m_hWnd == nullptr)
            {
                return true;
            }
        }
        const QString text = key->text();
        // A character follows only a press that was not swallowed, and only from 0x20 up, without
        // 0x7F, so Enter and Backspace arrive as key messages alone. A semicolon has no virtual
        // key in VirtualKeyFromQt and arrives as WM_CHAR alone. When a character is sent, its
        // answer decides about the event.
        if (!up && !swallowed && !text.isEmpty() && text.at(0).unicode() >= 0x20 &&
            text.at(0).unicode() != 0x7F)
        {
            send(WM_CHAR, text.at(0).unicode(), KeyParam(key, false));
            swallowed = !pass;
        }
        return swallowed;
    }
    case QEvent::FocusIn:
        if (onClient && m_client != m_widget)
        {
            return false;
        }
        send(WM_SETFOCUS, 0, 0);
        return false;
    case QEvent::FocusOut:
        if (onClient && m_client != m_widget)
        {
            return false;
        }
        // wParam is the widget that has the focus at this moment, null when none in this program
        // has it.
        send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(QApplication::focusWidget()), 0);
        return false;
    case QEvent::ContextMenu:
    {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // A menu asked for by keyboard has no pointer position; as on Windows, both coordinates
        // are then -1.
        const LPARAM at = menu->reason() == QContextMenuEvent::Keyboard ? MAKELPARAM(0xFFFF, 0xFFFF)
                                                                        : PointParam(menu->globalPos());
        send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(widget == m_client ? m_widget : widget), at);
        return !pass;
    }
    case QEvent::Close:
        // Qt never closes the widget itself: both branches ignore the event and return true. The
        // window is destroyed only if the message was passed on, and only if the handler has not
        // already done so.
        send(WM_CLOSE, 0, 0);
        if (pass)
        {
            // The default is to destroy the window, which the window object does itself.
            event->ignore();
            if (m_wnd->m_hWnd != nullptr)
            {
                m_wnd->DestroyWindow();
            }
        }
        else
        {
            event->ignore();
        }
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    {
        if ((WindowExStyle(m_widget) & WS_EX_ACCEPTFILES) == 0)
        {
            return false;
        }
        // Enter and move events both derive from QDropEvent, so one cast serves for the two.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!drag->mimeData()->hasUrls())
        {
            return false;
        }
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop:
    {
        if ((WindowExStyle(m_widget) & WS_EX_ACCEPTFILES) == 0)
        {
            return false;
        }
        auto* drop = static_cast<QDropEvent*>(event);
        HDROP__ files;
        for (const QUrl& url : drop->mimeData()->urls())
        {
            // Links that are not local files are left out. If nothing remains, no message is sent
            // and Qt gets the event.
            if (url.isLocalFile())
            {
                const QString path = url.toLocalFile();
                files.files.emplace_back(std::u16string(reinterpret_cast<const char16_t*>(path.utf16()),
                                                        static_cast<std::size_t>(path.size())));
            }
        }
        if (files.files.empty())
        {
            return false;
        }
        drop->acceptProposedAction();
        send(WM_DROPFILES, reinterpret_cast<WPARAM>(&files), 0);
        return true;
    }
    case QEvent::Show:
        if (onClient && m_client != m_widget)
        {
            return false;
        }
        send(WM_SHOWWINDOW, TRUE, 0);
        return false;
    case QEvent::Hide:
        if (onClient && m_client != m_widget)
        {
            return false;
        }
        send(WM_SHOWWINDOW, FALSE, 0);
        return false;
    case QEvent::EnabledChange:
        if (onClient && m_client != m_widget)
        {
            return false;
        }
        send(WM_ENABLE, m_widget->isEnabled() ? TRUE : FALSE, 0);
        return false;
    default:
        return false;
    }
}

namespace
{

// Offers keyboard and mouse input to PreTranslateMessage of the target window and its parents.
class CPreTranslateFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it runs before the filters of the single widgets, and
    // returning true means the target's hook never sees the event. It is called for every event of
    // the program, hence the cheap test of the type first.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress &&
            type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
        {
            return false;
        }
        // An event that Qt hands on to the parents arrives here again: offer it once.
        const auto* input = static_cast<QInputEvent*>(event);
        // The address alone would not do, since a later event may reuse it; timestamp and type
        // must match as well.
        if (input == m_lastEvent && input->timestamp() == m_lastTimestamp && type == m_lastType)
        {
            return false;
        }
        m_lastEvent = input;
        m_lastTimestamp = input->timestamp();
        m_lastType = type;

        MSG msg;
        msg.hwnd = widget;
        msg.time = static_cast<DWORD>(input->timestamp());
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
        {
            const auto* key = static_cast<QKeyEvent*>(event);
            const UINT vk = VirtualKeyFromQt(key->key());
            if (vk == 0)
            {
                return false;
            }
            const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
            const bool up = type == QEvent::KeyRelease;
            msg.message = up ? (alt ? WM_SYSKEYUP : WM_KEYUP) : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
            msg.wParam = vk;
            msg.lParam = KeyParam(key, up);
        }
        else
        {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            msg.message = MouseMessage(type, mouse->button());
            if (msg.message == 0)
            {
                return false;
            }
            msg.wParam = MouseKeyFlags(mouse->buttons(), mouse->modifiers());
            // Relative to the widget that received the event, as is msg.hwnd, even when a parent's
            // PreTranslateMessage is looking at it; msg.pt has the screen position.
            msg.lParam = PointParam(mouse->position().toPoint());
            const QPoint global = mouse->globalPosition().toPoint();
            msg.pt = POINT{global.x(), global.y()};
        }
        const CLoopDispatchScope scope;
        QPointer<QWidget> guard(widget);
        // Widgets without their own window object are skipped. For an edit field in a dialog the
        // order is the field, then the dialog, and there it stops: the parent of a top-level
        // window is its owner, which has no say in this input.
        for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        {
            CWnd* wnd = PermanentOf(w);
            if (wnd != nullptr && wnd->PreTranslateMessage(&msg))
            {
                return true;
            }
            // PreTranslateMessage may have deleted the target and its parents with it, so the
            // guard is tested before w is used again.
            if (!guard || w->isWindow())
            {
                break;
            }
        }
        return false;
    }

private:
    // Only compared, never read through, because the event is gone by the time the next one
    // arrives.
    const QInputEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    QEvent::Type m_lastType = QEvent::None;
};

} // namespace

// Called on every Install, but adds the filter once. The application object owns the filter and
// deletes it at its end, which sets the guarded pointer to null, so a later application object
// gets a new one. Before there is an application nothing happens, and a later Install tries again.
void EnsurePreTranslateFilter()
{
    static QPointer<QObject> filter;
    if (filter || QCoreApplication::instance() == nullptr)
    {
        return;
    }
    filter = new CPreTranslateFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace platform::ui
