/*
 * Tests a whole project: walking and searching its roots, mirroring them into a tree control, and
 * saving and loading project and template files. Most tests start from the small project that
 * ProjectTest builds. CFakeNodeTree replaces the window and can be told to refuse inserts, while
 * the file fixtures work in a temporary folder. A node may be referenced by the test, by its
 * parent or project, and by a tree item, so reference counts reveal whether a removal or a failed
 * step left something behind. Nodes added through the project show up in a tree only after
 * AttachTree and FillTree.
 */
#include "FakeNodeTree.h"
#include "TempFolder.h"

#include "model/MeasurementGroupNode.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/Prompt.h"
#include "platform/base/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Makes a group node unless another type is named, and passes args on to its constructor. Naming
// leaves the modified flag set, so tests about that flag clear it or save first.
template <class T = CMeasurementGroupNode, class... Args>
CRefPtr<T> Make(const char16_t* name, Args... args)
{
    CRefPtr<T> node = new T(args...);
    node->SetName(name);
    return node;
}

// plant (machine (vib slot 5, temp slot 1005)), group (vib slot 5)
class ProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_project = new CProject();
        m_plant = Make(u"Plant", GROUP_PLANT);
        m_machine = Make(u"Machine", GROUP_MACHINE);
        m_vib = Make<CVibrationMeasurementNode>(u"Vib");
        m_vib->SetStorageSlot(5);
        m_temp = Make<CTemperatureMeasurementNode>(u"Temp");
        m_temp->SetStorageSlot(1005);
        m_other = Make(u"Other", GROUP_GENERIC);
        m_otherVib = Make<CVibrationMeasurementNode>(u"Other vib");
        // The same slot as m_vib, so that a lookup by slot has two candidates.
        m_otherVib->SetStorageSlot(5);
        // A fatal failure in SetUp keeps the test body from running, so the tests can take this
        // tree for granted.
        ASSERT_TRUE(m_plant->AddChild(m_machine.Get()));
        ASSERT_TRUE(m_machine->AddChild(m_vib.Get()));
        ASSERT_TRUE(m_machine->AddChild(m_temp.Get()));
        ASSERT_TRUE(m_other->AddChild(m_otherVib.Get()));
        ASSERT_TRUE(m_project->AddRootNode(m_plant.Get(), false));
        ASSERT_TRUE(m_project->AddRootNode(m_other.Get(), false));
    }

    CRefPtr<CProject> m_project;
    // These references keep the nodes alive after the project has dropped them, so a removed node
    // can still be inspected.
    CRefPtr<CMeasurementGroupNode> m_plant, m_machine, m_other;
    CRefPtr<CVibrationMeasurementNode> m_vib, m_otherVib;
    CRefPtr<CTemperatureMeasurementNode> m_temp;
};

// The member order matters, because tests fill it by position: visited, target, answer. With the
// default null target, each node gets the answer 1 and the walk runs through.
struct SWalk
{
    std::vector<CMeasurementNode*> visited;
    CMeasurementNode* target = nullptr;
    int answer = 1;
};

int Answer(CMeasurementNode* node, void* user)
{
    auto* walk = static_cast<SWalk*>(user);
    // Recorded before answering, so a node that stops the walk or gets removed is still listed.
    walk->visited.push_back(node);
    return node == walk->target ? walk->answer : 1;
}

TEST_F(ProjectTest, WalkRemovesOnTenAndStopsOnMinusOneAtAnyDepth)
{
    SWalk all;
    EXPECT_TRUE(m_project->ForEach(&Answer, &all, true));
    EXPECT_EQ(all.visited, (std::vector<CMeasurementNode*>{m_plant.Get(), m_machine.Get(), m_vib.Get(),
                                                           m_temp.Get(), m_other.Get(), m_otherVib.Get()}));

    SWalk flat;
    EXPECT_TRUE(m_project->ForEach(&Answer, &flat, false));
    // Without descent only the two roots are visited.
    EXPECT_EQ(flat.visited.size(), 2u);

    SWalk stop{{}, m_vib.Get(), -1};
    // Unlike the 0 of a node's own ForEach, -1 is passed up through all levels. Nothing after
    // m_vib is visited, not even the second root.
    EXPECT_FALSE(m_project->ForEach(&Answer, &stop, true));
    EXPECT_EQ(stop.visited.back(), m_vib.Get());

    // 10 on a child ends that child list; the walk goes on after the parent.
    SWalk removeChild{{}, m_vib.Get(), 10};
    EXPECT_TRUE(m_project->ForEach(&Answer, &removeChild, true));
    EXPECT_EQ(removeChild.visited,
              (std::vector<CMeasurementNode*>{m_plant.Get(), m_machine.Get(), m_vib.Get(), m_other.Get(),
                                              m_otherVib.Get()}));
    // m_vib is unlinked. m_temp was skipped by the walk but stays in the list, which leaves one
    // child.
    EXPECT_EQ(m_machine->GetChildCount(), 1);

    // 10 on a root unlinks it and ends the whole walk.
    SWalk removeRoot{{}, m_plant.Get(), 10};
    EXPECT_TRUE(m_project->ForEach(&Answer, &removeRoot, true));
    EXPECT_EQ(removeRoot.visited.size(), 1u);
    EXPECT_EQ(m_project->GetRootCount(), 1);
}

TEST_F(ProjectTest, LookupsOverTheWholeTree)
{
    // The search does not end at the first match: m_vib is met first, then m_otherVib replaces it.
    EXPECT_EQ(m_project->FindNodeByChannel(5), m_otherVib.Get()) << "the last in walk order wins";
    EXPECT_EQ(m_project->FindNodeByChannel(1005), m_temp.Get());
    EXPECT_EQ(m_project->FindNodeByChannel(77), nullptr);

    int count = 0;
    // The callback counts through the void pointer, so it must be given an int. The six are two
    // roots, the machine and three measurements.
    m_project->ForEach(&CountNodesCallback, &count, true);
    EXPECT_EQ(count, 6);

    // A "Balancing reports" group below another group is found; no second one is added.
    EXPECT_EQ(m_project->GetBalancingReportsGroup(), nullptr);
    const CRefPtr<CMeasurementGroupNode> reports = Make(u"Reports", GROUP_BALANCING_REPORTS);
    ASSERT_TRUE(m_other->AddChild(reports.Get()));
    // True means that a group exists, not that one was added, so the root count stays at 2.
    EXPECT_TRUE(m_project->EnsureBalancingReportsGroup());
    EXPECT_EQ(m_project->GetRootCount(), 2);
    EXPECT_EQ(m_project->GetBalancingReportsGroup(), reports.Get());
}

TEST_F(ProjectTest, RemoveNodeReportsWhetherTheNodeWasThere)
{
    // Building the fixture raised the flag. Clearing it shows that the refused removals below
    // leave it alone.
    m_project->SetModifiedFlag(false);
    const CRefPtr<CMeasurementNode> stranger = Make(u"Stranger");
    EXPECT_FALSE(m_project->RemoveNode(stranger.Get()));
    EXPECT_FALSE(m_project->RemoveNode(nullptr));
    EXPECT_FALSE(m_project->GetModifiedFlag());

    // m_temp lies two levels below the root, so the search has to descend.
    EXPECT_TRUE(m_project->RemoveNode(m_temp.Get()));
    EXPECT_TRUE(m_project->GetModifiedFlag());
    EXPECT_EQ(m_machine->GetChildCount(), 1);
    // The project releases the list's reference itself, so the caller has nothing to release,
    // unlike after a node's RemoveChild.
    EXPECT_EQ(m_temp->GetRefCount(), 1) << "only the test's reference is left";

    EXPECT_TRUE(m_project->RemoveNode(m_other.Get()));
    EXPECT_EQ(m_project->GetRootCount(), 1);
    EXPECT_FALSE(m_project->RemoveNode(m_otherVib.Get())) << "it went with its parent";
}

TEST_F(ProjectTest, FillTreeMirrorsTheNodesWithKindsImagesAndReferences)
{
    CFakeNodeTree tree;
    m_project->AttachTree(&tree);
    ASSERT_TRUE(m_project->FillTree(tree, FILL_ADMIT_TEMPLATES));

    // Six nodes plus the item with the project's name, which comes first and holds the roots.
    ASSERT_EQ(tree.items.size(), 7u);
    const CFakeNodeTree::SItem& name = *tree.items[0];
    EXPECT_EQ(name.text, CString(u"Measurement project"));
    EXPECT_EQ(name.image, 0);
    EXPECT_EQ(name.kind, -1);
    // The name item has no node behind it, so code that goes from an item to its node has to
    // expect null here.
    EXPECT_FALSE(name.node);
    EXPECT_TRUE(name.expanded);
    EXPECT_EQ(tree.insertHooks, 7);

    struct Expected
    {
        // A null parent stands for a root, whose item is expected below the project-name item.
        CMeasurementNode* node;
        CMeasurementNode* parent;
        int image;
        int kind;
    };
    for (const Expected& e : {Expected{m_plant.Get(), nullptr, 4, ITEM_GROUP},
                              Expected{m_machine.Get(), m_plant.Get(), 2, ITEM_GROUP},
                              Expected{m_vib.Get(), m_machine.Get(), 11, ITEM_VIBRATION},
                              Expected{m_temp.Get(), m_machine.Get(), 3, ITEM_TEMPERATURE},
                              Expected{m_other.Get(), nullptr, 7, ITEM_GROUP}})
    {
        const CFakeNodeTree::SItem* item = tree.ItemOf(e.node);
        ASSERT_TRUE(item) << e.node->GetName().ToUtf8();
        EXPECT_EQ(item->text, e.node->GetName());
        EXPECT_EQ(item->image, e.image);
        EXPECT_EQ(item->selectedImage, e.image);
        EXPECT_EQ(item->kind, e.kind);
        EXPECT_EQ(item->parent, e.parent ? tree.ItemOf(e.parent) : tree.items[0].get());
    }
    EXPECT_EQ(m_vib->GetRefCount(), 3) << "test, parent and tree item";

    // Detaching empties the tree; releasing the project touches no tree.
    m_project->DetachTree();
    EXPECT_TRUE(tree.items.empty());
    // Deleting the items also gives back their references, from 3 to 2. Otherwise the nodes would
    // never be freed.
    EXPECT_EQ(m_vib->GetRefCount(), 2);
    m_project->AttachTree(&tree);
    ASSERT_TRUE(m_project->FillTree(tree, 0));
    // Taken after the refill, because detaching has already emptied the tree once. Only a deletion
    // caused by Reset would change it now.
    const int deletes = tree.deleteAllCalls;
    m_project.Reset();
    EXPECT_EQ(tree.deleteAllCalls, deletes);
    // The items left behind hold their own references, so their nodes outlive the project.
    EXPECT_FALSE(tree.items.empty());
}

TEST_F(ProjectTest, FillFlagsStopTheDescentBelowMeasurements)
{
    const CRefPtr<CMeasurementNode> below = Make(u"Below");
    ASSERT_TRUE(m_vib->AddChild(below.Get()));

    CFakeNodeTree tree;
    ASSERT_TRUE(m_project->FillTree(tree, 0));
    EXPECT_TRUE(tree.ItemOf(below.Get()));
    // The refill replaces the items of the first fill. If it did not, the item for below would
    // still be found. Flag 1 ends the descent at a measurement but still inserts the measurement
    // itself.
    ASSERT_TRUE(m_project->FillTree(tree, 1));
    EXPECT_FALSE(tree.ItemOf(below.Get()));
    EXPECT_TRUE(tree.ItemOf(m_vib.Get()));
}

TEST_F(ProjectTest, FillTreeWithoutWindowLeavesTheTreeAsItWas)
{
    CFakeNodeTree tree;
    // This item would be lost if FillTree emptied the tree before checking for a window.
    tree.InsertItem(u"left alone", 1, 1, nullptr);
    tree.hasWindow = false;
    EXPECT_FALSE(m_project->FillTree(tree, 0));
    ASSERT_EQ(tree.items.size(), 1u);
    EXPECT_EQ(tree.deleteAllCalls, 0);
}

TEST_F(ProjectTest, AddNodeInsertsUnderTheParentItemOrTheProjectItem)
{
    CFakeNodeTree tree;
    m_project->AttachTree(&tree);
    ASSERT_TRUE(m_project->FillTree(tree, 0));

    const CRefPtr<CMeasurementNode> point = Make(u"Point", GROUP_MEASUREMENT_GROUP);
    // The temporary pointer dies at the end of this statement. From then on only the child list of
    // point keeps the new node alive.
    ASSERT_TRUE(point->AddChild(Make<CVibrationMeasurementNode>(u"New vib").Get()));
    ASSERT_TRUE(m_project->AddNode(point.Get(), m_machine.Get()));
    EXPECT_EQ(tree.ItemOf(point.Get())->parent, tree.ItemOf(m_machine.Get()));
    // AddNode inserts the whole subtree, not just the node it was given.
    EXPECT_EQ(tree.ItemOf(point->GetChildAt(0))->parent, tree.ItemOf(point.Get()));
    EXPECT_EQ(point->GetParent(), m_machine.Get());

    // A parent without an item: the new item goes under the project-name item.
    const CRefPtr<CMeasurementNode> hidden = Make(u"Hidden");
    // Linked directly through the node and not through the project, so the tree gets no item for
    // it.
    ASSERT_TRUE(m_machine->AddChild(hidden.Get()));
    const CRefPtr<CMeasurementNode> late = Make(u"Late");
    ASSERT_TRUE(m_project->AddNode(late.Get(), hidden.Get()));
    EXPECT_EQ(tree.ItemOf(late.Get())->parent, tree.items[0].get());

    EXPECT_FALSE(m_project->AddNode(late.Get(), hidden.Get())) << "refused by AddChild";

    const CRefPtr<CMeasurementNode> root = Make(u"Root");
    m_project->SetModifiedFlag(false);
    ASSERT_TRUE(m_project->AddNode(root.Get(), nullptr));
    // Index 2 is the end of the list: a new root goes behind the two existing ones.
    EXPECT_EQ(m_project->GetRootAt(2), root.Get());
    EXPECT_EQ(tree.ItemOf(root.Get())->parent, tree.items[0].get());
    EXPECT_TRUE(m_project->GetModifiedFlag());
}

TEST_F(ProjectTest, FailedAddRootNodeLeavesNothingBehind)
{
    CFakeNodeTree tree;
    m_project->AttachTree(&tree);
    ASSERT_TRUE(m_project->FillTree(tree, 0));
    const size_t items = tree.items.size();
    m_project->SetModifiedFlag(false);

    const CRefPtr<CMeasurementNode> machine = Make(u"New machine", GROUP_MACHINE);
    ASSERT_TRUE(machine->AddChild(Make<CVibrationMeasurementNode>(u"A").Get()));
    // Seven inserts have been made, so a limit of 8 admits the machine's item and refuses the next
    // one. That leaves a half-inserted subtree to undo.
    tree.failInsertAfter = static_cast<int>(items) + 1; // the machine's item, not its child's
    EXPECT_FALSE(m_project->AddRootNode(machine.Get(), true));
    EXPECT_EQ(m_project->GetRootCount(), 2);
    EXPECT_EQ(tree.items.size(), items);
    EXPECT_FALSE(m_project->GetModifiedFlag());
    // Neither the root list nor the removed tree item may still hold a reference.
    EXPECT_EQ(machine->GetRefCount(), 1);
}

TEST_F(ProjectTest, TemplatesGoUnderTheTemplatesItem)
{
    CTemplateProject templates;
    const CRefPtr<CMeasurementNode> press = Make(u"Press", GROUP_MACHINE);
    ASSERT_TRUE(press->AddChild(Make<CVibrationMeasurementNode>(u"Bearing").Get()));
    ASSERT_TRUE(templates.AddRootNode(press.Get(), false));

    CFakeNodeTree tree;
    // The project goes first, because its fill replaces whatever the tree holds and would wipe out
    // the templates.
    ASSERT_TRUE(m_project->FillTree(tree, FILL_ADMIT_TEMPLATES));
    ASSERT_TRUE(templates.FillTree(tree));
    const CFakeNodeTree::SItem* templatesItem = tree.Get(tree.FindRootItemOfKind(ITEM_TEMPLATES));
    ASSERT_TRUE(templatesItem);
    EXPECT_TRUE(templatesItem->expanded);
    EXPECT_EQ(tree.ItemOf(press.Get())->parent, templatesItem);
    EXPECT_EQ(tree.ItemOf(press->GetChildAt(0))->parent, tree.ItemOf(press.Get()));
    // Redrawing is switched off and on just once over both fills, so the tree does not repaint for
    // each item.
    EXPECT_EQ(tree.redrawSwitches, (std::vector<bool>{false, true}));
    EXPECT_EQ(tree.redrawAllCalls, 1);

    // Without a Templates item that can be made, redrawing is switched back on.
    CFakeNodeTree full;
    // A limit of 0 refuses the very first insert, so the fill gives up early. It still has to undo
    // the redraw switch on that path, or the window would stay frozen.
    full.failInsertAfter = 0;
    EXPECT_FALSE(templates.FillTree(full));
    EXPECT_TRUE(full.redraw);

    // Reports success without adding anything: the one root is the press.
    EXPECT_TRUE(templates.EnsureBalancingReportsGroup());
    EXPECT_EQ(templates.GetRootCount(), 1);
}

// Each test gets a new fixture and with it a new folder, so files from one test cannot affect
// another.
class ProjectFileTest : public ProjectTest
{
protected:
    CTempFolder m_folder;
};

TEST_F(ProjectFileTest, SaveAndLoadRoundTrip)
{
    ASSERT_TRUE(m_vib->AddPoint(std::make_unique<CVibDataPoint>(COleDateTime(40000.5), 0.5, 2.5, 25.0)));
    EXPECT_TRUE(m_project->IsModified());
    const CString path = m_folder.CPath("plant.lmp");
    ASSERT_TRUE(m_project->Save(path));
    // A successful save clears the flags all the way down, including the data flags of the
    // measurements.
    EXPECT_FALSE(m_project->IsModified());
    EXPECT_FALSE(m_vib->IsDataModified());
    EXPECT_EQ(m_project->GetFileName(), path);

    const CRefPtr<CProject> loaded = new CProject();
    ASSERT_TRUE(loaded->Load(path));
    ASSERT_EQ(loaded->GetRootCount(), 3) << "the two roots and the balancing group";
    EXPECT_TRUE(loaded->IsModified()) << "the group was added on reading";
    // Slot 5 again finds the last match, which shows that slots and walk order survive the file.
    auto* vib = dynamic_cast<CVibrationMeasurementNode*>(loaded->FindNodeByChannel(5));
    ASSERT_TRUE(vib);
    EXPECT_EQ(vib->GetName(), CString(u"Other vib"));
    // The point was added to the first vibration node, which the slot lookup does not return, so
    // it is reached by position: plant, machine, vib.
    auto* first =
        dynamic_cast<CVibrationMeasurementNode*>(loaded->GetRootAt(0)->GetChildAt(0)->GetChildAt(0));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->GetSize(), 1);
    EXPECT_EQ(first->GetAt(0)->m_displacement, 25.0);

    EXPECT_FALSE(loaded->Load(m_folder.CPath("missing.lmp")));
    // A failed load must not take over the new name, or a later save to the current file would go
    // to the wrong place.
    EXPECT_EQ(loaded->GetFileName(), path);
}

TEST_F(ProjectFileTest, FailedSaveKeepsTheOldFileAndTheModifiedFlags)
{
    const CString path = m_folder.CPath("plant.lmp");
    ASSERT_TRUE(m_project->Save(path));
    const std::vector<uint8_t> before = CTempFolder::ReadBytes(m_folder.Path("plant.lmp"));

    m_temp->SetName(u"Renamed");
    ASSERT_TRUE(m_vib->AddPoint(std::make_unique<CVibDataPoint>(COleDateTime(40000.5), 0.5, 2.5, 25.0)));
    {
        // The limit holds while this object lives, so it needs a name. The closing brace lifts it
        // before the save that has to succeed.
        const platform::CSafeFileWriter::CTestWriteLimit diskFull(40);
        // A failed save to a new path must leave no file, and one to the existing path must leave
        // the old bytes.
        EXPECT_FALSE(m_project->Save(m_folder.CPath("other.lmp")));
        EXPECT_FALSE(m_project->Save(path));
    }
    EXPECT_EQ(CTempFolder::ReadBytes(m_folder.Path("plant.lmp")), before);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("other.lmp")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Root()), {}), 1)
        << "no temporary left";
    // Flags may be cleared only once the file is complete. Clearing them earlier would make
    // unsaved changes look saved.
    EXPECT_TRUE(m_temp->GetModifiedFlag());
    EXPECT_TRUE(m_vib->IsDataModified());
    EXPECT_TRUE(m_project->IsModified());
    EXPECT_EQ(m_project->GetFileName(), path);

    // Save does not create missing folders for a project file.
    EXPECT_FALSE(m_project->Save(m_folder.CPath("no/such/folder/plant.lmp")));
    ASSERT_TRUE(m_project->Save(path));
    EXPECT_FALSE(m_project->IsModified());
}

TEST_F(ProjectFileTest, ReadingsAppendedUnderTheLockWhileSavingAndSorting)
{
    // The way a reading arrives from another thread: find the measurement and append, holding the lock.
    std::thread feeder(
        [this]
        {
            for (int i = 0; i < 20000; ++i)
            {
                // The lock spans both the search and the append, so no sort or save can come
                // between them. It ends with each pass of the loop, which gives the saving thread
                // its turn.
                CSingleLock lock(m_project.Get(), true);
                auto* node = dynamic_cast<CVibrationMeasurementNode*>(m_project->FindNodeByChannel(5));
                // A fatal assertion inside the lambda only leaves the lambda. The thread then ends
                // early, and the size check after the join fails too.
                ASSERT_TRUE(node);
                // Dates run backwards from 50000, so each sort has real work to do.
                ASSERT_TRUE(node->AddPoint(
                    std::make_unique<CVibDataPoint>(COleDateTime(50000.0 - i), 1.0, 2.0, 3.0)));
            }
        });
    for (int i = 0; i < 5; ++i)
    {
        // Neither this call nor the sort is wrapped in a lock here, so the test relies on both
        // taking it themselves.
        EXPECT_TRUE(m_project->Save(m_folder.CPath("plant.lmp")));
        m_project->SortAllDataSets();
    }
    // After the join no other thread touches the nodes, so the checks below can read them without
    // the lock.
    feeder.join();

    // Readings may have arrived after the last sort in the loop.
    m_project->SortAllDataSets();
    EXPECT_EQ(m_otherVib->GetSize(), 20000);
    // The smallest date comes from the last pass: 50000 - 19999 = 30001.
    EXPECT_EQ(m_otherVib->GetAt(0)->m_timestamp.m_dt, 50000.0 - 19999);
}

class TemplateFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points the per-user data folder at the temporary one, so the tests do not touch the
        // user's real templates.
        setenv("XDG_DATA_HOME", m_folder.Root().c_str(), 1);
        platform::SetPrompt(&m_prompt);
    }
    // The prompt is a member of the fixture, so the global pointer has to be reset before the
    // fixture is destroyed.
    void TearDown() override { platform::SetPrompt(nullptr); }

    std::filesystem::path TemplateFile() const { return m_folder.Path("Quorvik Ondalis/templates.dat"); }

    CTempFolder m_folder;
    platform::CScriptedPrompt m_prompt;
};

TEST_F(TemplateFileTest, TemplatesLiveInTheApplicationDataFolder)
{
    CRefPtr<CTemplateProject> templates = new CTemplateProject();
    // A missing file makes Load fail, but it neither blocks the later save nor asks the user
    // anything, as the last check confirms.
    EXPECT_FALSE(templates->Load(u"templates.dat")) << "no file yet";
    ASSERT_TRUE(templates->AddRootNode(Make(u"Press", GROUP_MACHINE).Get(), false));
    // The folder for the file does not exist yet, so Save has to create it.
    ASSERT_TRUE(templates->Save(u"templates.dat"));
    ASSERT_TRUE(std::filesystem::exists(TemplateFile()));

    const CRefPtr<CTemplateProject> again = new CTemplateProject();
    ASSERT_TRUE(again->Load(u"templates.dat"));
    ASSERT_EQ(again->GetRootCount(), 1) << "templates have no balancing group";
    EXPECT_EQ(again->GetRootAt(0)->GetName(), CString(u"Press"));
    EXPECT_TRUE(m_prompt.GetAsked().empty());
}

TEST_F(TemplateFileTest, DamagedTemplateFileIsNotOverwrittenByAnEmptySet)
{
    std::filesystem::create_directories(TemplateFile().parent_path());
    const std::vector<uint8_t> damaged = {3, 0, 0, 0, 'P', 0};
    CTempFolder::WriteBytes(TemplateFile(), damaged);

    const CRefPtr<CTemplateProject> templates = new CTemplateProject();
    EXPECT_FALSE(templates->Load(u"templates.dat"));
    EXPECT_EQ(templates->GetRootCount(), 0);
    // The set is empty and the file could not be read. Saving now would replace data that might
    // still be recovered with nothing.
    EXPECT_FALSE(templates->Save(u"templates.dat"));
    EXPECT_EQ(CTempFolder::ReadBytes(TemplateFile()), damaged);

    // Once the user has made templates, they are saved and the damaged file is kept beside them.
    ASSERT_TRUE(templates->AddRootNode(Make(u"Fan", GROUP_MACHINE).Get(), false));
    ASSERT_TRUE(templates->Save(u"templates.dat"));
    // The backup has to hold the damaged bytes unchanged, while the new file takes the original
    // name.
    EXPECT_EQ(CTempFolder::ReadBytes(m_folder.Path("Quorvik Ondalis/templates.dat.bak")), damaged);
    const CRefPtr<CTemplateProject> again = new CTemplateProject();
    ASSERT_TRUE(again->Load(u"templates.dat"));
    EXPECT_EQ(again->GetRootCount(), 1);
}

TEST_F(TemplateFileTest, FolderThatCannotBeCreatedIsReported)
{
    // A regular file occupies the folder's name, so creating the folder fails whatever rights the
    // test runs with.
    CTempFolder::WriteBytes(m_folder.Path("Quorvik Ondalis"), {1});
    const CRefPtr<CTemplateProject> templates = new CTemplateProject();
    EXPECT_FALSE(templates->Save(u"templates.dat"));
    // The path function reports the failure itself and returns an empty string. Together with the
    // Save above that makes the two messages counted below.
    EXPECT_EQ(GetApplicationDataPath(u"templates.dat"), CString());
    const auto asked = m_prompt.GetAsked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, CString(u"Failed to create application data path"));
    // The flags combine several choices, and the mask leaves only the icon to compare.
    EXPECT_EQ(asked[0].flags & MB_ICONMASK, MB_ICONERROR);
}

} // namespace
