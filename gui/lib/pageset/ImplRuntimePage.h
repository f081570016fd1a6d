#pragma once

#include "core/lib/utils/ImplRefCount.h"
#include "gui/api/Page.h"
#include "platform/ui/Object.h"
#include "platform/ui/Wnd.h"

#include <memory>

namespace lib::pageset
{

// A page that is no window itself: it makes its window object from a run-time class when it is first
// shown, owns it, and destroys it with the page.
class CImplRuntimePage : public CImplRefCount<api::IPage>
{
public:
    CImplRuntimePage(const CRuntimeClass* windowClass, int templateId, DWORD style = WS_CHILD);
    ~CImplRuntimePage() override;
    CImplRuntimePage(const CImplRuntimePage&) = delete;
    CImplRuntimePage& operator=(const CImplRuntimePage&) = delete;

    int Commit() override { return 1; }
    void Reserved() override {}
    int Initialize() override { return 1; }
    // 0 when no window object can be made or its dialog cannot be created; a page with its window
    // answers 1 and makes no second one.
    [[nodiscard]] int Create(HWND parent, int templateId, DWORD style) override;
    int Destroy() override;
    [[nodiscard]] HWND GetWindow() const override;
    int Move(const RECT* rect) override;
    [[nodiscard]] int GetId() const override { return m_templateId; }
    int OnPageEvent(UINT message, int flag) override;

    // Called once the window object exists.
    virtual BOOL OnCreated(CWnd*) { return TRUE; }

    [[nodiscard]] CWnd* GetWindowObject() const { return m_window.get(); }

private:
    [[nodiscard]] bool CreateWindowObject();

    int m_templateId;
    const CRuntimeClass* m_windowClass;
    DWORD m_style;
    std::unique_ptr<CWnd> m_window;
    HWND m_parent = nullptr;
};

// A run-time page whose window is a dialog of class T.
template <class T>
class CImplRuntimeDialogPage : public CImplRuntimePage
{
public:
    explicit CImplRuntimeDialogPage(int templateId, DWORD style = WS_CHILD)
        : CImplRuntimePage(RUNTIME_CLASS(T), templateId, style)
    {
    }
};

} // namespace lib::pageset
