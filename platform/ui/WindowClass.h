#pragma once

#include "platform/base/String.h"
#include "platform/ui/Messages.h"

class CWnd;
class QWidget;

namespace platform::ui
{

// What a window class gives its windows: the widget, the window object that FromHandle lends, the
// default processing of its own messages and the reaction to a style change. A control's widget sends
// its notifications to the parent window itself, so they arrive whether or not the control has a window
// object of the program's own.
struct CWindowClass
{
    const char16_t* name;
    QWidget* (*create)(const CREATESTRUCT& cs, QWidget* parent);
    CWnd* (*makeWrapper)();
    // Sets *handled when the message is the class's own.
    LRESULT (*defWindowProc)(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
    void (*styleChanged)(QWidget* widget, DWORD oldStyle, DWORD newStyle);
};

// The class of this name (case-insensitive), or null.
const CWindowClass* FindWindowClass(const char16_t* name);
// The class that made this widget; null for widgets that no window class made.
const CWindowClass* WindowClassOf(QWidget* widget);
void SetWindowClassOf(QWidget* widget, const CWindowClass* windowClass);

int WindowId(const QWidget* widget);
void SetWindowId(QWidget* widget, int id);
// The stored style bits; WS_VISIBLE and WS_DISABLED follow the widget.
DWORD WindowStyle(const QWidget* widget);
void SetWindowStyleBits(QWidget* widget, DWORD style);
DWORD WindowExStyle(const QWidget* widget);
void SetWindowExStyleBits(QWidget* widget, DWORD exStyle);

// The widget of the client area (a scroll area's viewport), where painting and mouse input happen.
QWidget* ClientWidget(QWidget* widget);

// A window's text as the program reads and writes it ('&' marks kept).
CString GetWidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const CString& text);

// WM_COMMAND (id, code) from a control to its parent.
void NotifyParentCommand(QWidget* control, UINT code);
// WM_NOTIFY from a control to its parent; hwndFrom and idFrom are filled in. Returns the parent's answer.
LRESULT NotifyParent(QWidget* control, NMHDR& header);

} // namespace platform::ui
