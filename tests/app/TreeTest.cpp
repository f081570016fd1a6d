/*
 * Tests the machine tree of the main window: the commands a selected item allows, renaming,
 * reordering, dragging and dropping, templates and the context menu. Tests find items by their
 * text, act through the tree's methods, keys or mouse messages, and compare the tree items with
 * the nodes behind them, since both must change together. The rule tables spell each result as one
 * letter per command or target, so a failed comparison shows the whole row. Making a template
 * leaves its label in edit, which the tests end before they go on.
 */
#include "AppFixture.h"

#include "app/CommandRules.h"
#include "app/Resource.h"

#include "platform/ui/WindowClass.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <map>
#include <memory>

namespace
{

using platform::ui::testing::PumpEvents;

class TreeTest : public PlantProjectTest
{
protected:
    HTREEITEM ProjectItem() { return Tree().GetTreeCtrl().GetRootItem(); }
    HTREEITEM TemplatesItem()
    {
        return reinterpret_cast<HTREEITEM>(Tree().FindRootItemOfKind(ITEM_TEMPLATES));
    }
    // Takes the direct children in the order shown. Compared with the order of the nodes, this
    // reveals a tree that no longer matches its project.
    std::vector<std::string> ChildTexts(HTREEITEM item)
    {
        std::vector<std::string> texts;
        const CTreeCtrl& tree = Tree().GetTreeCtrl();
        for (HTREEITEM child = tree.GetChildItem(item); child != nullptr;
             child = tree.GetNextSiblingItem(child))
            texts.push_back(tree.GetItemText(child).ToUtf8());
        return texts;
    }
    // Creating the template opens an edit on its label. TRUE cancels that edit, so the template
    // keeps the machine's name and no edit control disturbs the next step.
    HTREEITEM MakeTemplate()
    {
        const HTREEITEM item = Tree().CreateTemplateFromMachine(FindItem(u"Machine A"));
        Tree().GetTreeCtrl().EndEditLabelNow(TRUE);
        return item;
    }
};

TEST_F(TreeTest, CommandsAreEnabledByTheKindOfTheSelectedItem)
{
    const HTREEITEM templateMachine = MakeTemplate();
    ASSERT_NE(templateMachine, nullptr);
    // The order here gives the letters in the table their meaning. For a machine, "..y.yyyyy"
    // allows adding a measurement point but no group, machine or measurement, and allows
    // everything from ID_REMOVE on.
    const UINT commands[] = {ID_ADD_MEASUREMENT_GROUP, ID_ADD_MACHINE, ID_ADD_MEASUREMENT_POINT,
                             ID_ADD_MEASUREMENT,       ID_REMOVE,      ID_ROUTE_PLAN,
                             ID_EXPORT_DATA,           ID_PROPERTIES,  ID_SORT_STORAGE_SLOTS};
    struct Row
    {
        const char* name;
        HTREEITEM item;
        const char* enabled; // one letter per command above
    };
    const Row rows[] = {
        {"nothing", nullptr, "y.......y"},
        {"project name", ProjectItem(), "y.......y"},
        {"Templates", TemplatesItem(), "........y"},
        {"template machine", templateMachine, "....yyyyy"},
        {"plant", FindItem(u"Plant"), "yy..yyyyy"},
        {"machine", FindItem(u"Machine A"), "..y.yyyyy"},
        {"measurement group", FindItem(u"Points"), "...yyyyyy"},
        {"vibration", FindItem(u"Pump"), "....yyyyy"},
        {"temperature", FindItem(u"Bearing"), "....yyyyy"},
        {"balancing reports", FindItem(u"Balancing reports"), "....yyyyy"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A null item clears the selection, which is the "nothing" row.
        Tree().GetTreeCtrl().SelectItem(row.item);
        const CTreeSelection selection = Frame().GetTreeSelection();
        std::string enabled;
        for (const UINT command : commands)
            enabled += IsTreeCommandEnabled(command, selection) ? 'y' : '.';
        EXPECT_EQ(enabled, row.enabled);
    }
}

TEST_F(TreeTest, RibbonFollowsTheRulesAndDisablesCommandsWithoutAHandler)
{
    // The ribbon takes on new states only when it is updated, so the update comes before the
    // look-up. FALSE also finds elements that are not visible at the moment. An element the ribbon
    // lacks counts as disabled, so only the EXPECT_FALSE checks prove that a button exists.
    const auto disabled = [this](UINT id)
    {
        Frame().UpdateCommandUI(TRUE);
        const CMFCRibbonBaseElement* element = Frame().GetRibbonBar().FindByID(id, FALSE);
        return element == nullptr || element->IsDisabled();
    };
    Tree().GetTreeCtrl().SelectItem(nullptr);
    EXPECT_TRUE(disabled(ID_REMOVE));
    Tree().GetTreeCtrl().SelectItem(FindItem(u"Machine A"));
    EXPECT_FALSE(disabled(ID_REMOVE));
    EXPECT_FALSE(disabled(ID_EXPORT_DATA));
    EXPECT_FALSE(disabled(ID_FILE_SAVE));
    // The range commands have their handler in a view: none is open.
    EXPECT_TRUE(disabled(ID_RANGE_DAY));
}

TEST_F(TreeTest, RenameTrimsTheNameAndRefusesBlanksAndItemsWithoutAName)
{
    EXPECT_FALSE(Tree().BeginLabelEdit(ProjectItem()));
    EXPECT_FALSE(Tree().BeginLabelEdit(TemplatesItem()));
    const HTREEITEM pump = FindItem(u"Pump");
    EXPECT_TRUE(Tree().BeginLabelEdit(pump));

    // The surrounding blanks are cut from the node's name and from the item's text alike.
    const CString padded = u"  Main pump ";
    EXPECT_TRUE(Tree().EndLabelEdit(pump, &padded));
    EXPECT_EQ(Tree().GetNode(pump)->GetName(), u"Main pump");
    EXPECT_EQ(Tree().GetItemText(pump), u"Main pump");
    EXPECT_TRUE(Project()->IsModified());

    const CString blanks = u"   ";
    EXPECT_FALSE(Tree().EndLabelEdit(pump, &blanks));
    // A tree view reports a cancelled edit with a null text. Like a blank name, it is refused and
    // the old name stays.
    EXPECT_FALSE(Tree().EndLabelEdit(pump, nullptr));
    EXPECT_EQ(Tree().GetNode(pump)->GetName(), u"Main pump");
}

TEST_F(TreeTest, MoveUpAndDownReorderNodesAndItemsButNeverARootOrPastTheEnds)
{
    const HTREEITEM points = FindItem(u"Points");
    const CMeasurementNode* group = Tree().GetNode(points);
    // Reads the order from the nodes, while ChildTexts reads it from the items. A move has to
    // change both.
    const auto nodeOrder = [group]
    {
        std::vector<std::string> names;
        for (int i = 0; i < group->GetChildCount(); ++i)
            names.push_back(group->GetChildAt(i)->GetName().ToUtf8());
        return names;
    };
    const std::vector<std::string> original{"Pump", "Bearing"};
    const std::vector<std::string> swapped{"Bearing", "Pump"};

    // Pump is already the first child, so moving it up changes nothing.
    Tree().SelectItem(FindItem(u"Pump"));
    Tree().MoveSelectedUp();
    EXPECT_EQ(nodeOrder(), original);

    Tree().SelectItem(FindItem(u"Bearing"));
    // Goes through the keyboard, so the Ctrl+Up shortcut is covered along with the move itself.
    platform::ui::testing::SendKey(Tree().GetTreeCtrl().GetSafeHwnd(), Qt::Key_Up, Qt::ControlModifier);
    PumpEvents();
    EXPECT_EQ(nodeOrder(), swapped);
    EXPECT_EQ(ChildTexts(FindItem(u"Points")), swapped);
    // The selection follows the moved item, which is why the next MoveSelectedDown acts on Bearing
    // again without a new selection.
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), u"Bearing");

    Tree().MoveSelectedDown();
    EXPECT_EQ(nodeOrder(), original);
    EXPECT_EQ(ChildTexts(FindItem(u"Points")), original);
    Tree().MoveSelectedDown();
    EXPECT_EQ(nodeOrder(), original);

    // Plant is a root node and stays first, although another root stands below it.
    Tree().SelectItem(FindItem(u"Plant"));
    Tree().MoveSelectedDown();
    EXPECT_EQ(Project()->GetRootAt(0)->GetName(), u"Plant");
}

TEST_F(TreeTest, DropRulesByTheKindOfTheDraggedNodeAndOfTheTarget)
{
    auto* generic = new CMeasurementGroupNode(GROUP_GENERIC);
    generic->SetName(u"Generic");
    ASSERT_TRUE(Project()->AddRootNode(generic, true));
    // The order of the targets gives the letters below their meaning: "....y.." for Pump allows a
    // drop on the measurement group and nowhere else.
    const std::pair<const char*, HTREEITEM> targets[] = {{"project", ProjectItem()},
                                                         {"Templates", TemplatesItem()},
                                                         {"plant", FindItem(u"Plant")},
                                                         {"machine", FindItem(u"Machine A")},
                                                         {"group", FindItem(u"Points")},
                                                         {"vibration", FindItem(u"Pump")},
                                                         {"balancing", FindItem(u"Balancing reports")}};
    struct Row
    {
        const char16_t* dragged;
        const char* allowed; // one letter per target above
    };
    // The rule goes by kind alone. Machine A may go onto Plant here although Plant is its parent
    // already; DropItem is what refuses a move that changes nothing. Machine A onto Templates
    // reads as not allowed, yet DropItem turns that drop into a new template.
    const Row rows[] = {
        {u"Plant", "..yyy.y"}, {u"Machine A", "..y...."}, {u"Points", "...y..."},
        {u"Pump", "....y.."},  {u"Generic", "y.y...."},   {u"Balancing reports", "..yyy.y"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(CString(row.dragged).ToUtf8());
        std::string allowed;
        for (const auto& target : targets)
            allowed += Tree().CanDrop(Node(row.dragged), target.second) ? 'y' : '.';
        EXPECT_EQ(allowed, row.allowed);
    }
}

TEST_F(TreeTest, DragShowsTheItemsImageBelowAndRightOfTheCursorUntilTheButtonIsUp)
{
    Frame().MoveWindow(0, 0, 1100, 700);
    CTreeCtrl& inner = Tree().GetTreeCtrl();
    // An item has a rectangle only while its parents are expanded, so it is brought into view
    // before it is measured.
    inner.EnsureVisible(FindItem(u"Pump"));
    PumpEvents();
    CRect pump;
    ASSERT_TRUE(inner.GetItemRect(FindItem(u"Pump"), &pump, TRUE));
    QWidget* viewport = platform::ui::ClientWidget(inner.GetSafeHwnd());
    const QPoint press(pump.left + 5, (pump.top + pump.bottom) / 2);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    // Moving 20 pixels with the button down is enough to start the drag.
    QTest::mouseMove(viewport, press + QPoint(20, 0));
    QWidget* control = Tree().GetSafeHwnd();
    const int header = lib::gui::CTreeListCtrl::kHeaderHeight;
    CPoint topLeft;
    ASSERT_TRUE(CImageList::GetDragImagePosition(topLeft));
    // The inner tree lies below the column header, so a height inside it needs the header added to
    // become one of the outer control. The image first stands 15 pixels right of and below the
    // point of the press, not the point the mouse has moved to.
    const QPoint start = control->mapToGlobal(QPoint(press.x(), press.y() + header)) + QPoint(15, 15);
    EXPECT_EQ(QPoint(topLeft.x, topLeft.y), start);
    QLabel* image = nullptr;
    // The drag image is a window of its own, found among the top-level widgets by its object name.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("dragImage"))
            image = qobject_cast<QLabel*>(window);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVisible());
    EXPECT_GE(image->width(), pump.Width());

    // The image follows the pointer; the item under it is the highlighted drop target.
    CRect machine;
    ASSERT_TRUE(inner.GetItemRect(FindItem(u"Machine A"), &machine, TRUE));
    const CPoint over(machine.left + 5, (machine.top + machine.bottom) / 2 + header);
    // The message goes to the outer control, so its coordinates include the header height.
    Tree().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
    ASSERT_TRUE(CImageList::GetDragImagePosition(topLeft));
    EXPECT_EQ(QPoint(topLeft.x, topLeft.y), control->mapToGlobal(QPoint(over.x, over.y)) + QPoint(15, 15));
    EXPECT_EQ(inner.GetDropHilightItem(), FindItem(u"Machine A"));

    // Released over the dragged item itself: nothing happens, and the image and highlight go.
    const CPoint back(press.x(), press.y() + header);
    Tree().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(back.x, back.y));
    EXPECT_FALSE(CImageList::GetDragImagePosition(topLeft));
    EXPECT_EQ(inner.GetDropHilightItem(), nullptr);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ChildTexts(FindItem(u"Points")), (std::vector<std::string>{"Pump", "Bearing"}));
}

TEST_F(TreeTest, DragImageOfAnItemHoldsItsPictureAndLabel)
{
    CTreeCtrl& inner = Tree().GetTreeCtrl();
    EXPECT_EQ(inner.CreateDragImage(nullptr), nullptr);
    // The caller owns the image list it gets, so the pointer deletes it.
    const std::unique_ptr<CImageList> list(inner.CreateDragImage(FindItem(u"Pump")));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetImageCount(), 1);
    const QImage image = list->GetImage(0);
    int iconWidth = 0;
    int iconHeight = 0;
    ASSERT_TRUE(inner.GetImageList(TVSIL_NORMAL)->GetIconSize(&iconWidth, &iconHeight));
    int image1 = 0;
    int selected = 0;
    ASSERT_TRUE(inner.GetItemImage(FindItem(u"Pump"), image1, selected));
    const QImage icon = inner.GetImageList(TVSIL_NORMAL)->GetImage(image1);
    // The picture at the left, then the label wider than the picture.
    const int top = (image.height() - iconHeight) / 2;
    // The picture is centred in height. Comparing its middle pixel with that of the item's icon
    // shows that the right picture was drawn.
    EXPECT_EQ(image.pixel(iconWidth / 2, top + iconHeight / 2), icon.pixel(iconWidth / 2, iconHeight / 2));
    // "Pu" is only half of the label, which leaves room for differences in font width while still
    // proving that text follows the picture.
    EXPECT_GT(image.width(), iconWidth + QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Pu")));
}

TEST_F(TreeTest, CopyDragAddsACopyWithoutSlotsOrDataAndLeavesTheSource)
{
    Tree().SetCopyDrag(true);
    const HTREEITEM copy = Tree().DropItem(FindItem(u"Machine A"), FindItem(u"Plant"));
    // The copy mode stays on until it is switched off, so it is reset right after the drop.
    Tree().SetCopyDrag(false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ChildTexts(FindItem(u"Plant")), (std::vector<std::string>{"Machine A", "Machine A(copy)"}));
    // The search starts inside the copy, because the original Pump has the same text and comes
    // first in the tree.
    const HTREEITEM copiedPump = FindItem(u"Pump", Tree().GetTreeCtrl().GetChildItem(copy));
    ASSERT_NE(copiedPump, nullptr);
    EXPECT_NE(Tree().GetNode(copiedPump), Node(u"Pump"));
    // Both columns are blank in the copy, whereas a measurement that is moved keeps its "1" in
    // column 2.
    EXPECT_EQ(Tree().GetSubItemText(copiedPump, 1), u"");
    EXPECT_EQ(Tree().GetSubItemText(copiedPump, 2), u"");
    EXPECT_EQ(Node(u"Plant")->GetChildCount(), 2);
}

TEST_F(TreeTest, MovedMeasurementKeepsSlotAndDataUnderItsNewGroup)
{
    auto* second = new CMeasurementGroupNode(GROUP_MEASUREMENT_GROUP);
    second->SetName(u"Points 2");
    ASSERT_TRUE(Project()->AddNode(second, Node(u"Machine A")));
    CMeasurementNode* bearing = Node(u"Bearing");
    // Adding the group has changed the project, so the flag is cleared to let the check below see
    // the move alone.
    Project()->SetModifiedFlag(false);

    ASSERT_NE(Tree().DropItem(FindItem(u"Bearing"), FindItem(u"Points 2")), nullptr);
    // The pointer taken before the drop is still the node in the tree: a move gives the same node
    // a new parent and makes no copy.
    EXPECT_EQ(bearing->GetParent(), second);
    EXPECT_EQ(bearing->GetStorageSlot(), 1005);
    EXPECT_EQ(Node(u"Points")->GetChildCount(), 1);
    EXPECT_EQ(ChildTexts(FindItem(u"Points 2")), std::vector<std::string>{"Bearing"});
    EXPECT_EQ(Tree().GetSubItemText(FindItem(u"Bearing"), 2), u"1");
    EXPECT_TRUE(Project()->IsModified());

    // Onto its own parent, into its own subtree, or onto nothing: refused.
    EXPECT_EQ(Tree().DropItem(FindItem(u"Bearing"), FindItem(u"Points 2")), nullptr);
    EXPECT_EQ(Tree().DropItem(FindItem(u"Machine A"), FindItem(u"Points 2")), nullptr);
    EXPECT_EQ(Tree().DropItem(FindItem(u"Pump"), nullptr), nullptr);
}

TEST_F(TreeTest, MachineOntoTemplatesMakesATemplateAndATemplateOntoAPlantMakesAMachine)
{
    const HTREEITEM made = Tree().DropItem(FindItem(u"Machine A"), TemplatesItem());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(Tree().GetTreeCtrl().GetEditControl(), nullptr);
    // The edit that the new template opened is ended here, before the next drop opens another.
    Tree().GetTreeCtrl().EndEditLabelNow(TRUE);
    EXPECT_TRUE(Tree().IsInTemplates(made));
    EXPECT_EQ(ChildTexts(TemplatesItem()), std::vector<std::string>{"Machine A"});
    ASSERT_EQ(m_app->GetTemplateProject().GetRootCount(), 1);
    // The template's node is a root of the separate template project and not part of the plant's
    // project.
    EXPECT_EQ(Tree().GetNode(made), m_app->GetTemplateProject().GetRootAt(0));

    // A second template dropped onto the first one still lands where the tree shows it.
    const HTREEITEM second = Tree().DropItem(FindItem(u"Machine A"), made);
    Tree().GetTreeCtrl().EndEditLabelNow(TRUE);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Tree().GetTreeCtrl().GetParentItem(second), TemplatesItem());
    EXPECT_EQ(m_app->GetTemplateProject().GetRootCount(), 2);

    const HTREEITEM machine = Tree().DropItem(made, FindItem(u"Plant"));
    ASSERT_NE(machine, nullptr);
    // The new machine has the plain name without "(copy)", unlike a copy drag, and the template
    // remains as it was.
    EXPECT_EQ(ChildTexts(FindItem(u"Plant")), (std::vector<std::string>{"Machine A", "Machine A"}));
    EXPECT_EQ(m_app->GetTemplateProject().GetRootCount(), 2);
}

TEST_F(TreeTest, OnlyTheMainTreeSendsCommandsToTheFrame)
{
    CMachineTreeCtrl picker;
    picker.SetMainMode(false);
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &Frame(), 4711));
    // A second project loaded from the same file gives the picker nodes of its own, so the main
    // tree's items stay untouched.
    CRefPtr<CProject> copy = new CProject();
    ASSERT_TRUE(copy->Load(Project()->GetFileName()));
    ASSERT_TRUE(copy->FillTree(picker, 0));
    // This is the item of the first root node, the plant, so both trees are tried with the same
    // kind of item selected.
    const HTREEITEM pump = picker.FindItem(picker.GetTreeCtrl().GetRootItem(), copy->GetRootAt(0));
    ASSERT_NE(pump, nullptr);

    struct Case
    {
        const char* name;
        CMachineTreeCtrl* tree;
        size_t questions;
    };
    const Case cases[] = {{"picker", &picker, 0}, {"main tree", &Tree(), 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_prompt.Clear();
        c.tree->SelectItem(c.tree == &picker ? pump : FindItem(u"Plant"));
        // Only the main tree asks before it deletes. The answer No keeps the plant there, so that
        // F2 can then open the edit on its label.
        m_prompt.PushAnswer(IDNO);
        c.tree->HandleKey(VK_DELETE, false);
        c.tree->HandleKey(VK_F2, false);
        EXPECT_EQ(Messages().size(), c.questions);
        EXPECT_EQ(c.tree->GetTreeCtrl().GetEditControl() != nullptr, c.tree != &picker);
        c.tree->GetTreeCtrl().EndEditLabelNow(TRUE);
    }
    // Unties the project from the picker it filled before either of them goes out of scope.
    copy->DetachTree();
}

TEST_F(TreeTest, ContextMenuOffersNodeCommandsAndNothingInsideTemplates)
{
    const auto ids = [this]
    {
        std::vector<UINT> result;
        for (const auto& entry : Tree().BuildContextMenu())
        {
            // Entries with id 0 carry no command and are left out.
            if (entry.id != 0)
                result.push_back(entry.id);
        }
        return result;
    };
    Tree().SelectItem(FindItem(u"Machine A"));
    // The menu lists more than the selection allows: ID_ADD_MACHINE appears for a machine although
    // the rules disable it there.
    EXPECT_EQ(ids(), (std::vector<UINT>{ID_ADD_MEASUREMENT_GROUP, ID_ADD_MACHINE, ID_ADD_MEASUREMENT_POINT,
                                        ID_ADD_MEASUREMENT, ID_REMOVE, ID_VIEW_TREND, ID_EXPORT_DATA,
                                        ID_SORT_STORAGE_SLOTS, ID_ROUTE_PLAN, ID_MOVE_UP, ID_MOVE_DOWN,
                                        ID_CREATE_TEMPLATE_FROM_MACHINE, ID_PROPERTIES}));
    Tree().SelectItem(ProjectItem());
    EXPECT_EQ(ids().size(), 9u);
    Tree().SelectItem(TemplatesItem());
    EXPECT_TRUE(ids().empty());
}

} // namespace
