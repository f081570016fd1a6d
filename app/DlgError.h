#pragma once

#include "gui/shared/BaseDialog.h"

#include <vector>

// A block of error text in a read-only field, with one Close button (the OK id). It has no owner window.
class CDlgError : public shared::CBaseDialog
{
public:
    static constexpr UINT IDD = 317;
    static constexpr int IDC_TEXT = 1004;

    CDlgError();

    BOOL OnInitDialog() override;

    // Runs the dialog with the caption "Failed.." and the text; true when it ended with OK.
    bool Show(const CString& text);

    [[nodiscard]] const CString& GetCaption() const { return m_caption; }
    [[nodiscard]] const CString& GetText() const { return m_text; }

private:
    CString m_caption;
    CString m_text;
};

// The lines joined, each followed by "\r\n".
[[nodiscard]] CString JoinErrorList(const std::vector<CString>& list);
// Shows the lines in the error dialog; true when it ended with OK.
bool ShowErrorList(const std::vector<CString>& list);
