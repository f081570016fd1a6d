/*
 * Tests the program from the outside: commands go to the main frame, and the results are read from
 * the tree, the title, the open documents, the written files and the messages that the scripted
 * prompt recorded. Most tests follow one order: write files, start, clear the prompt, push
 * answers, send the command, check. Clearing matters because the start itself can show a message,
 * as it does when no translation file is found. Paths and answers left over from one step would
 * otherwise serve the next.
 */
#include "AppFixture.h"

#include "app/AboutDlg.h"
#include "app/CommandRules.h"
#include "app/LumivaneDoc.h"
#include "app/Resource.h"
#include "core/lib/translate/TranslateController.h"
#include "gui/lib/gui/LanguageRibbonGallery.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WndHook.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QShortcut>

#include <fstream>

namespace
{

using Kind = platform::CScriptedPrompt::Kind;
using platform::ui::testing::PumpEvents;

// One language with a single text, T_HOME; the selected attribute names the language that the
// tests expect after loading.
const std::string kLanguageFile = "<translatation selected=\"Deutsch\">\r\n"
                                  "  <languages>\r\n"
                                  "    <language name=\"Deutsch\" code=\"DE\">\r\n"
                                  "      <items>\r\n"
                                  "        <item id=\"T_HOME\" text=\"Start\"/>\r\n"
                                  "      </items>\r\n"
                                  "    </language>\r\n"
                                  "  </languages>\r\n"
                                  "</translatation>\r\n";

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // Creates the missing parent folders. Binary mode keeps the \r\n of the texts as they are
    // written.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The space at the end belongs to the text, as the tests compare it exactly.
const char16_t* const kLoadFailure = u"Failed to load language file. Application will not work as expected ";

// Each case starts the program anew. With only the backup present the start is silent and
// language.xml exists afterwards, so the backup has taken its place. With neither file exactly one
// error is shown and no file appears.
TEST_F(AppTest, StartUpReadsTheTranslationFileOrItsBackupAndTellsWhenBothFail)
{
    struct Case
    {
        const char* name;
        bool file;
        bool backup;
        bool failureShown;
        bool fileAfterStart;
    };
    const Case cases[] = {
        {"file", true, false, false, true},
        {"backup only", false, true, false, true},
        {"neither", false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case before may have left a language.xml behind, which would hide the lack of one in
        // this case.
        std::filesystem::remove_all(LanguageFolder());
        std::filesystem::create_directories(LanguageFolder());
        if (c.file)
            WriteText(LanguageFolder() / "language.xml", kLanguageFile);
        if (c.backup)
            WriteText(LanguageFolder() / "language.xml.bak", kLanguageFile);
        // Cleared before Start and not after it, since the message under test comes during the
        // start.
        m_prompt.Clear();
        Start();
        int failures = 0;
        // Counts only messages that match in text, empty caption and error icon, so another
        // message at start does not upset the result.
        for (const auto& asked : Messages())
            failures +=
                asked.text == kLoadFailure && asked.caption.IsEmpty() && (asked.flags & MB_ICONERROR) ? 1 : 0;
        EXPECT_EQ(failures, c.failureShown ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(LanguageFolder() / "language.xml"), c.fileAfterStart);
        if (!c.failureShown)
        {
            EXPECT_EQ(lib::translate::CTranslateController::Instance().GetSelectedName(), u"Deutsch");
        }
        // Ends this run before the next case clears the folder; TearDown then finds nothing left
        // to stop.
        Stop();
    }
}

// Nothing is written into the folders first, so this is also a start without translations and
// without templates.
TEST_F(AppTest, MainWindowOpensWithoutProjectOrDocumentAndTheVersionPane)
{
    Start();
    EXPECT_EQ(Project(), nullptr);
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
    CString title;
    Frame().GetWindowText(title);
    EXPECT_EQ(title, u"Quorvik Ondalis");
    // Must stop the test here, because the next line uses the pointer.
    ASSERT_NE(Frame().GetStatusBar().FindElement(ID_STATUSBAR_PANE2), nullptr);
    EXPECT_EQ(Frame().GetStatusBar().FindElement(ID_STATUSBAR_PANE2)->GetText(), u"Version 1.6.1.1");
    EXPECT_EQ(Tree().GetTreeCtrl().GetCount(), 0u);
    EXPECT_EQ(Tree().GetColumnCount(), 3);
    // Only template 130 has its view in this build; 131 and 132 are registered with theirs.
    EXPECT_EQ(Frame().SendMessage(WM_OPEN_TEMPLATE_DOCUMENT, 133), 0);
}

TEST_F(AppTest, NewGivesAProjectWithTheBalancingGroupAndTheTemplatesItem)
{
    Start();
    Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_NE(Project(), nullptr);
    // The indent shows the nesting: the balancing group lies inside the project, while "Templates"
    // is a second top item beside it.
    EXPECT_EQ(ItemTexts(Tree().GetTreeCtrl().GetRootItem()),
              (std::vector<std::string>{"Measurement project", "  Balancing reports", "Templates"}));
    CString title;
    Frame().GetWindowText(title);
    // The brackets hold the project's file name, which stays empty until the project is saved or
    // was opened from a file.
    EXPECT_EQ(title, u"Quorvik Ondalis  []");
}

TEST_F(AppTest, OpenFillsTheTreeWithSlotsAndCountsAndSaveAsWritesTheSameBytes)
{
    const CString fixture = WriteFixture("plant.lmp", PlantProjectFile());
    Start();
    m_prompt.PushPath(fixture);
    Frame().SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(
        ItemTexts(Tree().GetTreeCtrl().GetRootItem()),
        (std::vector<std::string>{"Plant project", "  Plant", "    Machine A", "      Points", "        Pump",
                                  "        Bearing", "  Balancing reports", "Templates"}));
    const HTREEITEM pump = FindItem(u"Pump");
    const HTREEITEM bearing = FindItem(u"Bearing");
    // Column 1 is the slot and column 2 the number of readings. The pump has slot 5 and two
    // readings. The bearing is stored with slot 1005 but shows 5 as well, and has one reading.
    EXPECT_EQ(Tree().GetSubItemText(pump, 1), u"5");
    EXPECT_EQ(Tree().GetSubItemText(pump, 2), u"2");
    EXPECT_EQ(Tree().GetSubItemText(bearing, 1), u"5");
    EXPECT_EQ(Tree().GetSubItemText(bearing, 2), u"1");
    // A group has no readings of its own, so its count stays blank and not 0.
    EXPECT_EQ(Tree().GetSubItemText(FindItem(u"Machine A"), 2), u"");
    CString title;
    Frame().GetWindowText(title);
    EXPECT_EQ(title, u"Quorvik Ondalis  [" + fixture + u"]");

    const CString copy = m_folder.CPath("copy.lmp");
    m_prompt.PushPath(copy);
    Frame().SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    // The fixture is composed again and compared byte by byte, so a field that loading or saving
    // drops, changes or moves makes this fail.
    EXPECT_EQ(CTempFolder::ReadBytes(m_folder.Path("copy.lmp")), PlantProjectFile().Bytes());
    EXPECT_FALSE(Project()->IsModified());
}

TEST_F(AppTest, OpenOfAnUnreadableFileLeavesNoProject)
{
    // A file with a single number, where a project file begins with the project's name.
    const CString junk = WriteFixture("junk.lmp", CByteWriter().I32(-5));
    Start();
    m_prompt.PushPath(junk);
    Frame().SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(Project(), nullptr);
    // back() needs a message to exist. The last one is read because the start has already told of
    // the missing translation file.
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().text, u"Failed to load project file");
}

// What happens to a modified project when the user starts a new one, by the answer and the save.
TEST_F(AppTest, ModifiedProjectIsAskedAboutAndKeptWhenTheAskedSaveDoesNotHappen)
{
    // The answer goes to the question about saving; saveAsPath tells whether a path is ready when
    // the save asks for one; replaced is whether the new project takes the old one's place.
    struct Case
    {
        const char* name;
        int answer;
        bool saveAsPath;
        bool replaced;
    };
    // Only the last row keeps the old project: the user wants it saved, the save gets no path, and
    // so starting a new one is given up.
    const Case cases[] = {
        {"no", IDNO, false, true},
        {"yes, saved", IDYES, true, true},
        {"yes, save as cancelled", IDYES, false, false},
    };
    Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
        // The reference keeps the old project alive. Without it a new project could be given the
        // same address, and the comparison below would take the two for one.
        const CRefPtr<CProject> old(Project());
        // A project just made already counts as modified, so no edit is needed to bring up the
        // question.
        ASSERT_TRUE(old->IsModified());
        m_prompt.Clear();
        m_prompt.PushAnswer(c.answer);
        // With no path pushed, the file question counts as cancelled. The answer in the name gives
        // the saved file a name of its own.
        if (c.saveAsPath)
            m_prompt.PushPath(m_folder.CPath(std::string("saved-") + std::to_string(c.answer) + ".lmp"));
        Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().front().text, u"Do you want to save changes to Measurement project");
        EXPECT_EQ(Messages().front().caption, u"Save changes");
        EXPECT_EQ(Project() != old.Get(), c.replaced);
        if (!c.replaced)
        {
            // A cancelled save must not clear the flag, or the changes could later be lost without
            // a question.
            EXPECT_TRUE(Project()->IsModified());
        }
        // Leave the next case an unmodified start.
        m_prompt.PushAnswer(IDNO);
        Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    }
}

TEST_F(AppTest, DroppedOrNamedProjectAsksFirstAndAFailedLoadKeepsTheOpenProject)
{
    const CString fixture = WriteFixture("plant.lmp", PlantProjectFile());
    const CString junk = WriteFixture("junk.txt", CByteWriter().I32(1));
    // The path goes in as a command line argument, so the project opens during the start and no
    // file question is asked.
    Start({fixture});
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(Project()->GetFileName(), fixture);
    // The project named on the command line shows without the "Templates" item.
    EXPECT_EQ(Tree().FindRootItemOfKind(ITEM_TEMPLATES), nullptr);

    // Held for the same reason as in the test above: the pointer comparisons need the first
    // project to stay alive.
    const CRefPtr<CProject> opened(Project());
    // Removes the messages of the start, so that exactly one is expected below.
    m_prompt.Clear();
    m_app->OpenDocumentFile(junk);
    EXPECT_EQ(Project(), opened.Get());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, u"Failed to load project file");

    // The rename makes the project modified, which brings up the question, and it also marks the
    // content so that the reloaded copy can be recognised.
    Project()->GetRootAt(0)->SetName(u"Renamed");
    m_prompt.Clear();
    m_prompt.PushAnswer(IDYES);
    // The result is null although the project opens; what was opened shows in Project().
    EXPECT_EQ(m_app->OpenDocumentFile(fixture), nullptr);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages()[0].text, u"Do you want to save changes to Plant project");
    // Saving to the project's own path: the question's Yes writes it before the new copy opens.
    EXPECT_NE(Project(), opened.Get());
    // The name comes from the file read again. Had loading come before saving, it would be the old
    // name, "Plant".
    EXPECT_EQ(Project()->GetRootAt(0)->GetName(), u"Renamed");
}

TEST_F(AppTest, ASaveThatFailsIsToldAndKeepsTheProjectModified)
{
    Start();
    Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    m_prompt.Clear();
    // The folder does not exist, so the file cannot be created. Save asks for a path here because
    // a new project has none yet.
    m_prompt.PushPath(u"/nonexistent-folder/x/project.lmp");
    Frame().SendMessage(WM_COMMAND, ID_FILE_SAVE);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, u"Failed to save project file");
    // The flag must survive the failure, as nothing has reached the disk.
    EXPECT_TRUE(Project()->IsModified());
}

TEST_F(AppTest, RemovingAGroupClosesTheWindowsOfItsMeasurementsAndClosingTheProjectClosesTheRest)
{
    const CString fixture = WriteFixture("plant.lmp", PlantProjectFile());
    Start({fixture});
    // Opens a measurement as the user does, by selecting its item and double clicking it.
    const auto open = [this](const CString& text)
    {
        Tree().SelectItem(FindItem(text));
        Tree().HandleDoubleClick();
    };
    open(u"Pump");
    // A second double click on the same measurement opens another window and does not return to
    // the first, hence three documents.
    open(u"Pump");
    open(u"Bearing");
    ASSERT_EQ(Frame().GetAllDocuments().size(), 3u);
    EXPECT_EQ(Frame().GetAllDocuments()[0]->GetTitle(), u"Measurement  [Pump]");

    Tree().SelectItem(FindItem(u"Pump"));
    // Answers the question about the removal. Both windows of the pump must go with it, which
    // leaves one of the three.
    m_prompt.PushAnswer(IDYES);
    Frame().SendMessage(WM_COMMAND, ID_REMOVE);
    PumpEvents();
    ASSERT_EQ(Frame().GetAllDocuments().size(), 1u);
    EXPECT_EQ(Frame().GetAllDocuments()[0]->GetTitle(), u"Measurement  [Bearing]");
    EXPECT_EQ(FindItem(u"Pump"), nullptr);

    // Starting a new project asks whether to save the changed one; No goes on without a file, and
    // the old project's last window closes with it.
    m_prompt.PushAnswer(IDNO);
    Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    PumpEvents();
    EXPECT_TRUE(Frame().GetAllDocuments().empty());
}

TEST_F(AppTest, TemplateFileIsReadAtStartAndItsMachinesShowUnderTemplates)
{
    CByteWriter templates;
    // Built like a project file: a name, here empty, the number of top nodes, then the nodes, each
    // group followed by its kind.
    templates.Str(u"").I32(1);
    templates.I32(NODE_GROUP).Node(u"Fan template", -1, 0);
    templates.I32(GROUP_MACHINE);
    std::filesystem::create_directories(TemplateFolder());
    // Written before Start, because the templates are read only then.
    CTempFolder::WriteBytes(TemplateFolder() / "templates.dat", templates.Bytes());
    Start();
    EXPECT_TRUE(m_app->TemplatesLoaded());
    // A new project is made first because the "Templates" item shows with it; an empty start has
    // no items in the tree.
    Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    const HTREEITEM item = FindItem(u"Fan template");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Tree().IsInTemplates(item));
}

TEST_F(AppTest, ScreenshotOfTheMainWindowWithAProject)
{
    const CString fixture = WriteFixture("plant.lmp", PlantProjectFile());
    Start({fixture});
    // A fixed size keeps the picture comparable from run to run.
    Frame().MoveWindow(0, 0, 1100, 700);
    Tree().SelectItem(FindItem(u"Pump"));
    // Lets pending layout and paint work finish before the geometry is read and the picture taken.
    PumpEvents();
    // Ribbon, the navigation pane with the tree at its width, and the tab area all show.
    EXPECT_TRUE(Frame().GetRibbonBar().GetSafeHwnd()->isVisible());
    EXPECT_TRUE(Tree().GetSafeHwnd()->isVisible());
    EXPECT_EQ(Frame().GetNavigationBar().GetSafeHwnd()->width(), 250);
    EXPECT_TRUE(Frame().GetMdiArea()->isVisible());
    // Saving a picture does not create folders, so the target must exist first.
    std::filesystem::create_directories(ONDALIS_ARTEFACT_DIR);
    EXPECT_TRUE(
        platform::ui::testing::GrabToPng(Frame().GetSafeHwnd(), ONDALIS_ARTEFACT_DIR "/main-window.png"));
}

} // namespace

namespace
{

TEST_F(AppTest, ExportOfTheSelectedMeasurementWritesTheChosenFile)
{
    // The project comes from the command line, so the next path pushed is the one the export asks
    // for.
    Start({WriteFixture("plant.lmp", PlantProjectFile())});
    Tree().SelectItem(FindItem(u"Pump"));
    m_prompt.PushPath(m_folder.CPath("pump.csv"));
    Frame().SendMessage(WM_COMMAND, ID_EXPORT_DATA);
    // Checks only that something was written, not the content.
    EXPECT_GT(std::filesystem::file_size(m_folder.Path("pump.csv")), 0u);
}

TEST_F(AppTest, LanguageGalleryHoldsOneItemPerLanguageInTheControllersOrder)
{
    const std::filesystem::path file = m_folder.Path("three.xml");
    // The names are out of alphabetical order and the selected one is last, so a gallery that
    // sorted them or moved the selected one to the front would fail.
    WriteText(file, "<translatation selected=\"B\">\r\n  <languages>\r\n"
                    "    <language name=\"C\" code=\"cc\"><items/></language>\r\n"
                    "    <language name=\"A\" code=\"aa\"><items/></language>\r\n"
                    "    <language name=\"B\" code=\"bb\"><items/></language>\r\n"
                    "  </languages>\r\n</translatation>\r\n");
    // A controller of its own, not the shared instance, so the program's languages play no part.
    lib::translate::CTranslateController controller;
    ASSERT_TRUE(controller.Load(m_folder.CPath("three.xml")));
    // "A" has a red picture twice as wide as high; the others have none.
    CImage32 flag;
    ASSERT_TRUE(flag.Create(32, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            flag.Pixel(x, y) = 0xFFFF0000u;
    controller.GetLanguages()[1]->GetImage().SetBitmap(flag);
    lib::gui::CLanguageRibbonGallery gallery;
    // Before the languages arrive it shows the four pictures of its own bitmap.
    EXPECT_EQ(gallery.GetCount(), 4);
    ASSERT_TRUE(gallery.SetLanguages(controller));
    ASSERT_EQ(gallery.GetCount(), 3);
    EXPECT_EQ(gallery.GetItemText(0), u"C");
    EXPECT_EQ(gallery.GetItemText(1), u"A");
    EXPECT_EQ(gallery.GetItemText(2), u"B");
    EXPECT_EQ(gallery.GetGroupCount(), 1);
    const QImage shown = gallery.GetItemImage(1);
    // Scaled to the full width, the 32 by 16 picture becomes 64 by 32 and fills rows 16 to 47 of
    // the square. Point (32, 32) is therefore red and (32, 2) is clear.
    ASSERT_EQ(shown.size(), QSize(64, 64));
    EXPECT_EQ(shown.pixel(32, 32), 0xFFFF0000u);
    // Fitted into the square: clear above and below the picture.
    EXPECT_EQ(qAlpha(shown.pixel(32, 2)), 0);
    for (const int empty : {0, 2})
    {
        // A language without a picture still gets an image of full size, wholly clear, so that all
        // items are equally large.
        const QImage none = gallery.GetItemImage(empty);
        EXPECT_EQ(none.size(), QSize(64, 64));
        EXPECT_EQ(qAlpha(none.pixel(32, 32)), 0);
    }

    // A controller without languages is accepted too: the items go, but the group stays.
    ASSERT_TRUE(gallery.SetLanguages(lib::translate::CTranslateController()));
    EXPECT_EQ(gallery.GetCount(), 0);
    EXPECT_EQ(gallery.GetGroupCount(), 1);
}

} // namespace

namespace
{

TEST_F(AppTest, CommandsThatNeedAProjectAreDisabledWithoutOneAndDoNothingWhenSentAllTheSame)
{
    Start();
    m_prompt.Clear();
    // These commands work on the open project; sorting the slots stands beside the two saves
    // because it needs one as well.
    const UINT commands[] = {ID_SORT_STORAGE_SLOTS, ID_FILE_SAVE, ID_FILE_SAVE_AS};
    for (const UINT id : commands)
    {
        // False means that the key was not passed on, since the command is disabled.
        EXPECT_FALSE(Frame().TranslateAcceleratorCommand(id)) << id;
        // As the tree's context menu sends them, without looking at the states.
        Frame().SendMessage(WM_COMMAND, id);
        // GetAsked holds path questions too, so this also shows that no save dialog was opened.
        EXPECT_TRUE(m_prompt.GetAsked().empty()) << id;
    }
    Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_NE(Project(), nullptr);
    // The counterpart: with a project open the same commands are enabled, so the refusal above was
    // due to the missing project.
    for (const UINT id : commands)
        EXPECT_TRUE(IsTreeCommandEnabled(id, Frame().GetTreeSelection())) << id;
}

// Both languages have empty tables, so importing this file takes away the texts that "Deutsch" had
// before.
const std::string kTwoLanguagesFile = "<translatation selected=\"Deutsch\">\r\n  <languages>\r\n"
                                      "    <language name=\"Deutsch\" code=\"DE\"><items/></language>\r\n"
                                      "    <language name=\"Svenska\" code=\"SV\"><items/></language>\r\n"
                                      "  </languages>\r\n</translatation>\r\n";

TEST_F(AppTest, LanguageImportAndExportTellTheirResultAndOnlyAnImportAsksForARestart)
{
    // Gives the start a language with a text, so that the later import has something to replace.
    WriteText(LanguageFolder() / "language.xml", kLanguageFile);
    Start();
    m_prompt.Clear();
    WriteText(m_folder.Path("more.xml"), kTwoLanguagesFile);
    WriteText(m_folder.Path("broken.xml"), "<other/>");
    struct Row
    {
        UINT command;
        std::string file;
        std::vector<std::u16string> told; // the messages, in order
        UINT icon;                        // of the first message
    };
    // Exports first: the import replaces "Deutsch" by a table without the caption's key.
    const Row rows[] = {
        {ID_EXPORT_LANGUAGE, "all.xml", {u"Language exported"}, MB_ICONINFORMATION},
        {ID_EXPORT_LANGUAGE, "missing/folder/all.xml", {u"Failed to export language file"}, MB_ICONERROR},
        {ID_IMPORT_LANGUAGE, "broken.xml", {u"Failed to import language file"}, MB_ICONERROR},
        {ID_IMPORT_LANGUAGE,
         "more.xml",
         {u"New language data imported successfully", u"Language has changed. Restart is required for this "
                                                      u"to take full effect. Do you want to restart now ?"},
         MB_ICONINFORMATION},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        // Each row begins with an empty prompt, as a row that shows one message leaves its second
        // answer unused.
        m_prompt.Clear();
        m_prompt.PushPath(m_folder.CPath(row.file));
        // The first answer is for the message with the result, the second for the restart
        // question, which only a successful import asks.
        m_prompt.PushAnswer(IDOK);
        m_prompt.PushAnswer(IDNO);
        Frame().SendMessage(WM_COMMAND, row.command);
        const auto told = Messages();
        // Stops the test on a different count, because the lines below index both lists.
        ASSERT_EQ(told.size(), row.told.size());
        for (std::size_t i = 0; i < told.size(); ++i)
            EXPECT_EQ(told[i].text, CString(row.told[i].c_str()));
        EXPECT_EQ(told[0].flags & MB_ICONMASK, row.icon);
        // The caption is compared for exports only: the import replaces the table that it would
        // come from.
        if (row.command == ID_EXPORT_LANGUAGE)
        {
            EXPECT_EQ(told[0].caption, u"Language...");
        }
    }
    // "Deutsch" of the file replaced the one there; "Svenska" came with it.
    const auto& languages = lib::translate::CTranslateController::Instance().GetLanguages();
    // Two and not three: the imported "Deutsch" took the place of the one already loaded.
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[1]->GetName(), u"Svenska");
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path("all.xml")));
    // Closing the window could be waiting in the event queue, so events are handled before the
    // check that No kept it open.
    PumpEvents();
    EXPECT_NE(m_app->m_pMainWnd, nullptr);
}

TEST_F(AppTest, PickingAnotherLanguageSelectsItAndYesToTheRestartClosesTheMainWindow)
{
    WriteText(LanguageFolder() / "language.xml", kTwoLanguagesFile);
    Start();
    // Sends the start-up timer's message by hand, so the test need not wait for it.
    Frame().SendMessage(WM_TIMER, ID_STARTUP_TIMER);
    // Brings the ribbon's command states up to date before the gallery is looked at.
    Frame().UpdateCommandUI(TRUE);
    lib::gui::CLanguageRibbonGallery* gallery = Frame().GetLanguageGallery();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->GetCount(), 2);
    // Index 0 is "Deutsch", the language that the file names as selected.
    EXPECT_EQ(gallery->GetSelectedItem(), 0);
    EXPECT_EQ(gallery->GetGroupName(0), u"Language");
    EXPECT_EQ(gallery->GetSubItems().front()->GetText(), u"Import language");
    m_prompt.Clear();
    // The current language: nothing changes and nothing is asked.
    gallery->OnSelectItem(0);
    EXPECT_TRUE(Messages().empty());

    // No refuses only the restart. The language is selected all the same, as the check below
    // shows.
    m_prompt.PushAnswer(IDNO);
    gallery->OnSelectItem(1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(lib::translate::CTranslateController::Instance().GetSelectedLanguage()->GetName(), u"Svenska");
    PumpEvents();
    ASSERT_NE(m_app->m_pMainWnd, nullptr);

    // Yes closes the window as the user would: a modified project is asked about first.
    Frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    Project()->SetModifiedFlag(true);
    m_prompt.Clear();
    // Yes goes to the restart question and No to the question about the modified project, in the
    // order in which they are asked.
    m_prompt.PushAnswer(IDYES);
    m_prompt.PushAnswer(IDNO);
    gallery->OnSelectItem(0);
    PumpEvents();
    const auto told = Messages();
    // The first message is the restart question and the second the one about saving.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].text, u"Current project is modified. Would you like to save changes?");
    // The pointer is null once the window has closed, so Stop in TearDown skips destroying it and
    // only ends the program.
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

TEST_F(AppTest, AboutCommandShowsTheProductVersionAndTheMakersLink)
{
    Start();
    CString caption;
    CString link;
    QStringList texts;
    // The About command does not return until its dialog is closed, so the reading is arranged
    // beforehand and runs inside the dialog's own loop.
    platform::ui::testing::RunWhenModal(
        [&]
        {
            auto* dialog =
                dynamic_cast<CAboutDlg*>(platform::ui::PermanentOf(QApplication::activeModalWidget()));
            if (dialog == nullptr)
                return;
            // The texts are copied out here, while the dialog is still open, and compared after
            // the command has returned.
            dialog->GetWindowText(caption);
            dialog->GetLink().GetWindowText(link);
            for (const QLabel* label : dialog->GetSafeHwnd()->findChildren<QLabel*>())
                texts << label->text();
            // Without this the dialog would stay open and the SendMessage below would not return.
            dialog->EndDialog(IDOK);
        });
    Frame().SendMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_EQ(caption, u"About..");
    EXPECT_EQ(link, CAboutDlg::kMakerAddress);
    EXPECT_TRUE(texts.contains(QStringLiteral("Quorvik Ondalis - Version 1.6")));
}

TEST_F(AppTest, CaptionBarAndApplicationLookCommandsChangeNothing)
{
    Start();
    Frame().SendMessage(WM_COMMAND, ID_VIEW_CAPTION_BAR);
    // Asks for the third look in the range; both the member and the stored setting must still hold
    // the default.
    Frame().SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_FIRST + 2);
    EXPECT_EQ(m_app->m_nAppLook, ID_VIEW_APPLOOK_DEFAULT);
    EXPECT_EQ(m_app->GetInt(u"ApplicationLook", 0), static_cast<int>(ID_VIEW_APPLOOK_DEFAULT));
    CCmdUI state;
    state.m_nID = ID_VIEW_CAPTION_BAR;
    // Starts checked, so a 0 afterwards proves that the update handler cleared it.
    state.m_nCheck = 1;
    state.DoUpdate(&Frame(), TRUE);
    EXPECT_TRUE(state.m_bEnabled);
    EXPECT_EQ(state.m_nCheck, 0);
}

TEST_F(AppTest, CtrlNStartsANewProject)
{
    Start();
    // Qt matches a shortcut only in the active window, so the frame must be active before the key
    // is sent.
    Frame().GetSafeHwnd()->activateWindow();
    platform::ui::testing::SendKey(Frame().GetSafeHwnd(), Qt::Key_N, Qt::ControlModifier);
    PumpEvents();
    EXPECT_NE(Project(), nullptr);
}

TEST_F(AppTest, FrameKeysAreTheAcceleratorTableAndUnhandledOnesDoNothing)
{
    Start();
    QStringList keys;
    for (const QShortcut* shortcut : Frame().GetSafeHwnd()->findChildren<QShortcut*>())
        keys << shortcut->key().toString(QKeySequence::PortableText);
    // findChildren follows the order in which the shortcuts were made, so both lists are sorted
    // and only their content counts.
    keys.sort();
    QStringList expected = {"Ctrl+N",        "Ctrl+O",    "Ctrl+S",    "Ctrl+P",  "Ctrl+Z",
                            "Alt+Backspace", "Ctrl+X",    "Shift+Del", "Ctrl+C",  "Ctrl+Ins",
                            "Ctrl+V",        "Shift+Ins", "F6",        "Shift+F6"};
    expected.sort();
    EXPECT_EQ(keys, expected);
    // Edit and pane commands have no handler: their keys send nothing.
    for (const UINT id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE})
        EXPECT_FALSE(Frame().TranslateAcceleratorCommand(id)) << id;
    // A command with a handler gives true, which shows that the false results above come from the
    // missing handlers and not from the call.
    EXPECT_TRUE(Frame().TranslateAcceleratorCommand(ID_FILE_NEW));
}

} // namespace
