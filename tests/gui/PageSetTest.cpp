/*
 * Tests page lists: how pages are added, selected, walked, committed and removed, how listeners
 * are told, and how a dialog with a list box drives them. Fake pages, their windows and the
 * container write into one shared log, so a test can check the order of calls across objects. A
 * page gets its window when it is first selected and keeps it while another page is current. Nodes
 * in the list hold references to the pages, so removing a node destroys the page's window and
 * frees the page unless something else still holds it.
 */
#include "gui/lib/pageset/ImplListPageSet.h"
#include "gui/lib/pageset/PageSetCode.h"
#include "gui/lib/pageset/PageSetList.h"
#include "gui/lib/pageset/WizardPageSetList.h"

#include "core/lib/utils/ImplRefCount.h"
#include "gui/shared/BaseDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using lib::pageset::CPageSetList;
using lib::pageset::CPageSetNode;
using lib::pageset::CWizardPageSetList;

namespace
{

using Log = std::vector<std::string>;

// A window that writes the WM_PAGESET codes it receives into the log.
class CRecordingWnd : public CWnd
{
public:
    CRecordingWnd(Log& log, std::string name)
        : m_log(log)
        , m_name(std::move(name))
    {
    }
    // Kept apart from the log so that commands do not disturb the page order checked there.
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAGESET)
            OnPageSet(wParam, lParam);
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Logs the numeric code after the window's name, so code 6 sent to page A's window reads
    // "A:6". The container overrides this to log differently.
    virtual void OnPageSet(WPARAM code, LPARAM) { m_log.push_back(m_name + ":" + std::to_string(code)); }

    Log& m_log;
    std::string m_name;
};

// A page with a plain child window that logs what the page set asks of it.
class CFakePage : public CImplRefCount<api::IPage>
{
public:
    // m_window is built from m_name, which works because m_name is declared before it; members are
    // initialised in declaration order. The optional counter goes up in the destructor, so a test
    // can see when the last reference is gone.
    CFakePage(Log& log, std::string name, int id, int* deleted = nullptr)
        : m_log(log)
        , m_name(std::move(name))
        , m_id(id)
        , m_deleted(deleted)
        , m_window(log, m_name)
    {
    }
    ~CFakePage() override
    {
        if (m_deleted != nullptr)
            ++*m_deleted;
    }

    int Commit() override { return 1; }
    void Reserved() override {}
    int Initialize() override
    {
        m_log.push_back(m_name + ":init");
        return 1;
    }
    // The attempt is logged before the failure switch is looked at, so a failed creation still
    // leaves an entry. Adding the page id to 100 gives sibling windows different control ids.
    int Create(HWND parent, int, DWORD style) override
    {
        m_log.push_back(m_name + ":create");
        if (failCreate)
            return 0;
        return m_window.Create(nullptr, u"", style, CRect(0, 0, 50, 50), CWnd::FromHandle(parent),
                               100 + m_id);
    }
    // Release may delete this object, so it comes after the window is destroyed, and no member may
    // be touched after it.
    int Destroy() override
    {
        m_window.DestroyWindow();
        Release();
        return 1;
    }
    // Null before Create and again after Destroy, which is how a caller can tell whether the page
    // has a window.
    [[nodiscard]] HWND GetWindow() const override { return m_window.GetSafeHwnd(); }
    int Move(const RECT* rect) override
    {
        m_window.MoveWindow(rect);
        return 1;
    }
    [[nodiscard]] int GetId() const override { return m_id; }
    int OnPageEvent(UINT message, int) override
    {
        if (message == WM_SETFOCUS)
            m_log.push_back(m_name + ":focus");
        return 1;
    }

    bool failCreate = false;

private:
    Log& m_log;
    std::string m_name;
    int m_id;
    int* m_deleted;
    CRecordingWnd m_window;
};

// The container: logs each shown page with whether page "A" is still visible then.
class CContainer : public CRecordingWnd
{
public:
    using CRecordingWnd::CRecordingWnd;
    // While this is null, the visibility check in OnPageSet is off.
    HWND watched = nullptr;

protected:
    // Reads the watched window's style at the very moment the message arrives. That is what lets a
    // test see whether the old page was still visible then; checking after SelectPage returns
    // would be too late.
    void OnPageSet(WPARAM code, LPARAM lParam) override
    {
        if (code != PSC_SHOWN)
            return;
        const auto* page = reinterpret_cast<api::IPage*>(lParam);
        const bool otherVisible = watched != nullptr && (GetWindowLong(watched, GWL_STYLE) & WS_VISIBLE) != 0;
        m_log.push_back("shown:" + std::to_string(page->GetId()) + (otherVisible ? " A visible" : ""));
    }
};

// Its answer decides whether later listeners hear the event: 1 stops the round and 0 lets it go
// on. The answer 99 is this class's own mark for throwing, and the event is recorded before that
// happens.
class CListener : public lib::pageset::EPageSetList
{
public:
    CListener(std::vector<std::string>& seen, std::string name, int answer)
        : m_seen(seen)
        , m_name(std::move(name))
        , m_answer(answer)
    {
    }
    int OnPageSetEvent(int type, api::IPageSet*, api::IPage* page) override
    {
        m_seen.push_back(m_name + ":" + std::to_string(type) + ":" + std::to_string(page->GetId()));
        if (m_answer == 99)
            throw std::runtime_error("listener failed");
        return m_answer;
    }

private:
    std::vector<std::string>& m_seen;
    std::string m_name;
    int m_answer;
};

// A list that lets the tests raise events of their own.
class CRaisingList : public CPageSetList
{
public:
    // Passes the arguments on with their number and types unchanged, so a test can raise events
    // with too few or too many of them.
    template <class... Args>
    int RaiseEvent(int type, Args... args)
    {
        return Raise(type, args...);
    }
};

class PageSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(container.CreateEx(0, nullptr, u"Pages", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                       nullptr, 0));
        // Pages create their windows as children of the container, so it is attached before a test
        // selects a page.
        ASSERT_EQ(list.Attach(&container), 1);
    }

    // The list takes a reference to the page. The returned pointer is borrowed and stays valid
    // only until the page is removed, unless the test adds a reference of its own.
    CFakePage* AddFake(const char* name, int id, int* deleted = nullptr)
    {
        auto* page = new CFakePage(log, name, id, deleted);
        EXPECT_GE(list.AddPage(CString(), id, page), 0);
        return page;
    }

    // Members are destroyed in reverse order, so the list and its pages go first, then the
    // container, and last the log they write to.
    Log log;
    CContainer container{log, "container"};
    CWizardPageSetList list;
};

TEST_F(PageSetTest, NavigationAroundTheCurrentPage)
{
    EXPECT_TRUE(list.IsLastPage(nullptr));
    EXPECT_EQ(list.GetNextPage(), nullptr);
    CFakePage* a = AddFake("A", 1);
    EXPECT_EQ(list.GetNextPage(), nullptr); // one page, none current
    CFakePage* b = AddFake("B", 2);
    CFakePage* c = AddFake("C", 3);

    struct Case
    {
        api::IPage* current;
        api::IPage* next;
        api::IPage* previous;
        bool currentIsLast;
    };
    // The row without a current page must stay first, because the loop cannot undo a selection; it
    // works only while nothing has been selected.
    const Case cases[] = {
        {nullptr, b, nullptr, false}, // no current page: the second page comes next
        {a, b, nullptr, false},
        {b, c, a, false},
        {c, nullptr, b, true},
    };
    for (const Case& row : cases)
    {
        if (row.current != nullptr)
        {
            ASSERT_EQ(list.SelectPage(row.current), 1);
        }
        EXPECT_EQ(list.GetNextPage(), row.next) << row.current;
        EXPECT_EQ(list.GetPreviousPage(), row.previous) << row.current;
        EXPECT_EQ(list.IsLastPage(row.current), row.currentIsLast) << row.current;
    }
    EXPECT_EQ(list.FindPageById(2), b);
    EXPECT_EQ(list.FindPageById(7), nullptr);
    EXPECT_EQ(list.GetFirstPage(), a);
    CFakePage outside(log, "X", 9);
    // The page lives on the stack, so this extra reference keeps its count from reaching zero,
    // which would delete it.
    outside.AddRef();
    EXPECT_EQ(list.SelectPage(&outside), 0);
    // A refused selection leaves the current page as it was.
    EXPECT_EQ(list.GetCurrentPage(), c);
}

TEST_F(PageSetTest, AddingAnswersIndexesAndRefusesNullPages)
{
    EXPECT_EQ(list.AddPage(u"none", 1, nullptr), 0);
    // The smart pointer owns the page, since the list does not take one it refuses. Here both the
    // name and the parent are empty.
    const CRefPtr<api::IPage> unnamed(new CFakePage(log, "unnamed", 1));
    EXPECT_EQ(list.InsertPage(u"", 1, unnamed.Get(), u""), 0);
    // An answer of 0 can mean refusal or the first index. This page also gets 0, which shows that
    // the two calls before it added nothing, and the count of 3 below confirms it.
    EXPECT_EQ(list.AddPage(u"first", 1, new CFakePage(log, "A", 1)), 0);
    // An empty name is accepted when a parent is given.
    EXPECT_EQ(list.InsertPage(u"", 2, new CFakePage(log, "B", 2), u"parent"), 1);
    EXPECT_EQ(list.AddPage(new CFakePage(log, "C", 3)), 2);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.AddDialogPage(u"no template", 4, 0), 0);
}

TEST_F(PageSetTest, ActivationShowsTheNewPageBeforeHidingTheOldOne)
{
    CFakePage* a = AddFake("A", 1);
    CFakePage* b = AddFake("B", 2);
    ASSERT_EQ(list.SelectPage(a), 1);
    container.watched = a->GetWindow();
    // Drops the entries from A's own activation, so the log holds just the switch to B.
    log.clear();

    ASSERT_EQ(list.SelectPage(b), 1);
    // B's window is made, initialised and sent code 6 before the container is told. A is still
    // visible at that moment, and it is hidden by the time SelectPage returns.
    const Log expected = {"B:create", "B:init", "B:6", "shown:2 A visible", "B:focus"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(GetWindowLong(a->GetWindow(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLong(b->GetWindow(), GWL_STYLE) & WS_VISIBLE);

    log.clear();
    EXPECT_EQ(list.SelectPage(b), 1); // already current: nothing happens
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(list.SelectPage(a), 1); // has its window: attached and shown again, not made again
    // The entry has no " A visible" although A is coming back: the container is told before A's
    // own window has the visible style.
    const Log again = {"A:6", "shown:1", "A:focus"};
    EXPECT_EQ(log, again);
}

TEST_F(PageSetTest, APageWhoseWindowFailsStillBecomesCurrent)
{
    CFakePage* a = AddFake("A", 1);
    a->failCreate = true;
    EXPECT_EQ(list.SelectPage(a), 1);
    EXPECT_EQ(list.GetCurrentPage(), a);
    EXPECT_EQ(a->GetWindow(), nullptr);
    // Without a window there is no init, no code 6 and no message to the container, but the page
    // still gets its focus event.
    const Log expected = {"A:create", "A:focus"};
    EXPECT_EQ(log, expected);
}

TEST_F(PageSetTest, RemovingTakesTheFirstExactNameAndACurrentPageStopsBeingCurrent)
{
    int deleted = 0;
    list.AddPage(u"Page", 1, new CFakePage(log, "A", 1, &deleted));
    list.AddPage(u"Page", 2, new CFakePage(log, "B", 2, &deleted));
    list.AddPage(u"page", 3, new CFakePage(log, "C", 3, &deleted));
    // Names are compared exactly, so "PAGE" matches none of the three and nothing is removed.
    EXPECT_EQ(list.RemovePage(u"PAGE"), 0);
    EXPECT_EQ(list.FindPage(u"Page")->GetId(), 1);

    api::IPage* first = list.FindPage(u"Page");
    ASSERT_EQ(list.SelectPage(first), 1);
    // The handle is saved now, because removing the page deletes the object that first points to.
    const HWND window = first->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(list.RemovePage(u"Page"), 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(list.GetCurrentPage(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    // The second page of the same name is still there, so a removal takes one match at a time.
    EXPECT_EQ(list.FindPage(u"Page")->GetId(), 2);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(PageSetTest, NodesReleaseTheirPagesAndDestroyTheirWindows)
{
    int deleted = 0;
    CFakePage* a = AddFake("A", 1, &deleted);
    CFakePage* b = AddFake("B", 2, &deleted);
    b->AddRef(); // held elsewhere too
    ASSERT_EQ(list.SelectPage(a), 1);
    EXPECT_EQ(a->GetRefCount(), 1);                     // its node's
    EXPECT_EQ(list.GetCurrentNode()->GetRefCount(), 2); // the list's and the current entry's
    ASSERT_EQ(list.SelectPage(b), 1);
    // Taken before RemoveAll, which frees A and leaves the pointer unusable.
    const HWND windowA = a->GetWindow();

    list.RemoveAll();
    // B is not counted yet: the test's own reference keeps it alive until the Release below.
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(IsWindow(windowA));
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(b->GetWindow(), nullptr); // the window goes with the node, the page stays
    EXPECT_EQ(list.GetCurrentPage(), nullptr);
    b->Release();
    EXPECT_EQ(deleted, 2);
}

TEST_F(PageSetTest, CommitAndSendReachEveryPageWithAWindow)
{
    CFakePage* a = AddFake("A", 1);
    AddFake("B", 2); // never shown: no window, skipped
    CFakePage* c = AddFake("C", 3);
    // Selecting C and then A gives both a window. The expected log still lists A first, so the
    // calls follow the order of the list and not that of selection.
    ASSERT_EQ(list.SelectPage(c), 1);
    ASSERT_EQ(list.SelectPage(a), 1);
    log.clear();
    EXPECT_EQ(list.Finish(), 1);
    EXPECT_EQ(list.SendToAll(WM_PAGESET, PSC_INIT, 0), 1);
    // Finish sends code 2 to both windows before SendToAll sends PSC_INIT, which appears as 3.
    const Log expected = {"A:2", "C:2", "A:3", "C:3"};
    EXPECT_EQ(log, expected);
}

TEST_F(PageSetTest, ForEachStopsAtTheFirstZero)
{
    AddFake("A", 1);
    AddFake("B", 2);
    AddFake("C", 3);
    std::vector<int> seen;
    EXPECT_EQ(list.ForEach(nullptr, nullptr), 0);
    // The callback is a plain function pointer, so the lambda captures nothing and gets the vector
    // through the user argument. It answers 0 at id 2, so C is not visited.
    const int answer = list.ForEach(
        [](CPageSetNode* node, void* user) -> int
        {
            static_cast<std::vector<int>*>(user)->push_back(node->GetPage()->GetId());
            return node->GetPage()->GetId() == 2 ? 0 : 1;
        },
        &seen);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(PageSetTest, WizardListPassesNextAndPreviousToItsOwner)
{
    list.SetOwnerWindow(&container);
    // Commands 501 and 502 go on to the owner window and are answered with 0; command 1 is not
    // passed on and gets 1.
    EXPECT_EQ(list.OnCommand(501), 0);
    EXPECT_EQ(list.OnCommand(502), 0);
    EXPECT_EQ(list.OnCommand(1), 1);
    EXPECT_EQ(container.commands, (std::vector<UINT>{501, 502}));
    AddFake("A", 1);
    LRESULT result = 0;
    // The parent's WM_DESTROY empties the list.
    EXPECT_EQ(list.OnParentMessage(WM_DESTROY, 0, 0, &result, 0), 1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(PageSetEvents, ListenersAreToldInOrderUntilOneAnswersOne)
{
    Log log;
    std::vector<std::string> seen;
    CListener first(seen, "first", 0);
    CListener stopper(seen, "stopper", 1);
    CListener late(seen, "late", 0);
    CRaisingList list;
    list.Subscribe(&first);
    list.Subscribe(&stopper);
    list.Subscribe(&late);

    list.AddPage(u"A", 1, new CFakePage(log, "A", 1));
    list.RemovePage(u"A");
    // Type 0 is the adding and type 2 the removal. The stopper answers 1 both times, so the third
    // listener hears neither.
    const std::vector<std::string> expected = {"first:0:1", "stopper:0:1", "first:2:1", "stopper:2:1"};
    EXPECT_EQ(seen, expected);

    list.Unsubscribe(&stopper);
    seen.clear();
    CFakePage page(log, "P", 5);
    page.AddRef();
    // The cast makes the template pass the interface pointer and not a pointer to the test's own
    // list class.
    EXPECT_EQ(list.RaiseEvent(lib::pageset::PSE_SHOWN, static_cast<api::IPageSet*>(&list), &page), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"first:3:5", "late:3:5"}));
}

TEST(PageSetEvents, RecordsAreCheckedAndAThrowingListenerEndsTheRaise)
{
    Log log;
    std::vector<std::string> seen;
    CListener thrower(seen, "thrower", 99);
    CListener after(seen, "after", 0);
    CRaisingList list;
    EXPECT_EQ(list.RaiseEvent(0, 1, 2), 0); // no listener
    list.Subscribe(&thrower);
    list.Subscribe(&after);
    CFakePage page(log, "P", 5);
    page.AddRef();
    auto* set = static_cast<api::IPageSet*>(&list);

    // The exception does not leave Raise: it becomes -1, and the listener after the thrower is not
    // called.
    EXPECT_EQ(list.RaiseEvent(lib::pageset::PSE_ADDED, set, &page), -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"thrower:0:5"}));
    list.Unsubscribe(&thrower);
    seen.clear();

    struct Case
    {
        int type;
        int arguments;
        int expected;
    };
    // Types 1 and 4 pass with two or more arguments, extra ones being ignored. Types 5 and -1 are
    // out of range, and type 0 fails here because it comes with fewer than two arguments.
    const Case cases[] = {{1, 2, 0}, {4, 5, 0}, {5, 2, -1}, {-1, 2, -1}, {0, 1, -1}, {0, 0, -1}};
    for (const Case& row : cases)
    {
        int answer = 0;
        switch (row.arguments)
        {
        case 0:
            answer = list.RaiseEvent(row.type);
            break;
        case 1:
            answer = list.RaiseEvent(row.type, set);
            break;
        case 2:
            answer = list.RaiseEvent(row.type, set, &page);
            break;
        default:
            answer = list.RaiseEvent(row.type, set, &page, 0, 0, 0);
            break;
        }
        EXPECT_EQ(answer, row.expected) << row.type << " with " << row.arguments;
    }
    // Refused records do not reach the listener, so just the two accepted cases appear.
    EXPECT_EQ(seen, (std::vector<std::string>{"after:1:5", "after:4:5"}));

    // Handed straight to the listener without going through Raise; a count of 6 is answered with
    // 0.
    stdex::event_record six;
    six.count = 6;
    EXPECT_EQ(after.on_event(six), 0);
}

// A dialog that lists its pages in a list box and shows them over a page-area control.
class CListDialog : public lib::pageset::CImplListPageSet<shared::CBaseDialog>
{
public:
    static constexpr UINT kTemplate = 9300;
    // These two ids must match the control numbers in the template text that the test parses.
    static constexpr int kList = 1100;
    static constexpr int kArea = 1101;

    // Binding happens before the window exists, so the list and both control ids are known when
    // Create runs. The page list is held by pointer or reference elsewhere, so the test declares
    // it before the dialog and it is destroyed after it.
    explicit CListDialog(CPageSetList& pages)
        : CImplListPageSet(kTemplate)
    {
        BindId(&pages, kList, kArea);
    }
};

TEST(ListPageSet, AListBoxListsThePagesAndItsSelectionShowsOneOverThePageArea)
{
    CString error;
    auto parsed =
        platform::ui::ParseDialogTemplate(u"DIALOG 0, 0, 300, 160\nSTYLE WS_POPUP | WS_CAPTION\n"
                                          u"CONTROL \"\", 1100, \"ListBox\", WS_TABSTOP, 4, 4, 80, 150\n"
                                          u"CONTROL \"\", 1101, \"Static\", 0, 90, 4, 200, 150\n",
                                          &error);
    ASSERT_TRUE(parsed.has_value()) << error.ToUtf8();
    // Create finds the template by its number, so registration has to come first.
    platform::ui::RegisterDialogTemplate(CListDialog::kTemplate, std::move(*parsed));
    Log log;
    CPageSetList pages;
    pages.AddPage(u"First", 1, new CFakePage(log, "A", 1));
    pages.AddPage(u"Second", 2, new CFakePage(log, "B", 2));
    CListDialog dialog(pages);
    ASSERT_TRUE(dialog.Create(CListDialog::kTemplate, nullptr));
    EXPECT_EQ(pages.GetContainer(), dialog.GetSafeHwnd());

    auto* items =
        dynamic_cast<CListBox*>(CWnd::FromHandle(::GetDlgItem(dialog.GetSafeHwnd(), CListDialog::kList)));
    ASSERT_NE(items, nullptr);
    // The box is already filled when Create returns.
    ASSERT_EQ(items->GetCount(), 2);
    CString name;
    items->GetText(1, name);
    EXPECT_EQ(name, u"Second");

    items->SetCurSel(1);
    // SetCurSel does not notify the parent, so the test sends the selection change that a user's
    // click would cause.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CListDialog::kList, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(items->GetSafeHwnd()));
    ASSERT_NE(pages.GetCurrentPage(), nullptr);
    EXPECT_EQ(pages.GetCurrentPage()->GetId(), 2);
    CRect area;
    // Both rectangles are in screen coordinates, so they can be compared although the windows may
    // have different parents.
    dialog.GetDlgItem(CListDialog::kArea)->GetWindowRect(&area);
    CRect page;
    CWnd::FromHandle(pages.GetCurrentPage()->GetWindow())->GetWindowRect(&page);
    EXPECT_EQ(page, area);
    dialog.DestroyWindow();
    // The page list outlives the dialog's window, so the dialog must stop listening when it is
    // destroyed.
    EXPECT_FALSE(pages.IsSubscribed(&dialog));
}

} // namespace
