/*
 * Exercises a report-style list control inside a popup host: sorting by column, groups, selection,
 * wrapped item data and view commands. A simulated column click goes to the host as a notification
 * and has to find its way back to the list, which then sorts with its compare function. That
 * function is a plain callback without an object, so it records its parameters in a global vector
 * that SetUp empties before each test. Small subclasses record what the list passes to its delete
 * hook and to command updates.
 */
#include "gui/lib/gui/ListCtrlEx.h"
#include "core/lib/utils/ImplRefCount.h"
#include "core/lib/utils/StringUtils.h"
#include "gui/lib/gui/DataIdentifier.h"
#include "platform/ui/testing/GuiTest.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

using lib::gui::CListCtrlEx;
using lib::gui::SListSortParam;

constexpr UINT kListId = 7;

std::vector<SListSortParam> g_sorts;

// Adds one entry per comparison, copied because the parameter belongs to the list. Answering 0
// calls all rows equal, so only the parameters matter and not the resulting order.
int RecordingCompare(LPARAM, LPARAM, LPARAM param)
{
    g_sorts.push_back(*reinterpret_cast<const SListSortParam*>(param));
    return 0;
}

class CCounted : public CImplRefCount<api::IRefCounted>
{
};

// Reports its own destruction through a flag owned by the test, which must outlive the identifier.
// The flag can still be read after the list has freed the object.
class CTrackedIdentifier : public lib::gui::CDataIdentifier
{
public:
    CTrackedIdentifier(api::IRefCounted* object, bool& destroyed)
        : CDataIdentifier(0, object)
        , m_destroyed(destroyed)
    {
    }
    ~CTrackedIdentifier() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

// Notes the lParam before calling the base class, so the record shows what the hook was handed.
class CRecordingList : public CListCtrlEx
{
public:
    std::vector<LPARAM> deleted;
    void OnDeleteItem(NMLISTVIEW* info) override
    {
        deleted.push_back(info->lParam);
        CListCtrlEx::OnDeleteItem(info);
    }
};

class CCheckRecorder : public CCmdUI
{
public:
    // Starting at -1 tells a command whose check was never set from one explicitly set to 0.
    int check = -1;
    void SetCheck(int value) override { check = value; }
};

class ListCtrlExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
        ASSERT_TRUE(
            m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 500, 400), &m_host, kListId));
        m_list.InsertColumn(0, u"A", LVCFMT_LEFT, 100);
        m_list.InsertColumn(1, u"B", LVCFMT_LEFT, 100);
        g_sorts.clear();
    }
    void TearDown() override
    {
        m_list.DestroyWindow();
        m_host.DestroyWindow();
    }

    // The notification goes to the parent, as one from the control itself would, with hwndFrom and
    // idFrom naming the list.
    void ClickColumn(int column)
    {
        NMLISTVIEW info;
        info.hdr.hwndFrom = m_list.m_hWnd;
        info.hdr.idFrom = kListId;
        info.hdr.code = LVN_COLUMNCLICK;
        info.iSubItem = column;
        m_host.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&info));
    }

    std::set<int> Selected() const
    {
        std::set<int> rows;
        // The search begins after the row it is given, so -1 makes it start at row 0; a negative
        // answer ends it.
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
             row = m_list.GetNextItem(row, LVNI_SELECTED))
            rows.insert(row);
        return rows;
    }

    CWnd m_host;
    CRecordingList m_list;
};

TEST_F(ListCtrlExTest, ColumnClicksSortAscendingThenFlipAndAscendAgainOnAnotherColumn)
{
    m_list.SetCompareFunction(&RecordingCompare);
    for (int i = 0; i < 3; ++i)
        m_list.InsertItemWithData(FormatString(u"%d", i), static_cast<DWORD_PTR>(i), 0);
    struct Step
    {
        int column;
        int ascending;
    };
    // The first click on a column sorts ascending and a repeated click flips: column 0 gives 1, 0,
    // 1. Moving to column 1 starts at 1 again instead of carrying the flip over.
    for (const Step step : {Step{0, 1}, Step{0, 0}, Step{0, 1}, Step{1, 1}, Step{1, 0}})
    {
        g_sorts.clear();
        ClickColumn(step.column);
        // With three rows a sort has to compare at least once; the assertion guards the front()
        // calls below.
        ASSERT_FALSE(g_sorts.empty());
        EXPECT_EQ(g_sorts.front().column, step.column);
        EXPECT_EQ(g_sorts.front().ascending, step.ascending);
        EXPECT_EQ(g_sorts.front().reserved, 0);
    }
}

TEST_F(ListCtrlExTest, BuiltInComparisonKeepsEveryRowInPlace)
{
    // The texts run from 99 down to 0 while the data runs from 0 up to 99, so a sort by text would
    // show up as changed data. Two clicks cover both directions.
    for (int i = 0; i < 100; ++i)
        m_list.InsertItemWithData(FormatString(u"%d", 99 - i), static_cast<DWORD_PTR>(i), -1);
    m_list.SelectSingleItem(42);
    ClickColumn(0);
    ClickColumn(0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(m_list.GetItemData(i), static_cast<DWORD_PTR>(i)) << i;
    EXPECT_EQ(m_list.GetSelectedIndex(), 42);
}

TEST_F(ListCtrlExTest, GroupAddedLastShowsFirst)
{
    EXPECT_GE(m_list.AddGroup(1, u"One"), 0);
    EXPECT_GE(m_list.AddGroup(2, u"Two"), 0);
    m_list.InsertItemWithData(u"in one", 0, 1);
    m_list.InsertItemWithData(u"in two", 0, 2);
    // The groups are top-level items of the underlying tree widget, so their order on screen is
    // read there.
    auto* widget = qobject_cast<QTreeWidget*>(m_list.m_hWnd);
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->topLevelItemCount(), 2);
    EXPECT_EQ(widget->topLevelItem(0)->text(0).toStdString(), "Two");
    EXPECT_EQ(widget->topLevelItem(1)->text(0).toStdString(), "One");
    EXPECT_EQ(m_list.GetGroupHeaderTexts().size(), 1u);
    EXPECT_EQ(m_list.GetGroupHeaderTexts()[0], u"Two");
    // Rows keep their list order whatever group shows them.
    EXPECT_EQ(m_list.GetItemText(0, 0), u"in one");
}

TEST_F(ListCtrlExTest, SelectSingleItemReplacesOneSelectionButAddsToSeveral)
{
    struct Case
    {
        std::set<int> before;
        std::set<int> after;
    };
    // One selected row is replaced, {1} becoming {3}, but with two selected the new one joins
    // them, {1, 2} becoming {1, 2, 3}.
    for (const Case& c : {Case{{1}, {3}}, Case{{1, 2}, {1, 2, 3}}, Case{{}, {3}}})
    {
        m_list.DeleteAllItems();
        for (int i = 0; i < 5; ++i)
            m_list.InsertItemWithData(u"row", 0, -1);
        for (const int row : c.before)
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        m_list.SelectSingleItem(3);
        EXPECT_EQ(Selected(), c.after);
        // The set is ordered, so its first element is the lowest selected row, which is what
        // GetSelectedIndex is expected to give.
        EXPECT_EQ(m_list.GetSelectedIndex(), *c.after.begin());
    }
}

TEST_F(ListCtrlExTest, WrappedDataHandsTheObjectToTheHookAndFreesTheWrapper)
{
    CCounted object;
    bool destroyed = false;
    // In this mode the item data is a wrapper that the list owns, and GetItemData answers with the
    // object inside it.
    m_list.SetWrappedData(true);
    const int row = m_list.InsertItemWithData(
        u"wrapped", reinterpret_cast<DWORD_PTR>(new CTrackedIdentifier(&object, destroyed)), -1);
    EXPECT_EQ(m_list.GetItemData(-1), 0u);
    EXPECT_EQ(m_list.GetItemData(row), reinterpret_cast<DWORD_PTR>(&object));
    // The hook must see the inner object, and the wrapper must be gone once the deletion returns.
    m_list.DeleteItem(row);
    ASSERT_EQ(m_list.deleted.size(), 1u);
    EXPECT_EQ(m_list.deleted[0], reinterpret_cast<LPARAM>(&object));
    EXPECT_TRUE(destroyed);
}

TEST_F(ListCtrlExTest, ViewModeCommandsSetTheViewAndCheckTheirCommand)
{
    struct Case
    {
        UINT command;
        bool (CListCtrlEx::*is)() const;
    };
    const Case cases[] = {{lib::gui::ID_VIEW_SMALLICON, &CListCtrlEx::IsSmallIconView},
                          {lib::gui::ID_VIEW_LARGEICON, &CListCtrlEx::IsIconView},
                          {lib::gui::ID_VIEW_LIST, &CListCtrlEx::IsListView},
                          {lib::gui::ID_VIEW_DETAILS, &CListCtrlEx::IsReportView}};
    for (const Case& c : cases)
    {
        m_list.SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_TRUE((m_list.*c.is)()) << c.command;
        // All four commands are queried after each switch, so the old view's command must be set
        // back to 0 as well as the new one to 1.
        for (const Case& other : cases)
        {
            CCheckRecorder cmdUI;
            cmdUI.m_nID = other.command;
            m_list.OnCmdMsg(other.command, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr);
            EXPECT_EQ(cmdUI.check, other.command == c.command ? 1 : 0) << c.command << " " << other.command;
        }
    }
}

} // namespace
