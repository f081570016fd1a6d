/*
 * Writes rows of text cells into a libxlsxwriter worksheet. Every style of a row is looked up
 * through the owning workbook before the first cell is written, so an unknown style leaves the
 * sheet untouched.
 */
#include "platform/kits/xlsx/Worksheet.h"

#include "platform/kits/xlsx/Workbook.h"

#include <xlsxwriter.h>

#include <string>

namespace platform::xlsx
{

CWorksheet::CWorksheet(CWorkbook& workbook, lxw_worksheet* sheet, const CString& title, int rowLimit)
    : m_workbook(workbook)
    , m_sheet(sheet)
    , m_title(title)
    , m_rowLimit(rowLimit)
{
}

bool CWorksheet::AddRow(const std::vector<SCell>& cells)
{
    // A saved workbook has freed its sheets.
    if (!m_workbook.IsValid() || IsFull() || cells.size() > LXW_COL_MAX)
        return false;
    std::vector<lxw_format*> formats(cells.size(), nullptr);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        if (!m_workbook.GetFormat(cells[i].style, formats[i]))
            return false;
    }
    const auto row = static_cast<lxw_row_t>(m_rows);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const std::string text = cells[i].text.ToUtf8();
        // A refused text ends the row with its earlier cells already written and m_rows unchanged,
        // so the next AddRow starts on the same row.
        if (worksheet_write_string(m_sheet, row, static_cast<lxw_col_t>(i), text.c_str(), formats[i]) !=
            LXW_NO_ERROR)
            return false;
    }
    ++m_rows;
    return true;
}

} // namespace platform::xlsx
