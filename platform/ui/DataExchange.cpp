/*
 * Moves values between a dialog's controls and the variables behind them, in the direction given
 * by m_bSaveAndValidate. The exchange routines look their control up through PrepareCtrl or
 * PrepareEditCtrl, which also record it in the exchange object. The length and range checks take
 * no control id, and a failure puts the focus on the recorded control, so a check has to come
 * right after the exchange of the value it checks. Rejected input shows a message and then calls
 * Fail, whose exception skips the exchanges still to come; values stored before it stay stored.
 */
#include "platform/ui/DataExchange.h"

#include "platform/base/Prompt.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"

#include <QLineEdit>
#include <QLocale>
#include <QWidget>

#include <cerrno>
#include <climits>
#include <cmath>

// A missing control throws directly, not through Fail: the focus stays where it is, and the
// control recorded earlier stays recorded.
HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (control == nullptr)
    {
        throw platform::ui::CDataExchangeFailure{};
    }
    m_hWndLastControl = control;
    // Cleared on each lookup and set again by PrepareEditCtrl, so that DDV_MaxChars does not send
    // an edit limit to a check box or list prepared after an edit field.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // The focus moves only when saving; a failure while loading just throws.
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr)
    {
        m_hWndLastControl->setFocus(Qt::OtherFocusReason);
        // With the rejected text selected, the user's next typing replaces it. Widgets other than
        // a QLineEdit get the focus alone.
        if (auto* edit = qobject_cast<QLineEdit*>(m_hWndLastControl))
        {
            edit->selectAll();
        }
    }
    throw platform::ui::CDataExchangeFailure{};
}

namespace
{

void Tell(const CString& text)
{
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

CString TextOf(HWND control)
{
    return platform::ui::GetWidgetText(control);
}

QString Trimmed(HWND control)
{
    return platform::ui::QStringFromCString(TextOf(control)).trimmed();
}

// Reads into 64 bits and compares with the bounds of T before narrowing, so 3000000000 is accepted
// for a UINT but refused for an int instead of wrapping. The format has to match T, as the value
// is passed to Format unconverted.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int id, T& value, long long low, long long high,
                     const char16_t* format)
{
    HWND control = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate)
    {
        CString text;
        text.Format(format, value);
        platform::ui::SetWidgetText(control, text);
        return;
    }
    bool ok = false;
    // Blanks around the number are dropped; an empty field is not a number and is rejected like
    // other text.
    const long long read = QLocale::c().toLongLong(Trimmed(control), &ok);
    if (!ok || read < low || read > high)
    {
        Tell(u"Please enter an integer.");
        // Fail does not return, so the assignment below sees only a value in range, and a rejected
        // text leaves the variable as it was.
        pDX->Fail();
    }
    value = static_cast<T>(read);
}

template <class T>
void ExchangeReal(CDataExchange* pDX, int id, T& value, int digits)
{
    HWND control = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate)
    {
        CString text;
        // A float is widened to double here, and six digits hide the noise this brings: 0.1f
        // widens to about 0.100000001490, which %.6g still shows as 0.1.
        text.Format(digits == 15 ? u"%.15g" : u"%.6g", static_cast<double>(value));
        platform::ui::SetWidgetText(control, text);
        return;
    }
    bool ok = false;
    const double read = QLocale::c().toDouble(Trimmed(control), &ok);
    // Qt can read texts such as "inf" and "nan" successfully, so ok alone does not prove an
    // ordinary number.
    if (!ok || !std::isfinite(read))
    {
        Tell(u"Please enter a number.");
        pDX->Fail();
    }
    value = static_cast<T>(read);
}

} // namespace

// Text is taken as it stands, neither trimmed nor checked, so an empty field is valid here.
void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
    {
        value = TextOf(control);
    }
    else
    {
        platform::ui::SetWidgetText(control, value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    ExchangeInteger(pDX, id, value, INT_MIN, INT_MAX, u"%d");
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    // The lower bound of 0 rejects "-1", which the cast to UINT would otherwise turn into a huge
    // number.
    ExchangeInteger(pDX, id, value, 0, UINT_MAX, u"%u");
}

void DDX_Text(CDataExchange* pDX, int id, long& value)
{
    ExchangeInteger(pDX, id, value, LONG_MIN, LONG_MAX, u"%ld");
}

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    ExchangeReal(pDX, id, value, 15);
}

void DDX_Text(CDataExchange* pDX, int id, float& value)
{
    ExchangeReal(pDX, id, value, 6);
}

// When loading, a value outside 0 to 2 is shown as unchecked: both -1 and 3 become 0. The variable
// itself is not corrected.
void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
    {
        value = static_cast<int>(::SendMessage(control, BM_GETCHECK));
    }
    else
    {
        ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value));
    }
}

// Walks the siblings in child order and counts only radio buttons. With radios A and B, a label
// between them, and a radio C that has WS_GROUP, the group is A and B, and B checked gives 1.
void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    HWND first = pDX->PrepareCtrl(id);
    QWidget* parent = first->parentWidget();
    std::vector<QWidget*> group;
    bool inGroup = false;
    for (QObject* object : parent->children())
    {
        auto* w = qobject_cast<QWidget*>(object);
        if (w == nullptr || w->isWindow())
        {
            continue;
        }
        // Tested before WS_GROUP, because the first button normally has that style itself and
        // would end its own group at once.
        if (w == first)
        {
            inGroup = true;
        }
        else if (inGroup && (platform::ui::WindowStyle(w) & WS_GROUP) != 0)
        {
            break;
        }
        const DWORD kind = platform::ui::WindowStyle(w) & BS_TYPEMASK;
        if (inGroup && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) &&
            platform::ui::WindowClassOf(w) != nullptr)
        {
            group.push_back(w);
        }
    }
    if (pDX->m_bSaveAndValidate)
    {
        // Stays -1 when nothing is checked; if several buttons are, the last one wins.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
        {
            if (::SendMessage(group[i], BM_GETCHECK) == BST_CHECKED)
            {
                value = static_cast<int>(i);
            }
        }
        return;
    }
    // All buttons of the group are written, so -1 or an index past the end leaves the whole group
    // unchecked.
    for (std::size_t i = 0; i < group.size(); ++i)
    {
        ::SendMessage(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    // The cast is not checked at run time, so the id has to belong to a combo box.
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(id)));
    if (pDX->m_bSaveAndValidate)
    {
        index = combo->GetCurSel();
    }
    else
    {
        combo->SetCurSel(index);
    }
}

namespace
{
void ExchangeComboString(CDataExchange* pDX, int id, CString& value, bool exact)
{
    HWND control = pDX->PrepareCtrl(id);
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(control));
    if (pDX->m_bSaveAndValidate)
    {
        const int index = combo->GetCurSel();
        // The two low style bits hold the kind of combo box. The kinds with an edit part may
        // contain typed text that is no entry, so for them the window text is read instead.
        if (index != CB_ERR && (platform::ui::WindowStyle(control) & 0x3) == CBS_DROPDOWNLIST)
        {
            combo->GetLBText(index, value);
        }
        else
        {
            value = TextOf(control);
        }
        return;
    }
    // Only this search differs between the two public routines; saving is the same for both.
    const int index = exact ? combo->FindStringExact(-1, value) : combo->FindString(-1, value);
    if (index != CB_ERR)
    {
        combo->SetCurSel(index);
    }
    else if ((platform::ui::WindowStyle(control) & 0x3) != CBS_DROPDOWNLIST)
    {
        // The old selection is dropped first, so that clearing it cannot disturb the text written
        // next. A drop-down list cannot show a text it does not contain and keeps its selection.
        combo->SetCurSel(-1);
        platform::ui::SetWidgetText(control, value);
    }
}
} // namespace

void DDX_CBString(CDataExchange* pDX, int id, CString& value)
{
    ExchangeComboString(pDX, id, value, false);
}

void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value)
{
    ExchangeComboString(pDX, id, value, true);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* list = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(id)));
    if (pDX->m_bSaveAndValidate)
    {
        index = list->GetCurSel();
    }
    else
    {
        list->SetCurSel(index);
    }
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value)
{
    auto* list = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(id)));
    if (pDX->m_bSaveAndValidate)
    {
        const int index = list->GetCurSel();
        // Emptied first, so that no selection yields an empty string rather than the old value.
        value.Empty();
        if (index != LB_ERR)
        {
            list->GetText(index, value);
        }
        return;
    }
    // A text that is not found gives LB_ERR, which is -1, and so clears the selection.
    list->SetCurSel(list->FindStringExact(-1, value));
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // The exchange runs again on each UpdateData, but a window can be subclassed only once. On
    // this path no control is recorded either.
    if (control.m_hWnd != nullptr)
    {
        return;
    }
    HWND hwnd = pDX->PrepareCtrl(id);
    if (!control.SubclassWindow(hwnd))
    {
        pDX->Fail();
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars)
{
    if (!pDX->m_bSaveAndValidate)
    {
        // Loading checks nothing; it passes the limit to the edit field prepared just before.
        if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl)
        {
            ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
        }
        return;
    }
    if (value.GetLength() > maxChars)
    {
        CString text;
        text.Format(u"Please enter no more than %d characters.", maxChars);
        Tell(text);
        pDX->Fail();
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Both bounds are allowed values: with 1 and 10, 10 passes and 11 fails. When loading, a value
    // out of range is let through.
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    {
        CString text;
        text.Format(u"Please enter an integer between %d and %d.", minVal, maxVal);
        Tell(text);
        pDX->Fail();
    }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    {
        CString text;
        text.Format(u"Please enter an integer between %u and %u.", minVal, maxVal);
        Tell(text);
        pDX->Fail();
    }
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    {
        CString text;
        // %g shows six significant digits, so a bound of 1234567 appears as 1.23457e+06, while the
        // comparison uses the exact value.
        text.Format(u"Please enter a number between %g and %g.", minVal, maxVal);
        Tell(text);
        pDX->Fail();
    }
}
