/*
 * Tests the list control in report view: texts, columns, selection, sorting, groups, deletion and
 * header clicks. Each test starts from a host window with a three-row list as its child. The list
 * sends its notifications to the host, which stores them in vectors that the tests compare with
 * what they did. Two tests also look at the Qt tree widget behind the list, to check its layout or
 * to raise a signal.
 */
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/testing/GuiTest.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

using platform::ui::testing::PumpEvents;

namespace
{

constexpr UINT IDC_LIST = 500;

// Parent of the list. Notifications arrive through its message map, keyed by IDC_LIST, so the list
// must be created with that ID.
class CListHost : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    struct Change
    {
        int item;
        UINT oldState;
        UINT newState;
    };
    std::vector<Change> changes;
    std::vector<LPARAM> deleted;
    std::vector<int> columnClicks;
    // Answer to LVN_DELETEALLITEMS: TRUE suppresses the separate LVN_DELETEITEM for each row,
    // FALSE lets them come.
    LRESULT spareEachDelete = FALSE;

protected:
    void OnItemChanged(NMHDR* header, LRESULT*)
    {
        // For this notification the NMHDR is the first part of an NMLISTVIEW, which makes the cast
        // valid.
        const auto* info = reinterpret_cast<NMLISTVIEW*>(header);
        changes.push_back({info->iItem, info->uOldState, info->uNewState});
    }
    void OnDeleteItem(NMHDR* header, LRESULT*)
    {
        // Keeps the row's item data, not its index, since indices shift as rows go.
        deleted.push_back(reinterpret_cast<NMLISTVIEW*>(header)->lParam);
    }
    void OnDeleteAll(NMHDR*, LRESULT* result) { *result = spareEachDelete; }
    void OnColumnClick(NMHDR* header, LRESULT*)
    {
        columnClicks.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    }
};

BEGIN_MESSAGE_MAP(CListHost, CWnd)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CListHost::OnItemChanged)
ON_NOTIFY(LVN_DELETEITEM, IDC_LIST, &CListHost::OnDeleteItem)
ON_NOTIFY(LVN_DELETEALLITEMS, IDC_LIST, &CListHost::OnDeleteAll)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, &CListHost::OnColumnClick)
END_MESSAGE_MAP()

class ListCtrlTest : public ::testing::Test
{
protected:
    // Leaves rows "1", "2", "3" with data 10, 11, 12 and the second column Motor, Pump, Motor. A
    // failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, u"Host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 380, 280),
                                &host, IDC_LIST));
        list.InsertColumn(0, u"Slot", LVCFMT_LEFT, 60);
        list.InsertColumn(1, u"Measurement", LVCFMT_LEFT, 200);
        for (int i = 0; i < 3; ++i)
        {
            CString slot;
            slot.Format(u"%d", i + 1);
            const int row = list.InsertItem(i, slot);
            list.SetItemText(row, 1, i == 1 ? u"Pump" : u"Motor");
            list.SetItemData(row, static_cast<DWORD_PTR>(10 + i));
        }
    }
    void TearDown() override
    {
        // Destroying the host also destroys the child list window, while both C++ objects still
        // exist.
        host.DestroyWindow();
        PumpEvents();
    }
    CListHost host;
    CListCtrl list;
};

TEST_F(ListCtrlTest, RowsKeepTextsDataAndColumns)
{
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 1), u"Pump");
    EXPECT_EQ(list.GetItemData(2), 12u);
    EXPECT_EQ(list.GetColumnWidth(1), 200);
    // A column inserted at 0 pushes the others right: "Pump" moves from subitem 1 to 2, and the
    // new column is empty in old rows.
    list.InsertColumn(0, u"First", LVCFMT_RIGHT, 30);
    EXPECT_EQ(list.GetItemText(1, 2), u"Pump");
    EXPECT_EQ(list.GetItemText(1, 0), u"");
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 3);
    char16_t text[32] = {};
    HDITEM item;
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
    // The header copies the text into this caller-owned buffer, limited by cchTextMax.
    item.pszText = text;
    item.cchTextMax = 32;
    ASSERT_TRUE(header->GetItem(0, &item));
    EXPECT_EQ(CString(text), u"First");
    EXPECT_EQ(item.fmt, HDF_RIGHT);
    EXPECT_EQ(item.cxy, 30);
}

TEST_F(ListCtrlTest, SelectionChangesAreReportedAndFound)
{
    // Both state bits are set in one call and must arrive as one change, from 0 to the two bits
    // together.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].item, 1);
    EXPECT_EQ(host.changes[0].oldState, 0u);
    EXPECT_EQ(host.changes[0].newState, LVIS_SELECTED | LVIS_FOCUSED);
    // The search begins after the given index, so -1 covers the whole list, while starting at 1
    // skips the selected row itself.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetNextItem(1, LVNI_SELECTED), -1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);

    CRect rect;
    ASSERT_TRUE(list.GetItemRect(2, rect, 0));
    platform::ui::testing::Click(list.m_hWnd, POINT{rect.left + 5, rect.top + 2});
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    // One change came from SetItemState; the click adds at least the deselection of row 1 and the
    // selection of row 2.
    ASSERT_GE(host.changes.size(), 3u);
    EXPECT_EQ(host.changes.back().item, 2);
    EXPECT_EQ(host.changes.back().newState & LVIS_SELECTED, LVIS_SELECTED);
}

TEST_F(ListCtrlTest, SortingIsStableAndKeepsTheSelection)
{
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // A comparison that calls all rows equal must leave their order alone, which shows the sort is
    // stable.
    list.SortItems([](LPARAM, LPARAM, LPARAM) { return 0; }, 0);
    EXPECT_EQ(list.GetItemData(0), 10u);
    EXPECT_EQ(list.GetItemData(2), 12u);
    // The callback gets item data, not indices. For a = 10 and b = 12 it returns 2, so 12 sorts
    // first, and the selected row moves from index 2 to 0.
    list.SortItems([](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); }, 0);
    EXPECT_EQ(list.GetItemData(0), 12u);
    EXPECT_EQ(list.GetItemText(0, 0), u"3");
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
}

TEST_F(ListCtrlTest, GroupsShowRowsWithoutChangingTheirIndex)
{
    EXPECT_EQ(list.EnableGroupView(TRUE), 1);
    LVGROUP group;
    group.mask = LVGF_HEADER | LVGF_GROUPID;
    group.pszHeader = const_cast<LPTSTR>(u"Assigned");
    group.iGroupId = 1;
    EXPECT_EQ(list.InsertGroup(-1, &group), 0);
    group.pszHeader = const_cast<LPTSTR>(u"Unassigned");
    group.iGroupId = 2;
    // Inserting at 0 puts this group ahead of "Assigned", which -1 had appended.
    EXPECT_EQ(list.InsertGroup(0, &group), 0);
    for (int i = 0; i < 3; ++i)
    {
        LVITEM item;
        item.mask = LVIF_GROUPID;
        item.iItem = i;
        // Row 1 goes to group 2 and rows 0 and 2 to group 1, hence the child counts 1 and 2 below.
        item.iGroupId = i == 1 ? 2 : 1;
        list.SetItem(&item);
    }
    // The window handle is the Qt widget itself. With groups on, the groups are top-level items
    // and the rows their children, yet the list still counts rows 0 to 2.
    auto* widget = static_cast<QTreeWidget*>(list.m_hWnd);
    ASSERT_EQ(widget->topLevelItemCount(), 2);
    EXPECT_EQ(widget->topLevelItem(0)->text(0), QStringLiteral("Unassigned"));
    EXPECT_EQ(widget->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(widget->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 1), u"Pump");
}

TEST_F(ListCtrlTest, DeletionsAreReported)
{
    list.DeleteItem(0);
    EXPECT_EQ(host.deleted, (std::vector<LPARAM>{10}));
    EXPECT_EQ(list.GetItemData(0), 11u);
    // The two remaining rows now go without a notice each, so the deleted list stays at one entry.
    host.spareEachDelete = TRUE;
    list.DeleteAllItems();
    EXPECT_EQ(host.deleted.size(), 1u);
    EXPECT_EQ(list.GetItemCount(), 0);

    host.spareEachDelete = FALSE;
    list.InsertItem(0, u"last");
    list.SetItemData(0, 99);
    // Destroying the window must report rows that are still present, here the one with data 99.
    list.DestroyWindow();
    EXPECT_EQ(host.deleted, (std::vector<LPARAM>{10, 99}));
}

TEST_F(ListCtrlTest, HeaderClicksReachTheParentAsColumnClicks)
{
    auto* widget = static_cast<QTreeWidget*>(list.m_hWnd);
    // Emits the header's signal directly, so the test depends on no mouse position.
    Q_EMIT widget->header()->sectionClicked(1);
    EXPECT_EQ(host.columnClicks, (std::vector<int>{1}));
}

} // namespace
