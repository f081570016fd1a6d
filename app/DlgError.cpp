#include "app/DlgError.h"

#include "app/DialogTexts.h"

CDlgError::CDlgError()
    : shared::CBaseDialog(IDD, nullptr)
    , m_caption(u"Failed..")
{
}

BOOL CDlgError::OnInitDialog()
{
    shared::CBaseDialog::OnInitDialog();
    ApplyDialogTexts(*this, IDD);
    // Set after the translation pass, so that a bracketed word of a log line is not taken for a key.
    SetWindowText(m_caption);
    SetDlgItemText(IDC_TEXT, m_text);
    return TRUE;
}

bool CDlgError::Show(const CString& text)
{
    m_text = text;
    return DoModal() == IDOK;
}

CString JoinErrorList(const std::vector<CString>& list)
{
    CString text;
    for (const CString& line : list)
    {
        text += line;
        text += u"\r\n";
    }
    return text;
}

bool ShowErrorList(const std::vector<CString>& list)
{
    CDlgError dialog;
    return dialog.Show(JoinErrorList(list));
}
