#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Wnd.h"

// The tool bar of the print-out views: Print and Export PDF, with a gap between them. Its buttons' commands
// go to the owner, the view.
class CPrintOutToolBar : public CWnd
{
    DECLARE_DYNAMIC(CPrintOutToolBar)

public:
    static constexpr UINT kWindowId = 59400;
    static constexpr DWORD kStyle = 0x50402808;

    CPrintOutToolBar();
    ~CPrintOutToolBar() override;

    // The bar as a child of the owner, with its two buttons.
    BOOL CreateBar(CWnd* owner);
    // Asks the owner's update handlers whether each button is enabled.
    void UpdateButtons(CCmdTarget* target);
    [[nodiscard]] CButton& GetPrintButton() { return m_print; }
    [[nodiscard]] CButton& GetPdfButton() { return m_pdf; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CButton m_print;
    CButton m_pdf;
};
