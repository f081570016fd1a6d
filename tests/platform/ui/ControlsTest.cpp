/*
 * Drives the scroll bar, combo box, tab, progress, spin, date and popup menu wrappers through real
 * Qt widgets, from both the program's side and the user's side. A fixture shows a host window
 * before each test; controls are created as its children, so their scroll messages, notifications
 * and commands land in the host's vectors. User input is imitated by triggering Qt actions,
 * emitting Qt signals, or sending clicks, keys and wheel events to the widget behind m_hWnd. The
 * tests then compare what was recorded with the state read back from the control. A second
 * recording window covers the scroll bar that belongs to a window itself.
 */
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/testing/GuiTest.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using platform::ui::testing::PumpEvents;

namespace
{

// Tests that need a second control give it IDC_CONTROL + 1, so that the two children of the host
// keep distinct ids.
constexpr UINT IDC_CONTROL = 400;

// The parent of the control under test: records scroll messages, notifications and commands.
class CHost : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    std::vector<std::pair<UINT, UINT>> scrolls; // (code, position)
    std::vector<UINT> notifications;
    std::vector<UINT> commands;
    // Handed back as the result of each notification. For UDN_DELTAPOS, 0 lets the spin move and a
    // nonzero value refuses the step.
    LRESULT answer = 0;
    // The step of the latest UDN_DELTAPOS; notifications with other codes leave it as it was.
    int delta = 0;

protected:
    // Both directions share one vector and the bar pointer is dropped, so an entry alone does not
    // tell which bar sent it.
    void OnVScroll(UINT code, UINT pos, CScrollBar*) { scrolls.emplace_back(code, pos); }
    void OnHScroll(UINT code, UINT pos, CScrollBar*) { scrolls.emplace_back(code, pos); }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        notifications.push_back(header->code);
        // NMHDR is the first member of NMUPDOWN, which makes this cast valid, but only for the
        // code that really carries an NMUPDOWN.
        if (header->code == UDN_DELTAPOS)
        {
            delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
        }
        *result = answer;
        // TRUE marks the notification as handled, so the sender gets the value stored in result.
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A menu command has a zero high word and a zero lParam, so its id is kept: 32771 is
        // stored as 32771. A control passes its handle in lParam, so its notification code is kept
        // instead, such as CBN_SELCHANGE.
        commands.push_back(HIWORD(wParam) == 0 && lParam == 0 ? LOWORD(wParam) : HIWORD(wParam));
        return TRUE;
    }
};

// OnNotify and OnCommand need no entry here because they are virtual overrides; only the scroll
// handlers are reached through the map.
BEGIN_MESSAGE_MAP(CHost, CWnd)
ON_WM_VSCROLL()
ON_WM_HSCROLL()
END_MESSAGE_MAP()

class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body. The host must be
        // visible, since a Qt child counts as visible only when its ancestors are.
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, u"Host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override
    {
        host.DestroyWindow();
        // Runs what is still queued after the destruction, so that it does not spill over into the
        // next test.
        PumpEvents();
    }
    CHost host;
};

TEST_F(ControlsTest, AScrollBarReportsAndMovesOnlyWhenTold)
{
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 17, 150), &host, IDC_CONTROL));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    // The limit is 99 - 10 + 1 = 90, so the requested 95 is pulled back to 90.
    info.nPos = 95;
    bar.SetScrollInfo(&info);
    EXPECT_EQ(bar.GetScrollPos(), 90); // the last position is nMax - nPage + 1
    EXPECT_EQ(bar.GetScrollLimit(), 90);
    bar.SetScrollPos(20);
    auto* widget = qobject_cast<QScrollBar*>(bar.m_hWnd);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->maximum(), 90);
    // Plays the user's click in the trough. Qt alone would move the value on by a page; the
    // wrapper has to report the wish and leave the bar where it is.
    widget->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_FALSE(host.scrolls.empty());
    // The position sent with SB_PAGEDOWN is the current one, 20, and not the target of 30.
    EXPECT_EQ(host.scrolls.front(), (std::pair<UINT, UINT>(SB_PAGEDOWN, 20)));
    EXPECT_EQ(host.scrolls.back().first, SB_ENDSCROLL);
    // The host only recorded the message and did not call SetScrollPos, so both the wrapper and
    // the Qt widget still stand at 20.
    EXPECT_EQ(bar.GetScrollPos(), 20);
    EXPECT_EQ(widget->value(), 20);
}

TEST_F(ControlsTest, ASortedComboKeepsOrderAndItemData)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 120, 200),
                             &host, IDC_CONTROL));
    for (const char16_t* text : {u"mm/s", u"g", u"Inch/s", u"µm"})
    {
        // In a sorted combo the new index depends on the text, so the item data must go to the
        // index AddString returns. Later insertions shift earlier items, and their data has to
        // move along with them.
        const int index = combo.AddString(text);
        combo.SetItemData(index, static_cast<DWORD_PTR>(CString(text).GetLength()));
    }
    CString first;
    combo.GetLBText(0, first);
    EXPECT_EQ(first, u"g");
    // Qt selects the first item put into an empty combo by itself; the wrapper must undo that.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    // Starting after -1 searches from the top, and the match ignores case, so "inch/s" finds
    // "Inch/s", whose item data is its length of 6.
    const int inch = combo.FindStringExact(-1, u"inch/s");
    ASSERT_NE(inch, CB_ERR);
    EXPECT_EQ(combo.GetItemData(inch), 6u);
    EXPECT_EQ(combo.SetCurSel(inch), inch);
    EXPECT_TRUE(host.commands.empty()); // selecting from the program tells nobody
    auto* widget = qobject_cast<QComboBox*>(combo.m_hWnd);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so this stands for
    // picking the second item.
    Q_EMIT widget->activated(1);
    EXPECT_EQ(host.commands, (std::vector<UINT>{CBN_SELCHANGE, CBN_SELENDOK}));
    // The list holds four items, so index 7 is refused.
    EXPECT_EQ(combo.SetCurSel(7), CB_ERR);
}

// The height given to Create describes the field with its dropped list. The visible field keeps
// the height Qt suggests, and the rest of the given height decides how many rows the list may
// show.
TEST_F(ControlsTest, AComboFieldKeepsItsHeightAndTheMadeHeightBoundsTheList)
{
    for (const DWORD kind : {DWORD{CBS_DROPDOWNLIST}, DWORD{CBS_DROPDOWN}})
    {
        for (const int height : {14, 200, 3000})
        {
            CComboBox combo;
            ASSERT_TRUE(
                combo.Create(WS_CHILD | WS_VISIBLE | kind, CRect(5, 5, 125, 5 + height), &host, IDC_CONTROL));
            auto* widget = qobject_cast<QComboBox*>(combo.m_hWnd);
            const int field = widget->sizeHint().height();
            CRect rect;
            combo.GetWindowRect(rect);
            EXPECT_EQ(rect.Height(), field) << kind << " " << height;
            // Only the width of a later move may take effect on the field; the extra 50 must not
            // stretch it.
            combo.MoveWindow(5, 5, 120, height + 50);
            combo.GetWindowRect(rect);
            EXPECT_EQ(rect.Height(), field) << kind << " " << height;
            // With a field of 25 and a line height of 15, for example, 200 gives 11 rows and is
            // raised to 30, while 3000 gives 198. A height of 14 is less than the field and also
            // ends at 30. The height from Create counts, not the one from MoveWindow.
            const int items = (height - field) / widget->fontMetrics().height();
            EXPECT_EQ(widget->maxVisibleItems(), std::max(30, items)) << kind << " " << height;
            combo.DestroyWindow();
        }
    }
}

TEST_F(ControlsTest, AnEditableComboSelectsNothingWhenFilled)
{
    CComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 120, 200), &host, IDC_CONTROL));
    auto* widget = qobject_cast<QComboBox*>(combo.m_hWnd);
    combo.AddString(u"COM1");
    combo.AddString(u"COM2");
    // Filling the list must leave the edit field empty too, although Qt would select the first
    // item and show its text.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(widget->currentText(), QString());

    combo.ResetContent();
    widget->setEditText(QStringLiteral("typed"));
    // Inserting into an empty list is the moment when Qt would choose the item and overwrite what
    // the user typed.
    combo.InsertString(0, u"COM3");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(widget->currentText(), QStringLiteral("typed"));

    EXPECT_EQ(combo.SetCurSel(0), 0);
    // An existing selection survives the addition of a further item, and so does the text shown
    // for it.
    combo.AddString(u"COM4");
    EXPECT_EQ(combo.GetCurSel(), 0);
    CString shown;
    combo.GetWindowText(shown);
    EXPECT_EQ(shown, u"COM3");
}

// A plain window with its own scroll bar: records its scroll, wheel and size messages as its handlers
// get them.
class CScrolledWindow : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    struct CMessage
    {
        UINT message;
        int first;
        int second;
        // Takes part in the comparison. Expected rows leave it null, so an equal WM_VSCROLL also
        // proves that no bar was passed.
        const void* bar = nullptr;
        bool operator==(const CMessage&) const = default;
    };
    std::vector<CMessage> messages;

protected:
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        messages.push_back({WM_VSCROLL, static_cast<int>(code), static_cast<int>(pos), bar});
    }
    void OnSize(UINT, int cx, int cy) { messages.push_back({WM_SIZE, cx, cy}); }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point)
    {
        messages.push_back({WM_MOUSEWHEEL, delta, 0});
        // The base class turns the wheel into scroll messages. Without this call the WM_VSCROLL
        // entries expected after the WM_MOUSEWHEEL would be missing.
        return CWnd::OnMouseWheel(flags, delta, point);
    }
};

BEGIN_MESSAGE_MAP(CScrolledWindow, CWnd)
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

TEST_F(ControlsTest, AWindowsOwnScrollBarShowsWhileNeededAndTellsTheWindow)
{
    CScrolledWindow window;
    ASSERT_TRUE(window.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 200, 100), &host,
                              IDC_CONTROL));
    // The window's own bar is a Qt child of the window's widget and has no wrapper object, so it
    // is looked up by type.
    auto* bar = window.m_hWnd->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    const int thickness = GetSystemMetrics(SM_CXVSCROLL);
    const auto clientWidth = [&]
    {
        CRect client;
        window.GetClientRect(client);
        return client.Width();
    };
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(clientWidth(), 200 - thickness);
    EXPECT_EQ(bar->geometry(), QRect(200 - thickness, 0, thickness, 100));

    // A range within the page hides the bar and gives its room to the client area.
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = 50;
    info.nPage = 100;
    // Emptied just before the call, so that the count below covers only what SetScrollInfo causes.
    window.messages.clear();
    window.SetScrollInfo(SB_VERT, &info);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(window.GetStyle() & WS_VSCROLL, 0u);
    EXPECT_EQ(clientWidth(), 200);
    // Hiding the bar widens the client area from 200 - thickness to 200, and the window hears of
    // it through exactly one WM_SIZE.
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0], (CScrolledWindow::CMessage{WM_SIZE, 200, 100}));

    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The page of 100 is still in the structure, so the last position is 999 - 100 + 1 = 900 and
    // 300 is valid.
    info.nMax = 999;
    info.nPos = 300;
    window.messages.clear();
    window.SetScrollInfo(SB_VERT, &info);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_NE(window.GetStyle() & WS_VSCROLL, 0u);
    EXPECT_EQ(clientWidth(), 200 - thickness);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0], (CScrolledWindow::CMessage{WM_SIZE, 200 - thickness, 100}));

    // The user's actions reach the window with no bar handle; the bar stays where the window put it.
    window.messages.clear();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // Imitates a drag: press the thumb, move it to 420 and release it. This gives one
    // SB_THUMBTRACK, then SB_THUMBPOSITION, then SB_ENDSCROLL.
    bar->setSliderDown(true);
    bar->setSliderPosition(420);
    bar->setSliderDown(false);
    // (code, thumb position); the position of the other codes is not theirs.
    std::vector<std::pair<int, int>> actions;
    for (const CScrolledWindow::CMessage& m : window.messages)
    {
        EXPECT_EQ(m.message, WM_VSCROLL);
        EXPECT_EQ(m.bar, nullptr);
        const bool thumb = m.first == SB_THUMBTRACK || m.first == SB_THUMBPOSITION;
        actions.emplace_back(m.first, thumb ? m.second : -1);
    }
    const std::vector<std::pair<int, int>> expected{
        {SB_PAGEDOWN, -1},    {SB_ENDSCROLL, -1},      {SB_LINEUP, -1},   {SB_ENDSCROLL, -1},
        {SB_THUMBTRACK, 420}, {SB_THUMBPOSITION, 420}, {SB_ENDSCROLL, -1}};
    EXPECT_EQ(actions, expected);
    // OnVScroll only records, so even the drag to 420 ends with the bar back at 300.
    EXPECT_EQ(window.GetScrollPos(SB_VERT), 300);
    EXPECT_EQ(bar->value(), 300);

    // The wheel over the bar is the window's: one notch down is three lines down.
    window.messages.clear();
    // A negative vertical angle turns the wheel towards the user. One WHEEL_DELTA is one notch.
    QWheelEvent wheel(QPointF(5, 5), QPointF(bar->mapToGlobal(QPoint(5, 5))), QPoint(),
                      QPoint(0, -WHEEL_DELTA), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    const std::vector<CScrolledWindow::CMessage> wheeled{{WM_MOUSEWHEEL, -WHEEL_DELTA, 0},
                                                         {WM_VSCROLL, SB_LINEDOWN, 0},
                                                         {WM_VSCROLL, SB_LINEDOWN, 0},
                                                         {WM_VSCROLL, SB_LINEDOWN, 0},
                                                         {WM_VSCROLL, SB_ENDSCROLL, 0}};
    EXPECT_EQ(window.messages, wheeled);
    EXPECT_EQ(bar->value(), 300);
    window.DestroyWindow();
}

TEST_F(ControlsTest, TabsAskBeforeChangingAndProgressStaysInRange)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, IDC_CONTROL));
    tabs.InsertItem(0, u"Vibration");
    tabs.InsertItem(1, u"Temperature");
    // The first tab inserted into an empty control becomes the selected one.
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // SetCurSel answers the previous index, here 0. A change made by the program sends no
    // notification.
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_TRUE(host.notifications.empty());

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 120), &host, IDC_CONTROL + 1));
    progress.SetRange(0, 100);
    // SetPos also answers the previous position, 0, while 150 is cut to the upper limit of 100.
    EXPECT_EQ(progress.SetPos(150), 0);
    EXPECT_EQ(progress.GetPos(), 100);
    progress.SetStep(30);
    progress.SetPos(90);
    progress.StepIt();
    // The step wraps around: 90 + 30 = 120 is 20 past the upper limit and ends at 20.
    EXPECT_EQ(progress.GetPos(), 20);
}

TEST_F(ControlsTest, TheSpinAsksTheParentAndWritesItsBuddy)
{
    CWnd buddy;
    ASSERT_TRUE(buddy.Create(u"Edit", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &host, IDC_CONTROL));
    CSpinButtonCtrl spin;
    // UDS_SETBUDDYINT makes the spin write its position as text into the buddy window.
    ASSERT_TRUE(
        spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, CRect(60, 0, 76, 20), &host, IDC_CONTROL + 1));
    spin.SetBuddy(&buddy);
    spin.SetRange32(0, 5);
    spin.SetPos(5);
    // The test relies on the order of the two child widgets: the first is the up button and the
    // second the down button.
    auto buttons = spin.m_hWnd->findChildren<QWidget*>();
    ASSERT_EQ(buttons.size(), 2);
    platform::ui::testing::Click(buttons[0]); // up: already at the top
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, u"5");
    platform::ui::testing::Click(buttons[1]);
    EXPECT_EQ(host.delta, -1);
    EXPECT_EQ(spin.GetPos(), 4);
    buddy.GetWindowText(text);
    EXPECT_EQ(text, u"4");
    // From here the host refuses the step, so the next click is announced but the position stays
    // at 4.
    host.answer = TRUE;
    platform::ui::testing::Click(buttons[1]);
    EXPECT_EQ(spin.GetPos(), 4);
    // Three clicks give three questions: the one at the upper limit and the refused one are sent
    // as well.
    EXPECT_EQ(host.notifications, (std::vector<UINT>{UDN_DELTAPOS, UDN_DELTAPOS, UDN_DELTAPOS}));
}

TEST_F(ControlsTest, DatesGoBothWaysThroughTheDateField)
{
    CDateTimeCtrl date;
    ASSERT_TRUE(
        date.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, CRect(0, 0, 120, 20), &host, IDC_CONTROL));
    COleDateTime value(2016, 5, 4, 13, 30, 0);
    // FALSE carries the variable into the control, and TRUE further down reads the control back
    // into a variable.
    CDataExchange load(&host, FALSE);
    DDX_DateTimeCtrl(&load, IDC_CONTROL, value);
    COleDateTime back;
    CDataExchange save(&host, TRUE);
    DDX_DateTimeCtrl(&save, IDC_CONTROL, back);
    EXPECT_EQ(back.GetStatus(), COleDateTime::valid);
    // The date part survives although the field has the time format.
    EXPECT_EQ(back.Format(u"%Y-%m-%d %H:%M:%S"), u"2016-05-04 13:30:00");
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(date.SetTime(invalid));
}

TEST_F(ControlsTest, APopupMenuAnswersTheChosenCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 32771, u"&Rename");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 32772, u"&Delete");
    menu.AppendMenu(MF_STRING, 32773, u"&Properties");
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
    // Positions count the separator, so "Properties" is at 3.
    EXPECT_EQ(menu.GetMenuItemID(3), 32773u);
    EXPECT_EQ(menu.GetMenuState(32772, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // CheckMenuItem answers the state before the call, so the first check reports unchecked.
    EXPECT_EQ(menu.CheckMenuItem(32771, MF_CHECKED), MF_UNCHECKED);
    // No item has this id, which is reported as -1 in unsigned form.
    EXPECT_EQ(menu.EnableMenuItem(4711, MF_GRAYED), 0xFFFFFFFFu);

    const auto choose = [](int downs)
    {
        // TrackPopupMenu blocks until the menu closes, so the keys are arranged beforehand and
        // sent from inside its loop. The count is captured by value because choose has returned by
        // then.
        platform::ui::testing::RunWhenModal(
            [downs]
            {
                QWidget* popup = QApplication::activePopupWidget();
                ASSERT_NE(popup, nullptr);
                for (int i = 0; i < downs; ++i)
                {
                    platform::ui::testing::SendKey(popup, Qt::Key_Down);
                }
                platform::ui::testing::SendKey(popup, Qt::Key_Return);
            });
    };
    // The disabled item and the separator are skipped by the keys.
    choose(2);
    // The first Down reaches "Rename" and the second "Properties". TPM_RETURNCMD makes the call
    // answer the chosen id instead of sending a command.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, &host), 32773);
    choose(1);
    // Without TPM_RETURNCMD the result only says that it worked, and the command reaches the host
    // once the event queue runs.
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &host));
    EXPECT_TRUE(host.commands.empty()); // posted, not sent
    PumpEvents();
    EXPECT_EQ(host.commands, (std::vector<UINT>{32771}));
}

} // namespace
