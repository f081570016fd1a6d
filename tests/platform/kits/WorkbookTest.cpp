/*
 * Builds workbooks through CWorkbook, saves them to a temporary folder and reads them back with a
 * separate test reader, so the checks rest on the file's content and not on the writer's own
 * state. Other cases check what the writer refuses: bad sheet names, unknown styles, overlong
 * texts, rows beyond the limit and targets that cannot be written. Styles are registered before
 * the rows that use them, because a cell names its style by the number AddStyle returned. Save
 * comes last, as a book can be saved only once.
 */
#include "platform/kits/xlsx/Workbook.h"
#include "platform/base/SafeFileWriter.h"

#include "tests/model/TempFolder.h"
#include "tests/platform/kits/XlsxReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using platform::xlsx::CWorkbook;
using platform::xlsx::CWorksheet;
using platform::xlsx::HorizontalAlign;
using platform::xlsx::kDefaultStyle;
using platform::xlsx::SCellStyle;
using platform::xlsx::VerticalAlign;
using Strings = std::vector<std::string>;

// At 12 points this differs from the default cell style, which the read-back expects at 11, so a
// cell that lost its style shows up.
SCellStyle BoldLeftCentred()
{
    SCellStyle style;
    style.fontSize = 12.0;
    style.bold = true;
    style.horizontal = HorizontalAlign::Left;
    style.vertical = VerticalAlign::Center;
    return style;
}

TEST(WorkbookTest, SheetsRowsAndStylesReadBack)
{
    CTempFolder folder;
    CWorkbook book;
    ASSERT_TRUE(book.IsValid());
    const int bold = book.AddStyle(BoldLeftCentred());
    SCellStyle plainStyle = BoldLeftCentred();
    plainStyle.bold = false;
    const int plain = book.AddStyle(plainStyle);
    ASSERT_GE(bold, 0);
    ASSERT_GE(plain, 0);

    CWorksheet* first = book.AddSheet(u"1");
    CWorksheet* second = book.AddSheet(u"2");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->AddRow({{u"Name", bold}, {u"Pump \u00b0C \u00b5m", bold}}));
    // An empty row still takes a number: the row added after it must be found as row 3.
    ASSERT_TRUE(first->AddRow({}));
    ASSERT_TRUE(first->AddRow({{u"12.5", plain}, {u"", plain}, {u"x", kDefaultStyle}}));
    ASSERT_TRUE(second->AddRow({{u"No data"}}));
    EXPECT_EQ(first->GetRowCount(), 3);
    ASSERT_TRUE(book.Save(folder.CPath("book.xlsx")));

    const xlsxtest::SBook read = xlsxtest::ReadXlsx(folder.Path("book.xlsx"));
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.sheets.size(), 2u);
    EXPECT_EQ(read.sheets[0].title, "1");
    EXPECT_EQ(read.sheets[1].title, "2");
    const xlsxtest::SSheet& sheet = read.sheets[0];
    EXPECT_EQ(sheet.Texts(1), (Strings{"Name", "Pump \u00b0C \u00b5m"}));
    EXPECT_EQ(sheet.Texts(2), Strings{});
    EXPECT_EQ(sheet.Texts(3), (Strings{"12.5", "", "x"}));
    EXPECT_EQ(read.sheets[1].Texts(1), Strings{"No data"});
    // "12.5" has to stay text: a cell of type "n", or an untyped one with a value, fails here.
    for (const auto& s : read.sheets)
        for (const auto& row : s.rows)
            for (const auto& cell : row.cells)
                // An empty text is a styled blank cell: the format has no other form for it.
                EXPECT_TRUE(cell.type == "s" || cell.type == "inlineStr" ||
                            (cell.type.empty() && cell.text.empty()))
                    << cell.ref << " is " << cell.type;

    // The reader lists just the rows present in the file; the empty row 2 is expected to be left
    // out, so rows[1] is row number 3.
    ASSERT_EQ(sheet.rows[0].cells.size(), 2u);
    ASSERT_EQ(sheet.rows[1].cells.size(), 3u);
    const auto& styles = read.styles;
    // at() turns a bad index into an exception; a negative style becomes a huge size_t and is
    // caught the same way.
    const auto styleOf = [&](const xlsxtest::SCell& cell)
    { return styles.at(static_cast<size_t>(cell.style)); };
    const xlsxtest::SStyle header = styleOf(sheet.rows[0].cells[1]);
    EXPECT_EQ(header.fontName, "Calibri");
    EXPECT_EQ(header.fontSize, 12.0);
    EXPECT_TRUE(header.bold);
    EXPECT_EQ(header.scheme, "minor");
    EXPECT_EQ(header.horizontal, "left");
    EXPECT_EQ(header.vertical, "center");
    const xlsxtest::SStyle data = styleOf(sheet.rows[1].cells[1]);
    EXPECT_FALSE(data.bold);
    EXPECT_EQ(data.fontSize, 12.0);
    EXPECT_EQ(data.horizontal, "left");
    EXPECT_EQ(data.vertical, "center");
    const xlsxtest::SStyle standard = styleOf(sheet.rows[1].cells[2]);
    EXPECT_FALSE(standard.bold);
    EXPECT_EQ(standard.fontSize, 11.0);
    EXPECT_EQ(standard.horizontal, "");
}

TEST(WorkbookTest, RefusalsAreReported)
{
    CWorkbook book;
    ASSERT_NE(book.AddSheet(u"1"), nullptr);
    EXPECT_EQ(book.AddSheet(u"1"), nullptr);
    EXPECT_EQ(book.AddSheet(u""), nullptr);
    EXPECT_EQ(book.AddSheet(u"a:b"), nullptr);
    // A sheet name may have at most 31 characters, so 32 is the first length to be refused.
    EXPECT_EQ(book.AddSheet(CString(u'x', 32)), nullptr);
    EXPECT_EQ(book.GetSheetCount(), 1);

    CWorksheet* sheet = book.AddSheet(u"2");
    ASSERT_NE(sheet, nullptr);
    // No style was added to this book, so the number 7 refers to nothing.
    EXPECT_FALSE(sheet->AddRow({{u"x", 7}}));
    // A cell holds at most 32767 characters. Both refused rows must leave the count at 0, with
    // nothing half added.
    EXPECT_FALSE(sheet->AddRow({{CString(u'x', 32768)}}));
    EXPECT_EQ(sheet->GetRowCount(), 0);
    EXPECT_TRUE(sheet->AddRow({{CString(u'x', 32767)}}));
}

TEST(WorkbookTest, LastRowOfTheFormatIsWrittenAndNoneBeyondIt)
{
    CTempFolder folder;
    CWorkbook book;
    CWorksheet* sheet = book.AddSheet(u"1");
    ASSERT_NE(sheet, nullptr);
    // Filling all rows but one leaves room for exactly one more, so both sides of the limit are
    // tested.
    for (int row = 0; row < CWorksheet::kMaxRows - 1; ++row)
        ASSERT_TRUE(sheet->AddRow({}));
    EXPECT_TRUE(sheet->AddRow({{u"last"}}));
    EXPECT_TRUE(sheet->IsFull());
    EXPECT_FALSE(sheet->AddRow({{u"beyond"}}));
    ASSERT_TRUE(book.Save(folder.CPath("big.xlsx")));

    const xlsxtest::SBook read = xlsxtest::ReadXlsx(folder.Path("big.xlsx"));
    ASSERT_EQ(read.sheets.size(), 1u);
    EXPECT_EQ(read.sheets[0].Texts(CWorksheet::kMaxRows), Strings{"last"});
}

TEST(WorkbookTest, FailedSaveLeavesTheTargetAndReportsFalse)
{
    CTempFolder folder;
    const auto target = folder.Path("kept.xlsx");
    // The old bytes are the witness: a save that truncated or replaced the target before failing
    // would change them.
    CTempFolder::WriteBytes(target, {'o', 'l', 'd'});
    {
        // The block destroys the book and the write limit before the target is read, so the check
        // also covers what happens on their destruction.
        CWorkbook book;
        ASSERT_TRUE(book.AddSheet(u"1")->AddRow({{u"new"}}));
        const platform::CSafeFileWriter::CTestWriteLimit full(100);
        EXPECT_FALSE(book.Save(folder.CPath("kept.xlsx")));
        EXPECT_FALSE(book.Save(folder.CPath("kept.xlsx"))) << "a workbook is saved once";
    }
    EXPECT_EQ(CTempFolder::ReadBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));

    CWorkbook book;
    ASSERT_NE(book.AddSheet(u"1"), nullptr);
    EXPECT_FALSE(book.Save(u"/nonexistent-folder/book.xlsx"));
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/book.xlsx"));
}

TEST(WorkbookTest, RowLimitSeamAppliesToLaterSheets)
{
    CWorkbook book;
    book.SetRowLimit(2);
    CWorksheet* sheet = book.AddSheet(u"1");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetRowLimit(), 2);
    EXPECT_TRUE(sheet->AddRow({{u"a"}}));
    EXPECT_TRUE(sheet->AddRow({{u"b"}}));
    EXPECT_FALSE(sheet->AddRow({{u"c"}}));
    // A limit above the format's own is cut back to kMaxRows instead of being taken as given.
    book.SetRowLimit(CWorksheet::kMaxRows + 5);
    EXPECT_EQ(book.AddSheet(u"2")->GetRowLimit(), CWorksheet::kMaxRows);
}

} // namespace
