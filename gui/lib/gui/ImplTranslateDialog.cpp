/*
 * Tells by window class which texts of a dialog are labels, and replaces a window's text with its
 * translation.
 */
#include "gui/lib/gui/ImplTranslateDialog.h"

namespace lib::translate
{

bool IsTranslatableWindow(HWND window)
{
    char16_t className[64] = {};
    if (window == nullptr || GetClassName(window, className, 64) <= 0)
    {
        return false;
    }
    const CString name(className);
    // Case is ignored because Windows does not distinguish it in class names.
    return name.CompareNoCase(u"Static") == 0 || name.CompareNoCase(u"Button") == 0;
}

void TranslateWindowText(CWnd* window)
{
    if (window == nullptr || window->m_hWnd == nullptr)
    {
        return;
    }
    CString text;
    window->GetWindowText(text);
    const CString translated = TranslateText(text);
    if (translated != text)
    {
        window->SetWindowText(translated);
    }
}

} // namespace lib::translate
