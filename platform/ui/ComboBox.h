#pragma once

#include "platform/ui/Wnd.h"

// A drop-down list (CBS_DROPDOWNLIST) or a drop-down field with a list (CBS_DROPDOWN) ("ComboBox").
// A choice of the user reaches the parent as CBN_SELCHANGE then CBN_SELENDOK; typing in the field as
// CBN_EDITCHANGE. With CBS_SORT, AddString keeps the list in order, ignoring the case of letters.
class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, LPTSTR buffer) const;
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data)
    {
        return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
    }
    // The first item from after start (-1: from the top) that begins with the text / equals it, case
    // ignored; CB_ERR when none.
    int FindString(int start, LPCTSTR text) const;
    int FindStringExact(int start, LPCTSTR text) const;
    int SelectString(int start, LPCTSTR text);
    BOOL LimitText(int maxChars);
    BOOL GetDroppedState() const;
    void ShowDropDown(BOOL show = TRUE);
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& ComboBoxWindowClass();
} // namespace platform::ui
