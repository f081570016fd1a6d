/*
 * Tests how windows receive messages: sent, posted, timer, command, worker-thread, mouse and paint
 * messages, along with window lifetime and handle lookup. CRecorder writes a line to its log in
 * most of its handlers, and the tests compare that log with the exact expected order. The fixture
 * creates a recorder window and clears the log, so entries made during creation don't count.
 * Posted messages and timers run only while events are pumped, whereas sent ones run at once.
 * Hovering and painting have window classes of their own.
 */
#include "platform/ui/GdiObject.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WorkerThread.h"
#include "platform/ui/testing/GuiTest.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using platform::ui::testing::PumpEvents;
using platform::ui::testing::PumpUntil;

namespace
{

// Private messages are numbered from WM_APP upwards, which keeps them clear of the system's own.
constexpr UINT WM_FIRST = WM_APP + 1;
constexpr UINT WM_INNER = WM_APP + 2;
constexpr UINT WM_POSTED = WM_APP + 3;
constexpr UINT WM_FROM_WORKER = WM_APP + 4;
constexpr UINT ID_ACTION = 40001;
// The range holds ten commands, 40010 to 40019, with both ends included.
constexpr UINT ID_RANGE_FIRST = 40010;
constexpr UINT ID_RANGE_LAST = 40019;

// Records every message its map takes, in order.
class CRecorder : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    std::vector<std::string> log;
    // Set by OnFromWorker, to show which thread ran the handler.
    std::thread::id workerMessageThread;

protected:
    // Mixes the three ways a message can arrive. The timer is started between the two posts, so
    // its place at the end of the log can't come from the order of the calls. The nested send must
    // finish before "first-end" is written.
    LRESULT OnFirst(WPARAM, LPARAM)
    {
        log.push_back("first-begin");
        PostMessage(WM_POSTED, 1);
        SetTimer(7, 1);
        PostMessage(WM_POSTED, 2);
        SendMessage(WM_INNER);
        log.push_back("first-end");
        return 11;
    }
    LRESULT OnInner(WPARAM, LPARAM)
    {
        log.push_back("inner");
        return 0;
    }
    LRESULT OnPosted(WPARAM w, LPARAM)
    {
        log.push_back("posted" + std::to_string(w));
        return 0;
    }
    LRESULT OnFromWorker(WPARAM w, LPARAM)
    {
        workerMessageThread = std::this_thread::get_id();
        log.push_back("worker" + std::to_string(w));
        // The sender gets ten times its argument, so a reply can be matched to its request: 2
        // gives 20.
        return static_cast<LRESULT>(w * 10);
    }
    void OnTimer(UINT_PTR id)
    {
        // Timers repeat, so without this call further "timer7" entries would break the exact
        // comparison of the log.
        KillTimer(id);
        log.push_back("timer" + std::to_string(id));
    }
    void OnAction() { log.push_back("action"); }
    // Logs the offset in the range: command 40013 becomes "range3".
    void OnRange(UINT id) { log.push_back("range" + std::to_string(id - ID_RANGE_FIRST)); }
    void OnUpdateAction(CCmdUI* ui) { ui->SetCheck(1); }
    void OnLButtonDown(UINT, CPoint point)
    {
        log.push_back("lbutton " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnSize(UINT, int cx, int cy)
    {
        log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnDestroy()
    {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    void OnNcDestroy()
    {
        // Logged before the base call, because that call ends in PostNcDestroy, where a derived
        // class may delete the object.
        log.push_back("ncdestroy");
        CWnd::OnNcDestroy();
    }
};

// ID_ACTION has both a command and an update handler, the range only a command handler; the CCmdUI
// test relies on this difference.
BEGIN_MESSAGE_MAP(CRecorder, CWnd)
ON_MESSAGE(WM_FIRST, &CRecorder::OnFirst)
ON_MESSAGE(WM_INNER, &CRecorder::OnInner)
ON_MESSAGE(WM_POSTED, &CRecorder::OnPosted)
ON_MESSAGE(WM_FROM_WORKER, &CRecorder::OnFromWorker)
ON_WM_TIMER()
ON_COMMAND(ID_ACTION, &CRecorder::OnAction)
ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &CRecorder::OnRange)
ON_UPDATE_COMMAND_UI(ID_ACTION, &CRecorder::OnUpdateAction)
ON_WM_LBUTTONDOWN()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

class MessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            wnd.CreateEx(0, nullptr, u"Recorder", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
        // Drops what creation logged, such as the first size message.
        wnd.log.clear();
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves, so this call also has to cope with a window
        // that is already gone.
        wnd.DestroyWindow();
        PumpEvents();
    }
    CRecorder wnd;
};

TEST_F(MessagesTest, SentRunsAtOncePostedAfterTheHandlerTimersLast)
{
    EXPECT_EQ(wnd.SendMessage(WM_FIRST), 11);
    // Three entries exist when the send returns; pumping adds two posted ones and the timer, six
    // in all.
    ASSERT_TRUE(PumpUntil([&] { return wnd.log.size() >= 6; }));
    // One more round would bring out a stray extra entry, such as a second timer tick.
    PumpEvents();
    const std::vector<std::string> expected = {"first-begin", "inner",   "first-end",
                                               "posted1",     "posted2", "timer7"};
    EXPECT_EQ(wnd.log, expected);
}

TEST_F(MessagesTest, PostedMessagesForAGoneWindowAreDropped)
{
    EXPECT_TRUE(wnd.PostMessage(WM_POSTED, 5));
    // Message 5 is still queued at this point and must vanish with its window, so no "posted5"
    // appears in the log.
    wnd.DestroyWindow();
    PumpEvents();
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"destroy", "ncdestroy"}));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_FALSE(wnd.PostMessage(WM_POSTED, 6));
    EXPECT_EQ(wnd.SendMessage(WM_FIRST), 0);
}

TEST_F(MessagesTest, WorkerSendIsAnsweredWhileTheInterfaceThreadWaits)
{
    // The worker uses only the handle, taken here on the interface thread, and stays away from the
    // CWnd object.
    const HWND target = wnd.m_hWnd;
    std::atomic<LRESULT> answer{0};
    platform::ui::CWorkerThread worker;
    // Queued before the worker starts, so it would come first in the log if the wait also handled
    // posted messages.
    wnd.PostMessage(WM_POSTED, 9);
    ASSERT_TRUE(worker.Start(
        [&]
        {
            ::SendMessage(target, WM_FROM_WORKER, 1);
            answer = ::SendMessage(target, WM_FROM_WORKER, 2);
        }));
    // The worker's sends block until this thread answers them. A plain join would therefore hang
    // both threads; this wait serves the sends and gives up after 10000 ms.
    ASSERT_TRUE(worker.WaitHandlingSentMessages(10000));
    EXPECT_EQ(answer.load(), 20);
    EXPECT_EQ(wnd.workerMessageThread, std::this_thread::get_id());
    // The wait handled only sent messages; the posted one waits for the loop.
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"worker1", "worker2"}));
    PumpEvents();
    EXPECT_EQ(wnd.log.back(), "posted9");
}

TEST_F(MessagesTest, WaitEndsAtItsTimeOut)
{
    // The condition can't become true, so only the 30 ms limit ends the wait.
    EXPECT_FALSE(platform::ui::WaitHandlingSentMessages([] { return false; }, 30));
}

TEST_F(MessagesTest, CommandsReachTheirHandlersByIdAndRange)
{
    wnd.SendMessage(WM_COMMAND, ID_ACTION);
    wnd.SendMessage(WM_COMMAND, ID_RANGE_FIRST + 3);
    // 40020 lies just past the range: no handler runs, the result is 0 and the log gets no entry.
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, ID_RANGE_LAST + 1), 0);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"action", "range3"}));
}

TEST_F(MessagesTest, UpdateHandlersAnswerAndCommandsWithoutHandlerAreDisabled)
{
    CCmdUI withHandler;
    withHandler.m_nID = ID_ACTION;
    // DoUpdate returns TRUE only if an update handler ran; its second argument asks for commands
    // without any handler to be disabled.
    EXPECT_TRUE(withHandler.DoUpdate(&wnd, TRUE));
    EXPECT_EQ(withHandler.m_nCheck, 1);
    EXPECT_TRUE(withHandler.m_bEnabled);

    CCmdUI commandOnly;
    commandOnly.m_nID = ID_RANGE_FIRST;
    // No update handler exists, hence FALSE, but the command handler is enough to keep the item
    // enabled.
    EXPECT_FALSE(commandOnly.DoUpdate(&wnd, TRUE));
    EXPECT_TRUE(commandOnly.m_bEnabled);

    CCmdUI nothing;
    nothing.m_nID = 1;
    EXPECT_FALSE(nothing.DoUpdate(&wnd, TRUE));
    // ID 1 has neither kind of handler, so the item ends up disabled.
    EXPECT_FALSE(nothing.m_bEnabled);
}

TEST_F(MessagesTest, UnhandledMessagesGetTheDefaultProcessing)
{
    wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"New caption"));
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, u"New caption");
    char16_t buffer[4] = {};
    // The size counts the terminator: four characters hold "New" and the closing zero, and the
    // result 3 leaves that zero out.
    EXPECT_EQ(wnd.GetWindowText(buffer, 4), 3);
    EXPECT_EQ(CString(buffer), u"New");
    EXPECT_EQ(wnd.GetWindowTextLength(), 11);
}

TEST_F(MessagesTest, AWindowKeepsTheFontItIsGiven)
{
    EXPECT_EQ(wnd.GetFont(), nullptr);
    CFont font;
    // A negative height asks for a character height of 20 pixels, and weight 700 is bold; the Qt
    // font is checked for both.
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial"));
    wnd.SetFont(&font);
    ASSERT_NE(wnd.GetFont(), nullptr);
    // Compares the font handles, not the CFont objects, as GetFont need not return the same
    // object.
    EXPECT_EQ(static_cast<HFONT>(*wnd.GetFont()), static_cast<HFONT>(font));
    EXPECT_EQ(wnd.m_hWnd->font().pixelSize(), 20);
    EXPECT_TRUE(wnd.m_hWnd->font().bold());
}

TEST_F(MessagesTest, QtEventsArriveAsMessages)
{
    CRecorder child;
    // The rectangle gives corners, so its size is 110 - 10 by 60 - 10, the logged 100x50.
    ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &wnd, 5));
    EXPECT_EQ(child.log, (std::vector<std::string>{"size 100x50"}));
    // MoveWindow takes a width and height instead of corners, hence 120x60.
    child.MoveWindow(10, 10, 120, 60);
    platform::ui::testing::Click(child.m_hWnd, POINT{3, 4});
    PumpEvents();
    EXPECT_EQ(child.log, (std::vector<std::string>{"size 100x50", "size 120x60", "lbutton 3,4"}));
    EXPECT_EQ(wnd.GetDlgItem(5), &child);
    EXPECT_EQ(child.GetDlgCtrlID(), 5);
    EXPECT_EQ(child.GetParent(), &wnd);
}

TEST_F(MessagesTest, DestroyingAParentDestroysItsChildren)
{
    CRecorder child;
    ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), &wnd, 6));
    // Removes the entries from creation, so only the destruction shows.
    child.log.clear();
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"destroy", "ncdestroy"}));
    EXPECT_EQ(child.log, (std::vector<std::string>{"destroy", "ncdestroy"}));
    EXPECT_EQ(child.m_hWnd, nullptr);
    // A window object outlives its window and can make a new one.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"Again", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_NE(wnd.m_hWnd, nullptr);
}

// A window object that deletes itself once its window is gone.
class CSelfDeleting : public CWnd
{
public:
    explicit CSelfDeleting(bool* deleted)
        : m_deleted(deleted)
    {
    }
    ~CSelfDeleting() override { *m_deleted = true; }
    // Runs as the last step of the window's destruction. The object must come from new, and
    // nothing may use it afterwards.
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};

TEST_F(MessagesTest, CloseDestroysTheWindowByDefault)
{
    bool deleted = false;
    auto* popup = new CSelfDeleting(&deleted);
    ASSERT_TRUE(
        popup->CreateEx(0, nullptr, u"Popup", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    // Saved beforehand, because popup dangles once the window has closed and the object has
    // deleted itself.
    const HWND hwnd = popup->m_hWnd;
    EXPECT_TRUE(::IsWindow(hwnd));
    ::PostMessage(hwnd, WM_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return deleted; }));
    PumpEvents();
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(MessagesTest, WindowsTheProgramDidNotMakeGetTemporaryObjects)
{
    // A plain Qt child widget with no CWnd of its own, so FromHandle has to make a temporary one.
    QWidget foreign(wnd.m_hWnd);
    CWnd* temporary = CWnd::FromHandle(&foreign);
    ASSERT_NE(temporary, nullptr);
    // A second lookup finds the same temporary object, while the permanent map has none for this
    // widget.
    EXPECT_EQ(CWnd::FromHandle(&foreign), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(&foreign), nullptr);
    EXPECT_EQ(temporary->GetParent(), &wnd);
    temporary->SetWindowText(u"Foreign");
    EXPECT_EQ(foreign.windowTitle(), QStringLiteral("Foreign"));
}

} // namespace

namespace
{

// Paints its client area red through the device context of WM_PAINT.
class CRedWindow : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    int paints = 0;
    int erases = 0;

protected:
    void OnPaint()
    {
        // Constructing the paint context also brings the erase message, which is why the test
        // expects as many erases as paints.
        CPaintDC dc(this);
        ++paints;
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, RGB(255, 0, 0));
    }
    BOOL OnEraseBkgnd(CDC*)
    {
        ++erases;
        // TRUE says the background is dealt with, so no default erasing follows.
        return TRUE;
    }
};

BEGIN_MESSAGE_MAP(CRedWindow, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class CHoverWindow : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    std::vector<CPoint> hovers;

protected:
    void OnMouseHover(UINT, CPoint point) { hovers.push_back(point); }
};

BEGIN_MESSAGE_MAP(CHoverWindow, CWnd)
ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

TEST(HoverTest, AHoverIsReportedWhereTheMouseRests)
{
    CHoverWindow wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, u"Hover", WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 160), nullptr, 0));
    CPoint inside(7, 9);
    // The cursor is placed in screen coordinates, while the hover reports client coordinates, so
    // (7, 9) must come back unchanged.
    wnd.ClientToScreen(&inside);
    QCursor::setPos(inside.x, inside.y);
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = wnd.m_hWnd;
    // The shortest delay, 1 ms, keeps the test quick.
    track.dwHoverTime = 1;
    ASSERT_TRUE(TrackMouseEvent(&track));
    ASSERT_TRUE(PumpUntil([&] { return !wnd.hovers.empty(); }, 2000));
    EXPECT_EQ(wnd.hovers.front(), CPoint(7, 9));
    wnd.DestroyWindow();
}

TEST(PaintTest, WindowsDrawInPaintThroughTheirDeviceContext)
{
    CRedWindow wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"Red", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    // Grabbing renders the widget at once, which runs OnPaint without a pump.
    const QImage image = wnd.m_hWnd->grab().toImage();
    EXPECT_GE(wnd.paints, 1);
    EXPECT_EQ(wnd.erases, wnd.paints);
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    // The last pixel of a 40 x 30 image, so with (0, 0) it shows that the fill reaches both
    // corners.
    EXPECT_EQ(image.pixelColor(39, 29), QColor(255, 0, 0));

    const QString path = QDir::temp().filePath(QStringLiteral("ondalis-red-window.png"));
    ASSERT_TRUE(platform::ui::testing::GrabToPng(wnd.m_hWnd, path));
    EXPECT_EQ(QImage(path).pixelColor(20, 15), QColor(255, 0, 0));
    QFile::remove(path);
    // Measuring outside painting works on the window's resolution.
    CClientDC measure(&wnd);
    EXPECT_EQ(measure.GetDeviceCaps(LOGPIXELSX), 96);
    wnd.DestroyWindow();
}

} // namespace
