/*
 * Drives the four wizards that add groups, machines, measurement points and single measurements to
 * a plant project, and checks the nodes they leave in the project and the main tree. The shared
 * fixture class opens a wizard modeless, moves through it with button messages and reads or fills
 * controls by id on the page that is current at that moment. Derived fixtures put the wizard or
 * its template in place, and the tests then follow one path through the pages to Finish or Cancel.
 * Control ids are reused from page to page, so an id has meaning just together with the page it is
 * looked up on. The last tests start wizards through the frame's ribbon commands, where the wizard
 * runs modally and a timer callback has to act on it.
 */
#include "AppFixture.h"

#include "app/DlgNewMeasurementGroupWizard.h"
#include "app/DlgNewMeasurementMachineWizard.h"
#include "app/DlgNewMeasurementNodeWizard.h"
#include "app/DlgNewMeasurementPointWizard.h"
#include "app/Resource.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/Units.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/ui/ComboBox.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace
{

using platform::ui::testing::PumpEvents;

// Valid on the wizards' name pages. Elsewhere the same numbers belong to other controls: on page
// 327 of the point wizard 1004 and 1005 are the slot edits for axial and horizontal, on page 329
// they are level edits.
constexpr int kNameEdit = 1004;
constexpr int kDescriptionEdit = 1005;

// The tree drops a repeated notification that follows within 20 ms; a user's clicks are further apart.
void SelectLater(CMachineTreeCtrl& tree, HTREEITEM item)
{
    // The pause comes before the selection because a page that has just been entered may itself
    // have selected an item a moment ago.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    tree.SelectItem(item);
}

// Depth-first search over from, its later siblings and their subtrees. An item is tested before
// its children, so with repeated texts the first one in display order wins. A null from ends the
// search at once with null, which is also how the recursion stops at leaves.
HTREEITEM FindTreeItem(const CTreeCtrl& tree, const CString& text, HTREEITEM from)
{
    for (HTREEITEM item = from; item != nullptr; item = tree.GetNextSiblingItem(item))
    {
        if (tree.GetItemText(item) == text)
            return item;
        if (const HTREEITEM found = FindTreeItem(tree, text, tree.GetChildItem(item)); found != nullptr)
            return found;
    }
    return nullptr;
}

// Searches the whole tree from the root item down; null when no item has exactly this text.
HTREEITEM FindTreeItem(CMachineTreeCtrl& tree, const CString& text)
{
    const CTreeCtrl& inner = tree.GetTreeCtrl();
    return FindTreeItem(inner, text, inner.GetRootItem());
}

// Runs fn on the wizard once it runs modally; its creation may handle pending events before that.
void WhenWizardModal(const std::function<void(CBaseWizard&)>& fn, int tries = 500)
{
    // Polls by re-arming a 10 ms timer. With tries at 500 it looks up to 501 times, about five
    // seconds, then gives up silently, so callers must check a result that fn sets. The lambda
    // holds a copy of fn, but whatever fn captured by reference must outlive the modal run.
    QTimer::singleShot(10, QCoreApplication::instance(),
                       [fn, tries]
                       {
                           // The cast gives null both when nothing is modal yet and when the modal
                           // window is something other than a wizard, and in both cases the
                           // polling goes on.
                           auto* wizard = dynamic_cast<CBaseWizard*>(
                               CWnd::FromHandlePermanent(QApplication::activeModalWidget()));
                           if (wizard != nullptr)
                               fn(*wizard);
                           else if (tries > 0)
                               WhenWizardModal(fn, tries - 1);
                       });
}

int CountNodes(CProject& project)
{
    // ForEach hands the address of count to the callback as its context, so the total builds up in
    // this local variable while the call runs.
    int count = 0;
    (void)project.ForEach(&CountNodesCallback, &count, true);
    return count;
}

// Common base of the wizard tests. Its helpers act through the controls and command ids of the
// window, so the tests pass through the same handlers as a user's input and need no access to page
// internals.
class WizardsTest : public PlantProjectTest
{
protected:
    // Tries the wizard classes in turn, as the caller holds just a plain window pointer. Null
    // means either another kind of window or a wizard without a parent, so compare the result with
    // an expected node rather than with null.
    static const CMeasurementNode* ProposedParent(CWnd* wizard)
    {
        if (const auto* group = dynamic_cast<CDlgNewMeasurementGroupWizard*>(wizard))
            return group->GetParentNode();
        if (const auto* machine = dynamic_cast<CDlgNewMeasurementMachineWizard*>(wizard))
            return machine->GetParentNode();
        if (const auto* point = dynamic_cast<CDlgNewMeasurementPointWizard*>(wizard))
            return point->GetParentNode();
        if (const auto* measurement = dynamic_cast<CDlgNewMeasurementNodeWizard*>(wizard))
            return measurement->GetParentNode();
        return nullptr;
    }

    // Opens the wizard as the frame's modeless window so that a test can walk it step by step.
    template <class Wizard>
    void Open(Wizard& wizard)
    {
        // A failed ASSERT leaves this helper but not the calling test; the test's next check on
        // the page id is what stops it.
        ASSERT_TRUE(wizard.Create(Wizard::kTemplateId, &Frame()));
        wizard.ShowWindow(SW_SHOW);
        // Lets the events of creating and showing the window be handled before the test looks at
        // the first page.
        PumpEvents();
    }

    // SendMessage returns after the command has been handled, so the new page can be queried on
    // the next line without pumping events.
    static void Next(CWnd& wizard) { wizard.SendMessage(WM_COMMAND, lib::pageset::kWizardNextId); }
    static void Previous(CWnd& wizard) { wizard.SendMessage(WM_COMMAND, lib::pageset::kWizardPreviousId); }
    // Sends the command whatever the state of the Finish button, which lets a test check that the
    // wizard itself refuses while Finish is off.
    static void Finish(CWnd& wizard) { wizard.SendMessage(WM_COMMAND, IDOK); }
    static void Cancel(CWnd& wizard) { wizard.SendMessage(WM_COMMAND, IDCANCEL); }

    // Returns the page that is current now. After Next or Previous call it again, unless the test
    // has come back to the page it already holds a reference to.
    static CWnd& Page(CBaseWizard& wizard)
    {
        api::IPage* page = wizard.GetPageList()->GetCurrentPage();
        EXPECT_NE(page, nullptr);
        return *CWnd::FromHandle(page->GetWindow());
    }
    // Gives 0 when there is no current page, so that a comparison with an expected page id fails
    // instead of dereferencing null.
    static int PageId(const CBaseWizard& wizard)
    {
        const api::IPage* page = wizard.GetPageList()->GetCurrentPage();
        return page != nullptr ? page->GetId() : 0;
    }
    // Asks for both the wizard's own button mask and the state of the real button window, so the
    // two falling out of step shows up as a failure. The button is looked up just when its bit is
    // set in the mask.
    static bool Enabled(CBaseWizard& wizard, unsigned button)
    {
        return (wizard.GetEnabledButtons() & button) != 0 && wizard.GetButton(button)->IsWindowEnabled();
    }
    // A click as the user gives it, on the box or the text beginning at the left: the button's own check
    // handling, then its notification.
    static void Click(CWnd& page, int id)
    {
        CWnd* button = page.GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        // A click on a disabled button would have no effect and show up much later as a wrong
        // node; stopping here names the real cause. Clicking a ticked check box unticks it, so
        // callers must know its state.
        ASSERT_TRUE(button->IsWindowEnabled());
        CRect rect;
        button->GetClientRect(&rect);
        platform::ui::testing::Click(button->GetSafeHwnd(), POINT{6, rect.Height() / 2});
        PumpEvents();
    }
    // Replaces the whole text of the control; it does not append.
    static void Type(CWnd& page, int id, const CString& text) { page.SetDlgItemText(id, text); }
    static CString Text(CWnd& page, int id)
    {
        CString text;
        page.GetDlgItemText(id, text);
        return text;
    }
    static CComboBox& Combo(CWnd& page, int id)
    {
        auto* combo = dynamic_cast<CComboBox*>(page.GetDlgItem(id));
        EXPECT_NE(combo, nullptr);
        return *combo;
    }
    // The item data of each entry, in list order.
    static std::vector<int> ComboData(CWnd& page, int id)
    {
        std::vector<int> data;
        CComboBox& combo = Combo(page, id);
        for (int i = 0; i < combo.GetCount(); ++i)
            data.push_back(static_cast<int>(combo.GetItemData(i)));
        return data;
    }
    // Returns -1 when nothing is selected, the case GetItemData must not be asked about.
    static int SelectedData(CWnd& page, int id)
    {
        CComboBox& combo = Combo(page, id);
        return combo.GetCurSel() < 0 ? -1 : static_cast<int>(combo.GetItemData(combo.GetCurSel()));
    }
    static void SelectData(CWnd& page, int id, int data)
    {
        CComboBox& combo = Combo(page, id);
        for (int i = 0; i < combo.GetCount(); ++i)
        {
            if (static_cast<int>(combo.GetItemData(i)) == data)
                (void)combo.SetCurSel(i);
        }
        // Catches data that no entry carries: the loop then selects nothing and the earlier
        // selection would otherwise pass unnoticed.
        ASSERT_EQ(SelectedData(page, id), data);
    }
    static bool Visible(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    static bool ControlEnabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static void TypeName(CBaseWizard& wizard, const CString& name, const CString& description)
    {
        Type(Page(wizard), kNameEdit, name);
        Type(Page(wizard), kDescriptionEdit, description);
    }
};

// --- group and machine ---------------------------------------------------------------------------------

TEST_F(WizardsTest, GroupWizardWalksItsPagesAndAddsTheGroupUnderTheProposedParent)
{
    // The fixture's Plant has one child, so a successful run gives it two and puts the new group
    // at index 1. The pages visited are 339 (type), 340 (name) and 342 (target).
    CMeasurementNode* plant = Node(u"Plant");
    CDlgNewMeasurementGroupWizard wizard;
    wizard.SetParentNode(plant);
    Open(wizard);
    CString title;
    wizard.GetWindowText(title);
    EXPECT_EQ(title, u"New measurement group or location");

    ASSERT_EQ(PageId(wizard), 339);
    // Keys that the translation table lacks show their English text.
    EXPECT_EQ(Text(Page(wizard), 1015), u"Measurement group");
    // The first type is preselected, which is why Next is available at once. The test picks
    // another one, 1015, so that the type found at the end cannot be the default.
    EXPECT_EQ(Page(wizard).IsDlgButtonChecked(1012), 1U);
    EXPECT_TRUE(Enabled(wizard, WB_NEXT));
    EXPECT_FALSE(Enabled(wizard, WB_PREVIOUS));
    EXPECT_FALSE(Enabled(wizard, WB_FINISH));
    Click(Page(wizard), 1015);
    Next(wizard);

    ASSERT_EQ(PageId(wizard), 340);
    EXPECT_FALSE(Enabled(wizard, WB_NEXT));
    // A name of blanks counts as empty. The button state must follow the typing itself, as the
    // page is not left in between.
    Type(Page(wizard), kNameEdit, u"   ");
    EXPECT_FALSE(Enabled(wizard, WB_NEXT));
    TypeName(wizard, u"Hall 7", u"North wing");
    EXPECT_TRUE(Enabled(wizard, WB_NEXT));
    Next(wizard);

    ASSERT_EQ(PageId(wizard), 342);
    EXPECT_TRUE(Enabled(wizard, WB_FINISH));
    EXPECT_FALSE(Enabled(wizard, WB_NEXT));
    CMachineTreeCtrl& target = wizard.GetTargetTree();
    EXPECT_FALSE(target.IsMainMode());
    EXPECT_EQ(target.GetColumnCount(), 0);
    // The parent given before opening is preselected on the target page; the test finishes without
    // touching the tree.
    EXPECT_EQ(target.GetSelectedNode(), plant);
    // Measurements show in the target tree, their children do not.
    EXPECT_NE(FindTreeItem(target, u"Pump"), nullptr);

    // Back and forward again keeps what was typed and chosen.
    Previous(wizard);
    EXPECT_EQ(Text(Page(wizard), kNameEdit), u"Hall 7");
    Previous(wizard);
    EXPECT_EQ(Page(wizard).IsDlgButtonChecked(1015), 1U);
    Next(wizard);
    Next(wizard);
    Finish(wizard);

    // Finish hides the modeless wizard, while the object lives on until the end of the test and
    // can still be asked.
    EXPECT_FALSE(wizard.IsWindowVisible());
    ASSERT_EQ(plant->GetChildCount(), 2);
    const auto* hall = dynamic_cast<CMeasurementGroupNode*>(plant->GetChildAt(1));
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetName(), u"Hall 7");
    EXPECT_EQ(hall->GetDescription(), u"North wing");
    EXPECT_EQ(hall->GetGroupType(), GROUP_GENERIC);
    // The project holding the node is not enough: the main tree must have gained an item for it,
    // below the item of its parent.
    const HTREEITEM item = FindItem(u"Hall 7");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Tree().GetTreeCtrl().GetParentItem(item), FindItem(u"Plant"));
}

// Runs a fresh wizard for each of the four radio buttons. No parent is set, so the target tree
// starts without a selection and Finish adds a root. New roots go to the end: with the count taken
// beforehand in roots, the new group is at that very index.
TEST_F(WizardsTest, GroupTypeFollowsTheRadioButtonAndWithoutParentTheGroupIsARoot)
{
    const std::pair<int, int> cases[] = {
        {1012, GROUP_PLANT}, {1013, GROUP_BUILDING}, {1014, GROUP_DEPARTMENT}, {1015, GROUP_GENERIC}};
    for (const auto& [button, groupType] : cases)
    {
        SCOPED_TRACE(button);
        const int roots = Project()->GetRootCount();
        CDlgNewMeasurementGroupWizard wizard;
        Open(wizard);
        Click(Page(wizard), button);
        Next(wizard);
        TypeName(wizard, u"Site", u"");
        Next(wizard);
        EXPECT_EQ(wizard.GetTargetTree().GetSelectedItem(), nullptr);
        Finish(wizard);
        ASSERT_EQ(Project()->GetRootCount(), roots + 1);
        const auto* site = dynamic_cast<CMeasurementGroupNode*>(Project()->GetRootAt(roots));
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->GetName(), u"Site");
        EXPECT_EQ(site->GetGroupType(), groupType);
    }
}

TEST_F(WizardsTest, CancelledWizardsLeaveTheProjectAsItWas)
{
    // Clears what building the project may have left in the flag, so that the check at the end
    // speaks of the wizards alone.
    Project()->SetModifiedFlag(false);
    const int nodes = CountNodes(*Project());
    {
        CDlgNewMeasurementGroupWizard wizard;
        wizard.SetParentNode(Node(u"Plant"));
        Open(wizard);
        Next(wizard);
        TypeName(wizard, u"Hall", u"");
        Next(wizard);
        Cancel(wizard);
        EXPECT_FALSE(wizard.IsWindowVisible());
    }
    {
        CDlgNewMeasurementPointWizard wizard;
        wizard.SetParentNode(Node(u"Machine A"));
        Open(wizard);
        TypeName(wizard, u"P9", u"");
        // Five steps lead from the name page 326 over 327, 329, 343 and 328 to the target page
        // 344, so the cancel comes at the last moment before Finish.
        for (int i = 0; i < 5; ++i)
            Next(wizard);
        Cancel(wizard);
    }
    EXPECT_EQ(CountNodes(*Project()), nodes);
    EXPECT_FALSE(Project()->IsModified());
    EXPECT_EQ(FindItem(u"Hall"), nullptr);
}

// Adds a template project content to the plant project: machine, point and measurement, three
// levels deep, so that copying a whole subtree can be checked.
class MachineWizardTest : public WizardsTest
{
protected:
    void SetUp() override
    {
        // The base must run first: the application object and the project used below come from it.
        WizardsTest::SetUp();
        // A template machine with a measurement point holding a vibration measurement on slot 7.
        const CRefPtr<CMeasurementGroupNode> fan(new CMeasurementGroupNode(GROUP_MACHINE));
        fan->SetName(u"Fan");
        const CRefPtr<CMeasurementGroupNode> point(new CMeasurementGroupNode(GROUP_MEASUREMENT_GROUP));
        point->SetName(u"Drive end");
        const CRefPtr<CVibrationMeasurementNode> vibration(new CVibrationMeasurementNode());
        vibration->SetName(u"Radial");
        // A real slot is needed here so that a copy without a slot can be told from one that
        // merely took over the template's value.
        vibration->SetStorageSlot(7);
        ASSERT_TRUE(point->AddChild(vibration.Get()));
        ASSERT_TRUE(fan->AddChild(point.Get()));
        ASSERT_TRUE(m_app->GetTemplateProject().AddRootNode(fan.Get(), false));
        m_plant = Node(u"Plant");
    }

    // Name page, then the template page with the template chosen by its item text (none: a new machine).
    void WalkToTarget(CDlgNewMeasurementMachineWizard& wizard, const char16_t* templateText)
    {
        // This wizard gets its proposed parent through SetSelectedNode, where the others in these
        // tests use SetParentNode.
        wizard.SetSelectedNode(m_plant);
        Open(wizard);
        CString title;
        wizard.GetWindowText(title);
        EXPECT_EQ(title, u"New maskin");
        ASSERT_EQ(PageId(wizard), 347);
        TypeName(wizard, u"Pump 3", u"Cooling water");
        Next(wizard);
        ASSERT_EQ(PageId(wizard), 349);
        CWnd& page = Page(wizard);
        // Starting empty is the default, and the template tree stays disabled until the other
        // radio button, 1013, is chosen.
        EXPECT_EQ(page.IsDlgButtonChecked(1012), 1U);
        EXPECT_FALSE(wizard.GetTemplateTree().IsWindowEnabled());
        if (templateText != nullptr)
        {
            Click(page, 1013);
            EXPECT_TRUE(wizard.GetTemplateTree().IsWindowEnabled());
            EXPECT_TRUE(ControlEnabled(page, 1016));
            const HTREEITEM item = FindTreeItem(wizard.GetTemplateTree(), templateText);
            ASSERT_NE(item, nullptr);
            wizard.GetTemplateTree().SelectItem(item);
        }
        Next(wizard);
        ASSERT_EQ(PageId(wizard), 348);
    }

    CMeasurementNode* m_plant = nullptr;
};

// The new machine takes its name and description from the name page and its children from the
// template. The copy has to be independent: its measurement has slot -1, meaning none, while the
// template's own measurement keeps slot 7.
TEST_F(MachineWizardTest, AMachineFromATemplateCarriesItsMeasurementsWithoutSlotsUnderTheTypedName)
{
    CDlgNewMeasurementMachineWizard wizard;
    WalkToTarget(wizard, u"Fan");
    Finish(wizard);

    ASSERT_EQ(m_plant->GetChildCount(), 2);
    const auto* machine = dynamic_cast<CMeasurementGroupNode*>(m_plant->GetChildAt(1));
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetName(), u"Pump 3");
    EXPECT_EQ(machine->GetDescription(), u"Cooling water");
    EXPECT_EQ(machine->GetGroupType(), GROUP_MACHINE);
    ASSERT_EQ(machine->GetChildCount(), 1);
    const CMeasurementNode* point = machine->GetChildAt(0);
    EXPECT_EQ(point->GetName(), u"Drive end");
    ASSERT_EQ(point->GetChildCount(), 1);
    const auto* radial = dynamic_cast<const CVibrationMeasurementNode*>(point->GetChildAt(0));
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->GetName(), u"Radial");
    EXPECT_EQ(radial->GetStorageSlot(), -1);
    EXPECT_EQ(radial->GetSize(), 0);
    // The template stays as it was, and the machine shows in the main tree under its parent.
    EXPECT_EQ(m_app->GetTemplateProject().GetRootAt(0)->GetChildAt(0)->GetChildAt(0)->GetStorageSlot(), 7);
    EXPECT_EQ(Tree().GetTreeCtrl().GetParentItem(FindItem(u"Pump 3")), FindItem(u"Plant"));
}

// The radio button decides, not what was once selected in the tree. After going back and choosing
// 1012 the wizard must drop the template it had already taken, otherwise the machine would still
// come with the Drive end point.
TEST_F(MachineWizardTest, SwitchingBackToANewMachineMakesItEmpty)
{
    CDlgNewMeasurementMachineWizard wizard;
    WalkToTarget(wizard, u"Fan");
    Previous(wizard);
    CWnd& page = Page(wizard);
    Click(page, 1012);
    EXPECT_FALSE(wizard.GetTemplateTree().IsWindowEnabled());
    EXPECT_FALSE(ControlEnabled(page, 1016));
    Next(wizard);
    EXPECT_EQ(wizard.GetTemplateNode(), nullptr);
    Finish(wizard);
    ASSERT_EQ(m_plant->GetChildCount(), 2);
    EXPECT_EQ(m_plant->GetChildAt(1)->GetName(), u"Pump 3");
    EXPECT_EQ(m_plant->GetChildAt(1)->GetChildCount(), 0);
}

// Radial is a measurement and not a group, yet the tree lets it be selected and Next moves on. The
// refusal comes at Finish: nothing is added and the wizard stays open.
TEST_F(MachineWizardTest, ATemplateSelectionThatIsNoGroupMakesFinishDoNothing)
{
    CDlgNewMeasurementMachineWizard wizard;
    WalkToTarget(wizard, u"Radial");
    const int nodes = CountNodes(*Project());
    Finish(wizard);
    EXPECT_TRUE(wizard.IsWindowVisible());
    EXPECT_EQ(CountNodes(*Project()), nodes);
    EXPECT_EQ(m_plant->GetChildCount(), 1);
}

// --- measurement ---------------------------------------------------------------------------------------

class MeasurementWizardTest : public WizardsTest
{
protected:
    // Ids on the first page, 331. Each radio button enables the lists of its own kind and disables
    // those of the other.
    static constexpr int kTemperatureButton = 1012;
    static constexpr int kVibrationButton = 1013;
    static constexpr int kTemperatureUnits = 1009;
    static constexpr int kVibrationUnits = 1010;
    static constexpr int kDirections = 1014;
    // Ids on the name page that follows: the slot number as typed, and the text that tells who
    // uses that slot.
    static constexpr int kSlotEdit = 1006;
    static constexpr int kSlotInfo = 1024;

    void SetUp() override
    {
        WizardsTest::SetUp();
        m_points = Node(u"Points");
        m_wizard.SetParentNode(m_points);
        Open(m_wizard);
        ASSERT_EQ(PageId(m_wizard), 331);
    }

    CMeasurementNode* m_points = nullptr;
    // GoogleTest builds a new fixture object for each test, so no choices carry over from one test
    // to the next.
    CDlgNewMeasurementNodeWizard m_wizard;
};

// Temperature slots are stored with 1000 added: typing 5 gives 1005. The user sees the typed
// number, so the notice about the slot in use says 5 as well.
TEST_F(MeasurementWizardTest, TemperatureInFahrenheitOnSlotFiveGetsUnitTwoAndStoredSlot1005)
{
    CString caption;
    m_wizard.GetWindowText(caption);
    EXPECT_EQ(caption, u"New measurement");
    CWnd& kind = Page(m_wizard);
    EXPECT_EQ(kind.IsDlgButtonChecked(kTemperatureButton), 1U);
    EXPECT_TRUE(ControlEnabled(kind, kTemperatureUnits));
    EXPECT_FALSE(ControlEnabled(kind, kVibrationUnits));
    EXPECT_FALSE(ControlEnabled(kind, kDirections));
    EXPECT_EQ(SelectedData(kind, kTemperatureUnits), UNIT_CELSIUS);
    SelectData(kind, kTemperatureUnits, UNIT_FAHRENHEIT);
    Next(m_wizard);

    CWnd& name = Page(m_wizard);
    TypeName(m_wizard, u"Motor bearing", u"");
    // The bearing temperature of the fixture holds slot 5 (stored 1005): told, not refused.
    Type(name, kSlotEdit, u"5");
    EXPECT_EQ(Text(name, kSlotInfo), u"Selected instrument channel [5] is already in use by Bearing");
    Type(name, kSlotEdit, u"6");
    // The notice follows each change of the text and must vanish for a free slot, not just appear
    // for a taken one.
    EXPECT_EQ(Text(name, kSlotInfo), u"");
    Type(name, kSlotEdit, u"5");
    Next(m_wizard);

    ASSERT_EQ(PageId(m_wizard), 333);
    EXPECT_EQ(m_wizard.GetTargetTree().GetSelectedNode(), m_points);
    EXPECT_TRUE(Enabled(m_wizard, WB_FINISH));
    EXPECT_FALSE(Enabled(m_wizard, WB_NEXT));
    Finish(m_wizard);

    EXPECT_FALSE(m_wizard.IsWindowVisible());
    // Points starts with two children, so the new measurement is the third, at index 2. It is
    // there although its slot was already in use.
    ASSERT_EQ(m_points->GetChildCount(), 3);
    const auto* temperature = dynamic_cast<CTemperatureMeasurementNode*>(m_points->GetChildAt(2));
    ASSERT_NE(temperature, nullptr);
    EXPECT_EQ(temperature->GetName(), u"Motor bearing");
    EXPECT_EQ(temperature->GetUnit(), UNIT_FAHRENHEIT);
    EXPECT_EQ(temperature->GetStorageSlot(), 1005);
    EXPECT_NE(FindItem(u"Motor bearing"), nullptr);
}

TEST_F(MeasurementWizardTest, VibrationDefaultsToVerticalAndKeepsItsListsAndChoicesOnTheWayBack)
{
    Click(Page(m_wizard), kVibrationButton);
    CWnd& kind = Page(m_wizard);
    EXPECT_FALSE(ControlEnabled(kind, kTemperatureUnits));
    EXPECT_TRUE(ControlEnabled(kind, kVibrationUnits));
    EXPECT_TRUE(ControlEnabled(kind, kDirections));
    EXPECT_EQ(SelectedData(kind, kVibrationUnits), 0x2102);
    EXPECT_EQ(ComboData(kind, kDirections), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SelectedData(kind, kDirections), DIRECTION_VERTICAL);
    // Taken before leaving the page and compared after returning: if the page filled its lists
    // again on each visit, the entries would be doubled.
    const std::vector<int> units = ComboData(kind, kVibrationUnits);
    // Differs from the preselected 0x2102, so a page that reset its lists on the way back would be
    // noticed.
    SelectData(kind, kVibrationUnits, 0x1104);
    Next(m_wizard);
    Previous(m_wizard);
    EXPECT_EQ(ComboData(kind, kVibrationUnits), units);
    EXPECT_EQ(ComboData(kind, kDirections), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ComboData(kind, kTemperatureUnits), (std::vector<int>{UNIT_CELSIUS, UNIT_FAHRENHEIT}));
    EXPECT_EQ(SelectedData(kind, kVibrationUnits), 0x1104);
    Next(m_wizard);

    TypeName(m_wizard, u"Shaft", u"");
    Type(Page(m_wizard), kSlotEdit, u"0");
    Next(m_wizard);
    Finish(m_wizard);
    ASSERT_EQ(m_points->GetChildCount(), 3);
    const auto* shaft = dynamic_cast<CVibrationMeasurementNode*>(m_points->GetChildAt(2));
    ASSERT_NE(shaft, nullptr);
    EXPECT_EQ(shaft->GetDirection(), DIRECTION_VERTICAL);
    EXPECT_EQ(shaft->GetUnit(), 0x1104);
    // Slot 0 leaves the measurement without a slot.
    EXPECT_EQ(shaft->GetStorageSlot(), -1);
}

// In this wizard a measurement needs a parent node. The top item of the target tree carries none,
// so Finish goes off there and comes back on when an item with a node is selected.
TEST_F(MeasurementWizardTest, FinishFollowsWhetherTheTargetItemCarriesANode)
{
    Next(m_wizard);
    TypeName(m_wizard, u"Casing", u"");
    Next(m_wizard);
    CMachineTreeCtrl& target = m_wizard.GetTargetTree();
    SelectLater(target, target.GetTreeCtrl().GetRootItem());
    EXPECT_FALSE(Enabled(m_wizard, WB_FINISH));
    // Enter on the default button while Finish is off makes nothing.
    Finish(m_wizard);
    EXPECT_TRUE(m_wizard.IsWindowVisible());
    EXPECT_EQ(Project()->GetRootCount(), 2);

    // Machine A is not the parent proposed at the start, which was Points. The new node must
    // therefore turn up under the machine, and Points must keep its two children.
    SelectLater(target, FindTreeItem(target, u"Machine A"));
    EXPECT_TRUE(Enabled(m_wizard, WB_FINISH));
    Finish(m_wizard);
    CMeasurementNode* machine = Node(u"Machine A");
    ASSERT_EQ(machine->GetChildCount(), 2);
    EXPECT_EQ(machine->GetChildAt(1)->GetName(), u"Casing");
    EXPECT_EQ(m_points->GetChildCount(), 2);
}

// Takes the project away after the target was chosen, so Finish has a parent node but no project
// to add to. The user gets an error message, and the wizard stays open with nothing added.
TEST_F(MeasurementWizardTest, AProjectThatTakesNoNodeIsToldAsInternalErrorAndTheWizardStays)
{
    Next(m_wizard);
    TypeName(m_wizard, u"Orphan", u"");
    Next(m_wizard);
    // The project goes while the wizard is open.
    const CRefPtr<CProject> keep(Project());
    // Detaching has to come before the current project is cleared, while Project() still returns
    // it. The reference in keep holds the project, and with it m_points, alive for the checks at
    // the end.
    Project()->DetachTree();
    m_app->SetCurrentProject(nullptr);
    Finish(m_wizard);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, u"Internal error");
    EXPECT_TRUE(messages[0].caption.IsEmpty());
    EXPECT_NE(messages[0].flags & MB_ICONERROR, 0U);
    EXPECT_TRUE(m_wizard.IsWindowVisible());
    EXPECT_EQ(m_points->GetChildCount(), 2);
}

// --- measurement point ---------------------------------------------------------------------------------

class PointWizardTest : public WizardsTest
{
protected:
    void SetUp() override
    {
        WizardsTest::SetUp();
        m_machine = Node(u"Machine A");
        m_wizard.SetParentNode(m_machine);
        Open(m_wizard);
        ASSERT_EQ(PageId(m_wizard), 326);
    }

    // Page 327: the wanted directions with their typed slots (null: not wanted).
    void Directions(const char16_t* horizontal, const char16_t* vertical, const char16_t* axial)
    {
        ASSERT_EQ(PageId(m_wizard), 327);
        CWnd& page = Page(m_wizard);
        // Each entry is the slot text, the check box and the edit that the box enables. The ids do
        // not follow the order of the directions, so keep the pairs together when changing them.
        const std::tuple<const char16_t*, int, int> boxes[] = {
            {horizontal, 1012, 1005}, {vertical, 1013, 1006}, {axial, 1011, 1004}};
        for (const auto& [slot, box, edit] : boxes)
        {
            if (slot == nullptr)
                continue;
            // Holds for a first visit to the page, with the boxes still unticked. On a return
            // visit the edit would already be enabled and the click would untick the box.
            EXPECT_FALSE(ControlEnabled(page, edit));
            Click(page, box);
            EXPECT_TRUE(ControlEnabled(page, edit));
            Type(page, edit, slot);
        }
        EXPECT_FALSE(ControlEnabled(page, 1014));
        Next(m_wizard);
    }

    // Null for a null node or an index past the end, so that a test can assert on the result
    // instead of checking the count first. The index must not be negative.
    CMeasurementNode* Child(const CMeasurementNode* node, int index)
    {
        return node != nullptr && index < node->GetChildCount() ? node->GetChildAt(index) : nullptr;
    }

    CMeasurementNode* m_machine = nullptr;
    CDlgNewMeasurementPointWizard m_wizard;
};

// Follows the longest path: two directions, manual levels, bearing levels and a temperature for
// each direction. The result is one point with three vibration measurements, two of which have a
// temperature below them.
TEST_F(PointWizardTest, HorizontalAndAxialWithTemperaturesPerDirectionAndBearingCondition)
{
    TypeName(m_wizard, u"  P1 ", u"Gearbox");
    Next(m_wizard);
    // Slot 5 is the fixture's pump.
    CWnd& directions = Page(m_wizard);
    Click(directions, 1012);
    Type(directions, 1005, u"5");
    EXPECT_EQ(Text(directions, 1025), u"Channel [5] used by Pump");
    // Clears the notice, and the 0 is kept: the Horizontal measurement is expected with slot 0
    // below. The single measurement wizard differs here, where a typed 0 ends as -1.
    Type(directions, 1005, u"0");
    EXPECT_EQ(Text(directions, 1025), u"");
    Click(directions, 1011);
    Type(directions, 1004, u"12");
    // There is one unit list for the page, so both directions and not just the one clicked last
    // must come out with 0x2202.
    SelectData(directions, 1009, 0x2202);
    Next(m_wizard);

    ASSERT_EQ(PageId(m_wizard), 329);
    CWnd& levels = Page(m_wizard);
    EXPECT_EQ(levels.IsDlgButtonChecked(1012), 1U);
    EXPECT_EQ(Text(levels, 1004), u"3.0");
    EXPECT_FALSE(ControlEnabled(levels, 1004));
    // Manual levels open the edits, which until then show the standard values for reading.
    Click(levels, 1013);
    EXPECT_TRUE(ControlEnabled(levels, 1004));
    Type(levels, 1004, u"2.5");
    Type(levels, 1005, u"4.5");
    // An emptied level is allowed and ends as LEVEL_NOT_SET, not as zero or the standard value.
    Type(levels, 1006, u"");
    Next(m_wizard);

    ASSERT_EQ(PageId(m_wizard), 343);
    CWnd& bearing = Page(m_wizard);
    // A horizontal or axial direction is wanted, so the bearing levels are offered. With vertical
    // alone the page shows control 1020 in their place.
    EXPECT_TRUE(Visible(bearing, 1004));
    EXPECT_TRUE(Visible(bearing, 1022));
    EXPECT_FALSE(Visible(bearing, 1020));
    // Changes one level of three; the other two must keep their defaults, giving 1.5, 5.0 and 7.0
    // in the node.
    Type(bearing, 1004, u"1.5");
    Next(m_wizard);

    ASSERT_EQ(PageId(m_wizard), 328);
    CWnd& temperature = Page(m_wizard);
    EXPECT_EQ(temperature.IsDlgButtonChecked(1011), 1U);
    // The box is ticked from the start, so this click turns off the single temperature for the
    // point. The next click, on 1012, asks for one per direction instead.
    Click(temperature, 1011);
    EXPECT_FALSE(ControlEnabled(temperature, 1005));
    Click(temperature, 1012);
    SelectData(temperature, 1009, UNIT_FAHRENHEIT);
    Next(m_wizard);

    ASSERT_EQ(PageId(m_wizard), 344);
    EXPECT_EQ(m_wizard.GetTargetTree().GetSelectedNode(), m_machine);
    Finish(m_wizard);

    ASSERT_EQ(m_machine->GetChildCount(), 2);
    const auto* point = dynamic_cast<CMeasurementGroupNode*>(m_machine->GetChildAt(1));
    ASSERT_NE(point, nullptr);
    // The blanks typed around the name are gone, and the shorter name is also the one built into
    // the names of the children.
    EXPECT_EQ(point->GetName(), u"P1");
    EXPECT_EQ(point->GetDescription(), u"Gearbox");
    EXPECT_EQ(point->GetGroupType(), GROUP_MEASUREMENT_GROUP);
    ASSERT_EQ(point->GetChildCount(), 3);

    // One expected vibration measurement. A null temperature means that the node must have no
    // child at all.
    struct Expected
    {
        const char16_t* name;
        int direction;
        int slot;
        int unit;
        int type;
        double warning, worn, alarm;
        const char16_t* temperature;
    };
    // In the order the wizard adds them: the directions first, the bearing condition last. The
    // bearing condition keeps its own unit and levels, untouched by the 0x2202 and the 2.5 and 4.5
    // chosen for the directions.
    const Expected expected[] = {
        {u"Horizontal", DIRECTION_HORIZONTAL, 0, 0x2202, MEASUREMENT_STANDARD, 2.5, 4.5, LEVEL_NOT_SET,
         u"Temperature [P1:Horizontal]"},
        {u"Axial", DIRECTION_AXIAL, 12, 0x2202, MEASUREMENT_STANDARD, 2.5, 4.5, LEVEL_NOT_SET,
         u"Temperature [P1:Axial]"},
        {u"Bearing condition [P1]", DIRECTION_FREE, -1, 0x1104, MEASUREMENT_BEARING_CONDITION, 1.5, 5.0, 7.0,
         nullptr},
    };
    for (int i = 0; i < 3; ++i)
    {
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        const auto* vibration = dynamic_cast<CVibrationMeasurementNode*>(point->GetChildAt(i));
        ASSERT_NE(vibration, nullptr);
        EXPECT_EQ(vibration->GetName(), e.name);
        EXPECT_EQ(vibration->GetDirection(), e.direction);
        EXPECT_EQ(vibration->GetStorageSlot(), e.slot);
        EXPECT_EQ(vibration->GetUnit(), e.unit);
        EXPECT_EQ(vibration->GetMeasurementType(), e.type);
        EXPECT_DOUBLE_EQ(vibration->GetWarning(), e.warning);
        EXPECT_DOUBLE_EQ(vibration->GetWorn(), e.worn);
        EXPECT_DOUBLE_EQ(vibration->GetAlarm(), e.alarm);
        if (e.temperature == nullptr)
        {
            EXPECT_EQ(vibration->GetChildCount(), 0);
            continue;
        }
        ASSERT_EQ(vibration->GetChildCount(), 1);
        const auto* child = dynamic_cast<CTemperatureMeasurementNode*>(vibration->GetChildAt(0));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetName(), e.temperature);
        EXPECT_EQ(child->GetUnit(), UNIT_FAHRENHEIT);
        // Temperatures made per direction get no slot, as the slot edit belongs to the single
        // temperature of the point.
        EXPECT_EQ(child->GetStorageSlot(), -1);
    }
    EXPECT_NE(FindItem(u"P1"), nullptr);
}

// Vertical alone gives a point with two children, the vibration and one temperature beside it. No
// bearing condition is made, and the temperature hangs under the point and not under the
// measurement.
TEST_F(PointWizardTest, OnlyVerticalHidesTheBearingLevelsAndMakesOneTemperatureForThePoint)
{
    TypeName(m_wizard, u"P2", u"");
    Next(m_wizard);
    Directions(nullptr, u"8", nullptr);
    // Standard levels: typed levels are not used.
    Next(m_wizard);

    ASSERT_EQ(PageId(m_wizard), 343);
    CWnd& bearing = Page(m_wizard);
    // The id is added to the message because the failing line alone would not tell which control
    // is still showing.
    for (const int id : {1004, 1005, 1006, 1016, 1017, 1018, 1019, 1022, 1023, 1024})
        EXPECT_FALSE(Visible(bearing, id)) << id;
    EXPECT_TRUE(Visible(bearing, 1020));
    Next(m_wizard);

    CWnd& temperature = Page(m_wizard);
    EXPECT_TRUE(ControlEnabled(temperature, 1005));
    // Stored with 1000 added, as in the single measurement wizard: 3 becomes 1003, while the
    // vibration slot 8 stays 8.
    Type(temperature, 1005, u"3");
    Next(m_wizard);
    Finish(m_wizard);

    const CMeasurementNode* point = Child(m_machine, 1);
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(point->GetChildCount(), 2);
    const auto* vertical = dynamic_cast<CVibrationMeasurementNode*>(point->GetChildAt(0));
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->GetName(), u"Vertical");
    EXPECT_EQ(vertical->GetStorageSlot(), 8);
    EXPECT_EQ(vertical->GetUnit(), 0x2102);
    EXPECT_DOUBLE_EQ(vertical->GetWarning(), 3.0);
    EXPECT_DOUBLE_EQ(vertical->GetAlarm(), 7.0);
    const auto* temperatureNode = dynamic_cast<CTemperatureMeasurementNode*>(point->GetChildAt(1));
    ASSERT_NE(temperatureNode, nullptr);
    EXPECT_EQ(temperatureNode->GetName(), u"Temperature [P2]");
    EXPECT_EQ(temperatureNode->GetStorageSlot(), 1003);
    EXPECT_EQ(temperatureNode->GetUnit(), UNIT_CELSIUS);
}

// Unlike a single measurement, a point may stand at the top of the project. Selecting the top item
// therefore leaves Finish on and clears the proposed parent, Machine A.
TEST_F(PointWizardTest, TheProjectNameItemKeepsFinishAndMakesARootPoint)
{
    TypeName(m_wizard, u"P3", u"");
    Next(m_wizard);
    Directions(nullptr, nullptr, u"1");
    // Levels: manual, then standard again; coming back shows the levels typed before.
    Click(Page(m_wizard), 1013);
    Type(Page(m_wizard), 1004, u"9.5");
    Next(m_wizard);
    Previous(m_wizard);
    EXPECT_EQ(Page(m_wizard).IsDlgButtonChecked(1013), 1U);
    EXPECT_EQ(Text(Page(m_wizard), 1004), u"9.5");
    // The typed 9.5 must lose its effect here, so the warning level of the finished node is the
    // standard 3.0.
    Click(Page(m_wizard), 1012);
    // From the levels page 329 three steps lead over 343 and 328 to the target page 344.
    Next(m_wizard);
    Next(m_wizard);
    Next(m_wizard);
    ASSERT_EQ(PageId(m_wizard), 344);
    CMachineTreeCtrl& target = m_wizard.GetTargetTree();
    SelectLater(target, target.GetTreeCtrl().GetRootItem());
    EXPECT_TRUE(Enabled(m_wizard, WB_FINISH));
    EXPECT_EQ(m_wizard.GetParentNode(), nullptr);
    const int roots = Project()->GetRootCount();
    Finish(m_wizard);
    ASSERT_EQ(Project()->GetRootCount(), roots + 1);
    const CMeasurementNode* point = Project()->GetRootAt(roots);
    EXPECT_EQ(point->GetName(), u"P3");
    const auto* axial = dynamic_cast<const CVibrationMeasurementNode*>(Child(point, 0));
    ASSERT_NE(axial, nullptr);
    EXPECT_DOUBLE_EQ(axial->GetWarning(), 3.0);
    EXPECT_EQ(m_machine->GetChildCount(), 1);
}

// The target tree uses the same class as the main tree but serves for choosing a parent only.
// Delete, Ctrl+Up and F2 must therefore neither change the project nor ask anything.
TEST_F(PointWizardTest, KeysInTheTargetTreeEditNothingOfTheProject)
{
    TypeName(m_wizard, u"P4", u"");
    for (int i = 0; i < 5; ++i)
        Next(m_wizard);
    ASSERT_EQ(PageId(m_wizard), 344);
    CMachineTreeCtrl& target = m_wizard.GetTargetTree();
    SelectLater(target, FindTreeItem(target, u"Points"));
    const int nodes = CountNodes(*Project());
    // The keys go to the inner tree control, since that is the window that would have the focus.
    const HWND inner = target.GetTreeCtrl().GetSafeHwnd();
    platform::ui::testing::SendKey(inner, Qt::Key_Delete);
    platform::ui::testing::SendKey(inner, Qt::Key_Up, Qt::ControlModifier);
    platform::ui::testing::SendKey(inner, Qt::Key_F2);
    PumpEvents();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(CountNodes(*Project()), nodes);
    EXPECT_NE(FindItem(u"Points"), nullptr);
    // The selection must not have moved either, or the new point would land under another parent.
    EXPECT_EQ(m_wizard.GetParentNode(), Node(u"Points"));
}

// --- ribbon commands -----------------------------------------------------------------------------------

TEST_F(WizardsTest, RibbonCommandsRunTheirWizardForTheSelectedNode)
{
    // A command, the text of the item selected in the main tree, and the page the wizard has to
    // start on.
    struct Case
    {
        UINT command;
        const char16_t* selected;
        int firstPage;
    };
    const Case cases[] = {
        {ID_ADD_MEASUREMENT_GROUP, u"Plant", CDlgNewMeasurementGroupWizard::kGroupTypePage},
        {ID_ADD_MACHINE, u"Plant", CDlgNewMeasurementMachineWizard::kNamePage},
        {ID_ADD_MEASUREMENT_POINT, u"Machine A", CDlgNewMeasurementPointWizard::kNamePage},
        {ID_ADD_MEASUREMENT, u"Points", CDlgNewMeasurementNodeWizard::kKindPage},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        Tree().SelectItem(FindItem(c.selected));
        // Brings the enabled state of the ribbon up to date with the new selection before the
        // button is read.
        Frame().UpdateCommandUI(TRUE);
        const CMFCRibbonBaseElement* button = Frame().GetRibbonBar().FindByID(c.command, FALSE);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsDisabled());
        int shownPage = 0;
        const CMeasurementNode* proposed = nullptr;
        // Must be set up before the command is sent, because SendMessage does not return until the
        // modal wizard has closed. The variables captured by reference are still alive then, as
        // the call ends within the same pass of the loop.
        WhenWizardModal(
            [&](CBaseWizard& wizard)
            {
                shownPage = PageId(wizard);
                proposed = ProposedParent(&wizard);
                // Ends the modal run; without it the command below would not return. If the
                // callback is not reached, shownPage stays 0 and the check on it fails.
                Cancel(wizard);
            });
        const int nodes = CountNodes(*Project());
        Frame().SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(shownPage, c.firstPage);
        EXPECT_EQ(proposed, Node(c.selected));
        EXPECT_EQ(CountNodes(*Project()), nodes);
    }
}

TEST_F(WizardsTest, WithoutProjectTheCommandsOfferANewOneFirst)
{
    ASSERT_TRUE(Frame().CloseProject());
    // Drops whatever closing the project may have recorded, so that the count of one further down
    // covers the command alone. The answer has to be queued before the command asks its question.
    m_prompt.Clear();
    m_prompt.PushAnswer(IDNO);
    bool opened = false;
    platform::ui::testing::RunWhenModal([&] { opened = QApplication::activeModalWidget() != nullptr; });
    Frame().SendMessage(WM_COMMAND, ID_ADD_MEASUREMENT_GROUP);
    PumpEvents();
    // Answering No ends the command: no dialog opens and there is still no project afterwards.
    EXPECT_FALSE(opened);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].caption, u"Project..");
    EXPECT_EQ(Project(), nullptr);
}

} // namespace
