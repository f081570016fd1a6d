/*
 * Exercises XML forms from the byte level up: the block scrambler, the cursor that reads or writes
 * single values, scoped selection of elements, and saving and loading whole forms by file or
 * stream. One Serialize body serves both directions, since the mode of the cursor decides whether
 * a variable is written out or filled. The file tests share a fixture that gives each test its own
 * temporary folder.
 */
#include "core/stdex/stream/MemStream.h"
#include "core/stdex/xml/Exml.h"
#include "core/stdex/xml/Serializable.h"
#include "core/stdex/xml/Serialize.h"
#include "core/stdex/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using stdex::stream::memstream;
using stdex::xml::CSelect;
using stdex::xml::CSerializable;
using stdex::xml::CSerialize;
using stdex::xml::xmldocument;
using stdex::xml::xmlelement;

namespace
{

using Bytes = std::vector<uint8_t>;

// The stream goes back without a rewind, so callers count on reading to start at the first written
// byte.
memstream FromBytes(const Bytes& bytes)
{
    memstream stream;
    EXPECT_EQ(stream.Write(bytes.data(), static_cast<int32_t>(bytes.size())),
              static_cast<int32_t>(bytes.size()));
    return stream;
}

Bytes Drain(memstream& stream)
{
    return Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
}

// Delivers its bytes in short reads.
class CDribble : public stdex::stream::istream
{
public:
    CDribble(const Bytes& bytes, int32_t step)
        : m_bytes(bytes)
        , m_step(step)
    {
    }
    bool Close() override { return true; }
    bool HasMore() const override { return m_position < m_bytes.size(); }
    int32_t Peek(void*, const int32_t&) override { return 0; }
    int32_t Read(void* buffer, const int32_t& count) override
    {
        // The smallest of request, step and remainder wins. With 250 bytes left, a step of 100 and
        // requests for 1024, the reads give 100, 100, 50 and then 0.
        const std::size_t n = std::min(
            {static_cast<std::size_t>(count), static_cast<std::size_t>(m_step), m_bytes.size() - m_position});
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), n,
                    static_cast<uint8_t*>(buffer));
        m_position += n;
        return static_cast<int32_t>(n);
    }

private:
    Bytes m_bytes;
    int32_t m_step;
    std::size_t m_position = 0;
};

Bytes Encode(const Bytes& plain, const char* key)
{
    memstream in = FromBytes(plain);
    memstream out;
    uint8_t buffer[stdex::xml::ExmlBlockSize];
    EXPECT_TRUE(stdex::xml::ExmlEncode(&in, &out, key, buffer));
    return Drain(out);
}

} // namespace

TEST(Exml, KnownBytesAndTheKeyRestartingWithEveryBlock)
{
    // The expected bytes follow from swapping the two hex digits and subtracting the key character
    // modulo 256: 0x12 becomes 0x21, less 0x41 is 0xE0; 0xF0 becomes 0x0F, less 0x42 is 0xCD; 0x00
    // less 0x41 is 0xBF, as the two-character key has come round to A.
    EXPECT_EQ(Encode({0x12, 0xF0, 0x00}, "AB"), (Bytes{0xE0, 0xCD, 0xBF}));
    // With a key that does not divide the block, byte 1024 takes the key's first character again.
    const Bytes encoded = Encode(Bytes(1025, 0), "ABC");
    ASSERT_EQ(encoded.size(), 1025u);
    // 1023 is a multiple of 3, so this byte meets A in the ordinary cycle. The next would meet B
    // if the key ran on, and the A there shows the restart.
    EXPECT_EQ(encoded[1023], 0x100 - 'A');
    EXPECT_EQ(encoded[1024], 0x100 - 'A');
}

TEST(Exml, DecodingUndoesEncodingAlsoOverShortReads)
{
    std::mt19937 random(7);
    Bytes plain(3000);
    for (uint8_t& b : plain)
        b = static_cast<uint8_t>(random());
    const Bytes encoded = Encode(plain, stdex::xml::ExmlKey);
    EXPECT_NE(encoded, plain);

    // Reads of 100 bytes end inside a block, so decoding must tie the key to the position in the
    // block and not to the start of each read.
    CDribble in(encoded, 100);
    memstream out;
    uint8_t buffer[stdex::xml::ExmlBlockSize];
    ASSERT_TRUE(stdex::xml::ExmlDecode(&in, &out, stdex::xml::ExmlKey, buffer));
    EXPECT_EQ(Drain(out), plain);
    EXPECT_FALSE(stdex::xml::ExmlDecode(nullptr, &out, "K", buffer));
    EXPECT_FALSE(stdex::xml::ExmlDecode(&in, &out, "", buffer));
}

TEST(XmlCursor, ValuesWriteTheirTextFormsAndReadBack)
{
    xmldocument document;
    xmlelement* element = document.AddChildElement(u"e");
    CSerialize store(CSerialize::ModeStoring, element);
    uint32_t color = 0x80FF0000;
    uint64_t id = UINT64_MAX;
    double number = 0.1;
    unsigned count = 4294967295u;
    CString text = u"\u00e9t\u00e9";
    EXPECT_EQ(store.SerializeColor(u"ignored", color), 1);
    EXPECT_EQ(store.SerializeId(u"id", id), 1);
    EXPECT_EQ(store.SerializeDouble(u"d", number), 1);
    EXPECT_EQ(store.SerializeUInt(u"n", count), 1);
    EXPECT_EQ(store.SerializeString(u"s", text), 1);
    // The colour is stored under color whatever name is passed. Its text is ordered alpha, blue,
    // green, red, so 0x80FF0000 with red FF becomes #800000ff.
    EXPECT_EQ(element->FindAttribute(u"color")->GetValue(), CString(u"#800000ff"));
    EXPECT_EQ(element->FindAttribute(u"id")->GetValue(), CString(u"18446744073709551615"));
    EXPECT_EQ(element->FindAttribute(u"d")->GetValue(), CString(u"0.100000"));
    // The count is written in signed form, so the largest 32-bit value becomes -1; the load below
    // turns it back into 4294967295.
    EXPECT_EQ(element->FindAttribute(u"n")->GetValue(), CString(u"-1"));

    CSerialize load(CSerialize::ModeLoading, element);
    // Reset so that the later checks prove the values came from the attributes.
    color = 0;
    id = 0;
    number = 0;
    count = 0;
    text.Empty();
    EXPECT_EQ(load.SerializeColor(u"other", color), 1);
    EXPECT_EQ(load.SerializeId(u"id", id), 1);
    EXPECT_EQ(load.SerializeDouble(u"d", number), 1);
    EXPECT_EQ(load.SerializeUInt(u"n", count), 1);
    EXPECT_EQ(load.SerializeString(u"s", text), 1);
    EXPECT_EQ(color, 0x80FF0000u);
    EXPECT_EQ(id, UINT64_MAX);
    EXPECT_DOUBLE_EQ(number, 0.1);
    EXPECT_EQ(count, 4294967295u);
    EXPECT_EQ(text, CString(u"\u00e9t\u00e9"));
}

TEST(XmlCursor, ColourTextsAndMissingValues)
{
    // With a leading # the digits are hexadecimal in the order alpha, blue, green, red: #00112233
    // has blue 11, green 22 and red 33, giving 0x00332211. Without it, 255 is read as a decimal
    // number.
    const struct
    {
        const char16_t* text;
        uint32_t value;
    } colours[] = {{u"#ff0000ff", 0xFFFF0000u}, {u"#00112233", 0x00332211u}, {u"255", 255u}, {u"", 0u}};
    for (const auto& c : colours)
    {
        xmlelement element(u"e");
        element.SetAttribute(u"color", c.text);
        CSerialize load(CSerialize::ModeLoading, &element);
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(load.SerializeColor(u"", value), 1);
        EXPECT_EQ(value, c.value) << CString(c.text).ToUtf8();
    }

    // A missing attribute gives 0 and leaves the variable as it was, so defaults set before
    // loading survive.
    xmlelement empty(u"e");
    CSerialize load(CSerialize::ModeLoading, &empty);
    double number = 2.5;
    unsigned count = 3;
    uint32_t color = 4;
    CString text = u"kept";
    EXPECT_EQ(load.SerializeDouble(u"d", number), 0);
    EXPECT_EQ(load.SerializeUInt(u"n", count), 0);
    EXPECT_EQ(load.SerializeColor(u"c", color), 0);
    EXPECT_EQ(load.SerializeString(u"s", text), 0);
    EXPECT_EQ(number, 2.5);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(color, 4u);
    EXPECT_EQ(text, CString(u"kept"));

    // A storing cursor without a node has nowhere to write, so the calls give 0.
    CSerialize nowhere(CSerialize::ModeStoring, nullptr);
    uint64_t id = 1;
    EXPECT_EQ(nowhere.SerializeId(u"id", id), 0);
    EXPECT_EQ(nowhere.SerializeString(u"s", text), 0);
}

TEST(XmlCursor, SelectionLastsForItsScope)
{
    xmldocument document;
    CSerialize store(CSerialize::ModeStoring, &document);
    {
        // When storing, a selection creates its element and moves the cursor to it; when its scope
        // ends the cursor returns. Two in one scope end in reverse order, child before root, which
        // leaves the cursor on the document.
        const CSelect root(&store, u"root");
        ASSERT_TRUE(root.IsSelected());
        EXPECT_EQ(store.GetCurrent()->GetName(), CString(u"root"));
        // Runs while root is current, so the options element lands under root and not under child.
        EXPECT_EQ(store.GetSettings().Serialize(&store), 1);
        const CSelect child(&store, u"child");
        EXPECT_EQ(store.GetCurrent()->GetParent(), root.GetSelected());
    }
    EXPECT_EQ(store.GetCurrent(), &document);
    xmlelement* root = document.FindChildElement(u"root");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->FindChildElement(u"options"), nullptr);
    EXPECT_NE(root->FindChildElement(u"child"), nullptr);

    CSerialize load(CSerialize::ModeLoading, root);
    {
        const CSelect missing(&load, u"absent");
        EXPECT_FALSE(missing.IsSelected());
        EXPECT_EQ(load.GetCurrent(), root);
        // With true as the last argument the cursor stays on root though child exists. The
        // settings can therefore still be read, as their options element is under root; read from
        // child they give 0, as bare shows.
        const CSelect walk(&load, u"child", true);
        EXPECT_EQ(load.GetCurrent(), root);
        EXPECT_EQ(load.GetSettings().Serialize(&load), 1);
    }
    EXPECT_EQ(load.GetCurrent(), root);
    CSerialize bare(CSerialize::ModeLoading, document.FindChildElement(u"root")->FindChildElement(u"child"));
    EXPECT_EQ(bare.GetSettings().Serialize(&bare), 0);
}

namespace
{

// A form with one element "probe" holding one value; counts which entry was used.
class CProbe : public CSerializable
{
public:
    int Serialize(CSerialize* cursor) override
    {
        if (fail)
            return 0;
        const CSelect root(cursor, u"probe");
        // The && stops before the value when probe was not selected, so loading a document without
        // that element fails with value unchanged.
        return root.IsSelected() && cursor->SerializeString(u"value", value) != 0 ? 1 : 0;
    }
    int Load(CSerialize* cursor) override
    {
        ++loads;
        return CSerializable::Load(cursor);
    }
    int Save(CSerialize* cursor) override
    {
        ++saves;
        return CSerializable::Save(cursor);
    }

    CString value;
    bool fail = false;
    int loads = 0;
    int saves = 0;
};

} // namespace

class XmlSerializable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a modifiable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ondalis-exml-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    CString Path(const char* name) const { return CString::FromUtf8(m_folder + "/" + name); }
    std::string ReadAll(const char* name) const
    {
        std::ifstream in(m_folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_folder;
};

TEST_F(XmlSerializable, PlainAndScrambledFilesRoundTrip)
{
    // The upper-case extension is enough to select the scrambled format.
    for (const char* name : {"form.xml", "form.EXML"})
    {
        CProbe source;
        source.value = u"caf\u00e9 <&>";
        ASSERT_TRUE(source.SaveFile(Path(name))) << name;

        CProbe holder;
        CProbe target;
        // holder keeps the path while target receives the content through its own Load.
        ASSERT_TRUE(holder.LoadFileInto(Path(name), &target)) << name;
        EXPECT_EQ(target.value, source.value) << name;
        EXPECT_EQ(target.loads, 1) << name;
        EXPECT_TRUE(holder.value.IsEmpty()) << name;
        EXPECT_EQ(holder.GetPath(), Path(name)) << name;
    }
    // A plain file is written through the source's storing entry.
    CProbe source;
    ASSERT_TRUE(CSerializable().SaveFileFrom(Path("from.xml"), &source));
    EXPECT_EQ(source.saves, 1);
    EXPECT_EQ(source.loads, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ReadAll("form.xml").rfind("<?xml", 0), 0u);
    EXPECT_EQ(ReadAll("form.EXML").find("probe"), std::string::npos);
}

TEST_F(XmlSerializable, FailedFormLeavesTheFileAlone)
{
    // Each temporary stream is closed at the end of its statement, so the text is in the file
    // before a save is tried. To keep it, a save must run the form to its end before it empties
    // the target.
    std::ofstream(m_folder + "/old.xml") << "old";
    std::ofstream(m_folder + "/old.exml") << "old";
    CProbe failing;
    failing.fail = true;
    EXPECT_FALSE(failing.SaveFile(Path("old.xml")));
    EXPECT_FALSE(failing.SaveFile(Path("old.exml")));
    EXPECT_EQ(ReadAll("old.xml"), "old");
    EXPECT_EQ(ReadAll("old.exml"), "old");

    CProbe reader;
    EXPECT_FALSE(reader.LoadFile(Path("old.xml")));
    EXPECT_FALSE(reader.LoadFile(Path("missing.xml")));
    EXPECT_TRUE(reader.GetPath().IsEmpty());
}

// A separate suite name, since GoogleTest does not allow TEST and TEST_F to share one.
TEST(XmlSerializableStream, SavesAndLoadsThroughStreams)
{
    CProbe source;
    source.value = u"v";
    memstream stream;
    ASSERT_TRUE(source.SaveToStream(stream));
    CProbe target;
    ASSERT_TRUE(target.LoadFromStream(stream));
    EXPECT_EQ(target.value, CString(u"v"));

    CProbe failing;
    failing.fail = true;
    memstream untouched;
    EXPECT_FALSE(failing.SaveToStream(untouched));
    EXPECT_FALSE(untouched.HasMore());
    EXPECT_FALSE(CSerializable().LoadFromStreamInto(untouched, &target));
}
