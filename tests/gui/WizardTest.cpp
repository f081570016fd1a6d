/*
 * Runs a page wizard with logging pages and checks the order of its messages, its buttons, its
 * history and its layout. What the pages relay arrives in the wizard's OnPageCallback, while their
 * own hooks write through the global g_log, so one list shows both in the order they happened. A
 * test adds pages and either opens the wizard without a modal loop or runs DoModal with an action
 * prepared beforehand. Take empties the log between steps, so that each comparison covers one
 * step.
 */
#include "gui/lib/pageset/BaseWizard.h"
#include "gui/lib/pageset/ImplPageSetWizard.h"
#include "gui/shared/BaseDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using lib::pageset::CImplRuntimeDialogPage;
using Log = std::vector<std::string>;

namespace
{

constexpr UINT kWizardTemplate = 9100;
constexpr int kPageA = 9101;
constexpr int kPageB = 9102;
constexpr int kPageC = 9103;
constexpr int kMissingTemplate = 9199;
constexpr int kPageEdit = 1001;

// The pages have no link to the fixture, so their hooks reach its log through this pointer. It is
// null outside a test, and Write then drops the entry.
Log* g_log = nullptr;

std::string PageName(int pageId)
{
    // Turns 9101 into A and 9103 into C. Only ids close to kPageA give a letter: kMissingTemplate,
    // 9199, would become character 163.
    return std::string(1, static_cast<char>('A' + (pageId - kPageA)));
}

void Write(const std::string& entry)
{
    if (g_log != nullptr)
        g_log->push_back(entry);
}

std::string CodeName(WPARAM code)
{
    static const std::map<WPARAM, std::string> names = {
        {PSC_CANCEL, "CANCEL"},   {PSC_COMMIT, "COMMIT"},         {PSC_INIT, "INIT"},
        {PSC_SHOWN, "SHOWN"},     {PSC_SETDATA, "SETDATA"},       {PSC_ATTACH, "ATTACH"},
        {PSC_CREATED, "CREATED"}, {PSC_ACTIVATE, "ACTIVATE"},     {PSC_LEAVE, "LEAVE"},
        {PSC_BUTTONS, "BUTTONS"}, {PSC_SETBUTTONS, "SETBUTTONS"}, {PSC_NEXTPAGE, "NEXTPAGE"},
        {PSC_GETID, "GETID"},     {PSC_RELAY, "RELAY"},           {PSC_GETWIZARD, "GETWIZARD"}};
    const auto found = names.find(code);
    // An unlisted code is logged as its number, so an unexpected message still shows in a failed
    // comparison.
    return found != names.end() ? found->second : std::to_string(code);
}

void RegisterTemplate(UINT id, const char16_t* text)
{
    CString error;
    auto parsed = platform::ui::ParseDialogTemplate(text, &error);
    ASSERT_TRUE(parsed.has_value()) << error.ToUtf8();
    platform::ui::RegisterDialogTemplate(id, std::move(*parsed));
}

} // namespace

// A run-time page that writes its own hooks into the log.
class CLoggingPage : public lib::pageset::CBaseCallbackWizardPage
{
    DECLARE_DYNCREATE(CLoggingPage)
public:
    // Static, because a test adds pages without holding the window object that answers. 0 keeps
    // the normal answer; SetUp resets it, since the value would otherwise carry over into the next
    // test.
    static inline LRESULT s_leaveAnswer = 0;

    void OnActivatePage(bool first) override
    {
        CBaseCallbackWizardPage::OnActivatePage(first);
        Write(PageName(GetPageId()) + (first ? " OnActivatePage first" : " OnActivatePage again"));
    }
    void OnLeavePage(int) override { Write(PageName(GetPageId()) + " OnLeavePage"); }
    // 0 names no page, so the wizard goes on to the next one in the list.
    int GetNextPageId() override
    {
        Write(PageName(GetPageId()) + " GetNextPageId");
        return 0;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base class runs first, so OnLeavePage is still called and logged; only the answer is
        // replaced afterwards. A nonzero answer to PSC_LEAVE refuses the change of page.
        const LRESULT result = CBaseCallbackWizardPage::WindowProc(message, wParam, lParam);
        if (message == WM_PAGESET && wParam == PSC_LEAVE && s_leaveAnswer != 0)
            return s_leaveAnswer;
        return result;
    }
};

IMPLEMENT_DYNCREATE(CLoggingPage, lib::pageset::CBaseCallbackWizardPage)

namespace
{

// Writes the initialisation and every WM_PAGESET that its pages relay; can change what they ask.
class CTestWizard : public lib::pageset::CImplPageSetWizard<shared::CBaseDialog>
{
public:
    CTestWizard()
        : CImplPageSetWizard(kWizardTemplate)
    {
    }

    int AddLoggingPage(const CString& name, int templateId)
    {
        return AddRuntimePage(name, new CImplRuntimeDialogPage<CLoggingPage>(templateId));
    }

    // For PSC_NEXTPAGE lParam points to the id of the next page, for PSC_BUTTONS to the button
    // bits, and writing there changes what the wizard does. With redirectTo and clearOnButtons at
    // 0 the values stay as they are. Messages other than WM_INITDIALOG and WM_PAGESET are not
    // logged, which keeps the compared lists short.
    LRESULT OnPageCallback(HWND, int pageId, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG)
            Write(PageName(pageId) + " INITDIALOG");
        if (message != WM_PAGESET)
            return 0;
        Write(PageName(pageId) + " " + CodeName(wParam));
        if (wParam == PSC_SETDATA)
            lastData = reinterpret_cast<void*>(lParam);
        if (wParam == PSC_NEXTPAGE && redirectTo != 0)
            *reinterpret_cast<int*>(lParam) = redirectTo;
        if (wParam == PSC_BUTTONS)
            *reinterpret_cast<int*>(lParam) &= ~clearOnButtons;
        return 0;
    }

    // In client coordinates of the wizard; an empty rectangle if there is no such button.
    [[nodiscard]] CRect ButtonRect(unsigned bit)
    {
        CRect rect;
        CButton* button = GetButton(bit);
        if (button == nullptr)
            return rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect;
    }
    [[nodiscard]] bool ButtonEnabled(unsigned bit) { return GetButton(bit)->IsWindowEnabled() != FALSE; }
    [[nodiscard]] int CurrentPageId() const
    {
        api::IPage* page = GetPageList()->GetCurrentPage();
        return page != nullptr ? page->GetId() : 0;
    }

    int redirectTo = 0;
    int clearOnButtons = 0;
    void* lastData = nullptr;
};

class WizardTest : public ::testing::Test
{
public:
    // Goes through the wizard's command handling instead of calling it directly. Both methods must
    // be public: the test classes derive from this one and could not form &WizardTest::Next from a
    // protected member.
    void Next() { wizard.SendMessage(WM_COMMAND, lib::pageset::kWizardNextId); }
    void Previous() { wizard.SendMessage(WM_COMMAND, lib::pageset::kWizardPreviousId); }

protected:
    static void SetUpTestSuite()
    {
        RegisterTemplate(kWizardTemplate,
                         u"DIALOG 0, 0, 320, 200\nSTYLE WS_POPUP | WS_CAPTION\nCAPTION \"Wizard\"\n");
        for (int id : {kPageA, kPageB, kPageC})
        {
            RegisterTemplate(static_cast<UINT>(id),
                             u"DIALOG 0, 0, 300, 150\nSTYLE WS_CHILD\n"
                             u"CONTROL \"Name\", IDC_STATIC, \"Static\", 0, 7, 7, 60, 8\n"
                             u"CONTROL \"\", 1001, \"Edit\", WS_TABSTOP, 7, 20, 120, 14\n");
        }
    }
    void SetUp() override
    {
        g_log = &log;
        CLoggingPage::s_leaveAnswer = 0;
    }
    void TearDown() override
    {
        // The window goes while g_log still points to the log, so entries written during its
        // destruction have a place. The pointer is cleared before the log itself is destroyed.
        if (wizard.GetSafeHwnd() != nullptr)
            wizard.DestroyWindow();
        g_log = nullptr;
    }

    void AddThreePages()
    {
        ASSERT_EQ(wizard.AddLoggingPage(u"A", kPageA), 1);
        ASSERT_EQ(wizard.AddLoggingPage(u"B", kPageB), 1);
        ASSERT_EQ(wizard.AddLoggingPage(u"C", kPageC), 1);
    }
    void Open() { ASSERT_TRUE(wizard.Create(kWizardTemplate, nullptr)); }
    // The entries written since the last call.
    Log Take() { return std::exchange(log, {}); }

    Log log;
    CTestWizard wizard;
};

TEST_F(WizardTest, MessageOrderOfStartNextAndPrevious)
{
    int data = 0;
    wizard.SetWizardData(&data);
    AddThreePages();
    Open();
    // The page's window is made first, then the page is attached, given its data and activated.
    // The buttons come last, so the owner can change them for a page that is already active.
    const Log start = {"A INITDIALOG",           "A ATTACH", "A SETDATA", "A CREATED", "A ACTIVATE",
                       "A OnActivatePage first", "A BUTTONS"};
    EXPECT_EQ(Take(), start);
    EXPECT_EQ(wizard.lastData, &data);
    wizard.Start(); // again: the first page is current already
    EXPECT_TRUE(Take().empty());

    Next();
    // The owner sees NEXTPAGE twice before the page's own hook is asked. B gets its window only
    // now that it is first reached, and only after A has been left.
    const Log next = {
        "A NEXTPAGE", "A NEXTPAGE", "A GetNextPageId", "A LEAVE",    "A OnLeavePage",          "B INITDIALOG",
        "B ATTACH",   "B SETDATA",  "B CREATED",       "B ACTIVATE", "B OnActivatePage first", "B BUTTONS"};
    EXPECT_EQ(Take(), next);

    // Going back asks no page for a next one: it follows the history.
    Previous();
    // A has its window already, so INITDIALOG and CREATED are missing and its hook reports a
    // repeated activation. On a return ATTACH comes after the activation, not before it.
    const Log previous = {"B LEAVE",  "B OnLeavePage", "A SETDATA", "A ACTIVATE", "A OnActivatePage again",
                          "A ATTACH", "A BUTTONS"};
    EXPECT_EQ(Take(), previous);
    EXPECT_EQ(wizard.CurrentPageId(), kPageA);
}

TEST_F(WizardTest, ButtonsFollowThePlaceInTheList)
{
    AddThreePages();
    Open();
    struct Step
    {
        void (WizardTest::*move)();
        int page;
        unsigned enabled;
        size_t history;
    };
    // The last number is how many steps Previous can still undo. Next on the last page and
    // Previous on the first change nothing, not even the history.
    const Step steps[] = {
        {nullptr, kPageA, WB_NEXT | WB_CANCEL, 0},
        {&WizardTest::Next, kPageB, WB_NEXT | WB_PREVIOUS | WB_CANCEL, 1},
        {&WizardTest::Next, kPageC, WB_FINISH | WB_PREVIOUS | WB_CANCEL, 2},
        {&WizardTest::Next, kPageC, WB_FINISH | WB_PREVIOUS | WB_CANCEL, 2}, // no page after the last
        {&WizardTest::Previous, kPageB, WB_NEXT | WB_PREVIOUS | WB_CANCEL, 1},
        {&WizardTest::Previous, kPageA, WB_NEXT | WB_CANCEL, 0},
        {&WizardTest::Previous, kPageA, WB_NEXT | WB_CANCEL, 0}, // empty history
    };
    for (const Step& step : steps)
    {
        if (step.move != nullptr)
            (this->*step.move)();
        EXPECT_EQ(wizard.CurrentPageId(), step.page);
        EXPECT_EQ(wizard.GetEnabledButtons(), step.enabled) << step.page;
        EXPECT_EQ(wizard.GetHistory().size(), step.history) << step.page;
        for (unsigned bit : {WB_NEXT, WB_PREVIOUS, WB_FINISH, WB_CANCEL})
            EXPECT_EQ(wizard.ButtonEnabled(bit), (step.enabled & bit) != 0) << step.page << " bit " << bit;
    }

    // The low word holds the bits to take away and the high word those to add: NEXT and CANCEL
    // become FINISH and CANCEL.
    wizard.SendMessage(WM_PAGESET, PSC_SETBUTTONS, MAKELONG(WB_NEXT, WB_FINISH));
    EXPECT_EQ(wizard.GetEnabledButtons(), WB_FINISH | WB_CANCEL);
    wizard.ClearHistory();
    wizard.ChangeEnabledButtons(0, WB_PREVIOUS);
    // The history is empty already, so there is nothing to remove; Previous must end up disabled
    // all the same.
    wizard.ClearHistory();
    EXPECT_FALSE(wizard.ButtonEnabled(WB_PREVIOUS));
    void* self = nullptr;
    wizard.SendMessage(WM_PAGESET, PSC_GETWIZARD, reinterpret_cast<LPARAM>(&self));
    // The wizard answers with its address as a CImplPageSetWizard. The inner cast is needed
    // because addresses of different base classes of one object need not be equal once they are
    // void pointers.
    EXPECT_EQ(self, static_cast<void*>(
                        static_cast<lib::pageset::CImplPageSetWizard<shared::CBaseDialog>*>(&wizard)));
}

TEST_F(WizardTest, OnePageAndNoPage)
{
    ASSERT_EQ(wizard.AddLoggingPage(u"A", kPageA), 1);
    Open();
    // A single page is first and last at once, so Finish takes the place of Next and Previous
    // stays disabled.
    EXPECT_EQ(wizard.GetEnabledButtons(), WB_FINISH | WB_CANCEL);

    CTestWizard empty;
    ASSERT_TRUE(empty.Create(kWizardTemplate, nullptr));
    // A wizard without pages still opens. Next is enabled but leads nowhere, and GoNext answers 0.
    EXPECT_EQ(empty.GetEnabledButtons(), WB_NEXT | WB_CANCEL);
    empty.SendMessage(WM_COMMAND, lib::pageset::kWizardNextId);
    EXPECT_EQ(empty.GetPageList()->GetCurrentPage(), nullptr);
    EXPECT_EQ(empty.GoNext(), 0);
    empty.DestroyWindow();
}

TEST_F(WizardTest, TheOwnerChangesButtonsAndRedirectsNextOnly)
{
    AddThreePages();
    // Set before Open, because the first PSC_BUTTONS already comes while the wizard opens.
    wizard.clearOnButtons = WB_NEXT;
    Open();
    EXPECT_FALSE(wizard.ButtonEnabled(WB_NEXT));
    wizard.clearOnButtons = 0;

    wizard.redirectTo = 9999; // names no page: the wizard stays
    Next();
    EXPECT_EQ(wizard.CurrentPageId(), kPageA);
    // The target is looked up before the page is left, so A gets no LEAVE for a step that cannot
    // be made.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A LEAVE"), 0);

    wizard.redirectTo = kPageC;
    Next();
    EXPECT_EQ(wizard.CurrentPageId(), kPageC);
    Take();
    // redirectTo still names C, yet Previous ignores it and asks no page. The step from A to C put
    // only A into the history, so the skipped B is not visited.
    Previous();
    EXPECT_EQ(wizard.CurrentPageId(), kPageA);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C NEXTPAGE"), 0);
    EXPECT_TRUE(wizard.GetHistory().empty());
}

TEST_F(WizardTest, APageThatRefusesToBeLeftKeepsTheWizard)
{
    AddThreePages();
    Open();
    CLoggingPage::s_leaveAnswer = 1;
    Next();
    EXPECT_EQ(wizard.CurrentPageId(), kPageA);
    // A refused step must leave no entry, or Previous would later lead from A to A.
    EXPECT_TRUE(wizard.GetHistory().empty());
    EXPECT_EQ(wizard.GetEnabledButtons(), WB_NEXT | WB_CANCEL);
}

TEST_F(WizardTest, FinishCommitsEveryPageOnce)
{
    AddThreePages();
    Open();
    Next();
    Next();
    Take();
    wizard.SendMessage(WM_COMMAND, IDOK);
    // Pages are committed in list order, and the wizard remembers it: a second IDOK and
    // CommitPages send nothing more, though CommitPages still answers 1.
    EXPECT_EQ(Take(), (Log{"A COMMIT", "B COMMIT", "C COMMIT"}));
    EXPECT_FALSE(wizard.IsWindowVisible());
    wizard.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(wizard.CommitPages(), 1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(WizardTest, ModalFinishAndCancelEndWithTheirResults)
{
    AddThreePages();
    // Prepared beforehand, because DoModal does not return until the dialog ends; the action runs
    // inside its loop.
    platform::ui::testing::RunWhenModal([this] { wizard.SendMessage(WM_COMMAND, IDCANCEL); });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A COMMIT"), 0);

    CTestWizard second;
    ASSERT_EQ(second.AddLoggingPage(u"A", kPageA), 1);
    platform::ui::testing::RunWhenModal(
        [&second] { platform::ui::testing::Click(second.GetButton(WB_FINISH)->GetSafeHwnd()); });
    EXPECT_EQ(second.DoModal(), IDOK);
}

TEST_F(WizardTest, EscapeAndTheCloseBoxFollowTheCancelButton)
{
    AddThreePages();
    bool stayedWhileDisabled = false;
    platform::ui::testing::RunWhenModal(
        [this, &stayedWhileDisabled]
        {
            HWND edit = ::GetDlgItem(wizard.GetPageList()->GetCurrentPage()->GetWindow(), kPageEdit);
            // With Cancel disabled, Escape and WM_CLOSE must both be ignored. Once it is enabled
            // again, the same key ends the dialog.
            wizard.SetEnabledButtons(WB_NEXT);
            platform::ui::testing::SendKey(edit, Qt::Key_Escape);
            wizard.SendMessage(WM_CLOSE);
            stayedWhileDisabled = wizard.IsWindowVisible() != FALSE;
            wizard.SetEnabledButtons(WB_NEXT | WB_CANCEL);
            platform::ui::testing::SendKey(edit, Qt::Key_Escape);
            // Ends the loop with a result that no button gives, so a failure shows as a wrong
            // result and not as a test that hangs.
            if (wizard.IsWindowVisible())
                wizard.EndDialog(-5); // Escape did not cancel
        });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayedWhileDisabled);

    CTestWizard closing;
    closing.AddLoggingPage(u"A", kPageA);
    platform::ui::testing::RunWhenModal([&closing] { closing.SendMessage(WM_CLOSE); });
    EXPECT_EQ(closing.DoModal(), IDCANCEL);
}

TEST_F(WizardTest, EnterInAPageFinishesOnlyWhileFinishIsEnabled)
{
    AddThreePages();
    // No count gives -1, so the value would show that the action never ran.
    long commitsBeforeLastPage = -1;
    platform::ui::testing::RunWhenModal(
        [this, &commitsBeforeLastPage]
        {
            // Looked up anew at each call, since Next changes the current page and with it the
            // edit.
            const auto edit = [this]
            { return ::GetDlgItem(wizard.GetPageList()->GetCurrentPage()->GetWindow(), kPageEdit); };
            platform::ui::testing::SendKey(edit(), Qt::Key_Return);
            commitsBeforeLastPage = std::count(log.begin(), log.end(), "A COMMIT");
            Next();
            Next();
            platform::ui::testing::SendKey(edit(), Qt::Key_Return);
            if (wizard.IsWindowVisible())
                wizard.EndDialog(-5); // Enter did not finish
        });
    EXPECT_EQ(wizard.DoModal(), IDOK);
    EXPECT_EQ(commitsBeforeLastPage, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C COMMIT"), 1);

    CTestWizard cancelled;
    cancelled.AddLoggingPage(u"A", kPageA);
    platform::ui::testing::RunWhenModal([&cancelled] { cancelled.SendMessage(WM_PAGESET, PSC_CANCEL); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

TEST_F(WizardTest, ARemovedPageLeavesTheCurrentPlaceAndTheHistory)
{
    AddThreePages();
    Open();
    Next();
    Next();
    ASSERT_EQ(wizard.GetHistory().size(), 2u);
    // Kept only for comparing: after RemovePage the page may be gone, so the pointer must not be
    // followed.
    api::IPage* a = wizard.GetPageList()->FindPage(u"A");
    EXPECT_EQ(wizard.GetPageList()->RemovePage(u"A"), 1);
    EXPECT_EQ(std::count(wizard.GetHistory().begin(), wizard.GetHistory().end(), a), 0);

    const HWND c = wizard.GetPageList()->FindPage(u"C")->GetWindow();
    EXPECT_EQ(wizard.GetPageList()->RemovePage(u"C"), 1);
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(wizard.GetPageList()->GetCurrentPage(), nullptr);
    // Removing the current page left none current, but the history still holds B, so Previous
    // leads there and uses up the last entry.
    Previous();
    EXPECT_EQ(wizard.CurrentPageId(), kPageB);
    EXPECT_TRUE(wizard.GetHistory().empty());
}

TEST_F(WizardTest, APageListHandedToTheWizardOutlivesIt)
{
    lib::pageset::CWizardPageSetList shared;
    {
        CTestWizard borrowing;
        // Has to come before AddLoggingPage, so that the page goes into shared. With false the
        // list stays with the caller: it still has its page after the wizard is gone.
        ASSERT_EQ(borrowing.SetPageList(&shared, false), 1);
        ASSERT_EQ(borrowing.AddLoggingPage(u"A", kPageA), 1);
        ASSERT_TRUE(borrowing.Create(kWizardTemplate, nullptr));
        EXPECT_EQ(shared.GetCurrentPage()->GetId(), kPageA);
        borrowing.DestroyWindow();
    }
    EXPECT_EQ(shared.GetCount(), 1);
    EXPECT_EQ(shared.GetOwnerWindow(), nullptr);
    // Events raised now reach no wizard.
    EXPECT_EQ(shared.AddPage(new CImplRuntimeDialogPage<CLoggingPage>(kPageB)), 1);
    EXPECT_EQ(shared.RemovePage(u"A"), 1);
}

TEST_F(WizardTest, APageWhoseTemplateIsMissingShowsAnEmptyArea)
{
    ASSERT_EQ(wizard.AddLoggingPage(u"A", kPageA), 1);
    ASSERT_EQ(wizard.AddLoggingPage(u"missing", kMissingTemplate), 1);
    Open();
    Next();
    // The step is made although no window could be built: the page is current with a null window,
    // another Create fails again, and Previous works as usual.
    EXPECT_EQ(wizard.CurrentPageId(), kMissingTemplate);
    EXPECT_EQ(wizard.GetPageList()->GetCurrentPage()->GetWindow(), nullptr);
    EXPECT_EQ(wizard.GetPageList()->GetCurrentPage()->Create(wizard.GetSafeHwnd(), 0, WS_CHILD), 0);
    Previous();
    EXPECT_EQ(wizard.CurrentPageId(), kPageA);
}

TEST_F(WizardTest, ButtonBarAndPageArea)
{
    AddThreePages();
    Open();
    CRect client;
    wizard.GetClientRect(&client);
    const CRect previous = wizard.ButtonRect(WB_PREVIOUS);
    const CRect next = wizard.ButtonRect(WB_NEXT);
    const CRect finish = wizard.ButtonRect(WB_FINISH);
    const CRect cancel = wizard.ButtonRect(WB_CANCEL);
    // Buttons are 75 wide and 24 high, with 8 between them and to the edges. From the left that
    // gives 8 to 83, then 83 + 8 = 91 to 166; the right-hand pair takes the same distances off the
    // client width.
    EXPECT_EQ(previous, CRect(8, client.bottom - 32, 83, client.bottom - 8));
    EXPECT_EQ(next, CRect(91, client.bottom - 32, 166, client.bottom - 8));
    EXPECT_EQ(finish, CRect(client.right - 83, client.bottom - 32, client.right - 8, client.bottom - 8));
    EXPECT_EQ(cancel, CRect(client.right - 166, client.bottom - 32, client.right - 91, client.bottom - 8));
    EXPECT_EQ(wizard.GetShownButtons(), WB_NEXT | WB_PREVIOUS | WB_FINISH | WB_CANCEL);
    EXPECT_FALSE(wizard.GetButton(WB_APPLY)->IsWindowVisible() && wizard.IsWindowVisible());
    EXPECT_EQ(CString(u"&Next"),
              [&]
              {
                  CString t;
                  wizard.GetButton(WB_NEXT)->GetWindowText(t);
                  return t;
              }());

    CRect page;
    CWnd::FromHandle(wizard.GetPageList()->GetCurrentPage()->GetWindow())->GetWindowRect(&page);
    wizard.ScreenToClient(&page);
    // The page area ends 38 above the bottom, 6 above the top of the buttons.
    EXPECT_EQ(page, CRect(0, 0, client.right, client.bottom - 38));

    CRect window;
    wizard.GetWindowRect(&window);
    // Window height less client height is the frame, so the client area becomes 20 high. That is
    // less than the 38 of the button bar, and no button is shown.
    wizard.SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - client.Height() + 20,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(wizard.GetShownButtons(), 0u);
}

} // namespace

namespace
{

TEST_F(WizardTest, TheBannerWizardPlacesWhitePagesBelowItsHeader)
{
    CBaseWizard banner(kWizardTemplate);
    // A template number of 0 is refused, so A becomes the first page.
    EXPECT_EQ(banner.AddDialogPage(u"none", 0), 0);
    ASSERT_EQ(banner.AddDialogPage(u"A", kPageA), 1);
    ASSERT_TRUE(banner.Create(kWizardTemplate, nullptr));
    ASSERT_NE(banner.GetBanner().GetSafeHwnd(), nullptr);
    platform::ui::testing::PumpEvents(); // the header's posted WM_SIZE places page and buttons again

    CRect header;
    banner.GetBanner().GetWindowRect(&header);
    CRect client;
    banner.GetClientRect(&client);
    CWnd* page = CWnd::FromHandle(banner.GetPageList()->GetCurrentPage()->GetWindow());
    CRect pageRect;
    page->GetWindowRect(&pageRect);
    banner.ScreenToClient(&pageRect);
    // The banner takes the top of the client area, so the page starts at the banner's height
    // instead of at 0; its lower edge is the same as without a banner.
    EXPECT_EQ(pageRect.top, header.Height());
    EXPECT_EQ(pageRect.bottom, client.bottom - 38);
    auto* white = dynamic_cast<lib::pageset::CBaseCallbackWizardPage*>(page);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetBackgroundColor(), COLORREF{0xFFFFFF});

    CRect finish;
    banner.GetButton(WB_FINISH)->GetWindowRect(&finish);
    banner.ScreenToClient(&finish);
    EXPECT_EQ(finish.bottom, client.bottom - 8);
    banner.DestroyWindow();
}

} // namespace
