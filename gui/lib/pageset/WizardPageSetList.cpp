/*
 * Splits a wizard's commands between its owner window and the base list, and ties the page list to
 * the life of the parent window.
 */
#include "gui/lib/pageset/WizardPageSetList.h"

namespace lib::pageset
{

namespace
{
constexpr WPARAM kNextCommand = 501;
constexpr WPARAM kPreviousCommand = 502;
} // namespace

int CWizardPageSetList::OnCommand(WPARAM wParam)
{
    if (wParam != kNextCommand && wParam != kPreviousCommand)
        return CPageSetList::OnCommand(wParam);
    if (m_ownerWindow != nullptr)
        ::SendMessage(m_ownerWindow, WM_COMMAND, wParam, 0);
    return 0;
}

int CWizardPageSetList::OnParentMessage(UINT message, WPARAM, LPARAM, LRESULT*, int)
{
    if ((message == WM_CREATE || message == WM_INITDIALOG) && m_initialized == 0)
    {
        // The flag is set on a nonzero answer only, so after a 0 the next creation message tries
        // again.
        if (OnInitialize() != 0)
            m_initialized = 1;
    }
    else if (message == WM_DESTROY)
    {
        RemoveAll();
    }
    return 1;
}

void CWizardPageSetList::SetOwnerWindow(CWnd* owner)
{
    // A null owner leaves the earlier window in place.
    if (owner != nullptr)
        m_ownerWindow = owner->GetSafeHwnd();
}

} // namespace lib::pageset
