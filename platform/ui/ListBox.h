#pragma once

#include "platform/ui/Wnd.h"

// A list of texts ("ListBox"). A change of the selection by the user reaches the parent as LBN_SELCHANGE
// (with LBS_NOTIFY), a double click as LBN_DBLCLK.
class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    int FindStringExact(int start, LPCTSTR text) const;
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& ListBoxWindowClass();
} // namespace platform::ui
