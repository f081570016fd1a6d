/*
 * Tests how translation files are loaded, saved, merged and selected from, and how keys are looked
 * up in them. TranslateText and TranslateKey work on the controller that Instance returns, so the
 * fixture loads the same small file into it before its tests to replace what an earlier test left
 * there. A key that the selected language lacks can be taken from English or from the caller's
 * default and is then added to that language, which marks it and the controller as modified.
 * Written files are read back through a separate controller, so that the state of the shared one
 * can't stand in for the file's content.
 */
#include "CoreTestUtils.h"

#include "core/lib/translate/Translate.h"
#include "core/lib/translate/TranslateController.h"
#include "platform/base/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

using coretest::CTempFolder;
using coretest::ReadText;
using coretest::WriteText;
using lib::translate::CTranslateController;
using lib::translate::CTranslateLanguage;

// Written by hand from the file's structure: CRLF line ends, a raw "&", non-ASCII text.
const std::string kFixture = "<translatation selected=\"Deutsch\">\r\n"
                             "  <languages>\r\n"
                             "    <language name=\"English\" code=\"en\">\r\n"
                             "      <items>\r\n"
                             "        <item id=\"T_LANGUAGE\" text=\"Language\"/>\r\n"
                             "        <item id=\"T_HOME\" text=\"Home &amp; away\"/>\r\n"
                             "      </items>\r\n"
                             "    </language>\r\n"
                             "    <language name=\"Deutsch\" code=\"DE\">\r\n"
                             "      <items>\r\n"
                             "        <item id=\"T_LANGUAGE\" text=\"Sprache\"/>\r\n"
                             "        <item id=\"T_SIZE\" text=\"Gr\xc3\xb6\xc3\x9f"
                             "e\"/>\r\n"
                             "        <item id=\"T_LANGUAGE\" text=\"second of equal ids\"/>\r\n"
                             "      </items>\r\n"
                             "    </language>\r\n"
                             "  </languages>\r\n"
                             "</translatation>\r\n";

// The folder is new for each test, but the controller is shared by the whole process. Loading the
// fixture resets its languages, selection, path and modified mark, so tests may change them
// freely.
class TranslateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteText(m_folder.File("fixture.xml"), kFixture);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on two
        // loaded languages with Deutsch selected.
        ASSERT_TRUE(Controller().Load(m_folder.FileC("fixture.xml")));
    }
    static CTranslateController& Controller() { return CTranslateController::Instance(); }
    // The pointer is borrowed from the controller's list, so don't keep it over a Load or a
    // replacement of that language. An index out of range throws from at(); a negative one turns
    // into a huge size and throws as well.
    static CTranslateLanguage* Language(const CTranslateController& controller, int index)
    {
        return controller.GetLanguages().at(static_cast<std::size_t>(index)).Get();
    }
    CString Path(const std::string& name) const { return m_folder.FileC(name); }

    CTempFolder m_folder;
};

// Needs the shared controller before any language was loaded into it, so it stands first and does
// without the fixture. gtest runs suites in the order they are registered unless told to shuffle
// them.
TEST(TranslateNoFile, NoLanguageSelectedGivesTheDefault)
{
    ASSERT_EQ(CTranslateController::Instance().GetSelectedLanguage(), nullptr);
    EXPECT_TRUE(CTranslateController::Instance().IsModified()); // never loaded: written at exit
    EXPECT_EQ(TranslateText(u"[T_HOME] x", u"Home"), u"Home x");
    EXPECT_EQ(TranslateKey(u"T_HOME"), u"");
}

TEST_F(TranslateTest, FixtureLoadsWithItsSelectionAndFirstOfEqualIds)
{
    const CTranslateController& controller = Controller();
    ASSERT_EQ(controller.GetLanguages().size(), 2u);
    // The selected attribute names "Deutsch", the second language in the file, hence index 1.
    EXPECT_EQ(controller.GetSelectedLanguage(), Language(controller, 1));
    EXPECT_FALSE(controller.IsModified());
    EXPECT_EQ(controller.GetFilePath(), Path("fixture.xml"));
    EXPECT_EQ(controller.FindLanguage(), Language(controller, 0)); // code "en" ignoring case
    // The fixture has T_LANGUAGE twice in German. The first item counts, and "second of equal ids"
    // is dropped.
    EXPECT_EQ(Language(controller, 1)->GetText(u"T_LANGUAGE"), u"Sprache");
    EXPECT_EQ(Language(controller, 1)->GetText(u"T_SIZE"), CString::FromUtf8("Gr\xc3\xb6\xc3\x9f"
                                                                             "e"));
    EXPECT_EQ(Language(controller, 1)->GetText(u"t_size"), u""); // keys are case-sensitive
}

TEST_F(TranslateTest, TranslateTextReplacesKeysAndKeepsTheTextAround)
{
    // All rows run with German selected. A key reaches up to the next "]"; a "[" without one is
    // kept as text, and an empty pair vanishes, leaving both blanks around it. "&amp;" stays in
    // the first row, which has no "[", but becomes "&" in the fifth, even outside the key.
    struct
    {
        const char16_t* text;
        const char16_t* expected;
    } const cases[] = {
        {u"plain &amp; simple", u"plain &amp; simple"}, // no "[": unchanged
        {u"[T_LANGUAGE]...", u"Sprache..."},
        {u"A [T_LANGUAGE] and [T_SIZE]!", u"A Sprache and Gr\u00f6\u00dfe!"},
        {u"[T_HOME]", u"Home & away"}, // from English; "&amp;" becomes "&"
        {u"[T_LANGUAGE] &amp; [", u"Sprache & ["},
        {u"open [T_LANGUAGE", u"open [T_LANGUAGE"},
        {u"a]b [] c", u"a]b  c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateText(c.text), c.expected) << CString(c.text).ToUtf8();
}

TEST_F(TranslateTest, MissingKeysAreAddedWithTheirDefaultAndEnglishIsCopiedIn)
{
    CTranslateLanguage* german = Controller().GetSelectedLanguage();
    ASSERT_FALSE(german->IsModified());

    // The default is not only returned but stored in German. That is why the second lookup below,
    // with another default, still gives "New".
    EXPECT_EQ(TranslateKey(u"T_NEW", u"New"), u"New");
    EXPECT_TRUE(german->IsModified());
    EXPECT_TRUE(Controller().IsModified());
    EXPECT_EQ(german->GetText(u"T_NEW"), u"New");
    EXPECT_EQ(TranslateKey(u"T_NEW", u"Other default"), u"New"); // found the next time

    EXPECT_EQ(german->GetText(u"T_HOME"), u"");
    // English comes before the caller's default: T_HOME exists there, so "default" is ignored and
    // the English text is copied into German. TranslateKey returns the text as stored, with
    // "&amp;" in it; TranslateText is the one that replaces it.
    EXPECT_EQ(TranslateKey(u"T_HOME", u"default"), u"Home &amp; away");
    EXPECT_EQ(german->GetText(u"T_HOME"), u"Home &amp; away");

    EXPECT_EQ(TranslateText(u"[T_VIA_TEXT]: x", u"Via text"), u"Via text: x");
    EXPECT_EQ(german->GetText(u"T_VIA_TEXT"), u"Via text");

    // The key "AB" gets its default back but is not added to the language, unlike T_NEW above.
    EXPECT_EQ(TranslateKey(u"AB", u"short"), u"short");
    EXPECT_EQ(german->GetText(u"AB"), u"");
    EXPECT_EQ(TranslateKey(u"T_NULL"), u"");
    // With no default the key is still added, with an empty text. GetText gives an empty string
    // for a missing key too, so the items are counted instead.
    EXPECT_EQ(german->GetItems().count(u"T_NULL"), 1u);
}

TEST_F(TranslateTest, SaveWritesTheFileFormInKeyOrderAndReadsBackEqual)
{
    CTranslateController& controller = Controller();
    CTranslateLanguage* german = controller.GetSelectedLanguage();
    // These keys pin the order by character code, in which capitals come before the underscore and
    // the underscore before small letters: B_UPPER, T_LANGUAGE, T_SIZE, _UNDER, a_lower. A
    // comparison that ignores case would put a_lower first.
    german->SetText(u"a_lower", u"say \"hi\" & <go>");
    german->SetText(u"_UNDER", u"u");
    german->SetText(u"B_UPPER", u"b");
    ASSERT_TRUE(controller.Save(Path("saved.xml")));
    // Save clears the modified mark and takes over the new path. Export, tested further down, does
    // neither.
    EXPECT_FALSE(controller.IsModified());
    EXPECT_EQ(controller.GetFilePath(), Path("saved.xml"));

    const std::string text = ReadText(m_folder.File("saved.xml"));
    // The saved form does not follow the loaded file: the fixture has CRLF and two blanks per
    // level, the output has plain line feeds and four. As in the serializer, only the double quote
    // is escaped.
    const std::string expectedGerman =
        "        <language name=\"Deutsch\" code=\"DE\">\n"
        "            <items>\n"
        "                <item id=\"B_UPPER\" text=\"b\"/>\n"
        "                <item id=\"T_LANGUAGE\" text=\"Sprache\"/>\n"
        "                <item id=\"T_SIZE\" text=\"Gr\xc3\xb6\xc3\x9f"
        "e\"/>\n"
        "                <item id=\"_UNDER\" text=\"u\"/>\n"
        "                <item id=\"a_lower\" text=\"say &quot;hi&quot; & <go>\"/>\n"
        "            </items>\n"
        "        </language>\n";
    // rfind with position 0 can match only at the very beginning, so this is a test for "starts
    // with".
    EXPECT_EQ(text.rfind("<translatation selected=\"Deutsch\">\n    <languages>\n", 0), 0u) << text;
    EXPECT_NE(text.find(expectedGerman), std::string::npos) << text;
    EXPECT_EQ(text.find("<?xml"), std::string::npos);

    CTranslateController reread;
    ASSERT_TRUE(reread.Load(Path("saved.xml")));
    ASSERT_EQ(reread.GetLanguages().size(), 2u);
    EXPECT_EQ(reread.GetSelectedLanguage()->GetName(), u"Deutsch");
    EXPECT_EQ(reread.GetSelectedLanguage()->GetText(u"a_lower"), u"say \"hi\" & <go>");
    // Two different ids from the fixture plus the three set above; the second T_LANGUAGE was
    // dropped at load and so isn't written.
    EXPECT_EQ(reread.GetSelectedLanguage()->GetItems().size(), 5u);
    EXPECT_EQ(Language(reread, 0)->GetText(u"T_HOME"), u"Home &amp; away");
}

TEST_F(TranslateTest, FilesWithoutLanguagesOrMatchingSelection)
{
    CTranslateController& controller = Controller();
    CTranslateLanguage* before = controller.GetSelectedLanguage();

    WriteText(m_folder.File("unmatched.xml"), "<translatation selected=\"Klingon\"><languages>"
                                              "<language name=\"Other\"><items/></language></languages>"
                                              "</translatation>");
    ASSERT_TRUE(controller.Load(Path("unmatched.xml")));
    EXPECT_EQ(controller.GetLanguages().size(), 1u);
    // The selection can thus be a language that is not in the list: the list now holds only
    // "Other", while the German object stays selected. Code must not expect to find the selected
    // language in GetLanguages().
    EXPECT_EQ(controller.GetSelectedLanguage(), before); // the selection is left as it was

    CTranslateController fresh;
    WriteText(m_folder.File("empty.xml"), "<translatation selected=\"\"><languages/></translatation>");
    ASSERT_TRUE(fresh.Load(Path("empty.xml")));
    // A file without languages gets one made for it, named "English", with an empty code, and this
    // controller, which had no selection yet, selects it.
    ASSERT_EQ(fresh.GetLanguages().size(), 1u);
    EXPECT_EQ(fresh.GetSelectedLanguage(), Language(fresh, 0));
    EXPECT_EQ(fresh.GetSelectedLanguage()->GetName(), u"English");
    EXPECT_EQ(fresh.GetSelectedLanguage()->GetCode(), u"");
}

TEST_F(TranslateTest, OtherFilesFailAndChangeNothing)
{
    CTranslateController& controller = Controller();
    // Each name in the loop fails for a reason of its own: another root element, a document cut
    // off half-way, and no file at all.
    WriteText(m_folder.File("other.xml"), "<project><languages/></project>");
    WriteText(m_folder.File("broken.xml"), kFixture.substr(0, kFixture.size() / 2));
    for (const char* name : {"other.xml", "broken.xml", "missing.xml"})
    {
        EXPECT_FALSE(controller.Load(Path(name))) << name;
        EXPECT_FALSE(controller.Import(Path(name))) << name;
    }
    EXPECT_EQ(controller.GetLanguages().size(), 2u);
    EXPECT_EQ(controller.GetSelectedLanguage()->GetName(), u"Deutsch");
    // The path, too, changes only when a load succeeds.
    EXPECT_EQ(controller.GetFilePath(), Path("fixture.xml"));
    EXPECT_FALSE(controller.IsModified());
}

TEST_F(TranslateTest, ImportReplacesByNameAndExportKeepsTheModifiedState)
{
    CTranslateController& controller = Controller();
    WriteText(m_folder.File("import.xml"), "<translatation selected=\"english\"><languages>"
                                           "<language name=\"english\" code=\"EN\"><items>"
                                           "<item id=\"T_HOME\" text=\"Imported\"/></items></language>"
                                           "<language name=\"Fran\xc3\xa7"
                                           "ais\" code=\"FR\"><items/></language>"
                                           "</languages></translatation>");
    ASSERT_TRUE(controller.Import(Path("import.xml")));
    ASSERT_EQ(controller.GetLanguages().size(), 3u);
    // Names are compared without regard to case, so "english" replaces "English". The old entry is
    // removed and the new one goes behind the rest: English, Deutsch becomes Deutsch, english, and
    // then the new French entry.
    EXPECT_EQ(Language(controller, 0)->GetName(), u"Deutsch");
    EXPECT_EQ(Language(controller, 1)->GetName(), u"english");
    EXPECT_EQ(Language(controller, 1)->GetText(u"T_HOME"), u"Imported");
    // The selected attribute of an imported file is not applied: it says "english", and German
    // stays selected.
    EXPECT_EQ(controller.GetSelectedLanguage()->GetName(), u"Deutsch");
    EXPECT_TRUE(controller.IsModified());

    // A file that holds no language adds nothing, not even an empty "English".
    WriteText(m_folder.File("none.xml"), "<translatation selected=\"\"><languages/></translatation>");
    EXPECT_FALSE(controller.Import(Path("none.xml")));
    EXPECT_EQ(controller.GetLanguages().size(), 3u);

    ASSERT_TRUE(controller.Export(Path("export.xml")));
    EXPECT_TRUE(controller.IsModified());
    EXPECT_EQ(controller.GetFilePath(), Path("fixture.xml"));
    CTranslateController exported;
    ASSERT_TRUE(exported.Load(Path("export.xml")));
    EXPECT_EQ(exported.GetLanguages().size(), 3u);
}

TEST_F(TranslateTest, SelectionByIndexAndReplacementOfTheSelectedLanguage)
{
    CTranslateController& controller = Controller();
    // With two languages only 0 and 1 are valid. A refused index does not mark the controller as
    // modified, which is checked two lines on.
    EXPECT_FALSE(controller.SelectLanguage(2));
    EXPECT_FALSE(controller.SelectLanguage(-1));
    EXPECT_TRUE(controller.SelectLanguage(1)); // already selected: nothing changes
    EXPECT_FALSE(controller.IsModified());
    EXPECT_TRUE(controller.SelectLanguage(0));
    // The selection is saved in the file, so changing it alone already makes the controller
    // modified.
    EXPECT_TRUE(controller.IsModified());
    EXPECT_EQ(TranslateText(u"[T_LANGUAGE]"), u"Language");

    CRefPtr<CTranslateLanguage> replacement(new CTranslateLanguage(u"ENGLISH"));
    replacement->SetText(u"T_LANGUAGE", u"Tongue");
    // "ENGLISH" matches the selected "English", so the list keeps its size and the selection moves
    // on to the new object. The test's own reference keeps that object alive for the comparison.
    EXPECT_TRUE(controller.AddLanguage(replacement.Get()));
    ASSERT_EQ(controller.GetLanguages().size(), 2u);
    EXPECT_EQ(controller.GetSelectedLanguage(), replacement.Get());
    EXPECT_EQ(TranslateText(u"[T_LANGUAGE]"), u"Tongue");
}

TEST_F(TranslateTest, LanguageImageRoundTripsThroughTheFile)
{
    CTranslateController& controller = Controller();
    CImage32 flag;
    ASSERT_TRUE(flag.Create(3, 2));
    // Gives each pixel a value of its own, from FF000000 at the top left to FF555555 (5 *
    // 0x111111) at the bottom right, so that swapped rows, columns or pixels would show.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            flag.Pixel(x, y) = 0xFF000000u | static_cast<std::uint32_t>((y * 3 + x) * 0x111111);
    controller.GetSelectedLanguage()->GetImage().SetBitmap(flag);
    ASSERT_TRUE(controller.Save(Path("flag.xml")));
    EXPECT_NE(ReadText(m_folder.File("flag.xml")).find(" image=\"iVBORw0KGgo"), std::string::npos);

    CTranslateController reread;
    ASSERT_TRUE(reread.Load(Path("flag.xml")));
    const CImage32& back = reread.GetSelectedLanguage()->GetImage().GetBitmap();
    ASSERT_EQ(back.GetWidth(), 3);
    ASSERT_EQ(back.GetHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.Pixel(x, y), flag.Pixel(x, y));
    // The other language was saved without an image and must come back without one, not with the
    // flag of its neighbour.
    EXPECT_TRUE(Language(reread, 0)->GetImage().GetBitmap().IsNull());
}

TEST_F(TranslateTest, StartUpFallsBackToTheBackupAndExitNeverLosesTheLastGoodCopy)
{
    CTranslateController& controller = Controller();
    const std::string file = m_folder.File("language.xml");
    WriteText(file, "<translatation selected=\"Deutsch\"><languages><lan");
    WriteText(file + ".bak", kFixture);
    // The main file is cut off in the middle of a tag, so the ".bak" beside it is used. The
    // controller still takes the path of the main file, so later saves don't go to the backup.
    ASSERT_TRUE(controller.LoadOrRecover(CString::FromUtf8(file)));
    EXPECT_EQ(controller.GetLanguages().size(), 2u);
    EXPECT_EQ(controller.GetFilePath(), CString::FromUtf8(file));
    CTranslateController rewritten;
    ASSERT_TRUE(rewritten.Load(CString::FromUtf8(file))); // the good copy was written back

    std::filesystem::remove(file + ".bak");
    WriteText(file, "garbage");
    // With the backup gone and the main file unreadable there is nothing to recover from, and the
    // call reports that.
    EXPECT_FALSE(controller.LoadOrRecover(CString::FromUtf8(file)));

    // Exit: a complete save moves the previous file to the backup.
    WriteText(file, kFixture);
    (void)TranslateKey(u"T_ADDED", u"Added");
    ASSERT_TRUE(controller.SaveWithBackup(CString::FromUtf8(file)));
    // Equal byte for byte, CRLF included: the backup is the previous file itself, not a newly
    // written copy of its content.
    EXPECT_EQ(ReadText(file + ".bak"), kFixture);
    const std::string saved = ReadText(file);
    EXPECT_NE(saved.find("T_ADDED"), std::string::npos);

    // A write that fails part-way leaves the file, and its backup, good.
    (void)TranslateKey(u"T_LATER", std::u16string(20000, u'x').c_str());
    {
        // The text of 20000 characters added above takes the file far beyond this limit, so the
        // write can't be completed.
        platform::CSafeFileWriter::CTestWriteLimit diskFull(1000);
        EXPECT_FALSE(controller.SaveWithBackup(CString::FromUtf8(file)));
    }
    EXPECT_EQ(ReadText(file), saved);
    // The backup held the fixture before the failed save and holds the last complete save after
    // it. The backup is therefore renewed even when the write fails, and both files then have the
    // same good content.
    EXPECT_EQ(ReadText(file + ".bak"), saved);
    EXPECT_TRUE(controller.IsModified()); // still to be written
}

} // namespace
