/*
 * Round-trips values through the TinyXML2 serializer and checks both what reaches the file and
 * what comes back. A test hands a lambda to SaveWith or LoadWith, which wraps it in a CProbe,
 * gives that to a fresh serializer and lets Save or Load call it with a cursor. One lambda can
 * serve both directions, because the Serialize calls take variables by reference and read or fill
 * them according to the cursor's mode. The fixture supplies a temporary folder and one path in it,
 * so a test has to save or write that file before it loads. The last test builds cursors directly,
 * without a serializer.
 */
#include "CoreTestUtils.h"

#include "core/lib/serialize/SerializeObject.h"
#include "core/lib/serialize/TinyXML2Serializer.h"
#include "platform/base/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <functional>
#include <limits>

namespace
{

using coretest::CTempFolder;
using coretest::ReadText;
using coretest::WriteText;
using lib::serialize::CTinyXML2Serializer;

// An object whose body is the test's lambda; counts its calls.
class CProbe : public api::ISerializable
{
public:
    explicit CProbe(std::function<bool(api::ISerialize*)> body)
        : m_body(std::move(body))
    {
    }
    bool Serialize(api::ISerialize* cursor) override
    {
        // Counted before the body runs, so a body that returns false still counts as called.
        ++m_calls;
        return m_body(cursor);
    }
    int m_calls = 0;

private:
    std::function<bool(api::ISerialize*)> m_body;
};

// The probe is declared before the serializer and so destroyed after it, which keeps the pointer
// given to SetObject valid for the serializer's whole life. False comes back both for a body that
// returns false and for a write that fails, so a test has to arrange for just one of the two.
bool SaveWith(const CString& path, std::function<bool(api::ISerialize*)> body)
{
    CProbe probe(std::move(body));
    CTinyXML2Serializer serializer;
    serializer.SetObject(&probe);
    return serializer.Save(path);
}

// Uses a new serializer, so nothing from an earlier save can carry over and the values have to
// come from the file.
bool LoadWith(const CString& path, std::function<bool(api::ISerialize*)> body)
{
    CProbe probe(std::move(body));
    CTinyXML2Serializer serializer;
    serializer.SetObject(&probe);
    return serializer.Load(path);
}

// One field per attribute type. The zero defaults matter: the round-trip test saves non-zero
// values, so a freshly made instance can only match them if they were really read.
struct STyped
{
    CString text;
    CStringA narrow;
    std::u16string wide;
    std::string bytes;
    double d = 0;
    float f = 0;
    std::uint64_t u64 = 0;
    std::int64_t i64 = 0;
    unsigned u = 0;
    int i = 0;
    unsigned short us = 0;
    short s = 0;
    bool b = false;

    // Serves saving and loading alike. The results of the single calls are dropped on purpose of
    // flow: a missing attribute does not end the load, and only a "values" element that can't be
    // entered gives false.
    bool Serialize(api::ISerialize* c)
    {
        CSerializeObject element(c, u"values");
        if (!element)
            return false;
        c->SerializeAttribute(u"text", text);
        c->SerializeAttributeStringA(u"narrow", narrow);
        c->SerializeAttributeWString(u"wide", wide);
        c->SerializeAttributeString(u"bytes", bytes);
        c->SerializeAttributeDouble(u"d", d);
        c->SerializeAttributeFloat(u"f", f);
        c->SerializeAttributeUInt64(u"u64", u64);
        c->SerializeAttributeInt64(u"i64", i64);
        c->SerializeAttributeUInt(u"u", u);
        c->SerializeAttributeInt(u"i", i);
        c->SerializeAttributeUShort(u"us", us);
        c->SerializeAttributeShort(u"s", s);
        c->SerializeAttributeBool(u"b", b);
        return true;
    }
};

class TinyXML2SerializeTest : public ::testing::Test
{
protected:
    // Must be declared before m_path, whose initializer calls it; members are constructed in the
    // order of their declaration.
    CTempFolder m_folder;
    CString m_path = m_folder.FileC("doc.xml");
};

TEST_F(TinyXML2SerializeTest, TypedAttributesRoundTripInTheCLocale)
{
    // A null argument only asks for the current locale. The returned string may be overwritten by
    // the next setlocale call, hence the copy in "saved" before the change.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // Where the locale is not installed, the call returns null and changes nothing; the test then
    // runs on in the old locale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma-decimal locale where installed

    STyped out;
    out.text = CString::FromUtf8("Größe \xe2\x82\xac & <x> \"quoted\"");
    out.narrow = "a\"b";
    out.wide = u"\u00e9t\u00e9";
    out.bytes = "raw & bytes";
    // 0.1 has no exact binary form. Seventeen significant digits, as in 0.10000000000000001, are
    // enough to get the same double back.
    out.d = 0.1;
    out.f = 1.1f;
    // The ends of the ranges show a detour through a wrong type: 18446744073709551615 fits neither
    // a signed 64-bit integer nor, exactly, a double.
    out.u64 = std::numeric_limits<std::uint64_t>::max();
    out.i64 = std::numeric_limits<std::int64_t>::min();
    out.u = 4294967295u;
    out.i = -42;
    out.us = 65535;
    out.s = -32768;
    out.b = true;
    ASSERT_TRUE(SaveWith(m_path, [&](api::ISerialize* c) { return out.Serialize(c); }));

    const std::string file = ReadText(m_path.ToUtf8());
    EXPECT_NE(file.find("d=\"0.10000000000000001\""), std::string::npos) << file;
    EXPECT_NE(file.find("u64=\"18446744073709551615\""), std::string::npos) << file;
    EXPECT_NE(file.find("u=\"4294967295\""), std::string::npos) << file;
    EXPECT_NE(file.find("b=\"1\""), std::string::npos) << file;
    // Only the double quote becomes an entity; "&" and "<" go out as they are. The literal is
    // split after \x9f because a hex escape swallows all hex digits that follow, and the next
    // letter is an "e".
    EXPECT_NE(file.find("text=\"Gr\xc3\xb6\xc3\x9f"
                        "e \xe2\x82\xac & <x> &quot;quoted&quot;\""),
              std::string::npos)
        << file;

    STyped in;
    ASSERT_TRUE(LoadWith(m_path, [&](api::ISerialize* c) { return in.Serialize(c); }));
    // Restored after the load and not before it, so that reading the numbers is tested under the
    // comma locale too.
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_EQ(in.text, out.text);
    EXPECT_EQ(in.narrow, out.narrow);
    EXPECT_EQ(in.wide, out.wide);
    EXPECT_EQ(in.bytes, out.bytes);
    // Compared exactly, without a tolerance: the text in the file has to bring back the very same
    // value.
    EXPECT_EQ(in.d, out.d);
    EXPECT_EQ(in.f, out.f);
    EXPECT_EQ(in.u64, out.u64);
    EXPECT_EQ(in.i64, out.i64);
    EXPECT_EQ(in.u, out.u);
    EXPECT_EQ(in.i, out.i);
    EXPECT_EQ(in.us, out.us);
    EXPECT_EQ(in.s, out.s);
    EXPECT_EQ(in.b, out.b);
}

TEST_F(TinyXML2SerializeTest, AttributeLargerThanTheConversionBufferRoundTrips)
{
    // 3 bytes of UTF-8 per character: well beyond the buffer's first megabyte.
    CString big(u'\u20ac', 400000);
    // This character takes a surrogate pair in UTF-16 and four bytes in UTF-8. The whole value is
    // 400000 * 3 + 4 + 4 = 1200008 bytes of UTF-8.
    big += u"\U0001F600 end";
    auto body = [&](api::ISerialize* c)
    {
        CSerializeObject root(c, u"root");
        return c->SerializeAttribute(u"big", big);
    };
    ASSERT_TRUE(SaveWith(m_path, body));
    // The body works on "big" itself, so the expected value is copied before "big" is emptied and
    // filled again by the load.
    const CString saved = big;
    big.Empty();
    ASSERT_TRUE(LoadWith(m_path, body));
    EXPECT_EQ(big, saved);
}

TEST_F(TinyXML2SerializeTest, MissingAttributesZeroNumbersAndLeaveStrings)
{
    WriteText(m_path.ToUtf8(), "<values/>");
    STyped in;
    // The fields set here start with something other than zero or empty, so that "left alone" and
    // "set to zero" can be told apart afterwards.
    in.text = u"kept";
    in.narrow = "kept";
    in.i64 = 5;
    in.u64 = 6;
    in.d = 1.5;
    in.i = 7;
    in.u = 8;
    in.b = true;
    ASSERT_TRUE(LoadWith(m_path, [&](api::ISerialize* c) { return in.Serialize(c); }));
    EXPECT_EQ(in.text, u"kept");
    EXPECT_EQ(in.narrow, CStringA("kept"));
    // The 64-bit integers behave like the strings here: with no attribute they keep 5 and 6. The
    // double, int, unsigned and bool fields are overwritten with zero or false.
    EXPECT_EQ(in.i64, 5);
    EXPECT_EQ(in.u64, 6u);
    EXPECT_EQ(in.d, 0.0);
    EXPECT_EQ(in.i, 0);
    EXPECT_EQ(in.u, 0u);
    EXPECT_FALSE(in.b);
}

TEST_F(TinyXML2SerializeTest, TextsStayRawExceptTheDoubleQuote)
{
    // Written by hand: an "&amp;" in a file reaches the program as it stands.
    WriteText(m_path.ToUtf8(), "<root a=\"x &amp; y\" b='say \"hi\"' c=\"&quot;q&quot;\"/>");
    CString a, b, c;
    ASSERT_TRUE(LoadWith(m_path,
                         [&](api::ISerialize* cursor)
                         {
                             CSerializeObject root(cursor, u"root");
                             cursor->SerializeAttribute(u"a", a);
                             cursor->SerializeAttribute(u"b", b);
                             cursor->SerializeAttribute(u"c", c);
                             return root.IsEntered();
                         }));
    EXPECT_EQ(a, u"x &amp; y");
    // Inside single quotes the double quotes are ordinary text. In "c" they are written as &quot;,
    // which is decoded, whereas the &amp; in "a" is not.
    EXPECT_EQ(b, u"say \"hi\"");
    EXPECT_EQ(c, u"\"q\"");

    CString raw = u"a & b < c";
    ASSERT_TRUE(SaveWith(m_path,
                         [&](api::ISerialize* cursor)
                         {
                             CSerializeObject root(cursor, u"root");
                             return cursor->SerializeAttribute(u"t", raw);
                         }));
    // Pins the whole file: no declaration, bare "&" and "<" in the value, and one line feed at the
    // end.
    EXPECT_EQ(ReadText(m_path.ToUtf8()), "<root t=\"a & b < c\"/>\n");
}

TEST_F(TinyXML2SerializeTest, LoadingBeginElementStaysOnItsOwnNameAndEntersAChild)
{
    WriteText(m_path.ToUtf8(), "<outer o=\"1\"><inner i=\"2\"/></outer>");
    int o = 0, i = 0;
    bool missing = true;
    ASSERT_TRUE(LoadWith(m_path,
                         [&](api::ISerialize* cursor)
                         {
                             CSerializeObject outer(cursor, u"outer"); // the current element: stays
                             cursor->SerializeAttributeInt(u"o", o);
                             {
                                 // "inner" is not the name of the current element, so it is looked
                                 // for among the children. The block limits the guard's life to
                                 // the reading of the child's attribute.
                                 CSerializeObject inner(cursor, u"inner");
                                 cursor->SerializeAttributeInt(u"i", i);
                             }
                             CSerializeObject none(cursor, u"none");
                             // A name that isn't found only leaves the guard not entered. The load
                             // still succeeds, since its result follows what the body returns.
                             missing = !none.IsEntered();
                             return outer.IsEntered();
                         }));
    EXPECT_EQ(o, 1);
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(missing);
}

TEST_F(TinyXML2SerializeTest, ElementValuesRoundTrip)
{
    std::u16string wide = u"w\u00e9";
    std::string narrow = "n";
    // Far too small for fixed notation with a few decimals, which would write it as zero.
    double d = -2.5e-300;
    float f = 3.25f;
    // Above the largest int, as 65000 below is above the largest short, so a conversion through
    // the signed type would show.
    unsigned u = 4000000000u;
    int i = -7;
    unsigned short us = 65000;
    short s = -5;
    bool b = true;
    auto body = [&](api::ISerialize* c)
    {
        CSerializeObject root(c, u"root");
        c->SerializeElementWString(u"wide", wide);
        c->SerializeElementString(u"narrow", narrow);
        c->SerializeElementDouble(u"d", d);
        c->SerializeElementFloat(u"f", f);
        c->SerializeElementUInt(u"u", u);
        c->SerializeElementInt(u"i", i);
        c->SerializeElementUShort(u"us", us);
        c->SerializeElementShort(u"s", s);
        c->SerializeElementBool(u"b", b);
        return true;
    };
    ASSERT_TRUE(SaveWith(m_path, body));
    // make_tuple copies the values, so this snapshot stays as it is while the variables the body
    // refers to are cleared and loaded again.
    const auto saved = std::make_tuple(wide, narrow, d, f, u, i, us, s, b);
    wide.clear();
    narrow.clear();
    d = f = 0;
    u = 0;
    i = 0;
    us = 0;
    s = 0;
    b = false;
    ASSERT_TRUE(LoadWith(m_path, body));
    EXPECT_EQ(std::make_tuple(wide, narrow, d, f, u, i, us, s, b), saved);
}

TEST_F(TinyXML2SerializeTest, IteratorWalksSiblingsChildrenAndParents)
{
    WriteText(m_path.ToUtf8(), "<root><a>text<deep><deeper/></deep></a><b/><c>only text</c></root>");
    ASSERT_TRUE(LoadWith(m_path,
                         [&](api::ISerialize* cursor)
                         {
                             // The caller has to release this iterator, and likewise the ones that
                             // Descend, Ascend and FindFromParent return.
                             api::ISerializeIterator* it = cursor->GetChildren();
                             EXPECT_NE(it, nullptr);
                             // EXPECT_NE does not stop the lambda, and the ASSERT macros can't be
                             // used in a function that returns a value, so null has to be caught
                             // by hand.
                             if (!it)
                                 return false;
                             EXPECT_EQ(it->GetName(), u"a");
                             EXPECT_EQ(it->GetText(), u"text");
                             EXPECT_EQ(it->GetSerializer()->GetText(), u"text");

                             // Two levels down from "a" lead through "deep" to "deeper"; the text
                             // before "deep" is no level. The call returns a new iterator and
                             // leaves "it" on "a", which the later Next to "b" depends on.
                             api::ISerializeIterator* deeper = it->Descend(2);
                             EXPECT_TRUE(deeper && deeper->GetName() == u"deeper");
                             api::ISerializeIterator* up = deeper ? deeper->Ascend(2) : nullptr;
                             EXPECT_TRUE(up && up->GetName() == u"a");
                             // Asked from "deeper", the name "deep" gives the parent itself.
                             api::ISerializeIterator* fromParent =
                                 deeper ? deeper->FindFromParent(u"deep") : nullptr;
                             EXPECT_TRUE(fromParent && fromParent->GetName() == u"deep");
                             // Only two levels lie below "a". A third step gives null instead of
                             // stopping at the deepest element.
                             EXPECT_EQ(it->Descend(3), nullptr);
                             for (auto* p : {deeper, up, fromParent})
                                 if (p)
                                     p->Release();

                             EXPECT_TRUE(it->Next());
                             EXPECT_EQ(it->GetName(), u"b");
                             EXPECT_TRUE(it->Next());
                             EXPECT_EQ(it->GetName(), u"c");
                             EXPECT_EQ(it->GetSerializer()->GetChildren(), nullptr); // text only
                             EXPECT_TRUE(it->Previous());
                             EXPECT_EQ(it->GetName(), u"b");
                             EXPECT_TRUE(it->Next());
                             // Stepping past the last sibling does not leave the iterator on "c":
                             // it becomes invalid, yet it still has to be released.
                             EXPECT_FALSE(it->Next());
                             EXPECT_FALSE(it->IsValid());
                             it->Release();
                             return true;
                         }));
}

TEST_F(TinyXML2SerializeTest, SavedCursorRestoresItsElement)
{
    WriteText(m_path.ToUtf8(), "<root r=\"1\"><child r=\"2\"/></root>");
    int r = 0;
    ASSERT_TRUE(LoadWith(m_path,
                         [&](api::ISerialize* cursor)
                         {
                             // Taken while the cursor is on the root. Both elements have an
                             // attribute "r", so the value tells where the cursor stands: 1 after
                             // a proper restore, 2 if it had stayed on the child.
                             api::ISerializeCursor* saved = cursor->GetCursor();
                             EXPECT_TRUE(cursor->FindElement(u"child"));
                             EXPECT_TRUE(saved->Restore());
                             saved->Release();
                             cursor->SerializeAttributeInt(u"r", r);
                             return true;
                         }));
    EXPECT_EQ(r, 1);
}

TEST_F(TinyXML2SerializeTest, FailuresLeaveFilesAndObjectsAlone)
{
    // Unparseable: the object is never called.
    WriteText(m_path.ToUtf8(), "<root a=\"1\"");
    CProbe probe([](api::ISerialize*) { return true; });
    {
        CTinyXML2Serializer serializer;
        serializer.SetObject(&probe);
        EXPECT_FALSE(serializer.Load(m_path));
        EXPECT_FALSE(serializer.Load(m_folder.FileC("missing.xml")));
    }
    EXPECT_EQ(probe.m_calls, 0);

    // No object set.
    CTinyXML2Serializer empty;
    EXPECT_FALSE(empty.Load(m_path));
    // SaveFile answers with a number, not a bool, and here nonzero is the failure.
    EXPECT_NE(empty.SaveFile(m_path), 0);

    // A failing body or a failing write leaves the old file as it was.
    WriteText(m_path.ToUtf8(), "<old/>");
    EXPECT_FALSE(SaveWith(m_path, [](api::ISerialize*) { return false; }));
    auto body = [](api::ISerialize* c)
    {
        CSerializeObject root(c, u"root");
        CString big(u'x', 5000);
        return c->SerializeAttribute(u"big", big);
    };
    {
        // The limit lasts as long as this object, so the block must end before the last save
        // below, which has to succeed. The body's 5000 characters go well past 100, so the write
        // breaks off part-way.
        platform::CSafeFileWriter::CTestWriteLimit diskFull(100);
        EXPECT_FALSE(SaveWith(m_path, body));
    }
    EXPECT_EQ(ReadText(m_path.ToUtf8()), "<old/>");
    EXPECT_FALSE(SaveWith(m_folder.FileC("no/such/folder/doc.xml"), body));
    // The same body and path as in the failed save, which shows that the limit caused that failure
    // and not the body.
    EXPECT_TRUE(SaveWith(m_path, body));
}

TEST_F(TinyXML2SerializeTest, UnusableCursorRefusesValues)
{
    lib::serialize::CTinyXML2Serialize noDocument(nullptr, lib::serialize::CTinyXML2Serialize::kModeStoring);
    CString text = u"t";
    EXPECT_FALSE(noDocument.IsValid());
    EXPECT_FALSE(noDocument.BeginElement(u"x"));
    EXPECT_FALSE(noDocument.SerializeAttribute(u"a", text));

    tinyxml2::XMLDocument document;
    // The document is empty, so a loading cursor has no element to stand on.
    lib::serialize::CTinyXML2Serialize loadingWithoutElement(
        &document, lib::serialize::CTinyXML2Serialize::kModeLoading);
    int value = 3;
    EXPECT_FALSE(loadingWithoutElement.IsValid());
    EXPECT_FALSE(loadingWithoutElement.SerializeAttributeInt(u"a", value));
    // Not zeroed, unlike an int whose attribute is missing from a valid element: a cursor that
    // can't be used leaves the variable alone.
    EXPECT_EQ(value, 3);
    EXPECT_EQ(loadingWithoutElement.GetChildren(), nullptr);
}

} // namespace
