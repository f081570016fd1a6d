/*
 * Runs the whole program inside a test, on a temporary folder and with prepared answers in place
 * of a user. SetUp only redirects the environment; the test then writes the files it needs, calls
 * Start, and drives the frame with WM_COMMAND. Paths and answers must be pushed onto the prompt
 * before the command that asks for them, because the command asks while SendMessage runs.
 * PlantProjectTest does the first steps itself and hands over an open project.
 */
#pragma once

#include "tests/model/ByteWriter.h"
#include "tests/model/TempFolder.h"

#include "app/LumivaneApp.h"
#include "app/MainFrame.h"
#include "model/MeasurementGroupNode.h"
#include "platform/base/Prompt.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kVibrationMarker = 0x01000000;

// A project file composed from the format's tables: a plant with a machine, its measurement group with a
// vibration measurement (slot 5, two readings) and a temperature measurement (slot 1005, one reading), and
// the "Balancing reports" group.
inline CByteWriter PlantProjectFile()
{
    CByteWriter w;
    w.Str(u"Plant project").I32(2);
    // The last argument of Node is the number of children that follow, and a group's own kind
    // comes after its children. Adding a node means raising its parent's count: "Points" has 2 for
    // the pump and the bearing, and the project has 2 for its two top groups.
    w.I32(NODE_GROUP).Node(u"Plant", -1, 1);
    {
        w.I32(NODE_GROUP).Node(u"Machine A", -1, 1);
        {
            w.I32(NODE_GROUP).Node(u"Points", -1, 2);
            {
                w.I32(NODE_VIBRATION).Node(u"Pump", 5, 0);
                w.I32(0x2202).F64(3.5).F64(5.5).F64(7.5).I32(kVibrationMarker | 1).I32(2);
                // The leading 2 counts the readings that follow, as the 1 does for the temperature
                // below; each must match the number of points written.
                w.I32(2).I64(0).VibPoint(42000.5, 0.1, 2.5, 30.0).VibPoint(42001.25, 0.2, 2.75, 31.0);
                w.I32(NODE_TEMPERATURE).Node(u"Bearing", 1005, 0);
                w.I32(2).F64(LEVEL_NOT_SET).F64(95.0).F64(60.0).F64(80.0);
                w.I32(1).I64(0).TempPoint(42000.75, 55.5);
            }
            w.I32(GROUP_MEASUREMENT_GROUP);
        }
        w.I32(GROUP_MACHINE);
    }
    w.I32(GROUP_PLANT);
    w.I32(NODE_GROUP).Node(u"Balancing reports", -1, 0);
    w.I32(GROUP_BALANCING_REPORTS);
    return w;
}

// The program started in a folder of its own (the XDG folders point into it), with a scripted prompt.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any application object exists, so that the program never looks into the
        // folders of the user who runs the tests.
        setenv("HOME", m_folder.Root().c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_folder.Path("config").c_str(), 1);
        setenv("XDG_DATA_HOME", m_folder.Path("data").c_str(), 1);
    }

    void TearDown() override { Stop(); }

    // The translation file's folder and the template file's folder.
    std::filesystem::path LanguageFolder() const { return m_folder.Path("config") / "quorvik" / "ondalis"; }
    std::filesystem::path TemplateFolder() const { return m_folder.Path("data") / "Quorvik Ondalis"; }

    void Start(const std::vector<CString>& arguments = {})
    {
        // The command line must be in place before InitInstance, which opens a project named
        // there.
        m_app = std::make_unique<CLumivaneApp>();
        m_app->SetCommandLine(arguments);
        // A failed assertion leaves only Start, not the test that called it.
        ASSERT_TRUE(m_app->InitInstance());
        platform::ui::testing::PumpEvents();
    }

    void Stop()
    {
        // Makes a second call harmless: a test may stop the program itself, and TearDown still
        // calls this.
        if (!m_app)
            return;
        // The window is destroyed directly, without WM_CLOSE. It may also be gone already when the
        // test closed it.
        if (CWnd* main = m_app->m_pMainWnd; main != nullptr && main->GetSafeHwnd() != nullptr)
            main->DestroyWindow();
        (void)m_app->ExitInstance();
        m_app.reset();
    }

    // Valid only between Start and Stop and while the main window exists, as the cast result is
    // not tested.
    CMainFrame& Frame() { return *dynamic_cast<CMainFrame*>(m_app->m_pMainWnd); }
    CMachineTreeCtrl& Tree() { return Frame().GetMachineTree(); }
    CProject* Project() { return m_app->GetCurrentProject(); }

    CString WriteFixture(const std::string& name, const CByteWriter& file)
    {
        CTempFolder::WriteBytes(m_folder.Path(name), file.Bytes());
        return m_folder.CPath(name);
    }

    // The texts of the items from this one on, its siblings and their children, each indented by depth.
    std::vector<std::string> ItemTexts(HTREEITEM item, int depth = 0)
    {
        std::vector<std::string> texts;
        const CTreeCtrl& tree = Tree().GetTreeCtrl();
        for (; item != nullptr; item = tree.GetNextSiblingItem(item))
        {
            // Two spaces for each level: an item at depth 2 starts with four.
            texts.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') +
                            tree.GetItemText(item).ToUtf8());
            const std::vector<std::string> children = ItemTexts(tree.GetChildItem(item), depth + 1);
            texts.insert(texts.end(), children.begin(), children.end());
        }
        return texts;
    }

    // The first item whose text is the text, depth first.
    HTREEITEM FindItem(const CString& text, HTREEITEM from = nullptr)
    {
        const CTreeCtrl& tree = Tree().GetTreeCtrl();
        // A null start means the root of the tree.
        for (HTREEITEM item = from != nullptr ? from : tree.GetRootItem(); item != nullptr;
             item = tree.GetNextSiblingItem(item))
        {
            if (tree.GetItemText(item) == text)
                return item;
            const HTREEITEM child = tree.GetChildItem(item);
            // A missing child must not be passed on: null would start the search at the root
            // again, and the recursion would not end.
            if (const HTREEITEM found = child != nullptr ? FindItem(text, child) : nullptr; found != nullptr)
                return found;
        }
        return nullptr;
    }

    std::vector<platform::CScriptedPrompt::Asked> Messages() const
    {
        std::vector<platform::CScriptedPrompt::Asked> messages;
        // Path questions are left out here; a test that must see those too uses GetAsked.
        for (const auto& asked : m_prompt.GetAsked())
        {
            if (asked.kind == platform::CScriptedPrompt::Kind::Message)
                messages.push_back(asked);
        }
        return messages;
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // application goes while the prompt is still installed, and the scope goes before the prompt
    // whose address it holds.
    CTempFolder m_folder;
    platform::CScriptedPrompt m_prompt;
    platform::CPromptScope m_promptScope{&m_prompt};
    std::unique_ptr<CLumivaneApp> m_app;
};

// The program started with the plant project open.
class PlantProjectTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The environment and the fixture file must be ready before Start.
        AppTest::SetUp();
        const CString fixture = WriteFixture("plant.lmp", PlantProjectFile());
        Start();
        m_prompt.PushPath(fixture);
        Frame().SendMessage(WM_COMMAND, ID_FILE_OPEN);
        ASSERT_NE(Project(), nullptr);
        // Drops what was asked during start and opening, so that a test sees only its own
        // questions.
        m_prompt.Clear();
    }

    CMeasurementNode* Node(const CString& name) { return Tree().GetNode(FindItem(name)); }
};
