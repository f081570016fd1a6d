/*
 * Drives a real grid window inside a host window and checks its cell bookkeeping, geometry, input,
 * editing, drawing and notifications. The fixture builds the same small grid for each test, and
 * the pixel positions used later are computed from that layout. Two recording subclasses look
 * inside: CProbeCell, put into the grid by run-time class, logs what reaches a cell, and
 * CCountingGrid logs the rows added. Simulated input is followed by pumping events, so that its
 * effects have arrived before a test looks at them.
 */
#include "platform/kits/grid/GridCtrl.h"
#include "platform/kits/grid/GridCell.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/testing/GuiTest.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace
{

using lib::mfcgridctrl::CCellID;
using lib::mfcgridctrl::CGridCell;
using lib::mfcgridctrl::CGridCellBase;
using lib::mfcgridctrl::CGridCtrl;
using platform::ui::testing::PumpEvents;

// A cell that records what the grid asks of it.
class CProbeCell : public CGridCell
{
    // Together with IMPLEMENT_DYNCREATE below, this lets RUNTIME_CLASS name the type and the grid
    // create cells of it without knowing the class.
    DECLARE_DYNCREATE(CProbeCell)
public:
    void OnClickDown(CPoint point) override { downs.push_back(point); }
    void OnClick(CPoint point) override { clicks.push_back(point); }
    void OnMouseLeave() override { ++leaves; }
    void OnEndEdit() override
    {
        // The base handler runs first; the text is recorded after it, so endedWith shows what the
        // cell holds when the edit ends.
        CGridCell::OnEndEdit();
        endedWith.push_back(CString(GetText()));
    }

    std::vector<CPoint> downs;
    std::vector<CPoint> clicks;
    std::vector<CString> endedWith;
    int leaves = 0;
};
IMPLEMENT_DYNCREATE(CProbeCell, CGridCell)

class CCountingGrid : public CGridCtrl
{
public:
    std::vector<int> added;

protected:
    void OnRowAdded(int row) override { added.push_back(row); }
};

// Repacks Qt's pixel into a COLORREF, which orders red and blue the other way round, so that it
// compares directly with GetSysColor. Alpha is dropped.
COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

class GridCtrlTest : public ::testing::Test
{
protected:
    // Lays out 4 columns of 50 pixels and 6 rows of 20, with row 0 and column 0 fixed. Unscrolled,
    // cell (row, col) starts at x = 50 * col, y = 20 * row, and the cells end at x 199 and y 119.
    // Changing these sizes breaks the coordinates in the tests below.
    void SetUp() override
    {
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 320), nullptr, 0));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 300), &host, 100));
        grid.SetColumnCount(4);
        grid.SetRowCount(6);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int col = 0; col < 4; ++col)
        {
            grid.SetColumnWidth(col, 50);
        }
        for (int row = 0; row < 6; ++row)
        {
            grid.SetRowHeight(row, 20);
        }
        grid.ResetScrollBars();
    }
    void TearDown() override
    {
        // The grid is a child of the host, so it is destroyed before its parent.
        grid.DestroyWindow();
        host.DestroyWindow();
    }

    // Declared before the grid so that it is destructed after it.
    CWnd host;
    CCountingGrid grid;
};

TEST_F(GridCtrlTest, GrowingTheRowCountCallsTheHookOncePerNewRow)
{
    // SetUp has already grown the grid to six rows; clearing drops those calls from the record.
    grid.added.clear();
    ASSERT_TRUE(grid.SetRowCount(9));
    EXPECT_EQ(grid.added, (std::vector<int>{6, 7, 8}));
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetRowCount(3));
    EXPECT_EQ(grid.added.size(), 3u) << "shrinking or keeping the count adds nothing";
    EXPECT_EQ(grid.GetRowCount(), 3);
    // The refused count leaves three rows in place, so row 3 is the first without a cell and row 2
    // is the last with one.
    EXPECT_FALSE(grid.SetRowCount(-1));
    EXPECT_EQ(grid.GetCell(3, 0), nullptr);
    ASSERT_NE(grid.GetCell(2, 3), nullptr);
    EXPECT_EQ(grid.GetCell(2, 3)->GetGrid(), &grid);
}

TEST_F(GridCtrlTest, CellsCarryTheFixedBitsOfTheirPlace)
{
    using namespace lib::mfcgridctrl;
    struct Case
    {
        int row;
        int col;
        DWORD bits;
    };
    // Masks out all other state, so that only the bits given by the cell's place are compared.
    const auto check = [&](const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
        {
            EXPECT_EQ(grid.GetItemState(c.row, c.col) & (GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL), c.bits)
                << c.row << "," << c.col;
        }
    };
    check({{0, 0, GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL},
           {0, 2, GVIS_FIXED | GVIS_FIXEDROW},
           {3, 0, GVIS_FIXED | GVIS_FIXEDCOL},
           {3, 2, 0}});
    // A caller's state keeps the fixed bits of the place; new counts move them.
    grid.SetItemState(3, 2, GVIS_READONLY | GVIS_FIXED);
    // The caller's GVIS_FIXED is dropped because (3, 2) is a data cell; only the read-only bit
    // remains.
    EXPECT_EQ(grid.GetItemState(3, 2), GVIS_READONLY);
    // With no fixed rows and two fixed columns, the corner loses its row bit, (0, 2) becomes a
    // data cell and (3, 1) becomes fixed.
    grid.SetFixedRowCount(0);
    grid.SetFixedColumnCount(2);
    check({{0, 0, GVIS_FIXED | GVIS_FIXEDCOL}, {0, 2, 0}, {3, 1, GVIS_FIXED | GVIS_FIXEDCOL}});
    // Rows created after the fixed counts were set must get their bits as well.
    grid.SetRowCount(8);
    check({{7, 1, GVIS_FIXED | GVIS_FIXEDCOL}, {7, 2, 0}});
}

TEST_F(GridCtrlTest, CellTypeIsReplacedByRunTimeClassKeepingTheProperties)
{
    grid.SetItemText(2, 1, u"text");
    grid.SetItemData(2, 1, 42);
    grid.SetItemState(2, 1, lib::mfcgridctrl::GVIS_READONLY);
    ASSERT_TRUE(grid.SetCellType(2, 1, RUNTIME_CLASS(CProbeCell)));
    // Changing the type replaces the cell object, so its pointer is fetched only afterwards.
    CGridCellBase* cell = grid.GetCell(2, 1);
    ASSERT_NE(dynamic_cast<CProbeCell*>(cell), nullptr);
    EXPECT_EQ(CString(cell->GetText()), CString(u"text"));
    EXPECT_EQ(cell->GetData(), 42);
    EXPECT_TRUE(cell->IsReadOnly());
    EXPECT_EQ(cell->GetGrid(), &grid);

    // Refused are a class that is no grid cell, a null class and a row just past the last one, 5.
    // The old cell must survive, which the pointer comparison shows.
    EXPECT_FALSE(grid.SetCellType(2, 1, RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(grid.SetCellType(2, 1, nullptr));
    EXPECT_FALSE(grid.SetCellType(6, 1, RUNTIME_CLASS(CProbeCell)));
    EXPECT_EQ(grid.GetCell(2, 1), cell);

    // The default type applies to cells created from now on; row 6 is new when the count goes from
    // 6 to 7.
    ASSERT_TRUE(grid.SetDefaultCellType(RUNTIME_CLASS(CProbeCell)));
    grid.SetRowCount(7);
    EXPECT_NE(dynamic_cast<CProbeCell*>(grid.GetCell(6, 3)), nullptr);
    EXPECT_FALSE(grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellBase))) << "not creatable";
}

TEST_F(GridCtrlTest, CellRectanglesAndHitTestingAgreeAlsoWhenScrolled)
{
    CRect rect;
    ASSERT_TRUE(grid.GetCellRect(2, 3, &rect));
    EXPECT_EQ(rect, CRect(150, 40, 199, 59)) << "the last pixel row and column belong to the grid lines";
    struct Case
    {
        CPoint at;
        CCellID cell;
    };
    // The points lie on both sides of the edges: (49, 19) is the last pixel of the corner cell and
    // (50, 20) the first of (1, 1), while x 200 and y 120 are the first positions outside.
    for (const Case& c : {Case{{0, 0}, {0, 0}}, Case{{49, 19}, {0, 0}}, Case{{50, 20}, {1, 1}},
                          Case{{199, 119}, {5, 3}}, Case{{200, 10}, {-1, -1}}, Case{{10, 120}, {-1, -1}}})
    {
        EXPECT_EQ(grid.GetCellFromPt(c.at), c.cell) << c.at.x << "," << c.at.y;
    }
    // The point is in row 1 of the fixed column; with FALSE, fixed cells are not reported, so the
    // result is the default id.
    EXPECT_EQ(grid.GetCellFromPt(CPoint(10, 30), FALSE), CCellID());

    // Many rows in a short window: the vertical bar scrolls the non-fixed rows under the header.
    grid.SetRowCount(100);
    // Rows 0 to 5 already have this height; 100 rows of 20 pixels make 2000, far more than the
    // 300-pixel window shows.
    for (int row = 6; row < 100; ++row)
    {
        grid.SetRowHeight(row, 20);
    }
    grid.ResetScrollBars();
    ASSERT_TRUE(grid.EnsureVisible(99, 1));
    ASSERT_TRUE(grid.GetCellRect(99, 1, &rect));
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_LE(rect.bottom, client.bottom);
    EXPECT_FALSE(grid.GetCellRect(1, 1, &rect)) << "scrolled out of view";
    ASSERT_TRUE(grid.GetCellRect(0, 1, &rect));
    EXPECT_EQ(rect.top, 0) << "the header stays";
    const CCellID top = grid.GetTopleftNonFixedCell();
    // The point is 5 pixels below the 20-pixel header and 10 pixels into column 1, so it must hit
    // whichever row is now on top.
    EXPECT_EQ(grid.GetCellFromPt(CPoint(60, 25)), CCellID(top.row, 1));
    EXPECT_EQ(grid.GetVisibleNonFixedCellRange().GetMaxRow(), 99);
}

TEST_F(GridCtrlTest, MouseReachesTheCellWithPointsRelativeToIt)
{
    ASSERT_TRUE(grid.SetCellType(2, 3, RUNTIME_CLASS(CProbeCell)));
    auto* probe = static_cast<CProbeCell*>(grid.GetCell(2, 3));
    // Cell (2, 3) starts at (150, 40), so the click has to arrive as (7, 5).
    platform::ui::testing::Click(grid.m_hWnd, POINT{157, 45});
    PumpEvents();
    ASSERT_EQ(probe->downs.size(), 1u);
    EXPECT_EQ(probe->downs[0], CPoint(7, 5));
    ASSERT_EQ(probe->clicks.size(), 1u);
    EXPECT_EQ(probe->clicks[0], CPoint(7, 5));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 3));
    EXPECT_TRUE(probe->IsFocused() && probe->IsSelected());

    // A click on a header leaves the focus where it was.
    platform::ui::testing::Click(grid.m_hWnd, POINT{60, 5});
    PumpEvents();
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 3));
}

TEST_F(GridCtrlTest, InPlaceEditPutsItsTextIntoTheCellBeforeTheEndHook)
{
    ASSERT_TRUE(grid.SetCellType(2, 1, RUNTIME_CLASS(CProbeCell)));
    auto* probe = static_cast<CProbeCell*>(grid.GetCell(2, 1));
    grid.SetItemText(2, 1, u"old");
    ASSERT_TRUE(grid.EditCell(2, 1));
    ASSERT_NE(grid.GetInPlaceEdit(), nullptr);
    EXPECT_TRUE(probe->IsEditing());
    CString shown;
    grid.GetInPlaceEdit()->GetWindowText(shown);
    EXPECT_EQ(shown, CString(u"old"));
    grid.GetInPlaceEdit()->SetWindowText(u"new");
    grid.EndEditing();
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_FALSE(probe->IsEditing());
    // A single entry with the new text proves two things: the hook ran once, and the text was
    // stored before it ran.
    EXPECT_EQ(probe->endedWith, (std::vector<CString>{u"new"}));

    // Keys: Return keeps the typed text, Escape drops it; both end the edit.
    struct Case
    {
        Qt::Key key;
        const char16_t* expected;
    };
    // The order matters: Return stores "typed", and the Escape case then expects that same text
    // because "dropped" must not reach the cell.
    for (const Case c : {Case{Qt::Key_Return, u"typed"}, Case{Qt::Key_Escape, u"typed"}})
    {
        ASSERT_TRUE(grid.EditCell(2, 1));
        grid.GetInPlaceEdit()->SetWindowText(u"typed");
        if (c.key == Qt::Key_Escape)
        {
            grid.GetInPlaceEdit()->SetWindowText(u"dropped");
        }
        platform::ui::testing::SendKey(grid.GetInPlaceEdit()->m_hWnd, c.key);
        // Waits for the edit to end instead of assuming that the key is handled at once.
        ASSERT_TRUE(platform::ui::testing::PumpUntil([&] { return !grid.IsEditing(); }));
        EXPECT_EQ(grid.GetItemText(2, 1), CString(c.expected));
    }
}

TEST_F(GridCtrlTest, KeysScrollBarAndDoubleClickMoveTheFocusAndStartEditing)
{
    // The point (70, 30) is in cell (1, 1), the first data cell and the starting place for the
    // keys.
    platform::ui::testing::Click(grid.m_hWnd, POINT{70, 30});
    PumpEvents();
    ASSERT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    struct Case
    {
        Qt::Key key;
        CCellID focus;
    };
    // The repeated Left and Up press against the first data column and row: the focus stays there
    // and does not enter the fixed cells.
    for (const Case c : {Case{Qt::Key_Down, {2, 1}}, Case{Qt::Key_Right, {2, 2}}, Case{Qt::Key_Left, {2, 1}},
                         Case{Qt::Key_Left, {2, 1}}, Case{Qt::Key_Up, {1, 1}}, Case{Qt::Key_Up, {1, 1}}})
    {
        platform::ui::testing::SendKey(grid.m_hWnd, c.key);
        PumpEvents();
        EXPECT_EQ(grid.GetFocusCell(), c.focus) << c.key;
    }
    platform::ui::testing::SendKey(grid.m_hWnd, Qt::Key_F2);
    PumpEvents();
    EXPECT_TRUE(grid.IsEditing());
    grid.EndEditing(TRUE);

    // 170 / 50 and 70 / 20 both give 3, hence the focus on (3, 3).
    platform::ui::testing::DoubleClick(grid.m_hWnd, POINT{170, 70});
    PumpEvents();
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 3));
    grid.EndEditing(TRUE);

    // Six rows fit into the window; forty do not, which gives the scroll bar something to move.
    // One line down brings row 2 to the top.
    grid.SetRowCount(40);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(grid.GetTopleftNonFixedCell(), CCellID(2, 1));
    grid.SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(grid.GetTopleftNonFixedCell(), CCellID(1, 1));
}

TEST_F(GridCtrlTest, OnlyEditableWritableDataCellsOpenAnEdit)
{
    grid.SetItemState(3, 2, lib::mfcgridctrl::GVIS_READONLY);
    EXPECT_FALSE(grid.EditCell(0, 2)) << "header";
    EXPECT_FALSE(grid.EditCell(3, 0)) << "number column";
    EXPECT_FALSE(grid.EditCell(3, 2)) << "read-only";
    EXPECT_FALSE(grid.EditCell(9, 9)) << "no such cell";
    // Comes last because it blocks editing everywhere; (3, 1) has no other reason to be refused.
    grid.SetEditable(FALSE);
    EXPECT_FALSE(grid.EditCell(3, 1)) << "grid not editable";
    EXPECT_FALSE(grid.IsEditing());
}

TEST_F(GridCtrlTest, DrawsHeadersCellsSelectionAndGridLines)
{
    grid.SetItemText(0, 1, u"Head");
    // Focus cell (2, 2) covers x 100 to 149 and y 40 to 59; the sample points below are chosen
    // around it.
    grid.SetFocusCell(2, 2);
    const QImage image = grid.m_hWnd->grab().toImage();
    // Corner and header: the button face of the page-button look; a header in the focus column is
    // highlighted (3-D light).
    EXPECT_EQ(PixelAt(image, 45, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelAt(image, 145, 10), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(PixelAt(image, 10, 50), GetSysColor(COLOR_3DLIGHT)) << "number cell of the focus row";
    EXPECT_EQ(PixelAt(image, 10, 70), GetSysColor(COLOR_BTNFACE));
    // Data cells on the window colour, the selected focus cell on the highlight colour.
    EXPECT_EQ(PixelAt(image, 70, 70), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelAt(image, 120, 50), GetSysColor(COLOR_HIGHLIGHT));
    // x 99 is the last pixel column of column 1 and y 79 the last pixel row of row 3, where the
    // grid lines run.
    EXPECT_EQ(PixelAt(image, 99, 70), grid.GetGridLineColor());
    EXPECT_EQ(PixelAt(image, 70, 79), grid.GetGridLineColor());
    // Beyond the cells: the window colour.
    EXPECT_EQ(PixelAt(image, 300, 200), GetSysColor(COLOR_WINDOW));
    // The header text is drawn in the text colour somewhere in its cell.
    bool dark = false;
    // Which pixels the glyphs cover depends on the font, so one dark pixel inside the cell is
    // enough. The scan stays clear of the grid lines.
    for (int x = 50; x < 99 && !dark; ++x)
    {
        for (int y = 2; y < 18 && !dark; ++y)
        {
            dark = qGray(image.pixel(x, y)) < 100;
        }
    }
    EXPECT_TRUE(dark);
}

TEST_F(GridCtrlTest, DrawRefusesWhatCannotBeDrawn)
{
    CGridCell loose;
    CDC dc;
    EXPECT_FALSE(loose.Draw(&dc, 1, 1, CRect(0, 0, 10, 10))) << "no grid";
    CGridCellBase* cell = grid.GetCell(1, 1);
    EXPECT_FALSE(cell->Draw(nullptr, 1, 1, CRect(0, 0, 10, 10)));
    QImage image(20, 20, QImage::Format_ARGB32);
    // Declared after the image, so the painter is destructed before the image it paints on.
    QPainter painter(&image);
    CDC onImage(&painter);
    // Zero width and then zero height are refused; the last call uses the same cell and device
    // with a real area, so the rectangle alone makes the difference.
    EXPECT_FALSE(cell->Draw(&onImage, 1, 1, CRect(5, 5, 5, 10)));
    EXPECT_FALSE(cell->Draw(&onImage, 1, 1, CRect(5, 5, 10, 5)));
    EXPECT_TRUE(cell->Draw(&onImage, 1, 1, CRect(0, 0, 10, 10)));
}

TEST_F(GridCtrlTest, NotificationsCarryTheCell)
{
    struct CParent : CWnd
    {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_NOTIFY)
            {
                // Copies the structure, as the pointer is the sender's and need not outlive the
                // call.
                last = *reinterpret_cast<lib::mfcgridctrl::NM_GRIDVIEW*>(lParam);
                // An arbitrary answer, checked below to show that the parent's result comes back
                // from SendMessageToParent.
                return 7;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
        lib::mfcgridctrl::NM_GRIDVIEW last;
    } parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CGridCtrl child;
    ASSERT_TRUE(child.Create(CRect(0, 0, 50, 50), &parent, 321));
    EXPECT_EQ(child.SendMessageToParent(4, 2, -25), 7);
    // The code is unsigned, so -25 arrives as 2^32 - 25, which is 0xFFFFFFE7.
    EXPECT_EQ(parent.last.hdr.code, 0xFFFFFFE7u);
    EXPECT_EQ(parent.last.hdr.idFrom, 321u);
    EXPECT_EQ(parent.last.hdr.hwndFrom, child.m_hWnd);
    EXPECT_EQ(parent.last.iRow, 4);
    EXPECT_EQ(parent.last.iColumn, 2);
    child.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
