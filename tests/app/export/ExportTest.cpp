/*
 * Runs the export dialog class against small measurement trees built in memory and checks the CSV
 * bytes, workbook sheets and messages that come out. The helper functions build the nodes, and the
 * fixture passes a node and a path in a temporary folder to one exporter, then compares the result
 * or reads the file back. The exporter keeps its node and path between calls, and some tests rely
 * on that to change only one of them. The last two tests go through the dialog's own entry points
 * instead, with a scripted prompt standing in for the user and recording what was asked.
 */
#include "app/export/DlgExport.h"

#include "model/MeasurementGroupNode.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/Units.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/SafeFileWriter.h"
#include "tests/model/TempFolder.h"
#include "tests/platform/kits/XlsxReader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Readable failures for texts.
void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << text.ToUtf8() << '"';
}

namespace
{

using Strings = std::vector<std::string>;
using platform::CScriptedPrompt;

std::vector<uint8_t> Expected(const std::string& name)
{
    return CTempFolder::ReadBytes(std::filesystem::path(EXPORT_TEST_DATA) / name);
}

CRefPtr<CMeasurementNode> Group(const char16_t* name, int32_t kind)
{
    CRefPtr<CMeasurementNode> node = new CMeasurementGroupNode(kind);
    node->SetName(name);
    return node;
}

// Shown in degrees F; the file carries the stored degrees C.
CRefPtr<CMeasurementNode> Temperature()
{
    // The raw pointer keeps the concrete type for the calls below, while ref holds the reference
    // that is handed back to the caller.
    auto* node = new CTemperatureMeasurementNode();
    CRefPtr<CMeasurementNode> ref = node;
    node->SetName(u"Bearing temperature");
    node->SetUnit(UNIT_FAHRENHEIT);
    EXPECT_TRUE(
        node->AddPoint(std::make_unique<CTemperatureDataPoint>(COleDateTime(2016, 3, 1, 12, 0, 0), 21.5)));
    EXPECT_TRUE(
        node->AddPoint(std::make_unique<CTemperatureDataPoint>(COleDateTime(2016, 3, 2, 8, 30, 15), -3.25)));
    // Out of date order: the data set's order is kept.
    EXPECT_TRUE(node->AddPoint(
        std::make_unique<CTemperatureDataPoint>(COleDateTime(2016, 2, 29, 23, 59, 59), 100.0)));
    return ref;
}

// Shown as displacement; the file carries all three stored values.
CRefPtr<CMeasurementNode> Vibration(int points = 2)
{
    auto* node = new CVibrationMeasurementNode();
    CRefPtr<CMeasurementNode> ref = node;
    node->SetName(u"Velocity horizontal");
    node->SetUnit(0x3103);
    // The values are picked for rounding: the workbook test expects 2.26 as 2.3, 30.125 as 30.1,
    // 1.234567891 as 1.2346 and 0.0000004 as 0.0. Changing one also means changing the expected
    // CSV file.
    const CVibDataPoint fixture[] = {{COleDateTime(2016, 3, 1, 12, 0, 0), 0.5, 2.26, 30.125},
                                     {COleDateTime(2016, 3, 1, 13, 0, 0), 1.234567891, 12.0, 0.0000004}};
    for (int i = 0; i < points; ++i)
    {
        // The two fixture entries alternate and move on one day per pair, so the timestamps stay
        // distinct and ascending. With five points, i = 4 takes entry 0 plus two days, which is
        // 2016-03-03 12:00:00.
        const CVibDataPoint& p = fixture[i % 2];
        EXPECT_TRUE(node->AddPoint(
            std::make_unique<CVibDataPoint>(p.m_timestamp + COleDateTimeSpan(i / 2, 0, 0, 0),
                                            p.m_acceleration, p.m_velocity, p.m_displacement)));
    }
    return ref;
}

// The machine of two measurement points with one measurement each.
struct SMachine
{
    // Members are initialised before this body runs, so the nodes already exist here. The order of
    // the AddChild calls sets the order of the sheets that the workbook tests expect.
    SMachine()
    {
        EXPECT_TRUE(machine->AddChild(first.Get()));
        EXPECT_TRUE(first->AddChild(temperature.Get()));
        EXPECT_TRUE(machine->AddChild(second.Get()));
        EXPECT_TRUE(second->AddChild(vibration.Get()));
    }
    CRefPtr<CMeasurementNode> machine = Group(u"Pump 1", GROUP_MACHINE);
    CRefPtr<CMeasurementNode> first = Group(u"Motor DE", GROUP_MEASUREMENT_GROUP);
    CRefPtr<CMeasurementNode> temperature = Temperature();
    CRefPtr<CMeasurementNode> second = Group(u"Motor NDE", GROUP_MEASUREMENT_GROUP);
    CRefPtr<CMeasurementNode> vibration = Vibration();
};

// Decimal commas in the user's locale must not reach the files.
class CCommaLocale
{
public:
    CCommaLocale()
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        // Copied into a string because a later setlocale call may overwrite the buffer that the
        // returned pointer refers to.
        m_old = old ? old : "C";
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    ~CCommaLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    // A copy would restore the locale a second time, at the end of its own lifetime.
    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;

private:
    std::string m_old;
};

// Googletest builds a new fixture for each test, so the folder and the exporter's node, path and
// row limit don't carry over from one test to the next.
class ExportTest : public ::testing::Test
{
protected:
    // Both setters leave their values in m_export, so a test can follow this with a direct call
    // and replace only the path.
    SExportResult Export(CMeasurementNode* node, const std::string& name)
    {
        m_export.SetNode(node);
        m_export.SetFilePath(m_folder.CPath(name));
        return m_export.Export();
    }

    // Exports to the fixed name book.xlsx and parses it back. A second call in the same test
    // writes to the same path, so use the returned book and not the file for earlier results.
    xlsxtest::SBook ExportBook(CMeasurementNode* node)
    {
        const SExportResult result = Export(node, "book.xlsx");
        EXPECT_TRUE(result.written);
        EXPECT_FALSE(result.HasMessage()) << result.message.ToUtf8();
        xlsxtest::SBook book = xlsxtest::ReadXlsx(m_folder.Path("book.xlsx"));
        EXPECT_EQ(book.error, "");
        return book;
    }

    static void ExpectFailure(const SExportResult& result, const CString& text, const CString& caption)
    {
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.message, text);
        EXPECT_EQ(result.caption, caption);
        // Only the icon bits are compared, since the flags can also carry the choice of buttons.
        EXPECT_EQ(result.flags & MB_ICONMASK, MB_ICONERROR);
    }

    CTempFolder m_folder;
    // Must stay declared before m_export, which receives its address: members are built in this
    // order and destroyed in reverse, so the lock outlives its user.
    CCriticalSection m_projectLock;
    CDlgExport m_export{&m_projectLock};
};

TEST_F(ExportTest, CsvFilesMatchTheirHandWrittenBytes)
{
    const CCommaLocale commas;
    const struct
    {
        CRefPtr<CMeasurementNode> node;
        std::string expected;
    } cases[] = {
        {Temperature(), "temperature.csv"},
        {Vibration(), "vibration.csv"},
        {Vibration(0), "vibration-empty.csv"},
    };
    for (const auto& c : cases)
    {
        // The cases share one file name, so from the second on the export has to replace an
        // existing file completely. Leftover bytes from a longer earlier case would fail the
        // comparison below.
        const SExportResult result = Export(c.node.Get(), "out.csv");
        EXPECT_TRUE(result.written) << c.expected;
        EXPECT_FALSE(result.HasMessage());
        EXPECT_EQ(CTempFolder::ReadBytes(m_folder.Path("out.csv")), Expected(c.expected)) << c.expected;
    }
}

TEST_F(ExportTest, CsvFailuresGiveTheirMessagesAndKeepTheOldFile)
{
    const SMachine tree;
    // A group has no points to list as CSV, so the export is refused with an empty caption and no
    // file is created.
    ExpectFailure(Export(tree.first.Get(), "group.csv"), kExportOnlyMeasurementsText, CString());
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("group.csv")));

    const CString missing = m_folder.CPath("no-such-folder/out.csv");
    m_export.SetNode(tree.temperature.Get());
    m_export.SetFilePath(missing);
    // A file that can't be opened gives a different text and caption from a write that fails
    // later, as in the case below.
    ExpectFailure(m_export.ExportCsv(), u"Failed to open file [" + missing + u"]", u"File access..");

    CTempFolder::WriteBytes(m_folder.Path("full.csv"), {'o', 'l', 'd'});
    // The limit lasts until the end of the test. The old content is put in place first, so that
    // the failing export has something it could damage.
    const platform::CSafeFileWriter::CTestWriteLimit diskFull(40);
    ExpectFailure(Export(tree.temperature.Get(), "full.csv"), ExportFailedText(m_folder.CPath("full.csv")),
                  kExportFileAccessCaption);
    EXPECT_EQ(CTempFolder::ReadBytes(m_folder.Path("full.csv")), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST_F(ExportTest, WorkbookHoldsOneSheetPerNodeInPreOrder)
{
    const SMachine tree;
    const xlsxtest::SBook book = ExportBook(tree.machine.Get());
    ASSERT_EQ(book.sheets.size(), 5u);
    // Titles are running numbers, not node names; the name and the full path are found in the
    // first two rows instead.
    const char* titles[] = {"1", "2", "3", "4", "5"};
    const char* names[] = {"Pump 1", "Motor DE", "Bearing temperature", "Motor NDE", "Velocity horizontal"};
    const char* paths[] = {"Pump 1", "Pump 1\\Motor DE", "Pump 1\\Motor DE\\Bearing temperature",
                           "Pump 1\\Motor NDE", "Pump 1\\Motor NDE\\Velocity horizontal"};
    for (size_t i = 0; i < 5; ++i)
    {
        const xlsxtest::SSheet& sheet = book.sheets[i];
        EXPECT_EQ(sheet.title, titles[i]);
        EXPECT_EQ(sheet.Texts(1), (Strings{"Name", names[i]}));
        EXPECT_EQ(sheet.Texts(2), (Strings{"Path", paths[i]}));
        // The Unit value is blank on the measurement sheets too, although Temperature() and
        // Vibration() both set a unit.
        EXPECT_EQ(sheet.Texts(3), (Strings{"Unit", ""}));
    }
    // In pre-order the groups sit at 0, 1 and 3, each measurement following its own parent. Their
    // sheets end after the "No data" row.
    for (size_t i : {0, 1, 3})
    {
        EXPECT_EQ(book.sheets[i].Texts(4), Strings{"No data"});
        EXPECT_EQ(book.sheets[i].rows.size(), 4u);
    }
    const xlsxtest::SSheet& temperature = book.sheets[2];
    EXPECT_EQ(temperature.Texts(4), (Strings{"Timestamp", "Temperature (C)"}));
    EXPECT_EQ(temperature.Texts(5), (Strings{"2016-03-01 12:00:00", "21.5000"}));
    EXPECT_EQ(temperature.Texts(6), (Strings{"2016-03-02 08:30:15", "-3.2500"}));
    EXPECT_EQ(temperature.Texts(7), (Strings{"2016-02-29 23:59:59", "100.0000"}));
    EXPECT_EQ(temperature.rows.size(), 7u);
    const xlsxtest::SSheet& vibration = book.sheets[4];
    EXPECT_EQ(vibration.Texts(4), (Strings{"Timestamp", "Acceleration", "Velocity", "Displacement"}));
    EXPECT_EQ(vibration.Texts(5), (Strings{"2016-03-01 12:00:00", "0.5000", "2.3", "30.1"}));
    EXPECT_EQ(vibration.Texts(6), (Strings{"2016-03-01 13:00:00", "1.2346", "12.0", "0.0"}));
    EXPECT_EQ(vibration.rows.size(), 6u);
}

TEST_F(ExportTest, WorkbookCellsAreTextInTheHeaderDataAndDefaultStyles)
{
    const SMachine tree;
    const xlsxtest::SBook book = ExportBook(tree.machine.Get());
    ASSERT_EQ(book.sheets.size(), 5u);
    // Row and cell count from zero here, while Texts() counts rows from one: row 4 here is what
    // Texts(5) returns, the first data row. Using at() turns a missing row, cell or style into a
    // test failure by exception.
    const auto styleOf = [&](size_t sheet, size_t row, size_t cell)
    { return book.styles.at(static_cast<size_t>(book.sheets[sheet].rows.at(row).cells.at(cell).style)); };
    // Types "s" and "inlineStr" are the shared and inline string forms. A cell without a type
    // would be read as a number, so that is accepted only when the cell is blank.
    for (const auto& sheet : book.sheets)
        for (const auto& row : sheet.rows)
            for (const auto& cell : row.cells)
                EXPECT_TRUE(cell.type == "s" || cell.type == "inlineStr" ||
                            (cell.type.empty() && cell.text.empty()))
                    << sheet.title << "!" << cell.ref << " is " << cell.type;

    // Samples a label, a value, the blank Unit value and the last column heading, so a style
    // missing from empty cells shows up as well. The first pair spells out its type so that the
    // type of the list can be deduced.
    for (const auto& [row, cell] : {std::pair<size_t, size_t>{0, 0}, {1, 1}, {2, 1}, {3, 3}})
    {
        const xlsxtest::SStyle header = styleOf(4, row, cell);
        EXPECT_EQ(header.fontName, "Calibri");
        EXPECT_EQ(header.fontSize, 12.0);
        EXPECT_EQ(header.scheme, "minor");
        EXPECT_TRUE(header.bold);
        EXPECT_EQ(header.horizontal, "left");
        EXPECT_EQ(header.vertical, "center");
    }
    const xlsxtest::SStyle data = styleOf(4, 4, 2);
    EXPECT_EQ(data.fontName, "Calibri");
    EXPECT_EQ(data.fontSize, 12.0);
    EXPECT_EQ(data.scheme, "minor");
    EXPECT_FALSE(data.bold);
    EXPECT_EQ(data.horizontal, "left");
    EXPECT_EQ(data.vertical, "center");
    // The "No data" cell keeps the workbook's default style, told apart from the data style by
    // size 11 instead of 12 and no horizontal alignment.
    const xlsxtest::SStyle noData = styleOf(0, 3, 0);
    EXPECT_FALSE(noData.bold);
    EXPECT_EQ(noData.fontSize, 11.0);
    EXPECT_EQ(noData.horizontal, "");
}

TEST_F(ExportTest, RowsBeyondASheetsLimitGoOnInFurtherSheets)
{
    const CRefPtr<CMeasurementNode> group = Group(u"Line", GROUP_GENERIC);
    const CRefPtr<CMeasurementNode> vibration = Vibration(5);
    const CRefPtr<CMeasurementNode> last = Group(u"After", GROUP_GENERIC);
    ASSERT_TRUE(group->AddChild(vibration.Get()));
    ASSERT_TRUE(group->AddChild(last.Get()));
    // Four rows go to the headings, which leaves two for data: five points need three sheets
    // holding 2, 2 and 1.
    m_export.SetSheetRowLimit(6);
    const xlsxtest::SBook book = ExportBook(group.Get());

    ASSERT_EQ(book.sheets.size(), 5u);
    Strings titles;
    for (const auto& sheet : book.sheets)
        titles.push_back(sheet.title);
    // The number counts nodes, not sheets. Continuations add a suffix to it, so the node after the
    // split one is still 3.
    EXPECT_EQ(titles, (Strings{"1", "2", "2 (2)", "2 (3)", "3"}));
    Strings timestamps;
    for (size_t i = 1; i <= 3; ++i)
    {
        const xlsxtest::SSheet& part = book.sheets[i];
        EXPECT_EQ(part.Texts(1), (Strings{"Name", "Velocity horizontal"}));
        EXPECT_EQ(part.Texts(2), (Strings{"Path", "Line\\Velocity horizontal"}));
        EXPECT_EQ(part.Texts(4).size(), 4u);
        for (int row = 5; row <= 6; ++row)
            if (!part.Texts(row).empty())
                timestamps.push_back(part.Texts(row)[0]);
    }
    EXPECT_EQ(timestamps, (Strings{"2016-03-01 12:00:00", "2016-03-01 13:00:00", "2016-03-02 12:00:00",
                                   "2016-03-02 13:00:00", "2016-03-03 12:00:00"}));
    EXPECT_EQ(book.sheets[4].Texts(1), (Strings{"Name", "After"}));
}

TEST_F(ExportTest, EmptyMeasurementSheetAndFailedWorkbookSave)
{
    const CRefPtr<CMeasurementNode> empty = Vibration(0);
    // A measurement without points still gets its column headings in row 4, unlike a group, which
    // gets "No data" there.
    const xlsxtest::SBook book = ExportBook(empty.Get());
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].rows.size(), 4u);
    EXPECT_EQ(book.sheets[0].Texts(4), (Strings{"Timestamp", "Acceleration", "Velocity", "Displacement"}));

    const CString missing = m_folder.CPath("no-such-folder/book.xlsx");
    // Only the path changes; the node is still the one that ExportBook() set.
    m_export.SetFilePath(missing);
    ExpectFailure(m_export.ExportXlsx(), ExportFailedText(missing), kExportFileAccessCaption);
    // The failed save must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("no-such-folder")));
}

TEST_F(ExportTest, TheChosenPathsExtensionDecides)
{
    const SMachine tree;
    CScriptedPrompt prompt;
    // Declared after prompt so that it is destroyed first, while the prompt it points to still
    // exists.
    const platform::CPromptScope scope(&prompt);
    const struct
    {
        std::string typed;   // what the file dialog gives
        std::string written; // the file written, empty for none
        bool workbook;
    } cases[] = {
        {"upper.XLSX", "upper.XLSX", true},
        {"plain.csv", "plain.csv", false},
        {"noextension", "noextension.csv", false},
        {"notes.txt", "", false},
    };
    for (const auto& c : cases)
    {
        prompt.Clear();
        prompt.PushPath(m_folder.CPath(c.typed));
        // A new dialog for each case keeps the path of the previous one from taking part.
        CDlgExport dialog(&m_projectLock);
        // The return value is 1 even for notes.txt, where nothing is written, so it can't be used
        // to tell whether a file was made.
        EXPECT_EQ(dialog.ExportNode(tree.temperature.Get()), 1);

        const auto asked = prompt.GetAsked();
        ASSERT_EQ(asked.size(), 1u) << c.typed << ": no message expected";
        EXPECT_EQ(asked[0].kind, CScriptedPrompt::Kind::SaveFile);
        EXPECT_EQ(asked[0].text, CString(kExportFileFilter));
        if (c.written.empty())
        {
            EXPECT_FALSE(std::filesystem::exists(m_folder.Path(c.typed))) << c.typed;
            continue;
        }
        const auto bytes = CTempFolder::ReadBytes(m_folder.Path(c.written));
        ASSERT_GE(bytes.size(), 2u) << c.written;
        // A workbook is a ZIP archive, and those start with the letters PK. This shows which
        // format was written, whatever the file is called.
        EXPECT_EQ(bytes[0] == 'P' && bytes[1] == 'K', c.workbook) << c.written;
    }
}

TEST_F(ExportTest, CancelAndEmptyPath)
{
    const SMachine tree;
    CScriptedPrompt prompt;
    const platform::CPromptScope scope(&prompt);
    CDlgExport dialog(&m_projectLock);
    // No path was pushed, so the scripted file dialog acts as cancelled. One entry in the record
    // means that only the file dialog was shown.
    EXPECT_EQ(dialog.ExportNode(tree.vibration.Get()), 1);
    EXPECT_EQ(prompt.GetAsked().size(), 1u) << "a cancelled dialog exports nothing and says nothing";
    EXPECT_TRUE(dialog.GetFilePath().IsEmpty());

    prompt.Clear();
    // The path is still empty after the cancel, so confirming now has to end in the filename
    // message. Clearing the record first leaves that message as its only entry.
    dialog.OnOK();
    const auto asked = prompt.GetAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, CScriptedPrompt::Kind::Message);
    EXPECT_EQ(asked[0].text, CString(u"You need to specify a filename"));
    EXPECT_EQ(asked[0].caption, CString(u"Filename"));
    EXPECT_EQ(asked[0].flags & MB_ICONMASK, MB_ICONERROR);

    prompt.Clear();
    prompt.PushPath(m_folder.CPath("group.csv"));
    EXPECT_EQ(dialog.ExportNode(tree.machine.Get()), 1);
    // The first entry is the file dialog and the second the refusal, the same text that the direct
    // CSV export of a group returns.
    ASSERT_EQ(prompt.GetAsked().size(), 2u);
    EXPECT_EQ(prompt.GetAsked()[1].text, CString(kExportOnlyMeasurementsText));
    EXPECT_TRUE(prompt.GetAsked()[1].caption.IsEmpty());
}

} // namespace
