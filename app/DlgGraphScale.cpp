/*
 * Lets the user edit the two ends of a scale as text with a unit name. OnInitDialog remembers the
 * texts it shows, and OnOK compares each field with its remembered text, so that only an edited
 * field is parsed and marks the dialog as changed.
 */
#include "app/DlgGraphScale.h"

#include "app/DialogTexts.h"
#include "model/Units.h"

CDlgGraphScale::CDlgGraphScale(double maximum, double minimum, int32_t unitId, CWnd* parent)
    : CBaseDialog(IDD, parent)
    , m_dMaximum(maximum)
    , m_dMinimum(minimum)
    , m_nUnit(unitId)
{
}

BOOL CDlgGraphScale::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    ApplyDialogTexts(*this, IDD);
    m_shownMinimum = FormatValueWithUnitName(m_nUnit, m_dMinimum);
    m_shownMaximum = FormatValueWithUnitName(m_nUnit, m_dMaximum);
    SetDlgItemText(IDC_MINIMUM, m_shownMinimum);
    SetDlgItemText(IDC_MAXIMUM, m_shownMaximum);
    return TRUE;
}

void CDlgGraphScale::OnOK()
{
    m_bChanged = false;
    m_dMinimum = ReadValue(IDC_MINIMUM, m_shownMinimum, m_dMinimum);
    m_dMaximum = ReadValue(IDC_MAXIMUM, m_shownMaximum, m_dMaximum);
    CBaseDialog::OnOK();
}

double CDlgGraphScale::ReadValue(int id, const CString& shown, double value)
{
    CString text;
    GetDlgItemText(id, text);
    // The text shown rounds the value to six decimals: taken back unchanged, it keeps the value exact.
    if (text == shown)
        return value;
    m_bChanged = true;
    return ParseScaleValue(text, m_nUnit);
}

double CDlgGraphScale::ParseScaleValue(const CString& text, int32_t unitId)
{
    const int end = FindNumberEnd(text);
    // The text is split where the number ends: the left part is parsed as the value and the rest
    // is looked up as a unit name.
    const double number = ParseValueWithUnit(text.Left(end));
    const CString name = text.Mid(end);
    // The shown values are already in the trend's unit: its own name scales nothing.
    if (name.IsEmpty() || name == GetUnitName(unitId))
        return number;
    const double named = GetUnitFactorByName(name);
    if (named == 0.0)
        return 0.0;
    const SUnitInfo* shown = FindUnitById(unitId);
    // With a factor of 1000 for the shown unit and 1 for the entered one, 2 becomes 2000. An
    // unknown shown unit counts as factor 1.
    return number * (shown != nullptr ? shown->factor : 1.0) / named;
}
