#include "app/DialogTexts.h"

#include "core/lib/translate/Translate.h"
#include "platform/ui/Wnd.h"

void ApplyDialogTexts(CWnd& dialog, std::initializer_list<SDialogText> texts)
{
    for (const SDialogText& text : texts)
    {
        const CString translated = TranslateKey(text.key, text.english);
        if (text.id == 0)
        {
            dialog.SetWindowText(translated);
            continue;
        }
        if (CWnd* control = dialog.GetDlgItem(text.id))
            control->SetWindowText(translated);
    }
}
