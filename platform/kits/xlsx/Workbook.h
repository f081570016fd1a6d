#pragma once

#include "platform/base/String.h"
#include "platform/kits/xlsx/CellStyle.h"
#include "platform/kits/xlsx/Worksheet.h"

#include <filesystem>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_format;

namespace platform::xlsx
{

// An XLSX workbook built in memory and written once by Save. The file is assembled in a private staging
// folder and then copied over the target through the safe writer, so a failed save leaves an existing
// target as it was.
class CWorkbook
{
public:
    CWorkbook();
    ~CWorkbook();
    CWorkbook(const CWorkbook&) = delete;
    CWorkbook& operator=(const CWorkbook&) = delete;

    // False when the workbook could not be made; every later operation then fails.
    [[nodiscard]] bool IsValid() const { return m_book != nullptr; }

    // The new style's index, or -1 on failure.
    [[nodiscard]] int AddStyle(const SCellStyle& style);
    // Null for a title the format refuses (empty, too long, a character it forbids, or taken).
    [[nodiscard]] CWorksheet* AddSheet(const CString& title);
    [[nodiscard]] int GetSheetCount() const { return static_cast<int>(m_sheets.size()); }
    // Writes the workbook; it can be saved once.
    [[nodiscard]] bool Save(const CString& path);

    // Test seam: the rows a worksheet added afterwards holds, at most the format's limit.
    void SetRowLimit(int rows);

    // The style's format; null for the default style. False for an unknown index.
    [[nodiscard]] bool GetFormat(int style, lxw_format*& format) const;

private:
    [[nodiscard]] bool CopyToTarget(const CString& path) const;
    void RemoveStaging();

    lxw_workbook* m_book = nullptr;
    std::filesystem::path m_staging;
    std::vector<lxw_format*> m_formats;
    std::vector<std::unique_ptr<CWorksheet>> m_sheets;
    int m_rowLimit = CWorksheet::kMaxRows;
};

} // namespace platform::xlsx
