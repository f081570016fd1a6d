/*
 * Tests the grid's set-up hook, its appended rows, its button cells and its date cells, mostly on
 * a real grid window inside a popup host. The fixture creates the host first and the grid as its
 * child, then gives rows and columns known sizes so that tests can work out where to click. Button
 * tests change a cell's type, let the grid draw once so the cell learns its rectangle, and then
 * call the cell's mouse methods or click through the window. Notifications travel from the grid to
 * the host, which stores them for the test to read.
 */
#include "gui/lib/grid/GridCellButton.h"
#include "gui/lib/grid/GridCellDateTime.h"
#include "gui/lib/grid/GridCtrlEx.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/testing/GuiTest.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace
{

using lib::gui::CGridCtrlEx;
using lib::mfcgridctrl::CGridCellButton;
using lib::mfcgridctrl::CGridCellDateTime;
using lib::mfcgridctrl::GVN_BUTTONCLICK;
using lib::mfcgridctrl::NM_GRIDVIEW;
using platform::ui::testing::PumpEvents;

// The runtime class is what SetCellType takes, so the dynamic-creation macros are needed. The text
// gives the drawing test dark pixels to find.
class CDotsCell : public CGridCellButton
{
    DECLARE_DYNCREATE(CDotsCell)
public:
    CString GetButtonText() const override { return u"..."; }
};
IMPLEMENT_DYNCREATE(CDotsCell, CGridCellButton)

// Records the grid's notifications.
class CGridHost : public CWnd
{
public:
    // Copies the structure, because the pointer in lParam belongs to the sender and may not
    // outlive the message. The code is not checked here, so a child of this host must send an
    // NM_GRIDVIEW with WM_NOTIFY.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY)
        {
            notes.push_back(*reinterpret_cast<const NM_GRIDVIEW*>(lParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<NM_GRIDVIEW> notes;
};

// Starts the grid with two rows from inside the set-up hook. When the fixture later raises the
// count to 5, rows 2, 3 and 4 are the ones that reach OnRowAppended.
class CHookGrid : public CGridCtrlEx
{
public:
    void OnSetup() override
    {
        ++setups;
        SetColumnCount(4);
        SetRowCount(2);
    }
    void OnRowAppended(int row) override { appended.push_back(row); }

    int setups = 0;
    std::vector<int> appended;
};

// QRgb and COLORREF keep red and blue in opposite places, so the channels are repacked before a
// pixel can be compared with GetSysColor.
COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

class GridExtensionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 520, 320), nullptr, 0));
        // The control id 77 comes back as hdr.idFrom in the click test. Create has run OnSetup by
        // the time it returns, so the four columns sized below already exist.
        ASSERT_TRUE(grid.Create(CRect(0, 0, 500, 300), &host, 77));
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        grid.SetRowCount(5);
        for (int row = 0; row < 5; ++row)
        {
            grid.SetRowHeight(row, 20);
        }
        // The widths add up to 465 and the five rows to 100, which fits the 500 by 300 window, so
        // the cells under test are in view without scrolling.
        grid.SetColumnWidth(0, 25);
        grid.SetColumnWidth(1, 180);
        grid.SetColumnWidth(2, 160);
        grid.SetColumnWidth(3, 100);
        grid.ResetScrollBars();
    }
    void TearDown() override
    {
        grid.DestroyWindow();
        host.DestroyWindow();
    }

    // The cell is fetched after the type change, since the cast holds only for a cell of the new
    // type. The image stays in the fixture so a test can look at this first draw.
    CGridCellButton* MakeButtonCell(int row, int col)
    {
        EXPECT_TRUE(grid.SetCellType(row, col, RUNTIME_CLASS(CDotsCell)));
        image = grid.m_hWnd->grab().toImage(); // a draw tells the cell its rectangle
        return static_cast<CGridCellButton*>(grid.GetCell(row, col));
    }

    CGridHost host;
    CHookGrid grid;
    QImage image;
};

TEST_F(GridExtensionsTest, SetupRunsOnceAtCreationAndRowsAddedLaterReachTheHook)
{
    EXPECT_TRUE(grid.IsCreated());
    EXPECT_EQ(grid.setups, 1);
    EXPECT_EQ(grid.appended, (std::vector<int>{2, 3, 4})) << "rows of the set-up do not count";
    EXPECT_EQ(grid.AppendNumberedRow(), 5);
    EXPECT_EQ(grid.AppendRow(), 6);
    EXPECT_EQ(grid.appended, (std::vector<int>{2, 3, 4, 5, 6}));

    // A grid without a window has no set-up behind it, and growing it does not reach the hook.
    CHookGrid notCreated;
    notCreated.SetColumnCount(2);
    notCreated.SetRowCount(3);
    EXPECT_TRUE(notCreated.appended.empty());

    // Destroying the window also empties the grid, although the object lives on.
    grid.DestroyWindow();
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
}

TEST(GridCtrlEx, AppendedRowsTakeTheHeightBeforeThemAndTheirNumber)
{
    struct Case
    {
        int fixedRows;
        int fixedCols;
        bool numbered;
        int row;
        int height;
        const char16_t* number;
    };
    // A new row copies the height of the row before it: 25 after the resized fixed row, or 20 when
    // there is none. The number needs both the numbered call and a fixed column to hold it.
    for (const Case c : {Case{0, 0, true, 0, 20, u""}, Case{1, 1, true, 1, 25, u" 1"},
                         Case{1, 0, true, 1, 25, u""}, Case{1, 1, false, 1, 25, u""}})
    {
        CGridCtrlEx grid;
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(c.fixedRows);
        grid.SetFixedColumnCount(c.fixedCols);
        if (c.fixedRows > 0)
        {
            grid.SetRowHeight(0, 25);
        }
        const int row = c.numbered ? grid.AppendNumberedRow() : grid.AppendRow();
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(grid.GetRowHeight(row), c.height);
        EXPECT_EQ(grid.GetItemText(row, 0), CString(c.number));
        EXPECT_EQ(grid.GetItemFormat(row, 2), static_cast<UINT>(DT_SINGLELINE));
        if (c.fixedCols > 0)
        {
            EXPECT_NE(grid.GetItemFormat(row, 0), static_cast<UINT>(DT_SINGLELINE))
                << "fixed cells keep theirs";
        }
    }
    CGridCtrlEx grid;
    grid.SetColumnCount(2);
    grid.SetFixedColumnCount(1);
    // Numbers follow the row index and are padded to two characters. With no fixed row, the tenth
    // row has index 9 and shows " 9"; the next has index 10 and fills both places.
    for (int i = 0; i < 10; ++i)
    {
        grid.AppendNumberedRow();
    }
    EXPECT_EQ(grid.GetItemText(9, 0), CString(u" 9"));
    EXPECT_EQ(grid.GetItemText(grid.AppendNumberedRow(), 0), CString(u"10"));
}

TEST_F(GridExtensionsTest, ButtonPressesOnlyOnTheButtonOfAWritableCellInAnEditableGrid)
{
    CGridCellButton* cell = MakeButtonCell(2, 1);
    const CRect rect = cell->GetCellRect();
    ASSERT_FALSE(rect.IsRectEmpty());
    // Mouse methods of the cell take points relative to its own corner. The button is a square at
    // the right end, so Width() - 5 lands on it and 5 lands on the text.
    const CPoint onButton(rect.Width() - 5, 5);
    const CPoint onText(5, 5);
    struct Case
    {
        BOOL editable;
        bool readOnly;
        CPoint at;
        bool works;
    };
    for (const Case c : {Case{TRUE, false, onButton, true}, Case{TRUE, false, onText, false},
                         Case{TRUE, true, onButton, false}, Case{FALSE, false, onButton, false}})
    {
        grid.SetEditable(c.editable);
        // Passing 0 clears the read-only state left by the case before.
        grid.SetItemState(2, 1, c.readOnly ? lib::mfcgridctrl::GVIS_READONLY : 0);
        host.notes.clear();
        cell->OnClickDown(c.at);
        // The pressed state has to be read between the two calls, because OnClick ends the press
        // whether or not it notifies.
        EXPECT_EQ(cell->IsPressed() != FALSE, c.works) << c.editable << c.readOnly << c.at.x;
        cell->OnClick(c.at);
        EXPECT_EQ(host.notes.size(), c.works ? 1u : 0u) << c.editable << c.readOnly << c.at.x;
        EXPECT_FALSE(cell->IsPressed());
    }
}

TEST_F(GridExtensionsTest, ClickOnTheButtonTellsTheParentWhichCell)
{
    CGridCellButton* cell = MakeButtonCell(3, 2);
    const CRect rect = cell->GetCellRect();
    // Unlike the points given to OnClickDown, this one is in the grid's client coordinates, so it
    // starts from the cell's rectangle.
    platform::ui::testing::Click(grid.m_hWnd, POINT{rect.right - 4, rect.top + 6});
    PumpEvents();
    ASSERT_EQ(host.notes.size(), 1u);
    // This is -25 as an unsigned 32-bit value, the same number GVN_BUTTONCLICK is checked against
    // below.
    EXPECT_EQ(host.notes[0].hdr.code, 0xFFFFFFE7u);
    EXPECT_EQ(host.notes[0].hdr.idFrom, 77u);
    EXPECT_EQ(host.notes[0].iRow, 3);
    EXPECT_EQ(host.notes[0].iColumn, 2);

    platform::ui::testing::Click(grid.m_hWnd, POINT{rect.left + 4, rect.top + 6});
    PumpEvents();
    EXPECT_EQ(host.notes.size(), 1u) << "a click beside the button does nothing";
    EXPECT_EQ(GVN_BUTTONCLICK, static_cast<UINT>(-25));
}

TEST_F(GridExtensionsTest, TextEndsWhereTheButtonBeginsAndTheCellIsTallEnoughForIt)
{
    CGridCellButton* cell = MakeButtonCell(1, 1);
    // The button is as wide as the cell is high: a height of 20 moves the right edge from 110 to
    // 90.
    CRect text(10, 0, 110, 20);
    EXPECT_TRUE(cell->GetTextRect(&text));
    EXPECT_EQ(text, CRect(10, 0, 90, 20));

    cell->SetText(u"abc");
    grid.SetItemText(1, 2, u"abc");
    const int extra = 2 * static_cast<int>(cell->GetMargin()) + GetSystemMetrics(SM_CXHSCROLL);
    const CSize plain = grid.GetCell(1, 2)->GetCellExtent(nullptr);
    const CSize button = cell->GetCellExtent(nullptr);
    EXPECT_EQ(button.cx, plain.cx + extra);
    EXPECT_GE(button.cy, extra);
}

TEST_F(GridExtensionsTest, ButtonIsDrawnAsAPageButtonThatLightsUpUnderTheMouse)
{
    CGridCellButton* cell = MakeButtonCell(2, 3);
    const CRect rect = cell->GetCellRect();
    CRect button;
    cell->GetButtonRect(button);
    EXPECT_EQ(button, CRect(rect.right - rect.Height(), rect.top, rect.right, rect.bottom));
    EXPECT_EQ(PixelAt(image, button.left + 1, button.top + 1), GetSysColor(COLOR_BTNFACE));
    // Where the glyphs fall depends on the font, so the whole button is searched until one dark
    // pixel turns up.
    bool dots = false;
    for (int x = button.left; x < button.right && !dots; ++x)
    {
        for (int y = button.top; y < button.bottom && !dots; ++y)
        {
            dots = qGray(image.pixel(x, y)) < 100;
        }
    }
    EXPECT_TRUE(dots) << "the button's text";
    EXPECT_EQ(PixelAt(image, rect.left + 2, rect.top + 2), GetSysColor(COLOR_WINDOW));

    cell->OnMouseOver(CPoint(rect.Width() - 3, 3));
    EXPECT_TRUE(cell->IsHot());
    // The hot state shows only in a new draw, so the picture is taken again.
    image = grid.m_hWnd->grab().toImage();
    EXPECT_EQ(PixelAt(image, button.left + 1, button.top + 1), GetSysColor(COLOR_3DLIGHT));
    cell->OnMouseLeave();
    EXPECT_FALSE(cell->IsHot());
}

TEST_F(GridExtensionsTest, EditedDateIsReadBackInTheFixedForm)
{
    ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellDateTime)));
    auto* cell = static_cast<CGridCellDateTime*>(grid.GetCell(1, 1));
    struct Case
    {
        const char16_t* typed;
        const char16_t* shown;
        COleDateTime::DateTimeStatus status;
    };
    // A date alone gets midnight, and spaces around the text are dropped. The failing cases follow
    // a valid one, so they also show that the earlier time does not survive.
    for (const Case c : {Case{u"2016-03-04", u"2016-03-04 00:00:00", COleDateTime::valid},
                         Case{u" 2016-03-04 10:20:30 ", u"2016-03-04 10:20:30", COleDateTime::valid},
                         Case{u"04.03.2016x", u"Invalid DateTime", COleDateTime::invalid},
                         Case{u"", u"Invalid DateTime", COleDateTime::invalid}})
    {
        ASSERT_TRUE(grid.EditCell(1, 1));
        EXPECT_TRUE(cell->IsEditing());
        grid.GetInPlaceEdit()->SetWindowText(c.typed);
        grid.EndEditing();
        EXPECT_FALSE(cell->IsEditing());
        EXPECT_EQ(cell->GetEditWnd(), nullptr);
        EXPECT_EQ(grid.GetItemText(1, 1), CString(c.shown)) << c.status;
        EXPECT_EQ(cell->GetTime().GetStatus(), c.status);
        if (c.status != COleDateTime::valid)
        {
            EXPECT_EQ(cell->GetTime().m_dt, 0.0);
        }
    }
    cell->SetTime(COleDateTime(2020, 1, 2, 3, 4, 5));
    EXPECT_EQ(CString(cell->GetText()), CString(u"2020-01-02 03:04:05"));
    // The cell holds a valid time at this point, so the invalid status can only come from parsing
    // null.
    cell->ParseText(nullptr);
    EXPECT_EQ(cell->GetTime().GetStatus(), COleDateTime::invalid);
}

} // namespace
