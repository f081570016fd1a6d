#pragma once

#include "gui/lib/pageset/ImplCallBackDialog.h"

namespace lib::pageset
{

// A wizard page: its owner sees PSC_NEXTPAGE through this layer's relay and every other message through
// T's; then the page's own hooks run, so the owner sees activation, leaving and data before the page.
template <class T>
class CImplWizardPage : public CImplCallBackDialog<T>
{
public:
    using CImplCallBackDialog<T>::CImplCallBackDialog;

    [[nodiscard]] virtual int GetPageId() const { return this->GetCallbackPageId(); }
    virtual void OnDestroyPage() {}
    virtual void OnLeavePage(int) {}
    virtual void OnActivatePage(bool) {}
    // A non-zero page id sends the wizard to that page.
    [[nodiscard]] virtual int GetNextPageId() { return 0; }

    [[nodiscard]] void* GetWizardData() const { return m_wizardData; }
    [[nodiscard]] bool WasActivated() const { return m_activated; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if constexpr (std::is_base_of_v<api::IPage, T>)
        {
            if (message == WM_CLOSE)
                return T::WindowProc(message, wParam, lParam);
        }
        const bool nextPage = message == WM_PAGESET && wParam == PSC_NEXTPAGE;
        const LRESULT result = nextPage ? CImplCallBackDialog<T>::WindowProc(message, wParam, lParam)
                                        : T::WindowProc(message, wParam, lParam);
        if (message == WM_DESTROY)
            OnDestroyPage();
        else if (message == WM_PAGESET)
            OnPageSetMessage(wParam, lParam);
        return result;
    }

private:
    void OnPageSetMessage(WPARAM code, LPARAM lParam)
    {
        switch (code)
        {
        case PSC_SETDATA:
            m_wizardData = reinterpret_cast<void*>(lParam);
            break;
        case PSC_ACTIVATE:
        {
            const bool first = !m_activated;
            m_activated = true;
            OnActivatePage(first);
            break;
        }
        case PSC_LEAVE:
            OnLeavePage(1);
            break;
        case PSC_NEXTPAGE:
            if (lParam != 0)
            {
                if (const int id = GetNextPageId(); id != 0)
                    *reinterpret_cast<int*>(lParam) = id;
            }
            break;
        case PSC_GETID:
            if (lParam != 0)
                *reinterpret_cast<int*>(lParam) = GetPageId();
            break;
        default:
            break;
        }
    }

    void* m_wizardData = nullptr;
    bool m_activated = false;
};

} // namespace lib::pageset
