/*
 * Checks the XML classes as writer, parser, node tree and file. SaveToText and LoadText put a
 * memstream in place of a file, and Body cuts off the declaration, whose timestamp differs from
 * run to run, so the rest can be compared exactly. Writer tests build a tree and compare its text;
 * parser tests load a text and examine the tree. Attribute values come back decoded, whereas
 * element texts keep their entities, and many expected strings depend on this difference.
 */
#include "core/stdex/xml/XmlDocument.h"
#include "core/stdex/stream/MemStream.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

using stdex::stream::memstream;
using stdex::xml::xmlattribute;
using stdex::xml::xmldocument;
using stdex::xml::xmlelement;
using stdex::xml::xmlnode;

namespace
{

// In the raw string \n is left for the regex, which matches a real line break inside the
// timestamp, just before the closing quote. "[ \d]\d" allows for a day below 10 that is padded
// with a blank.
const std::string kDeclaration =
    R"(<\?xml version="1\.0" encoding="UTF-8" timestamp="\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\n"\?>\r\n)";

std::string SaveToText(const xmldocument& document)
{
    memstream out;
    EXPECT_TRUE(document.Save(out));
    return std::string(reinterpret_cast<const char*>(out.GetData()), static_cast<std::size_t>(out.GetSize()));
}

bool LoadText(xmldocument& document, const std::string& text)
{
    memstream in;
    const auto size = static_cast<int32_t>(text.size());
    // An empty text skips the write, so Load gets an empty stream; the table of malformed input
    // uses this.
    if (size > 0 && in.Write(text.data(), size) != size)
        return false;
    return document.Load(in);
}

// Nested(2) gives "<a><a></a></a>": well-formed at any depth, so only the depth can make it fail.
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// The text after the declaration.
std::string Body(const std::string& text)
{
    std::smatch match;
    EXPECT_TRUE(std::regex_search(text, match, std::regex("^" + kDeclaration))) << text;
    return match.suffix();
}

// Gives "<missing>" for a null node, a node that is no element, or an absent attribute, so a test
// fails with a readable value instead of crashing. An attribute that exists with an empty value
// gives an empty string and stays distinct from that.
CString Attribute(const xmlnode* node, const char16_t* name)
{
    const xmlattribute* a =
        node != nullptr && node->AsElement() ? node->AsElement()->FindAttribute(name) : nullptr;
    return a != nullptr ? a->GetValue() : CString(u"<missing>");
}

} // namespace

TEST(XmlWriter, OneElementIsTheDeclarationAndOneLine)
{
    xmldocument document;
    document.AddChildElement(u"item")->SetAttribute(u"name", u"v");
    EXPECT_EQ(Body(SaveToText(document)), "<item name=\"v\" />\r\n");
}

TEST(XmlWriter, NestsWithTwoBlanksAndWritesTextBeforeChildren)
{
    xmldocument document;
    xmlelement* root = document.AddChildElement(u"root");
    root->SetText(u"a&b");
    xmlelement* child = root->AddChildElement(u"child");
    child->AddChildElement(u"leaf")->SetText(u"x");
    // Written as a signed number: the 32 set bits come out as -1. The double below always gets six
    // decimals, 1.5 becoming 1.500000.
    child->SetAttributeInt(u"n", 0xFFFFFFFFu);
    child->SetAttributeDouble(u"d", 1.5);
    EXPECT_EQ(Body(SaveToText(document)), "<root>a&amp;b\r\n"
                                          "  <child n=\"-1\" d=\"1.500000\">\r\n"
                                          "    <leaf>x</leaf>\r\n"
                                          "  </child>\r\n"
                                          "</root>\r\n");
}

TEST(XmlWriter, NumbersIgnoreTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    // When setlocale returns null the locale has not changed, so skipping here leaves nothing to
    // restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not available";
    xmlelement element(u"e");
    // Set while the comma locale is active and read after the old one is back, so a comma could
    // only come from the conversion here.
    element.SetAttributeDouble(u"d", 2.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(element.FindAttribute(u"d")->GetValue(), CString(u"2.250000"));
}

TEST(XmlWriter, AttributeEscapesReadBackEqualAndElementTextKeepsItsEntities)
{
    const CString value = u"a<b\n\"c\" & 'd'\r>\u00e9\U0001F600";
    xmldocument document;
    xmlelement* element = document.AddChildElement(u"e");
    element->SetAttribute(u"v", value);
    element->SetText(u"x<y");
    const std::string text = SaveToText(document);
    // &nl; and &cr; are not among XML's predefined entities; this writer uses them for line feed
    // and carriage return, and the parser turns them back. Characters beyond ASCII go out as plain
    // UTF-8.
    EXPECT_NE(text.find("v=\"a&lt;b&nl;&quot;c&quot; &amp; &apos;d&apos;&cr;&gt;\xC3\xA9\xF0\x9F\x98\x80\""),
              std::string::npos);

    xmldocument loaded;
    ASSERT_TRUE(LoadText(loaded, text));
    const xmlelement* back = loaded.FindChildElement(u"e");
    EXPECT_EQ(Attribute(back, u"v"), value);
    // Not equal to the "x<y" that was set: the text is escaped on its way into the file but not
    // decoded when it is loaded.
    EXPECT_EQ(back->GetText(), CString(u"x&lt;y"));
}

TEST(XmlParser, ReadsTheFormsItKnows)
{
    // Some rows pin unusual rules. In "x&#65;y&z" both the numeric entity and the lone "&" are
    // dropped, leaving "xyz". Blanks around a text are trimmed, but not inside CDATA. </SCRIPT>
    // closes <script>, whatever the case. </x> closes <k>, since the name isn't compared. Each of
    // the three invalid bytes becomes its own U+FFFD.
    const struct
    {
        const char* name;
        std::string input;
        const char16_t* root;     // expected first top-level element
        const char16_t* attr;     // attribute to check, or null
        const char16_t* value;    // its value
        const char16_t* text;     // expected root text, or null
        const char16_t* firstKid; // expected first child element name, or null for none
    } cases[] = {
        {"declaration and comment", "<?xml version=\"1.0\"?><!-- note --><r a=\"1\"/>", u"r", u"a", u"1", u"",
         nullptr},
        {"byte-order mark", "\xEF\xBB\xBF<r/>", u"r", nullptr, nullptr, u"", nullptr},
        {"doctype with brackets", "<!DOCTYPE r [<!ENTITY x \"y\">]><r/>", u"r", nullptr, nullptr, u"",
         nullptr},
        {"bare and single-quoted values", "<r a=12_b b='x\"y'/>", u"r", u"b", u"x\"y", u"", nullptr},
        {"bare value", "<r a=12_b b='x'/>", u"r", u"a", u"12_b", u"", nullptr},
        {"name without a value", "<r flag  b=\"1\"/>", u"r", u"flag", u"", u"", nullptr},
        {"unknown entities dropped", "<r a=\"x&#65;y&z\"/>", u"r", u"a", u"xyz", u"", nullptr},
        {"script skipped whole", "<r><script>if (a<b) x();</SCRIPT><k/></r>", u"r", nullptr, nullptr, u"",
         u"k"},
        {"CDATA sets the text", "<r><![CDATA[<raw> & ]]><k/></r>", u"r", nullptr, nullptr, u"<raw> & ", u"k"},
        {"text as it stands", "<r>  a &amp; b  <k/></r>", u"r", nullptr, nullptr, u"a &amp; b", u"k"},
        {"closing name not compared", "<r><k></x></r>", u"r", nullptr, nullptr, u"", u"k"},
        {"hash names with braces", "<#r{1}/>", u"#r{1}", nullptr, nullptr, u"", nullptr},
        {"invalid UTF-8", "<r a=\"\xC0\xBC\xFF\"/>", u"r", u"a", u"\uFFFD\uFFFD\uFFFD", u"", nullptr},
    };
    for (const auto& c : cases)
    {
        xmldocument document;
        ASSERT_TRUE(LoadText(document, c.input)) << c.name;
        // A null name takes the first child element whatever it is called, so a declaration,
        // comment or doctype ahead of the root must not show up as an element.
        const xmlelement* root = document.FindChildElement(nullptr);
        ASSERT_NE(root, nullptr) << c.name;
        EXPECT_EQ(root->GetName(), CString(c.root)) << c.name;
        if (c.attr != nullptr)
        {
            EXPECT_EQ(Attribute(root, c.attr), CString(c.value)) << c.name;
        }
        EXPECT_EQ(root->GetText(), CString(c.text)) << c.name;
        const xmlelement* kid = root->FindChildElement(nullptr);
        if (c.firstKid == nullptr)
        {
            EXPECT_EQ(kid, nullptr) << c.name;
        }
        else
        {
            EXPECT_TRUE(kid != nullptr && kid->GetName() == c.firstKid) << c.name;
        }
    }
}

TEST(XmlParser, RejectsMalformedInput)
{
    // "<r flag>" fails although a name without a value is accepted above: there a blank follows
    // the name, here the ">" comes at once.
    const struct
    {
        const char* name;
        std::string input;
    } cases[] = {
        {"empty", ""},
        {"text before the root", "hello <r/>"},
        {"name directly followed by >", "<r flag>"},
        {"unclosed element", "<r><k/>"},
        {"unclosed quote", "<r a=\"x/>"},
        {"empty name", "< r/>"},
        {"too deep", Nested(300)},
    };
    for (const auto& c : cases)
    {
        xmldocument document;
        // Content from before, to show that a failed load empties the document instead of keeping
        // what it had.
        document.AddChildElement(u"old");
        EXPECT_FALSE(LoadText(document, c.input)) << c.name;
        EXPECT_EQ(document.GetFirstChild(), nullptr) << c.name;
    }
}

TEST(XmlParser, TopLevelElementsAndTextBetweenThem)
{
    xmldocument document;
    ASSERT_TRUE(LoadText(document, "<a/> stray <b x=\"1\"></b>\r\n"));
    const xmlelement* first = document.FindChildElement(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetNextSibling(), nullptr);
    // The stray text leaves no node behind, as "b" follows "a" directly. Text ahead of the first
    // element, by contrast, makes the load fail.
    EXPECT_EQ(first->GetNextSibling()->GetName(), CString(u"b"));
    EXPECT_EQ(document.FindChildElement(u"b")->FindAttribute(u"x")->GetValue(), CString(u"1"));
}

TEST(XmlNode, SortedChildrenComeOutInNameOrder)
{
    xmlnode parent;
    for (const char16_t* name : {u"m", u"b", u"z", u"B", u"b", u"a"})
        parent.AddChild(std::make_unique<xmlelement>(name), true);
    std::u16string order;
    for (const xmlnode* n = parent.GetFirstChild(); n != nullptr; n = n->GetNextSibling())
        order += n->GetName().View();
    // Ordered by character code, so the capital "B" comes before "a". Equal names are not merged:
    // both "b" children stay.
    EXPECT_EQ(order, u"Babbmz");
}

TEST(XmlNode, CloneIsDeepAndPlainNodesDoNotClone)
{
    xmlelement original(u"e");
    original.SetAttribute(u"a", u"1");
    original.SetText(u"t");
    original.AddChildElement(u"k")->SetAttribute(u"b", u"2");
    xmlnode target;
    xmlnode* copy = target.AddClone(original, false);
    ASSERT_NE(copy, nullptr);
    // Changed after the copy was made; the clone still has "2" below, so its children are separate
    // objects.
    original.FindChildElement(u"k")->SetAttribute(u"b", u"changed");
    EXPECT_EQ(Attribute(copy, u"a"), CString(u"1"));
    EXPECT_EQ(copy->GetText(), CString(u"t"));
    EXPECT_EQ(Attribute(copy->FindChildElement(u"k"), u"b"), CString(u"2"));
    EXPECT_EQ(copy->GetParent(), &target);
    // A plain xmlnode can't be cloned, so null comes back. A null child is likewise refused, with
    // false.
    EXPECT_EQ(target.AddClone(xmlnode(u"plain"), false), nullptr);
    EXPECT_FALSE(target.AddChild(nullptr, false));
}

TEST(XmlNode, AttributesReplaceOrAppendAndNamesAreStoredEscaped)
{
    xmldocument document;
    xmlelement* element = document.AddChildElement(u"a<b");
    EXPECT_EQ(element->GetName(), CString(u"a&lt;b"));
    element->SetAttribute(u"x", u"1");
    element->SetAttribute(u"y", u"2");
    element->SetAttribute(u"x", u"3");
    // Setting "x" again replaced its value in place: it is still first, with "y" behind it.
    EXPECT_EQ(element->GetFirstAttribute()->GetValue(), CString(u"3"));
    EXPECT_EQ(element->GetFirstAttribute()->GetNext()->GetName(), CString(u"y"));
    EXPECT_EQ(element->FindAttribute(u"X"), nullptr);
}

TEST(XmlNode, LongSiblingListsAreFreedWithoutRecursion)
{
    auto parent = std::make_unique<xmlnode>();
    // If each sibling were freed from inside the destructor of the one before it, this many would
    // need 200000 nested calls and could exhaust the stack.
    for (int i = 0; i < 200000; ++i)
        parent->AddChildElement(u"e")->SetAttribute(u"a", u"b");
    parent.reset();
}

class XmlFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ondalis-xml-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string m_folder;
};

TEST_F(XmlFile, SavesAndLoadsAndAMissingFileIsCreatedEmpty)
{
    const std::string path = m_folder + "/doc.xml";
    xmldocument document;
    document.AddChildElement(u"root")->AddChildElement(u"k")->SetAttribute(u"v", u"\u00fc");
    ASSERT_TRUE(document.SaveFile(CString::FromUtf8(path)));

    xmldocument loaded;
    ASSERT_TRUE(loaded.LoadFile(CString::FromUtf8(path)));
    EXPECT_EQ(Attribute(loaded.FindChildElement(u"root")->FindChildElement(u"k"), u"v"), CString(u"\u00fc"));

    const std::string missing = m_folder + "/missing.xml";
    // Loading has a side effect: the missing file is created although false is returned, so its
    // existence afterwards doesn't tell whether it was there before.
    EXPECT_FALSE(loaded.LoadFile(CString::FromUtf8(missing)));
    EXPECT_TRUE(std::filesystem::exists(missing));
    // Missing folders, unlike a missing file, are not created.
    EXPECT_FALSE(document.SaveFile(CString::FromUtf8(m_folder + "/no/such/folder.xml")));
}
