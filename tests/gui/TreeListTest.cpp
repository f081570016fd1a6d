/*
 * Drives a tree with columns inside a host window and checks what it stores, draws and reports.
 * The fixture creates the host first and then the tree as its child with id 77. Tests call the
 * tree or send it raw messages, and read the effects from reference counts, recorded drawing
 * calls, a grabbed image or the notifications the host collects. Item data comes in two forms that
 * must not be mixed up: a kind attached together with an object, and a bare object pointer.
 */
#include "core/api/RefCounted.h"
#include "core/lib/utils/ImplRefCount.h"
#include "gui/lib/gui/TreeListCtrl.h"
#include "platform/ui/testing/GuiTest.h"

#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace
{

using lib::gui::CTreeListCtrl;
using platform::ui::testing::PumpEvents;

class CCounted : public CImplRefCount<api::IRefCounted>
{
};

// Holds one reference of its own, so that the count shows what the tree holds besides it.
struct CountedSet
{
    // The held reference keeps the count from reaching zero when the tree lets go. A count of 1
    // thus means that the tree holds nothing, and 2 that it holds the object once.
    CountedSet()
    {
        for (CCounted& object : objects)
        {
            object.AddRef();
        }
    }
    CCounted objects[4];
    CCounted& operator[](int i) { return objects[i]; }
};

class CHost : public CWnd
{
public:
    std::vector<NMHDR> notifications;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY)
        {
            // Keeps a copy of the header alone; what a longer notification structure has after it
            // is lost.
            notifications.push_back(*reinterpret_cast<NMHDR*>(lParam));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A frame whose accelerator takes Delete.
class CFrameHost : public CHost
{
public:
    int deleteCommands = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // TRUE reports the key as handled, so a Delete that gets here goes no further. The counter
        // therefore shows whether an open label editor got the key first.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE)
        {
            ++deleteCommands;
            return TRUE;
        }
        return CHost::PreTranslateMessage(pMsg);
    }
};

class CTextColumns : public CTreeListCtrl
{
public:
    struct Cell
    {
        CRect rect;
        int column;
        UINT alignment;
    };
    std::vector<Cell> cells;
    std::vector<CString> hovers;

    void DrawSubItem(CDC* dc, const CRect& rect, HTREEITEM, int column, UINT alignment) override
    {
        // Records what the control asked for and then draws wide letters, so that a cell can be
        // checked both by its rectangle and by its pixels.
        cells.push_back({rect, column, alignment});
        DrawCellText(dc, rect, u"WWWW", alignment);
    }
    void OnHeaderHover(const CString& text) override { hovers.push_back(text); }
    void OnDropFile(const CString& path) override { dropped.push_back(path); }
    std::vector<CString> dropped;
};

class TreeListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                CRect(0, 0, 400, 300), &host, 77));
    }
    // The child goes before its parent. One test has destroyed the tree already, so this also runs
    // on a tree without a window.
    void TearDown() override
    {
        tree.DestroyWindow();
        host.DestroyWindow();
    }

    HTREEITEM Insert(const char16_t* text, HTREEITEM parent = TVI_ROOT)
    {
        return tree.GetTreeCtrl().InsertItem(text, parent);
    }

    // The three widths add up to 400, the width of the control: columns start at 0, 200 and 300
    // and nothing needs scrolling. Later tests take their mouse and pixel positions from these
    // numbers.
    void AddColumns()
    {
        ASSERT_EQ(tree.InsertColumn(0, u"Name", 200), 0);
        ASSERT_EQ(tree.InsertColumn(1, u"Value", 100), 1);
        ASSERT_EQ(tree.InsertColumn(2, u"", 100), 2);
        // As the next WM_SIZE would.
        tree.RecalcLayout(400, 300);
    }

    CHost host;
    CTextColumns tree;
};

TEST_F(TreeListTest, ItemsHoldKindsAndCountedObjectsAndReleaseThemWhenDeleted)
{
    CountedSet objects;
    HTREEITEM a = Insert(u"a");
    HTREEITEM child = Insert(u"child", a);
    HTREEITEM b = Insert(u"b");
    HTREEITEM bare = Insert(u"bare");

    ASSERT_TRUE(tree.AttachItemData(a, 3, &objects[0]));
    ASSERT_TRUE(tree.AttachItemData(child, 4, &objects[1]));
    ASSERT_TRUE(tree.AttachItemData(b, 5, &objects[2]));
    EXPECT_EQ(objects[0].GetRefCount(), 2);
    EXPECT_TRUE(tree.AttachItemData(a, 9, &objects[0])); // the same object: nothing changes
    EXPECT_EQ(objects[0].GetRefCount(), 2);
    // Without an object there is nothing to attach: both calls refuse, and the item stays without
    // data, which GetItemValue answers with -1.
    EXPECT_FALSE(tree.AttachItemData(bare, 1, nullptr));
    EXPECT_FALSE(tree.SetItemData(bare, nullptr));

    // Still 3: attaching the same object again with 9 did not replace the kind.
    EXPECT_EQ(tree.GetItemValue(a), 3);
    EXPECT_EQ(tree.GetItemValue(bare), -1);
    EXPECT_EQ(tree.GetItemData(child), &objects[1]);
    EXPECT_EQ(tree.GetItemDataDirect(child), &objects[1]);
    EXPECT_EQ(tree.GetItemData(nullptr), nullptr);

    // Replacing keeps the kind and moves the reference.
    ASSERT_TRUE(tree.SetItemData(b, &objects[3]));
    EXPECT_EQ(objects[2].GetRefCount(), 1);
    EXPECT_EQ(objects[3].GetRefCount(), 2);
    EXPECT_EQ(tree.GetItemValue(b), 5);

    // The search runs forward from the start item and does not wrap round: b comes after child, so
    // the object of child is not found from there. A null start searches the whole tree.
    EXPECT_EQ(tree.GetTreeCtrl().FindItemByData(nullptr, &objects[1]), child);
    EXPECT_EQ(tree.GetTreeCtrl().FindItemByData(nullptr, &objects[3]), b);
    EXPECT_EQ(tree.GetTreeCtrl().FindItemByData(child, &objects[1]), nullptr); // start is not compared
    EXPECT_EQ(tree.GetTreeCtrl().FindItemByData(b, &objects[1]), nullptr);

    // Deleting a also deletes its child, so both objects fall back to 1 while b keeps its own.
    ASSERT_TRUE(tree.DeleteItem(a));
    EXPECT_EQ(objects[0].GetRefCount(), 1);
    EXPECT_EQ(objects[1].GetRefCount(), 1);
    EXPECT_EQ(objects[3].GetRefCount(), 2);
    tree.DeleteAllItems();
    EXPECT_EQ(objects[3].GetRefCount(), 1);
    // The mode belongs to the tree and not to its present items, so an emptied tree keeps it.
    EXPECT_TRUE(tree.GetTreeCtrl().IsIdentifierMode());

    // Destroying the control releases what its items hold.
    ASSERT_TRUE(tree.AttachItemData(Insert(u"again"), 1, &objects[2]));
    EXPECT_EQ(objects[2].GetRefCount(), 2);
    tree.DestroyWindow();
    EXPECT_EQ(objects[2].GetRefCount(), 1);
}

TEST_F(TreeListTest, RawItemDataOutsideIdentifierModeIsNeverReadAsAnIdentifier)
{
    CountedSet objects;
    HTREEITEM raw = Insert(u"raw");
    HTREEITEM empty = Insert(u"empty");
    // No AttachItemData came before, so the tree keeps the bare pointer as the item's parameter.
    // GetItemData can return it, whereas the two calls that need an identifier answer null and -1
    // instead of taking the address for one.
    ASSERT_TRUE(tree.SetItemData(raw, &objects[0]));
    EXPECT_FALSE(tree.GetTreeCtrl().IsIdentifierMode());
    EXPECT_EQ(tree.GetItemData(raw), &objects[0]);
    EXPECT_EQ(tree.GetItemDataDirect(raw), nullptr);
    EXPECT_EQ(tree.GetItemValue(raw), -1);
    // A raw parameter elsewhere keeps the tree out of identifier mode.
    EXPECT_FALSE(tree.GetTreeCtrl().AttachItemData(empty, 1, &objects[1]));
    EXPECT_EQ(objects[0].GetRefCount(), 2);

    // Deleting an item without data releases nothing; the raw object is released once.
    ASSERT_TRUE(tree.DeleteItem(empty));
    ASSERT_TRUE(tree.DeleteItem(raw));
    EXPECT_EQ(objects[0].GetRefCount(), 1);
}

TEST(TreeListColumns, ColumnsBeforeTheHeaderExistAreRecordedInOrder)
{
    CTreeListCtrl tree;
    EXPECT_EQ(tree.InsertColumn(0, u"Name", 200), 0);
    // Inserting at 0 again pushes Name to the second place, so the first width is 50. While there
    // is no header, an index past the end is refused: 3 does not follow on two recorded columns.
    EXPECT_EQ(tree.InsertColumn(0, u"First", 50), 0);
    EXPECT_EQ(tree.InsertColumn(3, u"Beyond", 50), -1);
    EXPECT_EQ(tree.InsertColumn(-1, u"Before", 50), -1);
    ASSERT_EQ(tree.GetColumnCount(), 2);
    EXPECT_EQ(tree.GetColumns()[0].width, 50);
    EXPECT_EQ(tree.GetTotalColumnWidth(), 250);
}

TEST_F(TreeListTest, CellTextsBeyondTheFirstColumnAreNotStored)
{
    AddColumns();
    EXPECT_EQ(tree.InsertColumn(-1, u"x", 10), -1);
    // Once the header exists, an index past the end appends: 9 becomes 3, behind the three
    // columns. A negative index is still refused.
    EXPECT_EQ(tree.InsertColumn(9, u"Appended", 10), 3);
    HTREEITEM item = Insert(u"label");
    EXPECT_EQ(tree.GetCellText(item, 0), u"label");
    EXPECT_EQ(tree.GetCellText(item, 2), u"");
    // Only the first column has a stored text, the item's label. The others get theirs while they
    // are drawn, so setting one fails and reading it gives an empty text.
    EXPECT_FALSE(tree.SetCellText(item, 1, u"x"));
    EXPECT_TRUE(tree.SetCellText(item, 0, u"renamed"));
    EXPECT_EQ(tree.GetItemText(item), u"renamed");
}

TEST_F(TreeListTest, FurtherColumnsAreDrawnInTheirCellsWithTheHeadersAlignment)
{
    AddColumns();
    lib::gui::HDITEMW right;
    right.mask = lib::gui::HDI_FORMAT;
    right.fmt = lib::gui::HDF_RIGHT;
    // The alignment is set through the header and read back from the tree's own column list, which
    // has to follow before anything is drawn.
    ASSERT_TRUE(tree.GetHeaderCtrl().SetItem(2, &right));
    ASSERT_EQ(tree.GetColumns()[2].format & lib::gui::HDF_JUSTIFYMASK, lib::gui::HDF_RIGHT);
    Insert(u"Pump");
    tree.RedrawAll();
    const QImage image = tree.m_hWnd->grab().toImage();
    ASSERT_FALSE(tree.cells.empty());

    // Cell rectangles are relative to the inner tree while the image shows the whole container,
    // hence the header height added to y. Each x is taken at most once and in rising order, so
    // front and back of the result are the outermost dark pixels.
    const auto darkColumns = [&](const CRect& cell)
    {
        // The x positions (container coordinates) of dark pixels on the cell's rows.
        std::vector<int> xs;
        for (int x = 0; x < image.width(); ++x)
        {
            for (int y = cell.top; y < cell.bottom; ++y)
            {
                if (qGray(image.pixel(x, y + CTreeListCtrl::kHeaderHeight)) < 100)
                {
                    xs.push_back(x);
                    break;
                }
            }
        }
        return xs;
    };
    for (const int column : {1, 2})
    {
        const auto found = std::find_if(tree.cells.begin(), tree.cells.end(),
                                        [&](const CTextColumns::Cell& c) { return c.column == column; });
        ASSERT_NE(found, tree.cells.end());
        const CRect cell = found->rect;
        // The text rectangle is inset by 2 on the left and by 4 on the right, which gives 202 to
        // 296 for column 1 and 302 to 396 for column 2.
        const int x = column == 1 ? 200 : 300;
        EXPECT_EQ(cell.left, x + 2);
        EXPECT_EQ(cell.right, x + 100 - 4);
        EXPECT_EQ(found->alignment, column == 1 ? DT_LEFT : DT_RIGHT);

        std::vector<int> inCell;
        for (const int dark : darkColumns(cell))
        {
            // Leaves out the outermost pixels of the column: for column 1 only 201 to 298 count.
            if (dark >= x + 1 && dark < x + 99)
            {
                inCell.push_back(dark);
            }
        }
        ASSERT_FALSE(inCell.empty()) << column;
        if (column == 1)
        {
            // Left-aligned text begins at the left end and stops well before the right one; the
            // right-aligned case below is its mirror image. Testing both ends keeps a text that
            // fills the whole cell from passing as either.
            EXPECT_LE(inCell.front(), cell.left + 3);
            EXPECT_LT(inCell.back(), cell.left + 60);
        }
        else
        {
            EXPECT_GE(inCell.back(), cell.right - 4);
            EXPECT_GT(inCell.front(), cell.left + 30);
        }
    }
}

TEST_F(TreeListTest, FirstColumnCannotBeNarrowedBelowItsMinimum)
{
    AddColumns();
    lib::gui::HDITEMW narrow;
    narrow.mask = lib::gui::HDI_WIDTH;
    narrow.cxy = 150;
    // The change is refused as a whole and the width stays 200, while column 1 may shrink to 20.
    // The total is then 200 + 20 + 100 = 320.
    EXPECT_FALSE(tree.GetHeaderCtrl().SetItem(0, &narrow));
    EXPECT_EQ(tree.GetColumns()[0].width, 200);
    narrow.cxy = 20;
    EXPECT_TRUE(tree.GetHeaderCtrl().SetItem(1, &narrow));
    EXPECT_EQ(tree.GetColumns()[1].width, 20);
    EXPECT_EQ(tree.GetTotalColumnWidth(), 320);
}

TEST_F(TreeListTest, HeaderTipsReachTheHoverHook)
{
    AddColumns();
    lib::gui::CHeaderCtrl& header = tree.GetHeaderCtrl();
    EXPECT_TRUE(header.SetColumnText(1, u"Tip one"));
    EXPECT_FALSE(header.SetColumnText(3, u"no such column"));
    const auto moveTo = [&](int x) { header.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, 5)); };
    moveTo(250);
    moveTo(260); // the same column again sends nothing
    moveTo(50);  // a column without tip ends the hover
    moveTo(250);
    header.SendMessage(WM_MOUSELEAVE);
    // 250 and 260 lie in column 1, 50 in column 0. The four entries come from entering column 1,
    // leaving it for column 0, entering it again and leaving the header.
    EXPECT_EQ(tree.hovers, (std::vector<CString>{u"Tip one", u"", u"Tip one", u""}));
}

TEST_F(TreeListTest, RelayedNotificationsComeFromTheContainerOncePerBurst)
{
    NMHDR header;
    header.hwndFrom = tree.GetTreeCtrl().m_hWnd;
    header.idFrom = CTreeListCtrl::kTreeId;
    header.code = NM_DBLCLK;
    // Both are sent without pumping events in between, so they form one burst and the host sees
    // one. The container puts its own window and id 77 in place of the inner tree's.
    tree.SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    tree.SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    ASSERT_EQ(host.notifications.size(), 1u);
    EXPECT_EQ(host.notifications[0].hwndFrom, tree.m_hWnd);
    EXPECT_EQ(host.notifications[0].idFrom, 77u);
    EXPECT_EQ(host.notifications[0].code, NM_DBLCLK);
}

TEST_F(TreeListTest, LayoutFillsTheContainerAndScrollsByLinesUpToTheLimit)
{
    CRect rect;
    tree.GetTreeCtrl().GetWindowRect(&rect);
    tree.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 400, 300)); // no columns: no header above the tree

    ASSERT_EQ(tree.InsertColumn(0, u"Name", 300), 0);
    ASSERT_EQ(tree.InsertColumn(1, u"Wide", 300), 1);
    tree.RecalcLayout(400, 300);
    for (int i = 0; i < 30; ++i)
    {
        tree.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0));
    }
    // Columns of 600 in a width of 400 leave 200 to scroll, and the thirty steps must stop exactly
    // there. The inner tree itself is shifted by the offset, so its left edge ends at -200.
    EXPECT_EQ(tree.GetHorizontalOffset(), 600 - 400);
    tree.GetTreeCtrl().GetWindowRect(&rect);
    tree.ScreenToClient(&rect);
    EXPECT_EQ(rect.left, -200);
    EXPECT_EQ(rect.top, CTreeListCtrl::kHeaderHeight);
    tree.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0));
    EXPECT_EQ(tree.GetHorizontalOffset(), 0);
}

TEST_F(TreeListTest, DragStartsOnlyAfterMoreThanFivePixels)
{
    Insert(u"first");
    HTREEITEM second = Insert(u"second");
    CWnd& inner = tree.GetTreeCtrl();
    CRect label;
    ASSERT_TRUE(tree.GetTreeCtrl().GetItemRect(second, &label, TRUE));
    const CPoint press(label.left + 2, label.top + 2);
    const auto send = [&](UINT message, CPoint at) { inner.SendMessage(message, 0, MAKELPARAM(at.x, at.y)); };
    const auto drags = [&]
    {
        return std::count_if(host.notifications.begin(), host.notifications.end(),
                             [](const NMHDR& n) { return n.code == TVN_BEGINDRAGW; });
    };
    send(WM_LBUTTONDOWN, press);
    EXPECT_EQ(tree.GetSelectedItem(), second);
    // 3 across and 4 down make a straight distance of exactly 5, which is not yet more than five;
    // 6 across is.
    send(WM_MOUSEMOVE, CPoint(press.x + 3, press.y + 4)); // 5 pixels away
    EXPECT_EQ(drags(), 0);
    send(WM_MOUSEMOVE, CPoint(press.x + 6, press.y));
    EXPECT_EQ(drags(), 1);
    send(WM_LBUTTONUP, press);

    // A press on the caret's label arms no drag.
    send(WM_LBUTTONDOWN, press);
    // The first press made this item the caret, so even 20 pixels start nothing and the count
    // stays 1.
    send(WM_MOUSEMOVE, CPoint(press.x + 20, press.y));
    send(WM_LBUTTONUP, press);
    EXPECT_EQ(drags(), 1);
}

TEST_F(TreeListTest, RightClickMovesOrClearsTheSelection)
{
    HTREEITEM first = Insert(u"first");
    HTREEITEM second = Insert(u"second");
    CWnd& inner = tree.GetTreeCtrl();
    CRect label;
    ASSERT_TRUE(tree.GetTreeCtrl().GetItemRect(second, &label, TRUE));
    const auto rightClick = [&](CPoint at) { inner.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y)); };
    rightClick(CPoint(label.left + 2, label.top + 2));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr); // nothing was selected: nothing is

    tree.SelectItem(first);
    rightClick(CPoint(label.left + 2, label.top + 2));
    EXPECT_EQ(tree.GetSelectedItem(), second);
    rightClick(CPoint(label.left + 2, 280)); // empty space
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST_F(TreeListTest, PlaceholdersOfATemplateAreReplaced)
{
    struct Case
    {
        bool container;
        int placeholderIdAfter;
        int controlId;
    };
    // The container takes over id 500 and leaves the placeholder with -1. The plain tree lets the
    // placeholder keep its id and takes 500 + 1000 = 1500 for itself.
    for (const Case c : {Case{true, -1, 500}, Case{false, 500, 1500}})
    {
        CWnd placeholder;
        ASSERT_TRUE(
            placeholder.Create(u"Static", u"", WS_CHILD | WS_VISIBLE, CRect(20, 30, 220, 130), &host, 500));
        CTreeListCtrl container;
        lib::gui::CTreeCtrl plain;
        CWnd& made = c.container ? static_cast<CWnd&>(container) : static_cast<CWnd&>(plain);
        ASSERT_TRUE(c.container ? container.CreateFromPlaceholder(&host, 500)
                                : plain.CreateFromPlaceholder(&host, 500));
        // The cast keeps the low 16 bits, so an id held as 0xFFFF also compares equal to -1.
        EXPECT_EQ(static_cast<short>(placeholder.GetDlgCtrlID()), c.placeholderIdAfter);
        EXPECT_EQ(made.GetDlgCtrlID(), c.controlId);
        CRect rect;
        made.GetWindowRect(&rect);
        host.ScreenToClient(&rect);
        EXPECT_EQ(rect, CRect(20, 30, 220, 130));
        EXPECT_FALSE(c.container ? container.CreateFromPlaceholder(&host, 999)
                                 : plain.CreateFromPlaceholder(&host, 999));
        made.DestroyWindow();
        placeholder.DestroyWindow();
    }
}

// Builds its own frame and tree, as the fixture's host does not count Delete and its tree lacks
// TVS_EDITLABELS.
TEST(TreeListEditing, KeysOfAnOpenLabelEditorStayWithTheEditor)
{
    CFrameHost frame;
    ASSERT_TRUE(
        frame.CreateEx(0, nullptr, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CTreeListCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(0, 0, 400, 300), &frame, 9));
    HTREEITEM item = tree.GetTreeCtrl().InsertItem(u"Motor");
    tree.SelectItem(item);
    CEdit* edit = tree.EditLabel(item);
    ASSERT_NE(edit, nullptr);
    auto* line = qobject_cast<QLineEdit*>(edit->m_hWnd);
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->setCursorPosition(0);
    // With the cursor at 0, Delete removes the M. Had the frame taken the key first, the text
    // would still be Motor and the counter 1.
    platform::ui::testing::SendKey(edit->m_hWnd, Qt::Key_Delete);
    EXPECT_EQ(line->text(), QStringLiteral("otor"));
    EXPECT_EQ(frame.deleteCommands, 0);

    // Enter ends the edit; the tree's parent sets the new text itself, so the label stays.
    platform::ui::testing::SendKey(edit->m_hWnd, Qt::Key_Return);
    PumpEvents();
    EXPECT_EQ(tree.GetTreeCtrl().GetEditControl(), nullptr);
    EXPECT_TRUE(std::any_of(frame.notifications.begin(), frame.notifications.end(),
                            [](const NMHDR& n) { return n.code == TVN_ENDLABELEDITW; }));
    EXPECT_EQ(tree.GetItemText(item), u"Motor");

    platform::ui::testing::SendKey(tree.GetTreeCtrl().m_hWnd, Qt::Key_F2);
    PumpEvents();
    ASSERT_NE(tree.GetTreeCtrl().GetEditControl(), nullptr);
    // The new editor starts from the stored label and not from the text left in the previous one.
    EXPECT_EQ(qobject_cast<QLineEdit*>(tree.GetTreeCtrl().GetEditControl()->m_hWnd)->text(),
              QStringLiteral("Motor"));
    tree.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(TreeListTest, DroppedPathsArriveWhole)
{
    // The path has 6 + 300 + 4 = 310 characters, more than the 260 of MAX_PATH, so a buffer of
    // that size would cut it. lParam points to the text itself here; a null pointer adds nothing
    // to dropped.
    const CString path = CString(u"/data/") + CString(std::u16string(300, u'p').c_str()) + CString(u".lmp");
    tree.SendMessage(WM_DROPFILES, 0, reinterpret_cast<LPARAM>(path.GetString()));
    tree.SendMessage(WM_DROPFILES, 0, 0);
    EXPECT_EQ(tree.dropped, (std::vector<CString>{path}));
}

} // namespace
