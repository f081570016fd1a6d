#pragma once

#include "platform/ui/Messages.h"

#include <QObject>

#include <map>
#include <set>

class CWnd;
class QEvent;

namespace platform::ui
{

// The message in hand of one window: what Default() processes. A message that came from a Qt event is
// processed by default by letting Qt have the event.
struct CCurrentMessage
{
    MSG msg;
    bool fromQt = false;
    bool passToQt = false;
    CCurrentMessage* previous = nullptr;
};

// Dispatches a message to a window object as the message in hand.
LRESULT DispatchMessageTo(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromQt, bool* passToQt);

// Counts the dispatches that run inside the event loop, where a widget must not be deleted at once.
class CLoopDispatchScope
{
public:
    CLoopDispatchScope();
    ~CLoopDispatchScope();
    CLoopDispatchScope(const CLoopDispatchScope&) = delete;
    CLoopDispatchScope& operator=(const CLoopDispatchScope&) = delete;
    static bool Active();
};

// Turns the Qt events of one window into its messages and carries its timers.
class CWndHook : public QObject
{
public:
    explicit CWndHook(CWnd* wnd);
    ~CWndHook() override;
    CWndHook(const CWndHook&) = delete;
    CWndHook& operator=(const CWndHook&) = delete;

    void Install(QWidget* widget);
    void Remove();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void (*proc)(HWND, UINT, UINT_PTR, DWORD));
    bool KillTimer(UINT_PTR id);
    void KillAllTimers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct CTimer
    {
        UINT_PTR id;
        void (*proc)(HWND, UINT, UINT_PTR, DWORD);
    };
    bool Translate(QWidget* widget, QEvent* event);
    void Fire(CTimer timer);

    CWnd* m_wnd;
    QWidget* m_widget = nullptr;
    QWidget* m_client = nullptr;
    std::map<int, CTimer> m_timers;
    std::set<UINT_PTR> m_due;
    bool m_mouseInside = false;
};

// Posted messages not yet delivered: a due timer waits for them, as WM_TIMER comes only when no posted
// message is queued.
int PendingPostedMessages();
void CountPostedMessage(int delta);

// Virtual key of a Qt key (0 when none) and the state of the keyboard modifiers as mouse-key flags.
UINT VirtualKeyFromQt(int qtKey);
UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// Installs once the application-wide filter that offers input to PreTranslateMessage.
void EnsurePreTranslateFilter();

// The handle table: every window the layer knows, with its window objects.
void RegisterWindow(QWidget* widget);
void SetPermanent(QWidget* widget, CWnd* wnd);
CWnd* PermanentOf(QWidget* widget);
bool IsKnownWindow(QWidget* widget);

} // namespace platform::ui
