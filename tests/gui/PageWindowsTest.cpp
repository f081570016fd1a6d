/*
 * Exercises page windows under a real parent: pages built at run time from a dialog template, and
 * page objects that are dialogs themselves. A test creates a page below the fixture's recording
 * owner, sends messages straight to the page window and compares what comes up as WM_PAGESET with
 * PSC_RELAY. The suite setup registers the templates first, because Create finds a template by its
 * number. Other tests follow window handles and reference counts through Destroy and through the
 * death of the parent.
 */
#include "gui/lib/pageset/BaseCallbackWizardPage.h"
#include "gui/lib/pageset/BaseWizardPage.h"
#include "gui/lib/pageset/ImplPage.h"
#include "gui/lib/pageset/ImplRuntimePage.h"
#include "gui/lib/pageset/ImplWizardPage.h"
#include "gui/lib/pageset/PageSetCode.h"
#include "platform/ui/DialogTemplate.h"

#include "core/lib/utils/RefPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using lib::pageset::CBaseCallbackWizardPage;
using lib::pageset::CImplRuntimeDialogPage;

namespace
{

constexpr UINT kRuntimePage = 9201;
constexpr UINT kObjectPage = 9202;
constexpr int kLabel = 1002;
constexpr int kEdit = 1001;

struct CRelayed
{
    int pageId;
    UINT message;
    WPARAM wParam;
};

// A frame that keeps every record its pages relay.
class CRecordingOwner : public CWnd
{
public:
    std::vector<CRelayed> relayed;

    // All bits set stands for any wParam, so Count(message) adds up the records of one message and
    // Count(message, code) narrows them to one code. A wParam that really has all bits set cannot
    // be counted by itself.
    [[nodiscard]] long Count(UINT message, WPARAM wParam = ~WPARAM{0}) const
    {
        return std::count_if(relayed.begin(), relayed.end(),
                             [&](const CRelayed& r) {
                                 return r.message == message && (wParam == ~WPARAM{0} || r.wParam == wParam);
                             });
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Copies the compared values out of the record, so nothing here depends on it after the
        // call. Returning 0 keeps relays away from the base class; other messages pass through.
        if (message == WM_PAGESET && wParam == PSC_RELAY)
        {
            const auto* record = reinterpret_cast<const PageMessageRecord*>(lParam);
            relayed.push_back({record->pageId, record->message, record->wParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A page that is its own dialog, as the import grid pages are.
class CObjectPage : public lib::pageset::CImplWizardPage<lib::pageset::CImplDialogPage<lib::gui::CDialogEx>>
{
public:
    // Both counters belong to the test and must outlive the page, as the destructor writes through
    // m_deleted. Successive pages share them, so a second page takes deleted from 1 to 2.
    CObjectPage(int* commits, int* deleted)
        : CImplWizardPage(kObjectPage)
        , m_commits(commits)
        , m_deleted(deleted)
    {
    }
    ~CObjectPage() override { ++*m_deleted; }
    int Commit() override
    {
        ++*m_commits;
        return 1;
    }

private:
    int* m_commits;
    int* m_deleted;
};

// An ASSERT in a helper leaves only the helper: after a parse error nothing is registered under
// this id, and the failure shows the parser's message. On success the template is moved out, so
// parsed must not be read afterwards.
void RegisterTemplate(UINT id, const char16_t* text)
{
    CString error;
    auto parsed = platform::ui::ParseDialogTemplate(text, &error);
    ASSERT_TRUE(parsed.has_value()) << error.ToUtf8();
    platform::ui::RegisterDialogTemplate(id, std::move(*parsed));
}

class PageWindowsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (UINT id : {kRuntimePage, kObjectPage})
        {
            // Both ids get the same child dialog, with a bracketed key in front of the label's
            // text and a bracketed text in the edit that has to stay as it is.
            RegisterTemplate(id, u"DIALOG 0, 0, 200, 100\nSTYLE WS_CHILD\n"
                                 u"CONTROL \"[T_PAGE_LABEL]Label\", 1002, \"Static\", 0, 7, 7, 60, 8\n"
                                 u"CONTROL \"[T_USER_DATA]\", 1001, \"Edit\", WS_TABSTOP, 7, 20, 120, 14\n");
        }
    }
    void SetUp() override
    {
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, u"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }

    CRecordingOwner owner;
};

TEST_F(PageWindowsTest, RunTimePagesRelayTheirOwnMessagesAndNextPageTwice)
{
    const CRefPtr<api::IPage> page(new CImplRuntimeDialogPage<CBaseCallbackWizardPage>(kRuntimePage));
    ASSERT_EQ(page->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 1);
    const HWND window = page->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(owner.Count(WM_INITDIALOG), 1);
    EXPECT_EQ(owner.relayed.front().pageId, static_cast<int>(kRuntimePage));
    ::SendMessage(window, WM_INITDIALOG, 0, 0);
    EXPECT_EQ(owner.Count(WM_INITDIALOG), 1); // once, however often the page is initialised

    NMHDR header;
    header.hwndFrom = ::GetDlgItem(window, kEdit);
    header.idFrom = kEdit;
    struct Case
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        long relays;
    };
    // Each row gives a message and the number of relays it must cause. WM_USER - 1 and WM_APP + 1
    // lie just outside the relayed range, WM_USER and WM_APP are still inside. PSC_NEXTPAGE is the
    // one row that reaches the owner twice.
    const Case cases[] = {
        {WM_COMMAND, MAKEWPARAM(kEdit, EN_CHANGE), 0, 1},
        {WM_NOTIFY, kEdit, reinterpret_cast<LPARAM>(&header), 1},
        {WM_TIMER, 77, 0, 1},
        {WM_USER - 1, 0, 0, 0},
        {WM_USER, 0, 0, 1},
        {WM_INSTRUMENT_PROGRESS, 12, 0, 1},
        {WM_APP, 0, 0, 1},
        {WM_APP + 1, 0, 0, 0},
        {WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x"), 0},
        {WM_PAGESET, PSC_ACTIVATE, 0, 1},
        {WM_PAGESET, PSC_NEXTPAGE, 0, 2},
    };
    for (const Case& row : cases)
    {
        owner.relayed.clear();
        ::SendMessage(window, row.message, row.wParam, row.lParam);
        EXPECT_EQ(owner.Count(row.message), row.relays) << std::hex << row.message << " " << row.wParam;
    }

    int id = 0;
    ::SendMessage(window, WM_PAGESET, PSC_GETID, reinterpret_cast<LPARAM>(&id));
    // The id comes back through lParam and not as the return value.
    EXPECT_EQ(id, static_cast<int>(kRuntimePage));
    EXPECT_EQ(page->GetId(), static_cast<int>(kRuntimePage));
}

TEST_F(PageWindowsTest, RunTimePageTextsAreTranslatedButUserDataIsNot)
{
    const CRefPtr<api::IPage> page(new CImplRuntimeDialogPage<CBaseCallbackWizardPage>(kRuntimePage));
    ASSERT_EQ(page->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 1);
    CString label;
    CString edit;
    CWnd::FromHandle(::GetDlgItem(page->GetWindow(), kLabel))->GetWindowText(label);
    CWnd::FromHandle(::GetDlgItem(page->GetWindow(), kEdit))->GetWindowText(edit);
    EXPECT_EQ(label, u"Label"); // the key has no text in any language
    EXPECT_EQ(edit, u"[T_USER_DATA]");
    const DWORD style = static_cast<DWORD>(GetWindowLong(page->GetWindow(), GWL_STYLE));
    // Masking both bits and comparing with WS_CHILD alone checks two things: the page is a child,
    // and Create has left it hidden.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), WS_CHILD);
    EXPECT_TRUE(GetWindowLong(page->GetWindow(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

TEST_F(PageWindowsTest, RunTimePagesMakeOneWindowAndReportFailures)
{
    const CRefPtr<api::IPage> page(new CImplRuntimeDialogPage<CBaseCallbackWizardPage>(kRuntimePage));
    ASSERT_EQ(page->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 1);
    const HWND first = page->GetWindow();
    // A second Create answers 1 but keeps the window; the same handle and the single WM_INITDIALOG
    // show that nothing was built twice.
    EXPECT_EQ(page->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 1);
    EXPECT_EQ(page->GetWindow(), first);
    EXPECT_EQ(owner.Count(WM_INITDIALOG), 1);

    // No template is registered under 9299, so Create fails. The page object must stay usable
    // without a window: Move and OnPageEvent answer 0, and Move does so even with a null
    // rectangle.
    const CRefPtr<api::IPage> missing(new CImplRuntimeDialogPage<CBaseCallbackWizardPage>(9299));
    EXPECT_EQ(missing->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 0);
    EXPECT_EQ(missing->GetWindow(), nullptr);
    EXPECT_EQ(missing->Move(nullptr), 0);
    EXPECT_EQ(missing->OnPageEvent(WM_SETFOCUS, 0), 0);
    // A template that exists makes the window on a later try.
    EXPECT_EQ(missing->Create(owner.GetSafeHwnd(), static_cast<int>(kRuntimePage), WS_CHILD), 1);
    EXPECT_NE(missing->GetWindow(), nullptr);

    // CWnd has a runtime class but is no dialog, so the page refuses it although the template
    // exists. A null class fails in the same way.
    const CRefPtr<api::IPage> notADialog(
        new lib::pageset::CImplRuntimePage(RUNTIME_CLASS(CWnd), kRuntimePage));
    EXPECT_EQ(notADialog->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 0);
    const CRefPtr<api::IPage> noClass(new lib::pageset::CImplRuntimePage(nullptr, kRuntimePage));
    EXPECT_EQ(noClass->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 0);
}

TEST_F(PageWindowsTest, APageOutlivesTheWindowThatGoesWithItsParent)
{
    // References are counted by hand here so that the exact number can be checked. Two AddRef
    // calls give 2; Destroy gives up one and leaves 1 for the final Release. With a single
    // reference the page would be gone before GetRefCount is called.
    auto* page = new CImplRuntimeDialogPage<CBaseCallbackWizardPage>(kRuntimePage);
    page->AddRef();
    page->AddRef(); // one for the Destroy below
    ASSERT_EQ(page->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 1);
    const HWND window = page->GetWindow();
    // Destroying the parent takes the child window with it. The page has to notice and forget its
    // handle, or Move would work on a dead window.
    owner.DestroyWindow();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(page->GetWindow(), nullptr);
    RECT rect{0, 0, 10, 10};
    EXPECT_EQ(page->Move(&rect), 0);
    EXPECT_EQ(page->Destroy(), 1);
    EXPECT_EQ(page->GetRefCount(), 1);
    page->Release();
}

TEST_F(PageWindowsTest, WhiteRunTimeWizardPages)
{
    const CRefPtr<api::IPage> page(new CBaseWizardPage(static_cast<int>(kRuntimePage)));
    ASSERT_EQ(page->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 1);
    // FromHandlePermanent never makes a temporary wrapper, so the cast tests the class of the
    // page's real dialog object.
    auto* dialog = dynamic_cast<CBaseCallbackWizardPage*>(CWnd::FromHandlePermanent(page->GetWindow()));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetBackgroundColor(), COLORREF{0xFFFFFF});
    EXPECT_EQ(dialog->GetDialogBackground(), COLORREF{0xFFFFFF});
}

TEST_F(PageWindowsTest, PageObjectsRelayOnlyNextPageAndTheirInitialisation)
{
    int commits = 0;
    int deleted = 0;
    auto* page = new CObjectPage(&commits, &deleted);
    page->AddRef();
    ASSERT_EQ(page->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 1);
    const HWND window = page->GetWindow();
    EXPECT_EQ(owner.Count(WM_INITDIALOG), 1);
    // Drops the WM_INITDIALOG record, so the list then holds just what the five messages below
    // cause. Only PSC_NEXTPAGE goes up, and once, not twice as for a run-time page.
    owner.relayed.clear();

    ::SendMessage(window, WM_COMMAND, MAKEWPARAM(kEdit, EN_CHANGE), 0);
    ::SendMessage(window, WM_TIMER, 5, 0);
    ::SendMessage(window, WM_PAGESET, PSC_ACTIVATE, 0);
    ::SendMessage(window, WM_PAGESET, PSC_COMMIT, 0);
    ::SendMessage(window, WM_PAGESET, PSC_NEXTPAGE, 0);
    ASSERT_EQ(owner.relayed.size(), 1u);
    EXPECT_EQ(owner.relayed[0].wParam, WPARAM{PSC_NEXTPAGE});
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(page->WasActivated());
    int id = 0;
    ::SendMessage(window, WM_PAGESET, PSC_GETID, reinterpret_cast<LPARAM>(&id));
    EXPECT_EQ(id, static_cast<int>(kObjectPage));

    // Destroy as a page-set node does it: its window goes, the page stays.
    page->AddRef();
    // The count goes from 2 to 1, so the page survives its window and only the Release below
    // deletes it.
    EXPECT_EQ(page->Destroy(), 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(page->GetRefCount(), 1);
    EXPECT_EQ(deleted, 0);
    page->Release();
    EXPECT_EQ(deleted, 1);

    // The window goes with its parent: the page keeps no handle to it.
    auto* second = new CObjectPage(&commits, &deleted);
    second->AddRef();
    ASSERT_EQ(second->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 1);
    // The page now holds a single reference, so the later Destroy takes the count to 0 and deletes
    // it, although no window is left to destroy.
    owner.DestroyWindow();
    EXPECT_EQ(second->GetWindow(), nullptr);
    second->Destroy(); // without window: gives up the last reference
    EXPECT_EQ(deleted, 2);
}

// Every page template of the program's resources makes a page window.
TEST_F(PageWindowsTest, EveryPageTemplateOfTheResourcesBuilds)
{
    const std::filesystem::path folder = std::filesystem::path(ONDALIS_SOURCE_DIR) / "res" / "dialogs";
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            if (entry.path().extension() == ".dlg")
                files.push_back(entry.path());
        }
    }
    // directory_iterator gives no fixed order; sorting makes the first failure the same on each
    // run.
    std::sort(files.begin(), files.end());
    int pages = 0;
    for (const std::filesystem::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const CString text = CString::FromUtf8(bytes.str().c_str());
        CString error;
        const auto parsed = platform::ui::ParseDialogTemplate(text.GetString(), &error);
        ASSERT_TRUE(parsed.has_value()) << file << ": " << error.ToUtf8();
        // Templates without WS_CHILD are no pages and are checked for parsing only.
        if ((parsed->style & WS_CHILD) == 0)
            continue;
        ++pages;
        // The file name without its extension is the template number; stoi throws if it does not
        // start with one.
        const int id = std::stoi(file.stem().string());
        SCOPED_TRACE(file.string());
        // The test program need not hold the resources compiled in.
        platform::ui::RegisterDialogTemplate(static_cast<UINT>(id), *parsed);
        const CRefPtr<api::IPage> page(new CBaseWizardPage(id));
        ASSERT_EQ(page->Create(owner.GetSafeHwnd(), 0, WS_CHILD), 1);
        ASSERT_NE(page->GetWindow(), nullptr);
        EXPECT_EQ(CWnd::FromHandle(page->GetWindow())->GetParent(), &owner);
    }
    // Without a single page template the loop has proved nothing, so the test reports itself as
    // skipped instead of passed.
    if (pages == 0)
        GTEST_SKIP() << "no page templates in " << folder;
}

} // namespace
