/*
 * Checks the Base64 coder, the streams it works on, and the binary values that are stored as
 * Base64 attributes in XML. The Encode and Decode helpers run the coder between two memory streams
 * and check the zero byte that ends the output. BinaryValueTest saves a value to a file in a
 * temporary folder and loads it back through the same serializing code, so a test can compare the
 * file's text as well as the value. The image tests add PNG encoding on top of that path.
 */
#include "CoreTestUtils.h"

#include "core/lib/gdi/Png.h"
#include "core/lib/serialize/A2TStream.h"
#include "core/lib/serialize/SerializeBinary.h"
#include "core/lib/serialize/SerializeObject.h"
#include "core/lib/serialize/TinyXML2Serializer.h"
#include "core/lib/utils/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using lib::serialize::CA2TStream;
using lib::serialize::CSerializeBinary;
using lib::serialize::CSerializeBinaryImagePNG;
using lib::serialize::CT2AStream;
using lib::utils::CBase64;
using lib::utils::CBase64Stream;

struct SEncoded
{
    std::string text; // without the zero byte
    // Counts alphabet characters without the padding, so "Zg==" counts 2.
    int count;
};

SEncoded Encode(const std::string& bytes)
{
    // Filled with 0x7F so that a zero byte found at the end must have been written. Twice the size
    // plus 8 leaves room for the third that Base64 adds, the padding and the zero byte.
    std::vector<char> out(bytes.size() * 2 + 8, '\x7f');
    CBase64Stream input(bytes.data(), bytes.size());
    CBase64Stream output(out.data(), out.size());
    const int count = CBase64().Encode(input, output);
    const std::size_t written = output.GetPosition();
    EXPECT_GT(written, 0u);
    EXPECT_EQ(out[written - 1], '\0'); // one zero byte ends the text
    return {std::string(out.data(), written - 1), count};
}

std::string Decode(const std::string& text, int* count = nullptr)
{
    std::vector<char> out(text.size() + 4, '\x7f');
    CBase64Stream input(text.data(), text.size());
    CBase64Stream output(out.data(), out.size());
    const int decoded = CBase64().Decode(input, output);
    if (count)
        *count = decoded;
    // The decoder ends its output with a zero byte that its count leaves out. For empty text the
    // spare bytes make room for it.
    EXPECT_EQ(out[static_cast<std::size_t>(decoded)], '\0');
    return std::string(out.data(), static_cast<std::size_t>(decoded));
}

struct SVector
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // The HighBytes case holds a zero byte, which a plain C string would end at.
    std::string bytes;
    std::string text;
    int alphabetCharacters;
};

class Base64Vectors : public ::testing::TestWithParam<SVector>
{
};

TEST_P(Base64Vectors, EncodeAndDecode)
{
    const SVector& v = GetParam();
    const SEncoded encoded = Encode(v.bytes);
    EXPECT_EQ(encoded.text, v.text);
    EXPECT_EQ(encoded.count, v.alphabetCharacters);
    EXPECT_EQ(Decode(v.text), v.bytes);
    // Missing padding is accepted.
    std::string unpadded = v.text;
    // "Zg==" becomes "Zg", whose 12 bits still give the one byte f.
    while (!unpadded.empty() && unpadded.back() == '=')
        unpadded.pop_back();
    EXPECT_EQ(Decode(unpadded), v.bytes);
}

// RFC 4648 section 10, and every byte value through the alphabet's last characters.
INSTANTIATE_TEST_SUITE_P(
    Rfc4648, Base64Vectors,
    ::testing::Values(SVector{"Empty", "", "", 0}, SVector{"F", "f", "Zg==", 2},
                      SVector{"Fo", "fo", "Zm8=", 3}, SVector{"Foo", "foo", "Zm9v", 4},
                      SVector{"Foob", "foob", "Zm9vYg==", 6}, SVector{"Fooba", "fooba", "Zm9vYmE=", 7},
                      SVector{"Foobar", "foobar", "Zm9vYmFy", 8},
                      SVector{"HighBytes", std::string("\xfb\xff\xbf\x00", 4), "+/+/AA==", 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Base64, DecodingStopsAtTheFirstCharacterOutsideTheAlphabet)
{
    // Stopping still delivers what was decoded so far. A line break ends the text like any other
    // foreign character, and so does padding: "Zg==Zm9v" gives just f.
    struct
    {
        std::string text;
        std::string bytes;
    } const cases[] = {
        {"Zm9vYmFy!Zm9v", "foobar"},                   // complete groups before the stop are delivered
        {"Zm9v\nYmFy", "foo"},       {"Zm9vY", "foo"}, // a single leftover character gives no byte
        {"Zg==Zm9v", "f"},           {"-_", ""},       // the URL-safe alphabet is not this one
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
}

TEST(Base64Stream, RangeReadWriteAndClose)
{
    char data[4] = {'a', 'b', 'c', 'd'};
    // The cast picks the constructor for constant data, which makes the stream read-only. The
    // array itself is not constant, so the stream below is writable.
    CBase64Stream readOnly(static_cast<const void*>(data), sizeof data);
    char out[8] = {};
    EXPECT_EQ(readOnly.Write("x", 1), -1);
    // Peek does not advance, so the Read after it still gets all four bytes.
    EXPECT_EQ(readOnly.Peek(out, 2), 2);
    EXPECT_EQ(readOnly.Read(out, 8), 4);
    EXPECT_EQ(std::string(out, 4), "abcd");
    EXPECT_FALSE(readOnly.HasMore());

    CBase64Stream writable(data, sizeof data);
    EXPECT_EQ(writable.Write("123456", 6), 4); // only what fits
    EXPECT_EQ(std::string(data, 4), "1234");
    EXPECT_TRUE(writable.Close());
    EXPECT_FALSE(writable.HasMore());
}

TEST(A2TStream, BytesBecomeCharactersAndNonAsciiNeverReadsAsALetter)
{
    CString text;
    {
        CA2TStream output(text, 4);
        EXPECT_EQ(output.Write("abcdef", 6), 4); // bytes beyond the length are dropped
    }
    EXPECT_EQ(text, u"abcd");

    // Cut to its low byte, the second character would turn into valid Base64. 0xFF lies outside
    // the alphabet, so a decoder stops there.
    CString wide = u"Q\u0141Q=";
    CT2AStream input(wide, wide.GetLength());
    unsigned char bytes[8] = {};
    EXPECT_EQ(input.Read(bytes, 8), 4);
    EXPECT_EQ(bytes[0], 'Q');
    EXPECT_EQ(bytes[1], 0xFF); // U+0141's low byte would be "A"
    EXPECT_EQ(input.Read(bytes, 1), 0);
}

// Stores and loads a value through a real document.
class BinaryValueTest : public ::testing::Test
{
protected:
    template <class T>
    bool Store(T& value)
    {
        return Run(value, true);
    }
    template <class T>
    bool LoadInto(T& value)
    {
        return Run(value, false);
    }
    // Wraps the value in a document with one attribute. The same Serialize serves both directions,
    // and the reference in the body lets a load reach the caller's object.
    template <class T>
    bool Run(T& value, bool store)
    {
        class CBody : public api::ISerializable
        {
        public:
            explicit CBody(T& v)
                : m_value(v)
            {
            }
            bool Serialize(api::ISerialize* cursor) override
            {
                // Stays alive while the blob is handled, so the attribute ends up on the root
                // element.
                CSerializeObject root(cursor, u"root");
                return root && cursor->SerializeObject(u"blob", m_value);
            }
            T& m_value;
        } body(value);
        lib::serialize::CTinyXML2Serializer serializer;
        serializer.SetObject(&body);
        return store ? serializer.Save(m_path) : serializer.Load(m_path);
    }

    coretest::CTempFolder m_folder;
    // Initialized from m_folder, so it must stay declared after it.
    CString m_path = m_folder.FileC("blob.xml");
};

TEST_F(BinaryValueTest, BlockRoundTripsExactlyAndEmptyWritesNoAttribute)
{
    CSerializeBinary out;
    out.SetBytes({0x00, 0xFF, 0x10, 0x80, 0x7F});
    ASSERT_TRUE(Store(out));
    EXPECT_EQ(coretest::ReadText(m_path.ToUtf8()), "<root blob=\"AP8QgH8=\"/>\n");
    CSerializeBinary in;
    ASSERT_TRUE(LoadInto(in));
    EXPECT_EQ(in.GetBytes(), out.GetBytes()); // no zero bytes beyond the data

    CSerializeBinary empty;
    ASSERT_TRUE(Store(empty));
    EXPECT_EQ(coretest::ReadText(m_path.ToUtf8()), "<root/>\n");
    // Holds bytes already, to show that a missing attribute loads with success and leaves the
    // value alone. The blank attribute below does the same.
    CSerializeBinary kept;
    kept.SetBytes({1, 2, 3});
    ASSERT_TRUE(LoadInto(kept));
    EXPECT_EQ(kept.GetBytes(), (std::vector<std::uint8_t>{1, 2, 3}));

    coretest::WriteText(m_path.ToUtf8(), "<root blob=\"\"/>");
    ASSERT_TRUE(LoadInto(kept));
    EXPECT_EQ(kept.GetBytes(), (std::vector<std::uint8_t>{1, 2, 3}));
}

CImage32 MakeImage(int width, int height, std::uint32_t seed)
{
    CImage32 image;
    EXPECT_TRUE(image.Create(width, height));
    // Each pixel gets its own value, so swapped rows or columns would show: up to a width of 64, x
    // * 7 stays below the 1000 between rows, and the odd factor keeps the products apart when they
    // wrap.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Pixel(x, y) = seed + static_cast<std::uint32_t>(y * 1000 + x * 7) * 0x01030507u;
    return image;
}

TEST_F(BinaryValueTest, ImageStoresItsPngAndReadsBackTheSamePixels)
{
    CSerializeBinaryImagePNG out;
    out.SetBitmap(MakeImage(5, 3, 0x80112233u));
    // No call to Encode is needed before this, as storing encodes the bitmap that is set.
    ASSERT_TRUE(Store(out));

    CSerializeBinaryImagePNG in;
    ASSERT_TRUE(LoadInto(in));
    ASSERT_FALSE(in.GetBitmap().IsNull());
    ASSERT_EQ(in.GetBitmap().GetWidth(), 5);
    ASSERT_EQ(in.GetBitmap().GetHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(in.GetBitmap().Pixel(x, y), out.GetBitmap().Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(in.GetBytes(), out.GetBytes());
}

TEST_F(BinaryValueTest, ReEncodingASmallerImageKeepsOnlyItsBytes)
{
    CSerializeBinaryImagePNG image;
    image.SetBitmap(MakeImage(64, 64, 1));
    ASSERT_TRUE(image.Encode());
    const std::size_t large = image.GetBytes().size();
    image.SetBitmap(MakeImage(1, 1, 2));
    ASSERT_TRUE(image.Encode());
    ASSERT_LT(image.GetBytes().size(), large);
    const CImage32 back = lib::gdi::LoadPNGFromMemory(image.GetBytes().data(), image.GetBytes().size());
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.Pixel(0, 0), image.GetBitmap().Pixel(0, 0));
    const std::vector<std::uint8_t> exact(image.GetBytes());
    // The expected size comes from writing the same image into a separate buffer, so bytes left
    // from the larger image would show.
    EXPECT_EQ(exact.size(),
              lib::gdi::SavePNGToMemory(image.GetBitmap(), std::vector<std::uint8_t>(4096).data(), 4096));
}

TEST_F(BinaryValueTest, NullBitmapStoresItsCurrentBytesAndBadBytesDecodeToNull)
{
    CSerializeBinaryImagePNG image;
    image.SetBytes({'n', 'o', 't', ' ', 'p', 'n', 'g'});
    ASSERT_TRUE(Store(image));
    EXPECT_EQ(coretest::ReadText(m_path.ToUtf8()), "<root blob=\"bm90IHBuZw==\"/>\n");
    CSerializeBinaryImagePNG in;
    ASSERT_TRUE(LoadInto(in));
    // Bytes that are no PNG do not fail the load. The bitmap is null and the bytes are kept as
    // they were read.
    EXPECT_TRUE(in.GetBitmap().IsNull());
    EXPECT_EQ(in.GetBytes(), image.GetBytes());
}

} // namespace
