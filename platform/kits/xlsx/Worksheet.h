#pragma once

#include "platform/base/String.h"
#include "platform/kits/xlsx/CellStyle.h"

#include <vector>

struct lxw_worksheet;

namespace platform::xlsx
{

class CWorkbook;

// A worksheet filled row by row from the first column; made and owned by its workbook.
class CWorksheet
{
public:
    // The most rows a worksheet of the format holds.
    static constexpr int kMaxRows = 1048576;

    CWorksheet(CWorkbook& workbook, lxw_worksheet* sheet, const CString& title, int rowLimit);
    CWorksheet(const CWorksheet&) = delete;
    CWorksheet& operator=(const CWorksheet&) = delete;

    // Appends a row of text cells; false when the sheet is full, a style is unknown or a text is too long
    // for a cell. An empty row only moves on to the next one.
    [[nodiscard]] bool AddRow(const std::vector<SCell>& cells);

    [[nodiscard]] const CString& GetTitle() const { return m_title; }
    [[nodiscard]] int GetRowCount() const { return m_rows; }
    [[nodiscard]] int GetRowLimit() const { return m_rowLimit; }
    [[nodiscard]] bool IsFull() const { return m_rows >= m_rowLimit; }

private:
    CWorkbook& m_workbook;
    lxw_worksheet* m_sheet;
    CString m_title;
    int m_rowLimit;
    int m_rows = 0;
};

} // namespace platform::xlsx
