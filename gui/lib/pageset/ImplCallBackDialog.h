#pragma once

#include "gui/api/Page.h"
#include "gui/lib/pageset/PageSetCode.h"
#include "platform/ui/Wnd.h"

#include <QPointer>
#include <QWidget>

#include <type_traits>

namespace lib::pageset
{

// Whether a page's own message goes on to its parent: commands, notifications, timers and every private
// message (so every WM_PAGESET the page receives).
constexpr bool IsRelayedPageMessage(UINT message)
{
    return message == WM_COMMAND || message == WM_NOTIFY || message == WM_TIMER ||
           (message >= WM_USER && message <= WM_APP);
}

// A dialog that relays its own messages to its parent (PSC_RELAY with a PageMessageRecord), after it has
// handled them; the parent's answer is dropped.
template <class T>
class CImplCallBackDialog : public T
{
public:
    using T::T;

    BOOL Create(UINT templateId, CWnd* parent = nullptr) override
    {
        m_callbackPageId = static_cast<int>(templateId);
        return T::Create(templateId, parent);
    }
    using T::Create;

    // The page id of a page object, else the template id this dialog was created from.
    [[nodiscard]] int GetCallbackPageId() const
    {
        if constexpr (std::is_base_of_v<api::IPage, T>)
            return T::GetId();
        else
            return m_callbackPageId;
    }

    // The record of the initialisation goes to the parent once; the dialog's own initialisation does not
    // run: a run-time page's texts are translated by its creation.
    BOOL OnInitDialog() override
    {
        if (!m_initRelayed)
        {
            m_initRelayed = true;
            RelayToParent(WM_INITDIALOG, 0, 0);
        }
        this->Invalidate(TRUE);
        return TRUE;
    }

    // Enter and Escape in a page belong to the frame's dialog handling (default button, Cancel).
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) &&
            (this->GetStyle() & WS_CHILD) != 0)
            return FALSE;
        return T::PreTranslateMessage(pMsg);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE)
        {
            // A page object's handling destroys the window and may delete the page with its reference.
            if constexpr (std::is_base_of_v<api::IPage, T>)
                return T::WindowProc(message, wParam, lParam);
            T::WindowProc(message, wParam, lParam);
            this->DestroyWindow();
            return 0;
        }
        const LRESULT result = T::WindowProc(message, wParam, lParam);
        Relay(message, wParam, lParam);
        return result;
    }

    void Relay(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (!IsRelayedPageMessage(message))
            return;
        if (message == WM_PAGESET && wParam == PSC_GETID && lParam != 0)
            *reinterpret_cast<int*>(lParam) = GetCallbackPageId();
        RelayToParent(message, wParam, lParam);
    }

    void RelayToParent(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (this->m_hWnd == nullptr)
            return;
        if (!m_parentCached)
        {
            m_parentCached = true;
            CWnd* parent = this->GetParent();
            m_parent = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
        }
        if (m_parent == nullptr)
            return;
        PageMessageRecord record{this->m_hWnd, GetCallbackPageId(), message, wParam, lParam};
        ::SendMessage(m_parent, WM_PAGESET, PSC_RELAY, reinterpret_cast<LPARAM>(&record));
    }

private:
    QPointer<QWidget> m_parent;
    int m_callbackPageId = 0;
    bool m_parentCached = false;
    bool m_initRelayed = false;
};

} // namespace lib::pageset
