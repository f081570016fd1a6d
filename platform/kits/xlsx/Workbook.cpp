/*
 * Builds an xlsx workbook through libxlsxwriter in a private temporary folder and copies the
 * finished file to its target on Save. Styles and sheets can be added only while m_book is set;
 * Save gives the book up whatever the outcome, so it can get as far as writing only once. Styles
 * are handed out as indexes into m_formats, which GetFormat turns back into library formats. The
 * folder is removed after Save, or by the destructor if the book was never saved.
 */
#include "platform/kits/xlsx/Workbook.h"

#include "platform/base/SafeFileWriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace platform::xlsx
{

namespace
{

constexpr const char* kStagedName = "book.xlsx";

uint8_t HorizontalOf(HorizontalAlign align)
{
    switch (align)
    {
    case HorizontalAlign::General:
        return LXW_ALIGN_NONE;
    case HorizontalAlign::Left:
        return LXW_ALIGN_LEFT;
    case HorizontalAlign::Center:
        return LXW_ALIGN_CENTER;
    case HorizontalAlign::Right:
        return LXW_ALIGN_RIGHT;
    }
    return LXW_ALIGN_NONE;
}

uint8_t VerticalOf(VerticalAlign align)
{
    switch (align)
    {
    case VerticalAlign::Bottom:
        return LXW_ALIGN_VERTICAL_BOTTOM;
    case VerticalAlign::Center:
        return LXW_ALIGN_VERTICAL_CENTER;
    case VerticalAlign::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

} // namespace

CWorkbook::CWorkbook()
{
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    // mkdtemp replaces the six X characters in place, so folder holds the real path afterwards.
    std::string folder = (temp / "ondalis-xlsx-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        return;
    m_staging = folder;
    const std::string file = (m_staging / kStagedName).string();
    // The library's own temporary files go to the private folder too.
    lxw_workbook_options options = {};
    options.tmpdir = folder.data();
    m_book = workbook_new_opt(file.c_str(), &options);
    if (m_book == nullptr)
        RemoveStaging();
}

CWorkbook::~CWorkbook()
{
    // The sheet objects wrap worksheets that belong to the library's book, so they go before it is
    // freed.
    m_sheets.clear();
    if (m_book != nullptr)
        lxw_workbook_free(m_book);
    RemoveStaging();
}

int CWorkbook::AddStyle(const SCellStyle& style)
{
    if (m_book == nullptr)
        return -1;
    lxw_format* format = workbook_add_format(m_book);
    if (format == nullptr)
        return -1;
    const std::string fontName = style.fontName.ToUtf8();
    format_set_font_name(format, fontName.c_str());
    format_set_font_size(format, style.fontSize);
    if (style.themeFont)
        format_set_font_scheme(format, "minor");
    if (style.bold)
        format_set_bold(format);
    if (style.horizontal != HorizontalAlign::General)
        format_set_align(format, HorizontalOf(style.horizontal));
    // The same setter serves both axes: the library sorts the value by kind, so this does not undo
    // the horizontal alignment.
    format_set_align(format, VerticalOf(style.vertical));
    m_formats.push_back(format);
    // The first style gets 0. The failure value -1 equals kDefaultStyle, which GetFormat accepts
    // as the default look.
    return static_cast<int>(m_formats.size()) - 1;
}

CWorksheet* CWorkbook::AddSheet(const CString& title)
{
    if (m_book == nullptr)
        return nullptr;
    const std::string name = title.ToUtf8();
    // Checked first: the library would also refuse, but with a warning on the console.
    if (name.empty() || workbook_validate_sheet_name(m_book, name.c_str()) != LXW_NO_ERROR)
        return nullptr;
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, name.c_str());
    if (sheet == nullptr)
        return nullptr;
    // Held by pointer, so the returned sheet stays put when the vector grows; the workbook keeps
    // ownership.
    m_sheets.push_back(std::make_unique<CWorksheet>(*this, sheet, title, m_rowLimit));
    return m_sheets.back().get();
}

bool CWorkbook::Save(const CString& path)
{
    if (m_book == nullptr || path.IsEmpty())
        return false;
    // workbook_close frees the book even when it fails, so the member is emptied first to keep the
    // destructor from freeing it again.
    lxw_workbook* book = std::exchange(m_book, nullptr);
    // Closing is what writes the staged file, so it has to come before the copy.
    const bool saved = workbook_close(book) == LXW_NO_ERROR && CopyToTarget(path);
    RemoveStaging();
    return saved;
}

void CWorkbook::SetRowLimit(int rows)
{
    m_rowLimit = std::clamp(rows, 0, CWorksheet::kMaxRows);
}

bool CWorkbook::GetFormat(int style, lxw_format*& format) const
{
    // A null format with a true result means the default style; false means an unknown index. With
    // two styles added, 0 and 1 are found and 2 is refused.
    format = nullptr;
    if (style == kDefaultStyle)
        return true;
    if (style < 0 || static_cast<std::size_t>(style) >= m_formats.size())
        return false;
    format = m_formats[static_cast<std::size_t>(style)];
    return true;
}

bool CWorkbook::CopyToTarget(const CString& path) const
{
    std::ifstream in(m_staging / kStagedName, std::ios::binary);
    if (!in)
        return false;
    platform::CSafeFileWriter writer;
    if (!writer.Open(path))
        return false;
    std::array<char, 64 * 1024> buffer{};
    while (in)
    {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and fails the stream, yet its bytes still count:
        // 150000 bytes arrive as 65536, 65536 and 18928.
        const auto count = static_cast<std::size_t>(in.gcount());
        if (count > 0 && !writer.Write(buffer.data(), count))
            return false;
    }
    // The end of the file also stops the loop; only bad() tells a real read error, which must not
    // reach Commit.
    if (in.bad())
        return false;
    return writer.Commit();
}

void CWorkbook::RemoveStaging()
{
    if (m_staging.empty())
        return;
    // The error code overload reports failure without throwing, which matters because the
    // destructor calls this too.
    std::error_code ignored;
    std::filesystem::remove_all(m_staging, ignored);
    m_staging.clear();
}

} // namespace platform::xlsx
