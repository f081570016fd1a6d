#pragma once

#include "core/lib/translate/Translate.h"
#include "platform/ui/Wnd.h"

namespace lib::translate
{

// True for windows whose text is a caption or label of the dialog (static texts, buttons, group
// boxes); the texts of edit fields, combo boxes and lists are the user's data.
bool IsTranslatableWindow(HWND window);
// Passes the window's whole text through TranslateText; writes it back only when it changed.
void TranslateWindowText(CWnd* window);

// Translates the dialog's caption and labels once, at the first OnInitDialog.
template <class Base>
class CImplTranslateDialog : public Base
{
public:
    using Base::Base;

    BOOL OnInitDialog() override
    {
        const BOOL result = Base::OnInitDialog();
        if (m_translated == 0)
        {
            TranslateDialogTexts();
            m_translated = 1;
        }
        return result;
    }

    [[nodiscard]] bool IsTranslated() const { return m_translated != 0; }

protected:
    // A window made again comes with the template's texts, so it is translated again.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY)
        {
            m_translated = 0;
        }
        return Base::WindowProc(message, wParam, lParam);
    }

private:
    void TranslateDialogTexts()
    {
        TranslateWindowText(this);
        EnumChildWindows(this->m_hWnd, &TranslateChild, 0);
    }

    static BOOL TranslateChild(HWND child, LPARAM)
    {
        if (IsTranslatableWindow(child))
        {
            TranslateWindowText(CWnd::FromHandle(child));
        }
        return TRUE;
    }

    int m_translated = 0;
};

} // namespace lib::translate
