/*
 * Lets a dialog serve as a reference-counted page: calls of the page interface become window
 * calls, and page-set messages become calls of OnCancel, Commit and Initialize. Create makes the
 * window, Move and OnPageEvent do nothing without it, and Destroy closes it through WM_CLOSE in
 * WindowProc. The reference count decides how long the object lives, so a caller with a single
 * reference must treat Destroy as its last use of the page.
 */
#pragma once

#include "core/lib/utils/ImplRefCount.h"
#include "gui/api/Page.h"
#include "gui/lib/gui/DialogEx.h"
#include "gui/lib/pageset/PageSetCode.h"

namespace lib::pageset
{

// A dialog that is a page itself. Its window is made by Create and goes with WM_CLOSE, which gives up one
// reference; a window that Qt destroys with its parent leaves the page without window.
template <class T = lib::gui::CDialogEx>
class CImplPage : public T, public CImplRefCount<api::IPage>
{
public:
    // The template id serves as the page id too, the one that GetId reports.
    explicit CImplPage(UINT templateId, CWnd* parent = nullptr)
        : T(templateId, parent)
        , m_pageTemplateId(static_cast<int>(templateId))
        , m_pageId(static_cast<int>(templateId))
    {
    }

    using T::Create;
    using T::GetWindow;

    int Commit() override { return 1; }
    void Reserved() override {}
    int Initialize() override { return 1; }
    [[nodiscard]] int Create(HWND parent, int, DWORD) override
    {
        // A second Create keeps the existing window and reports success.
        if (this->m_hWnd != nullptr)
            return 1;
        return T::Create(static_cast<UINT>(m_pageTemplateId), CWnd::FromHandle(parent)) ? 1 : 0;
    }
    int Destroy() override
    {
        if (this->m_hWnd == nullptr)
        {
            // Without a window no WM_CLOSE can give up the reference, so it is done here.
            Release();
            return 1;
        }
        // Its handling destroys the window and gives up the reference; nothing of the page is used after.
        this->SendMessage(WM_CLOSE);
        return 1;
    }
    [[nodiscard]] HWND GetWindow() const override { return this->m_hWnd; }
    int Move(const RECT* rect) override
    {
        if (this->m_hWnd == nullptr || rect == nullptr)
            return 0;
        return this->SetWindowPos(&CWnd::wndTop, rect->left, rect->top, rect->right - rect->left,
                                  rect->bottom - rect->top, SWP_NOACTIVATE);
    }
    [[nodiscard]] int GetId() const override { return m_pageId; }
    int OnPageEvent(UINT message, int flag) override
    {
        if (this->m_hWnd == nullptr)
            return 0;
        switch (message)
        {
        case WM_SETFOCUS:
            this->SetFocus();
            this->Invalidate(FALSE);
            return 1;
        case WM_SHOWWINDOW:
            // ModifyStyle takes the bits to remove first: flag 0 removes WS_VISIBLE, another value
            // adds it.
            this->ModifyStyle(flag != 0 ? 0 : WS_VISIBLE, flag != 0 ? WS_VISIBLE : 0);
            return 1;
        default:
            return 0;
        }
    }

    [[nodiscard]] void* GetPageData() const { return m_pageData; }
    [[nodiscard]] int GetPageTemplateId() const { return m_pageTemplateId; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_CLOSE:
            this->DestroyWindow();
            // Release comes last because it may delete the page; the return skips the base
            // handling, which would touch the object again.
            Release();
            return 0;
        case WM_SETFOCUS:
            if (CWnd* first = T::GetWindow(GW_CHILD))
                first->SetFocus();
            break;
        case WM_GETDLGCODE:
            // Claims no keys, so Tab, the arrows and Enter stay with the dialog's keyboard
            // handling.
            return 0;
        case WM_PAGESET:
            OnPageSetMessage(wParam, lParam);
            break;
        default:
            break;
        }
        return T::WindowProc(message, wParam, lParam);
    }

private:
    void OnPageSetMessage(WPARAM code, LPARAM lParam)
    {
        switch (code)
        {
        case PSC_CANCEL:
            this->OnCancel();
            break;
        case PSC_COMMIT:
            Commit();
            break;
        case PSC_INIT:
            Initialize();
            break;
        case PSC_SETDATA:
            m_pageData = reinterpret_cast<void*>(lParam);
            break;
        default:
            break;
        }
    }

    // Set by PSC_SETDATA, kept as given and not freed here.
    void* m_pageData = nullptr;
    int m_pageTemplateId;
    int m_pageId;
};

// A page dialog; a layer without behaviour of its own.
template <class T = lib::gui::CDialogEx>
class CImplDialogPage : public CImplPage<T>
{
public:
    using CImplPage<T>::CImplPage;
};

} // namespace lib::pageset
