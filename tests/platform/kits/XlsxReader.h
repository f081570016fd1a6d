/*
 * Turns an xlsx file into plain structs that a test can compare. ReadXlsx is the entry point: CZip
 * loads the whole file and indexes its entries, Parse makes an XML document of a named entry, and
 * ReadStyles and ReadSheet convert such documents. Shared strings and relationships are collected
 * before the sheets, because cells refer to strings by index and the workbook refers to sheet
 * parts by relationship id. An unreadable package or a missing sheet part is reported in
 * SBook::error, which a caller should look at first.
 */
#pragma once

// An XLSX reader for tests, written from the zip and spreadsheet formats alone: the zip directory is read by
// hand, entries are inflated with zlib and the parts are parsed with tinyxml2.

#include <tinyxml2.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace xlsxtest
{

struct SCell
{
    std::string ref;  // "A1"
    std::string type; // "s" (shared string), "inlineStr", "n" ...
    // Shared string indexes are already resolved here; a number stays as the characters found in
    // the file.
    std::string text;
    int style = 0; // index into cellXfs
};

struct SRow
{
    // Taken from the row's own attribute, not from its position in SSheet::rows, which has gaps
    // where the file leaves rows out.
    int number = 0;
    std::vector<SCell> cells;
};

struct SSheet
{
    std::string title;
    std::vector<SRow> rows;

    // The texts of a row by its number (1-based); empty when there is no such row.
    std::vector<std::string> Texts(int number) const
    {
        std::vector<std::string> texts;
        for (const SRow& row : rows)
        {
            if (row.number != number)
                continue;
            for (const SCell& cell : row.cells)
                texts.push_back(cell.text);
        }
        return texts;
    }
};

struct SStyle
{
    std::string fontName;
    double fontSize = 0.0;
    bool bold = false;
    std::string scheme;     // "minor" for the theme's body font
    std::string horizontal; // alignment attributes, empty when absent
    std::string vertical;
};

// When a worksheet is missing, the sheets read before it stay in the list next to the error.
struct SBook
{
    std::string error; // empty when the file was read
    std::vector<SSheet> sheets;
    std::vector<SStyle> styles;
};

class CZip
{
public:
    explicit CZip(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ReadDirectory();
    }

    bool IsValid() const { return m_valid; }

    // Finds the entry through the directory, then its data through the local header. Gives nullopt
    // for an unknown name, a range outside the file, a method other than stored or deflate, or
    // data that does not inflate to the stated size.
    std::optional<std::string> Read(const std::string& name) const
    {
        const auto it = m_entries.find(name);
        if (it == m_entries.end())
            return std::nullopt;
        const SEntry& e = it->second;
        if (!Has(e.localOffset, 30) || U32(e.localOffset) != 0x04034b50)
            return std::nullopt;
        // The data follows the 30-byte local header, the name and the extra field. Their lengths
        // must come from the local header, as its extra field may differ from the directory's.
        // With offset 0, a 15-byte name and no extra field, the data starts at 45.
        const std::size_t data = e.localOffset + 30 + U16(e.localOffset + 26) + U16(e.localOffset + 28);
        // The packed size comes from the directory, because a local header may hold zero when the
        // writer streamed the entry.
        if (!Has(data, e.packedSize))
            return std::nullopt;
        const auto* packed = reinterpret_cast<const Bytef*>(m_bytes.data() + data);
        if (e.method == 0)
            return std::string(reinterpret_cast<const char*>(packed), e.packedSize);
        if (e.method != 8)
            return std::nullopt;
        std::string out(e.size, '\0');
        z_stream z{};
        // Negative window bits select raw deflate: zip entries carry no zlib header or checksum
        // trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        z.next_in = const_cast<Bytef*>(packed);
        z.avail_in = static_cast<uInt>(e.packedSize);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        // One call is enough because the output buffer already has the full size; anything but a
        // clean end of stream at exactly that size counts as failure.
        const int result = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (result != Z_STREAM_END || z.total_out != e.size)
            return std::nullopt;
        return out;
    }

private:
    struct SEntry
    {
        uint16_t method = 0;
        std::size_t packedSize = 0;
        std::size_t size = 0;
        std::size_t localOffset = 0;
    };

    // Subtracting from the size avoids the wrap-around that at + count could have. With 100 bytes,
    // at 90 and count 30, it compares 30 with 10 and refuses.
    bool Has(std::size_t at, std::size_t count) const
    {
        return at <= m_bytes.size() && count <= m_bytes.size() - at;
    }
    // Reads little-endian: the bytes 0x50 0x4b give 0x4b50. There is no range check here, so
    // callers must establish one first. The casts to uint8_t stop bytes above 0x7f from being
    // sign-extended.
    uint16_t U16(std::size_t at) const
    {
        return static_cast<uint16_t>(static_cast<uint8_t>(m_bytes[at]) | static_cast<uint8_t>(m_bytes[at + 1])
                                                                             << 8);
    }
    uint32_t U32(std::size_t at) const
    {
        // The upper half is widened before the shift, as shifting a promoted int by 16 could
        // overflow.
        return static_cast<uint32_t>(U16(at)) | static_cast<uint32_t>(U16(at + 2)) << 16;
    }

    // Sets m_valid only after each announced entry was read; an early return leaves it false even
    // if some entries are already in the map.
    void ReadDirectory()
    {
        if (m_bytes.size() < 22)
            return;
        // The end record is 22 bytes long but may be followed by a comment, so the search starts
        // at the last possible place and walks towards the start of the file.
        std::size_t end = m_bytes.size() - 22;
        while (U32(end) != 0x06054b50)
        {
            if (end == 0)
                return;
            --end;
        }
        const uint16_t count = U16(end + 10);
        std::size_t at = U32(end + 16);
        for (uint16_t i = 0; i < count; ++i)
        {
            if (!Has(at, 46) || U32(at) != 0x02014b50)
                return;
            SEntry e;
            e.method = U16(at + 10);
            e.packedSize = U32(at + 20);
            e.size = U32(at + 24);
            const uint16_t nameLength = U16(at + 28);
            // A directory record is 46 fixed bytes plus name, extra field and comment: a 15-byte
            // name with neither of the others gives a step of 61.
            const std::size_t skip = 46u + nameLength + U16(at + 30) + U16(at + 32);
            e.localOffset = U32(at + 42);
            if (!Has(at, skip))
                return;
            m_entries[m_bytes.substr(at + 46, nameLength)] = e;
            at += skip;
        }
        m_valid = true;
    }

    std::string m_bytes;
    std::map<std::string, SEntry> m_entries;
    bool m_valid = false;
};

// Recursion joins the runs of a rich string in document order: runs holding "ab" and "c" give
// "abc".
inline std::string AllText(const tinyxml2::XMLElement* element)
{
    // The text of every <t> below the element: a shared or inline string, plain or in runs.
    std::string text;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        if (std::strcmp(child->Name(), "t") == 0)
            text += child->GetText() ? child->GetText() : "";
        else
            text += AllText(child);
    }
    return text;
}

// Accepts a null element, so callers can pass the result of FirstChildElement unchecked; a missing
// element, a missing attribute and an empty value all give "".
inline std::string Attribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

inline bool Parse(const CZip& zip, const std::string& name, tinyxml2::XMLDocument& doc)
{
    const auto text = zip.Read(name);
    return text && doc.Parse(text->data(), text->size()) == tinyxml2::XML_SUCCESS;
}

// Works in two passes: the fonts are read into partly filled styles, then each cell format copies
// its font by fontId and adds the alignment. The result keeps the order of cellXfs, which is what
// SCell::style indexes.
inline std::vector<SStyle> ReadStyles(const tinyxml2::XMLDocument& doc)
{
    std::vector<SStyle> fonts;
    const auto* sheet = doc.FirstChildElement("styleSheet");
    const auto* fontList = sheet ? sheet->FirstChildElement("fonts") : nullptr;
    for (const auto* f = fontList ? fontList->FirstChildElement("font") : nullptr; f;
         f = f->NextSiblingElement("font"))
    {
        SStyle font;
        font.fontName = Attribute(f->FirstChildElement("name"), "val");
        font.fontSize = std::atof(Attribute(f->FirstChildElement("sz"), "val").c_str());
        font.bold = f->FirstChildElement("b") != nullptr;
        font.scheme = Attribute(f->FirstChildElement("scheme"), "val");
        fonts.push_back(font);
    }
    std::vector<SStyle> styles;
    const auto* xfs = sheet ? sheet->FirstChildElement("cellXfs") : nullptr;
    for (const auto* xf = xfs ? xfs->FirstChildElement("xf") : nullptr; xf; xf = xf->NextSiblingElement("xf"))
    {
        const auto fontId = static_cast<std::size_t>(xf->UnsignedAttribute("fontId"));
        // A bad font id still yields an entry; dropping it would shift the index of the styles
        // after it.
        SStyle style = fontId < fonts.size() ? fonts[fontId] : SStyle{};
        style.horizontal = Attribute(xf->FirstChildElement("alignment"), "horizontal");
        style.vertical = Attribute(xf->FirstChildElement("alignment"), "vertical");
        styles.push_back(style);
    }
    return styles;
}

inline SSheet ReadSheet(const tinyxml2::XMLDocument& doc, const std::vector<std::string>& shared)
{
    SSheet sheet;
    const auto* root = doc.FirstChildElement("worksheet");
    const auto* data = root ? root->FirstChildElement("sheetData") : nullptr;
    for (const auto* r = data ? data->FirstChildElement("row") : nullptr; r; r = r->NextSiblingElement("row"))
    {
        SRow row;
        row.number = r->IntAttribute("r");
        for (const auto* c = r->FirstChildElement("c"); c; c = c->NextSiblingElement("c"))
        {
            SCell cell;
            cell.ref = Attribute(c, "r");
            cell.type = Attribute(c, "t");
            cell.style = c->IntAttribute("s");
            if (cell.type == "s")
            {
                const auto* v = c->FirstChildElement("v");
                // A missing index becomes -1 and, as size_t, the largest value, so the range check
                // below turns it into the visible marker text.
                const auto index =
                    static_cast<std::size_t>(std::atoi(v && v->GetText() ? v->GetText() : "-1"));
                cell.text = index < shared.size() ? shared[index] : "<bad index>";
            }
            else if (cell.type == "inlineStr")
            {
                cell.text = c->FirstChildElement("is") ? AllText(c->FirstChildElement("is")) : "";
            }
            else if (const auto* v = c->FirstChildElement("v"))
            {
                cell.text = v->GetText() ? v->GetText() : "";
            }
            row.cells.push_back(cell);
        }
        sheet.rows.push_back(row);
    }
    return sheet;
}

inline SBook ReadXlsx(const std::filesystem::path& path)
{
    SBook book;
    const CZip zip(path);
    tinyxml2::XMLDocument workbook;
    tinyxml2::XMLDocument rels;
    tinyxml2::XMLDocument styles;
    if (!zip.IsValid() || !Parse(zip, "xl/workbook.xml", workbook) ||
        !Parse(zip, "xl/_rels/workbook.xml.rels", rels) || !Parse(zip, "xl/styles.xml", styles))
    {
        book.error = "not a readable workbook";
        return book;
    }
    book.styles = ReadStyles(styles);

    std::vector<std::string> shared;
    tinyxml2::XMLDocument strings;
    // This part is optional: a book with only inline strings has none, so its absence is no error.
    if (Parse(zip, "xl/sharedStrings.xml", strings) && strings.FirstChildElement("sst"))
    {
        for (const auto* si = strings.FirstChildElement("sst")->FirstChildElement("si"); si;
             si = si->NextSiblingElement("si"))
            shared.push_back(AllText(si));
    }

    std::map<std::string, std::string> targets;
    const auto* relList = rels.FirstChildElement("Relationships");
    for (const auto* r = relList ? relList->FirstChildElement("Relationship") : nullptr; r;
         r = r->NextSiblingElement("Relationship"))
        targets[Attribute(r, "Id")] = Attribute(r, "Target");

    const auto* root = workbook.FirstChildElement("workbook");
    const auto* sheets = root ? root->FirstChildElement("sheets") : nullptr;
    for (const auto* s = sheets ? sheets->FirstChildElement("sheet") : nullptr; s;
         s = s->NextSiblingElement("sheet"))
    {
        tinyxml2::XMLDocument part;
        // Indexing the map with an unknown id gives an empty target, which is handled as a missing
        // sheet. A target such as "worksheets/sheet1.xml" is relative to the xl folder.
        const std::string target = targets[Attribute(s, "r:id")];
        if (target.empty() || !Parse(zip, "xl/" + target, part))
        {
            book.error = "missing worksheet " + target;
            return book;
        }
        SSheet sheet = ReadSheet(part, shared);
        sheet.title = Attribute(s, "name");
        book.sheets.push_back(sheet);
    }
    return book;
}

} // namespace xlsxtest
