/*
 * Tests the tree control through the notifications its parent receives and the state it reports
 * afterwards. A fixture templated on the tree class builds a host window, a tree inside it and
 * three items before each test, and destroys the host afterwards. User input and direct calls on
 * the tree end up in the host's handlers, which append to vectors or answer with a preset result,
 * so a test acts first and then compares the records. A second tree class handles its own
 * selection notice, to show when the parent still gets it. One further test uses a plain window
 * without a tree and checks its stored scroll values.
 */
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/testing/GuiTest.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ui::testing::PumpEvents;

namespace
{

// Tree creation and the host's message map must both use this id, because ON_NOTIFY routes by
// control id as well as by notification code.
constexpr UINT IDC_TREE = 300;

// The parent of the tree: records the notifications it gets.
class CTreeHost : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    struct Selection
    {
        UINT action;
        HTREEITEM oldItem;
        HTREEITEM newItem;
        LPARAM newData;
    };
    std::vector<Selection> selections;
    std::vector<LPARAM> deleted;
    std::vector<std::string> labels;
    // Answer to TVN_SELCHANGING: zero lets the selection change, nonzero refuses it.
    LRESULT vetoSelection = 0;
    // Answer to TVN_ENDLABELEDIT: TRUE keeps the edited text, FALSE leaves the old label.
    LRESULT acceptLabel = TRUE;
    int doubleClicks = 0;

protected:
    void OnSelChanging(NMHDR*, LRESULT* result) { *result = vetoSelection; }
    void OnSelChanged(NMHDR* header, LRESULT* result)
    {
        const auto* info = reinterpret_cast<NMTREEVIEW*>(header);
        selections.push_back({info->action, info->itemOld.hItem, info->itemNew.hItem, info->itemNew.lParam});
        *result = 0;
    }
    // The item being removed is described in itemOld, so its data is read from there and not from
    // itemNew.
    void OnDeleteItem(NMHDR* header, LRESULT*)
    {
        deleted.push_back(reinterpret_cast<NMTREEVIEW*>(header)->itemOld.lParam);
    }
    // Zero lets the edit start; a nonzero result would cancel it before any edit box appeared.
    void OnBeginLabelEdit(NMHDR*, LRESULT* result) { *result = 0; }
    void OnEndLabelEdit(NMHDR* header, LRESULT* result)
    {
        const auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        // A null text pointer means the edit was cancelled. The marker keeps such an edit in the
        // list, and a text is recorded even when acceptLabel then refuses it.
        labels.push_back(info->item.pszText != nullptr ? CString(info->item.pszText).ToUtf8()
                                                       : "<cancelled>");
        *result = acceptLabel;
    }
    void OnDblClk(NMHDR*, LRESULT*) { ++doubleClicks; }
};

BEGIN_MESSAGE_MAP(CTreeHost, CWnd)
ON_NOTIFY(TVN_SELCHANGING, IDC_TREE, &CTreeHost::OnSelChanging)
ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CTreeHost::OnSelChanged)
ON_NOTIFY(TVN_DELETEITEM, IDC_TREE, &CTreeHost::OnDeleteItem)
ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_TREE, &CTreeHost::OnBeginLabelEdit)
ON_NOTIFY(TVN_ENDLABELEDIT, IDC_TREE, &CTreeHost::OnEndLabelEdit)
ON_NOTIFY(NM_DBLCLK, IDC_TREE, &CTreeHost::OnDblClk)
END_MESSAGE_MAP()

// A tree that takes its own selection notices; with passOn the parent sees them too.
class CSelfNoticingTree : public CTreeCtrl
{
    DECLARE_MESSAGE_MAP()
public:
    bool passOn = false;
    int seen = 0;

protected:
    // With the _EX form of the reflect macro the return value decides routing: TRUE ends the
    // handling here, FALSE lets the notice go on to the parent.
    BOOL OnSelChanged(NMHDR*, LRESULT*)
    {
        ++seen;
        return passOn ? FALSE : TRUE;
    }
};

BEGIN_MESSAGE_MAP(CSelfNoticingTree, CTreeCtrl)
ON_NOTIFY_REFLECT_EX(TVN_SELCHANGED, &CSelfNoticingTree::OnSelChanged)
END_MESSAGE_MAP()

template <class Tree>
class TreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, u"Host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS,
                                CRect(0, 0, 280, 280), &host, IDC_TREE));
        // The items carry the data values 1, 2 and 3, by which the tests recognise them in
        // notifications. Nothing is selected yet.
        plant = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, u"Plant", 0, 0, 0, 0, 1, TVI_ROOT, TVI_LAST);
        pump = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, u"Pump", 0, 0, 0, 0, 2, plant, TVI_LAST);
        motor = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, u"Motor", 0, 0, 0, 0, 3, plant, TVI_LAST);
        // The children must be showing, since LabelPoint needs their rectangles and the mouse
        // tests click on them.
        tree.Expand(plant, TVE_EXPAND);
    }
    void TearDown() override
    {
        // Destroying the host also destroys its child, the tree, while both C++ objects still
        // exist to handle the last notifications.
        host.DestroyWindow();
        PumpEvents();
    }
    // Gives a point 3 pixels inside the left edge of the item's text, halfway down the row. The
    // item must be visible, as a hidden one has no rectangle.
    POINT LabelPoint(HTREEITEM item)
    {
        CRect rect;
        // TRUE limits the rectangle to the text instead of the whole row. EXPECT is used because
        // ASSERT macros cannot return from a function that yields a value.
        EXPECT_TRUE(tree.GetItemRect(item, rect, TRUE));
        return POINT{rect.left + 3, rect.top + rect.Height() / 2};
    }

    CTreeHost host;
    Tree tree;
    HTREEITEM plant = nullptr;
    HTREEITEM pump = nullptr;
    HTREEITEM motor = nullptr;
};

using TreeCtrlTest = TreeFixture<CTreeCtrl>;
using ReflectingTreeTest = TreeFixture<CSelfNoticingTree>;

TEST_F(TreeCtrlTest, AClickOnAnItemReachesTheParentAsSelectionChange)
{
    platform::ui::testing::Click(tree.m_hWnd, LabelPoint(pump));
    ASSERT_EQ(host.selections.size(), 1u);
    EXPECT_EQ(host.selections[0].action, TVC_BYMOUSE);
    EXPECT_EQ(host.selections[0].oldItem, nullptr);
    EXPECT_EQ(host.selections[0].newItem, pump);
    EXPECT_EQ(host.selections[0].newData, 2);
    EXPECT_EQ(tree.GetSelectedItem(), pump);
    EXPECT_EQ(tree.GetItemState(pump, TVIS_SELECTED), TVIS_SELECTED);

    tree.SelectItem(motor);
    ASSERT_EQ(host.selections.size(), 2u);
    // A selection made by code carries TVC_UNKNOWN, in contrast to the mouse click above.
    EXPECT_EQ(host.selections[1].action, TVC_UNKNOWN);
    EXPECT_EQ(host.selections[1].oldItem, pump);
}

TEST_F(TreeCtrlTest, TheParentCanRefuseASelection)
{
    tree.SelectItem(pump);
    host.vetoSelection = TRUE;
    EXPECT_FALSE(tree.SelectItem(motor));
    EXPECT_EQ(tree.GetSelectedItem(), pump);
    // The one record comes from selecting pump; a refused change sends no TVN_SELCHANGED.
    EXPECT_EQ(host.selections.size(), 1u);
}

TEST_F(TreeCtrlTest, EveryItemThatGoesIsReportedChildrenFirst)
{
    tree.DeleteItem(plant);
    // Pump (2) and Motor (3) go before their parent Plant (1).
    EXPECT_EQ(host.deleted, (std::vector<LPARAM>{2, 3, 1}));
    EXPECT_EQ(tree.GetRootItem(), nullptr);

    tree.InsertItem(TVIF_TEXT | TVIF_PARAM, u"Left", 0, 0, 0, 0, 9, TVI_ROOT, TVI_LAST);
    host.deleted.clear();
    // Destroying the window also reports the items still in the tree, here just the one with data
    // 9.
    tree.DestroyWindow();
    EXPECT_EQ(host.deleted, (std::vector<LPARAM>{9}));
}

TEST_F(TreeCtrlTest, DeletingTheSelectedItemMovesTheSelection)
{
    tree.SelectItem(pump);
    host.selections.clear();
    tree.DeleteItem(pump);
    ASSERT_FALSE(host.selections.empty());
    EXPECT_NE(host.selections.back().newItem, pump);
    // The notice must not hand out the handle of the item being deleted, neither as the old item
    // nor as the new one.
    EXPECT_EQ(host.selections.back().oldItem, nullptr);
}

TEST_F(TreeCtrlTest, NavigationAndInsertionPlaces)
{
    EXPECT_EQ(tree.GetRootItem(), plant);
    EXPECT_EQ(tree.GetChildItem(plant), pump);
    EXPECT_EQ(tree.GetNextSiblingItem(pump), motor);
    EXPECT_EQ(tree.GetPrevSiblingItem(motor), pump);
    EXPECT_EQ(tree.GetParentItem(motor), plant);
    EXPECT_EQ(tree.GetNextSiblingItem(motor), nullptr);
    const HTREEITEM first = tree.InsertItem(u"Aaa", plant, TVI_FIRST);
    // Pump and Motor are not in alphabetical order here. The lower-case "n" lands before "Pump",
    // which holds only if case is ignored, as "P" has the smaller character code.
    const HTREEITEM sorted = tree.InsertItem(u"n", plant, TVI_SORT);
    // Passing an item's handle as the position inserts directly behind that item, so "Zed" comes
    // between "Aaa" and "n".
    const HTREEITEM after = tree.InsertItem(u"Zed", plant, first);
    std::vector<CString> order;
    for (HTREEITEM i = tree.GetChildItem(plant); i != nullptr; i = tree.GetNextSiblingItem(i))
    {
        order.push_back(tree.GetItemText(i));
    }
    // A sorted insertion goes before the first item that sorts after it.
    EXPECT_EQ(order, (std::vector<CString>{u"Aaa", u"Zed", u"n", u"Pump", u"Motor"}));
    EXPECT_EQ(tree.GetNextSiblingItem(after), sorted);
    tree.SortChildren(plant);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(plant)), u"Aaa");
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(tree.GetChildItem(plant))), u"Motor");
}

TEST_F(TreeCtrlTest, SortByCallbackIsStable)
{
    tree.InsertItem(TVIF_TEXT | TVIF_PARAM, u"Fan", 0, 0, 0, 0, 2, plant, TVI_LAST);
    TVSORTCB sort;
    sort.hParent = plant;
    // Subtracting a from b sorts by descending data: Motor (3) comes first, while Pump and Fan,
    // both 2, compare equal and must keep their insertion order.
    sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); };
    tree.SortChildrenCB(&sort);
    std::vector<CString> order;
    for (HTREEITEM i = tree.GetChildItem(plant); i != nullptr; i = tree.GetNextSiblingItem(i))
    {
        order.push_back(tree.GetItemText(i));
    }
    EXPECT_EQ(order, (std::vector<CString>{u"Motor", u"Pump", u"Fan"}));
}

TEST_F(TreeCtrlTest, HitTestTellsLabelFromTheSpaceBesideIt)
{
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(CPoint(LabelPoint(pump)), &flags), pump);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    CRect label;
    tree.GetItemRect(pump, label, TRUE);
    EXPECT_EQ(tree.HitTest(CPoint(label.right + 20, label.top + 2), &flags), pump);
    EXPECT_EQ(flags, TVHT_ONITEMRIGHT);
    EXPECT_EQ(tree.HitTest(CPoint(label.left - 2, label.top + 2), &flags), pump);
    // Left of the text lies either the indent or the button area, depending on the layout, so
    // either flag is accepted.
    EXPECT_TRUE((flags & (TVHT_ONITEMINDENT | TVHT_ONITEMBUTTON)) != 0);
    // This point is inside the 280-pixel tree but below its three rows.
    EXPECT_EQ(tree.HitTest(CPoint(5, 270), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
}

TEST_F(TreeCtrlTest, LabelEditsAskTheParentWhetherTheTextStays)
{
    CEdit* edit = tree.EditLabel(pump);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(tree.GetEditControl(), edit);
    // The edit's window handle is a Qt widget here, so the test can type into it directly.
    auto* line = qobject_cast<QLineEdit*>(edit->m_hWnd);
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("Main pump"));
    platform::ui::testing::SendKey(line, Qt::Key_Return);
    PumpEvents();
    EXPECT_EQ(tree.GetItemText(pump), u"Main pump");

    host.acceptLabel = FALSE;
    edit = tree.EditLabel(motor);
    ASSERT_NE(edit, nullptr);
    qobject_cast<QLineEdit*>(edit->m_hWnd)->setText(QStringLiteral("Refused"));
    // FALSE ends the edit without cancelling it, so the parent is asked and refuses. The call
    // still succeeds, though the label stays "Motor".
    EXPECT_TRUE(tree.EndEditLabelNow(FALSE));
    EXPECT_EQ(tree.GetItemText(motor), u"Motor");

    edit = tree.EditLabel(motor);
    ASSERT_NE(edit, nullptr);
    // TRUE cancels the edit, which reaches the host as a null text.
    EXPECT_TRUE(tree.EndEditLabelNow(TRUE));
    PumpEvents();
    EXPECT_EQ(host.labels, (std::vector<std::string>{"Main pump", "Refused", "<cancelled>"}));
}

TEST_F(TreeCtrlTest, TheTreesOwnScrollBarTellsItsRange)
{
    for (int i = 0; i < 60; ++i)
    {
        // Plant is expanded, so these rows add to the visible height and overflow the 280-pixel
        // window.
        tree.InsertItem(u"Row", plant, TVI_LAST);
    }
    PumpEvents();
    int low = 0;
    int high = 0;
    tree.GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_GT(high, 0);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(tree.GetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, high - static_cast<int>(info.nPage) + 1);
    tree.SetScrollPos(SB_VERT, 3);
    EXPECT_EQ(tree.GetScrollPos(SB_VERT), 3);
}

TEST(WindowScrollTest, AWindowThatDrawsItsOwnBarsKeepsTheirValues)
{
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, u"", WS_POPUP | WS_VSCROLL, CRect(0, 0, 50, 50), nullptr, 0));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 472;
    info.nPage = 100;
    info.nPos = 500;
    plain.SetScrollInfo(SB_VERT, &info);
    // The position is clamped to nMax - nPage + 1, here 472 - 100 + 1 = 373, instead of the
    // requested 500.
    EXPECT_EQ(plain.GetScrollPos(SB_VERT), 373);
    SCROLLINFO back;
    back.fMask = SIF_RANGE | SIF_PAGE;
    plain.GetScrollInfo(SB_VERT, &back);
    EXPECT_EQ(back.nMax, 472);
    EXPECT_EQ(back.nPage, 100u);
    plain.DestroyWindow();
}

TEST_F(TreeCtrlTest, ADoubleClickIsReported)
{
    platform::ui::testing::DoubleClick(tree.m_hWnd, LabelPoint(motor));
    EXPECT_EQ(host.doubleClicks, 1);
}

TEST_F(ReflectingTreeTest, AReflectedNoticeReachesTheParentOnlyWhenPassedOn)
{
    tree.SelectItem(pump);
    EXPECT_EQ(tree.seen, 1);
    // While passOn is false the tree consumes the notice, so only the later change to motor
    // reaches the host.
    EXPECT_TRUE(host.selections.empty());
    tree.passOn = true;
    tree.SelectItem(motor);
    EXPECT_EQ(tree.seen, 2);
    EXPECT_EQ(host.selections.size(), 1u);
}

} // namespace
