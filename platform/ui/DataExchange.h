#pragma once

#include "platform/base/String.h"
#include "platform/ui/Wnd.h"

// One run of a dialog's data exchange: to the controls (m_bSaveAndValidate FALSE) or from them.
class CDataExchange
{
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate)
        , m_pDlgWnd(dialog)
    {
    }

    // The control of the id (the last one prepared, for the validation that follows); ends the exchange
    // when there is none.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange as failed, with the focus on the control last prepared.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

namespace platform::ui
{
// What Fail throws; UpdateData catches it and answers FALSE.
struct CDataExchangeFailure
{
};
} // namespace platform::ui

// Texts of edit fields and other windows. Numbers are written and read as the C locale does; a text
// that is not a number tells the user and fails the exchange.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
// A check box: 0, 1, 2 (indeterminate).
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The first radio button of a group (WS_GROUP up to the next one): the index of the checked one, -1 none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// Combo and list boxes by index or by text.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
// Makes the window object the control's own (once).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// Checks, when saving; each tells the user and fails the exchange. DDV_MaxChars also limits the field
// when loading.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
