#pragma once

#include "gui/lib/pageset/PageSetList.h"

namespace lib::pageset
{

// The page list of a wizard: Next and Previous commands go on to the wizard's window.
class CWizardPageSetList : public CPageSetList
{
public:
    using CPageSetList::AddPage;

    // Passes 501 (Next) and 502 (Previous) to the owner window as WM_COMMAND and answers 0.
    int OnCommand(WPARAM wParam) override;
    int OnParentMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, int reserved) override;

    // With an empty name and id -1.
    int AddPage(api::IPage* page) { return AddPage(CString(), -1, page); }
    void SetOwnerWindow(HWND owner) { m_ownerWindow = owner; }
    void SetOwnerWindow(CWnd* owner);
    [[nodiscard]] HWND GetOwnerWindow() const { return m_ownerWindow; }
    virtual int OnInitialize() { return 1; }

private:
    int m_initialized = 0;
    QPointer<QWidget> m_ownerWindow;
};

} // namespace lib::pageset
