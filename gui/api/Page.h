#pragma once

#include "core/api/RefCounted.h"
#include "platform/ui/Messages.h"

namespace api
{

// One page of a page set: a counted object that owns the window it shows, if it has one.
class IPage : public IRefCounted
{
public:
    // 1 when the page accepts its data.
    virtual int Commit() = 0;
    virtual void Reserved() = 0;
    // 1 when the page is ready.
    virtual int Initialize() = 0;
    // Makes the page's window as a child of parent; 1 on success. A template id of 0 and a style of -1 keep
    // the page's own.
    [[nodiscard]] virtual int Create(HWND parent, int templateId, DWORD style) = 0;
    // Destroys the page's window and gives up one reference.
    virtual int Destroy() = 0;
    // Null without window.
    [[nodiscard]] virtual HWND GetWindow() const = 0;
    virtual int Move(const RECT* rect) = 0;
    [[nodiscard]] virtual int GetId() const = 0;
    // WM_SETFOCUS focuses the page; WM_SHOWWINDOW shows it (flag non-zero) or hides it.
    virtual int OnPageEvent(UINT message, int flag) = 0;
};

} // namespace api
