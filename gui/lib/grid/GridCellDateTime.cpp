/*
 * Keeps a date value and the cell's text in step: the end of an edit parses the text, and SetTime
 * stores the result and rewrites the text in the fixed format.
 */
#include "gui/lib/grid/GridCellDateTime.h"

namespace lib::mfcgridctrl
{

IMPLEMENT_DYNCREATE(CGridCellDateTime, CGridCellButton)

void CGridCellDateTime::SetTime(const COleDateTime& value)
{
    m_value = value;
    SetText(m_value.Format(u"%Y-%m-%d %H:%M:%S"));
    InvalidateCell();
}

void CGridCellDateTime::ParseText(LPCTSTR text)
{
    COleDateTime parsed;
    // Null text is parsed as an empty string.
    if (parsed.ParseDateTime(text != nullptr ? text : u""))
    {
        SetTime(parsed);
        return;
    }
    COleDateTime invalid(0.0);
    invalid.SetStatus(COleDateTime::invalid);
    SetTime(invalid);
}

void CGridCellDateTime::OnEndEdit()
{
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
    const CString text(GetText());
    ParseText(text);
}

} // namespace lib::mfcgridctrl
