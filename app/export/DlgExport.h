#pragma once

#include "app/export/ExportResult.h"
#include "platform/base/String.h"

#include <vector>

class CCriticalSection;
class CMeasurementNode;

namespace platform::xlsx
{
class CWorkbook;
class CWorksheet;
struct SCell;
} // namespace platform::xlsx

// The export of a node's readings: one temperature or vibration measurement to a CSV file, or a node and
// its subtree to an XLSX workbook with one worksheet per node. The routines of a dialog that is never shown:
// they write the file and return the outcome, and only OnSaveAs and OnOK ask or tell through the prompt.
// The node is not counted; each data set is read under the project's lock.
class CDlgExport
{
public:
    explicit CDlgExport(CCriticalSection* projectLock = nullptr);

    // Stores the node and runs OnSaveAs; returns 1.
    int ExportNode(CMeasurementNode* node);
    // Asks for the file and, when the user confirms, stores the path and runs OnOK.
    void OnSaveAs();
    // Exports to the stored path and shows the outcome's message, if any.
    void OnOK();

    // The export by the path's extension ("csv" or "xlsx", in any case); anything else does nothing.
    [[nodiscard]] SExportResult Export();
    [[nodiscard]] SExportResult ExportCsv();
    [[nodiscard]] SExportResult ExportXlsx();

    void SetNode(CMeasurementNode* node) { m_node = node; }
    [[nodiscard]] CMeasurementNode* GetNode() const { return m_node; }
    void SetFilePath(const CString& path) { m_filePath = path; }
    [[nodiscard]] const CString& GetFilePath() const { return m_filePath; }

    // Test seam: fewer rows per worksheet than the format holds.
    void SetSheetRowLimit(int rows) { m_sheetRowLimit = rows; }

private:
    using Row = std::vector<platform::xlsx::SCell>;
    // The worksheets of one node: a node whose rows do not fit one worksheet goes on in further ones.
    struct SNodeSheets
    {
        CMeasurementNode* node = nullptr;
        int number = 0;
        int part = 1;
        platform::xlsx::CWorksheet* sheet = nullptr;
        Row columns;
    };

    // Rows 1 to 3: name, path and unit.
    [[nodiscard]] bool WriteSheetHeader(platform::xlsx::CWorksheet& sheet, CMeasurementNode* node) const;
    // One worksheet and those of the children; 0 on failure.
    [[nodiscard]] int WriteNodeSheet(platform::xlsx::CWorkbook& workbook, CMeasurementNode* node,
                                     int& counter);
    [[nodiscard]] bool WriteDataRows(platform::xlsx::CWorkbook& workbook, SNodeSheets& sheets);
    [[nodiscard]] bool AddDataRow(platform::xlsx::CWorkbook& workbook, SNodeSheets& sheets, const Row& row);
    [[nodiscard]] bool StartSheet(platform::xlsx::CWorkbook& workbook, SNodeSheets& sheets,
                                  const CString& title);

    CCriticalSection* m_lock;
    CMeasurementNode* m_node = nullptr;
    CString m_filePath;
    int m_headerStyle = -1;
    int m_dataStyle = -1;
    int m_sheetRowLimit = 0;
};
