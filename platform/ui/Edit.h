#pragma once

#include "platform/ui/Wnd.h"

// A single-line or multi-line text field ("Edit"). Changes of its text reach the parent as EN_CHANGE
// (a multi-line field's are not reported when the program sets the text, as on Windows).
class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetLimitText(UINT maxChars);
    void LimitText(int maxChars = 0) { SetLimitText(static_cast<UINT>(maxChars)); }
    UINT GetLimitText() const;
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    int GetLineCount() const;
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& EditWindowClass();
} // namespace platform::ui
