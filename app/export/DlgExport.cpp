/*
 * Writes a measurement node's readings to a file whose extension selects the format. ExportNode
 * stores the node and asks for a path, OnOK runs Export and shows the message it returns, if there
 * is one. CSV holds the readings of the one node; a workbook gets at least one sheet for each node
 * of the tree below it. Readings are taken under the lock given to the constructor, and a failed
 * step ends the export with an error result.
 */
#include "app/export/DlgExport.h"

#include "core/lib/utils/StringUtils.h"
#include "model/NodePath.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/AnsiText.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/kits/xlsx/Workbook.h"

#include <string>

using platform::xlsx::CWorkbook;
using platform::xlsx::CWorksheet;
using platform::xlsx::kDefaultStyle;
using platform::xlsx::SCellStyle;

CString ExportFailedText(const CString& path)
{
    return u"Failed to open file [" + path + u"]";
}

namespace
{

// CSV lines in the file's code page, written through the safe writer in blocks.
class CCsvOutput
{
public:
    explicit CCsvOutput(platform::CSafeFileWriter& writer)
        : m_writer(writer)
    {
    }

    void Line(const CString& line)
    {
        if (m_failed)
            return;
        // The check follows the append, so a block may exceed 64 KB by part of a line; lines are
        // never split between two writes.
        m_buffer += ToAnsiText(line);
        if (m_buffer.size() >= kBlock)
            WriteBuffer();
    }

    // Writes what is left; false once any write failed.
    [[nodiscard]] bool Finish()
    {
        // Must run before the writer's Commit, or the last partial block would be missing from the
        // file.
        WriteBuffer();
        return !m_failed;
    }

private:
    void WriteBuffer()
    {
        // A failure is final: later lines are dropped, and the buffer is emptied either way.
        if (!m_failed && !m_buffer.empty())
            m_failed = !m_writer.Write(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    static constexpr std::size_t kBlock = 64 * 1024;
    platform::CSafeFileWriter& m_writer;
    std::string m_buffer;
    bool m_failed = false;
};

void WriteCsvLines(CCsvOutput& out, const CTemperatureMeasurementNode& node)
{
    out.Line(u"Timestamp, Temperature (\u00b0C)\r\n");
    for (int i = 0; i < node.GetSize(); ++i)
    {
        // Readings that come back null are left out without an empty line.
        if (const CTemperatureDataPoint* point = node.GetAt(i))
            out.Line(FormatString(u"%s,\t%f\r\n", FormatTimestamp(point->m_timestamp), point->m_temperature));
    }
}

void WriteCsvLines(CCsvOutput& out, const CVibrationMeasurementNode& node)
{
    out.Line(u"Timestamp, Acceleration (g-value), Speed (mm/s), Displacement (um)\r\n");
    for (int i = 0; i < node.GetSize(); ++i)
    {
        if (const CVibDataPoint* point = node.GetAt(i))
            out.Line(FormatString(u"%s,\t%f,\t%f,\t%f\r\n", FormatTimestamp(point->m_timestamp),
                                  point->m_acceleration, point->m_velocity, point->m_displacement));
    }
}

SCellStyle SheetStyle(bool bold)
{
    SCellStyle style;
    style.fontName = u"Calibri";
    style.fontSize = 12.0;
    style.themeFont = true;
    style.bold = bold;
    style.horizontal = platform::xlsx::HorizontalAlign::Left;
    style.vertical = platform::xlsx::VerticalAlign::Center;
    return style;
}

} // namespace

CDlgExport::CDlgExport(CCriticalSection* projectLock)
    : m_lock(projectLock)
{
}

int CDlgExport::ExportNode(CMeasurementNode* node)
{
    m_node = node;
    OnSaveAs();
    // Always 1, also after a cancelled or failed export; the user learns the outcome from the
    // message alone.
    return 1;
}

void CDlgExport::OnSaveAs()
{
    CString path = platform::GetPrompt().GetSaveFileName(kExportFileFilter, CString());
    if (path.IsEmpty())
        return;
    // The default extension, for a name given without one.
    if (path.ReverseFind(u'.') <= path.ReverseFind(u'/'))
        path += u".csv";
    m_filePath = path;
    OnOK();
}

void CDlgExport::OnOK()
{
    const SExportResult result = Export();
    if (result.HasMessage())
        platform::GetPrompt().MessageBox(result.message, result.caption, result.flags);
}

SExportResult CDlgExport::Export()
{
    // Shows nothing itself; the outcome travels in the result, and OnOK does the talking.
    if (m_filePath.IsEmpty())
        return SExportResult::Error(kExportNoFileNameText, kExportNoFileNameCaption);
    const int dot = m_filePath.ReverseFind(u'.');
    CString extension = dot < 0 ? CString() : m_filePath.Mid(dot + 1);
    // Lower case makes "report.XLSX" count as xlsx. Another extension, or none, exports nothing.
    extension.MakeLower();
    if (extension == u"csv")
        return ExportCsv();
    if (extension == u"xlsx")
        return ExportXlsx();
    return SExportResult::Nothing();
}

SExportResult CDlgExport::ExportCsv()
{
    if (m_node == nullptr)
        return SExportResult::Nothing();
    // CSV has one fixed set of columns per file, so only the two measurement types qualify and
    // children are not visited.
    const auto* temperature = dynamic_cast<const CTemperatureMeasurementNode*>(m_node);
    const auto* vibration = dynamic_cast<const CVibrationMeasurementNode*>(m_node);
    if (temperature == nullptr && vibration == nullptr)
        return SExportResult::Error(kExportOnlyMeasurementsText, CString());

    const SExportResult failed = SExportResult::Error(ExportFailedText(m_filePath), kExportFileAccessCaption);
    platform::CSafeFileWriter writer;
    if (!writer.Open(m_filePath))
        return failed;
    CCsvOutput out(writer);
    {
        // The block limits the lock to the reading of the points. Full blocks are written while it
        // is held; the remainder and the commit come after it is released.
        CSingleLock lock(m_lock, true);
        if (temperature != nullptr)
            WriteCsvLines(out, *temperature);
        else
            WriteCsvLines(out, *vibration);
    }
    // The order matters: Finish writes the remainder first, and when any write failed Commit is
    // not reached.
    if (!out.Finish() || !writer.Commit())
        return failed;
    return SExportResult::Written();
}

SExportResult CDlgExport::ExportXlsx()
{
    if (m_node == nullptr)
        return SExportResult::Nothing();
    CWorkbook workbook;
    // Zero or less leaves the workbook's own row limit in place.
    if (m_sheetRowLimit > 0)
        workbook.SetRowLimit(m_sheetRowLimit);
    // The styles come first because each row refers to them by the number returned here; a
    // negative number means failure.
    m_headerStyle = workbook.AddStyle(SheetStyle(true));
    m_dataStyle = workbook.AddStyle(SheetStyle(false));
    int counter = 1;
    // Evaluated left to right, so Save runs only after every sheet was built. Each kind of failure
    // gives the same file access message.
    if (m_headerStyle < 0 || m_dataStyle < 0 || WriteNodeSheet(workbook, m_node, counter) == 0 ||
        !workbook.Save(m_filePath))
        return SExportResult::Error(ExportFailedText(m_filePath), kExportFileAccessCaption);
    return SExportResult::Written();
}

bool CDlgExport::WriteSheetHeader(CWorksheet& sheet, CMeasurementNode* node) const
{
    // These three rows and the column titles added by StartSheet take four rows, so readings begin
    // in row 5. The unit's value is left empty.
    return sheet.AddRow({{u"Name", m_headerStyle}, {node->GetName(), m_headerStyle}}) &&
           sheet.AddRow({{u"Path", m_headerStyle}, {GetNodePath(node), m_headerStyle}}) &&
           sheet.AddRow({{u"Unit", m_headerStyle}, {CString(), m_headerStyle}});
}

// Walks the tree depth first, a node before its children. A failure, which includes a null child,
// returns 0 through all levels and stops the export.
int CDlgExport::WriteNodeSheet(CWorkbook& workbook, CMeasurementNode* node, int& counter)
{
    if (node == nullptr)
        return 0;
    SNodeSheets sheets;
    sheets.node = node;
    // The counter is shared by the whole walk: the root is 1, its first child 2, that child's own
    // child 3, and the root's second child 4.
    sheets.number = counter++;
    if (dynamic_cast<CTemperatureMeasurementNode*>(node) != nullptr)
        sheets.columns = {{u"Timestamp", m_headerStyle}, {u"Temperature (C)", m_headerStyle}};
    else if (dynamic_cast<CVibrationMeasurementNode*>(node) != nullptr)
        sheets.columns = {{u"Timestamp", m_headerStyle},
                          {u"Acceleration", m_headerStyle},
                          {u"Velocity", m_headerStyle},
                          {u"Displacement", m_headerStyle}};
    else
        sheets.columns = {{u"No data", kDefaultStyle}};

    // The columns are kept in sheets because a continuation sheet repeats them. A node of another
    // type gets the "No data" title and no rows, but its children are still visited.
    if (!StartSheet(workbook, sheets, FormatString(u"%d", sheets.number)) || !WriteDataRows(workbook, sheets))
        return 0;
    for (int i = 0; i < node->GetChildCount(); ++i)
    {
        if (WriteNodeSheet(workbook, node->GetChildAt(i), counter) == 0)
            return 0;
    }
    return 1;
}

bool CDlgExport::StartSheet(CWorkbook& workbook, SNodeSheets& sheets, const CString& title)
{
    // Replaces the current sheet, so the rows that follow go to the new one.
    sheets.sheet = workbook.AddSheet(title);
    return sheets.sheet != nullptr && WriteSheetHeader(*sheets.sheet, sheets.node) &&
           sheets.sheet->AddRow(sheets.columns);
}

bool CDlgExport::WriteDataRows(CWorkbook& workbook, SNodeSheets& sheets)
{
    // Held for one node's rows and released before its children are visited, so the sheets of
    // different nodes can reflect different moments.
    CSingleLock lock(m_lock, true);
    if (const auto* node = dynamic_cast<const CTemperatureMeasurementNode*>(sheets.node))
    {
        for (int i = 0; i < node->GetSize(); ++i)
        {
            const CTemperatureDataPoint* point = node->GetAt(i);
            // Values are handed over as formatted text: a temperature of 21.5 becomes "21.5000".
            if (point != nullptr && !AddDataRow(workbook, sheets,
                                                {{FormatTimestamp(point->m_timestamp), m_dataStyle},
                                                 {FormatString(u"%.4f", point->m_temperature), m_dataStyle}}))
                return false;
        }
    }
    else if (const auto* node = dynamic_cast<const CVibrationMeasurementNode*>(sheets.node))
    {
        for (int i = 0; i < node->GetSize(); ++i)
        {
            const CVibDataPoint* point = node->GetAt(i);
            // Acceleration keeps four decimals, velocity and displacement one: a velocity of 4.26
            // becomes "4.3".
            if (point != nullptr &&
                !AddDataRow(workbook, sheets,
                            {{FormatTimestamp(point->m_timestamp), m_dataStyle},
                             {FormatString(u"%.4f", point->m_acceleration), m_dataStyle},
                             {FormatString(u"%.1f", point->m_velocity), m_dataStyle},
                             {FormatString(u"%.1f", point->m_displacement), m_dataStyle}}))
                return false;
        }
    }
    return true;
}

bool CDlgExport::AddDataRow(CWorkbook& workbook, SNodeSheets& sheets, const Row& row)
{
    // Rows beyond a worksheet's limit go on in a further worksheet of the same node: "3 (2)", "3 (3)" ...
    if (sheets.sheet->IsFull())
    {
        ++sheets.part;
        if (!StartSheet(workbook, sheets, FormatString(u"%d (%d)", sheets.number, sheets.part)))
            return false;
    }
    // After a change of sheet this is the new one, with its heading rows already in place.
    return sheets.sheet->AddRow(row);
}
