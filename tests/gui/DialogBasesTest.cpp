/*
 * Drives the dialog base classes on real windows built from two text templates that the suite
 * registers once, together with a small test language. Creating a dialog fills its controls from
 * member strings and translates bracketed keys; the tests then send messages, keys or a resize and
 * read the windows back. They cover translation, modal and child key handling, anchoring, enable
 * groups, re-creation of a dialog object and the banner of header dialogs. The last test checks
 * pure centring arithmetic and needs no window.
 */
#include "core/lib/translate/TranslateController.h"
#include "gui/lib/gui/DialogEx.h"
#include "gui/shared/BaseHeaderDialog.h"
#include "gui/shared/DialogCentring.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/testing/GuiTest.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace
{

using platform::ui::testing::PumpEvents;
using platform::ui::testing::RunWhenModal;
using platform::ui::testing::SendKey;

constexpr UINT IDD_TOP = 9101;
constexpr UINT IDD_PAGE = 9102;
constexpr int IDC_LABEL = 1001;
constexpr int IDC_NAME = 1002;
constexpr int IDC_LONG = 1003;
constexpr int IDC_CHECK = 1004;
constexpr int IDC_MEMBER = 1005;
constexpr int IDC_INVERTED = 1006;
constexpr int IDC_UNIT = 1007;

constexpr char16_t kTopTemplate[] = uR"(DIALOG 0, 0, 200, 120
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "[T_GUI_CAPTION]"
CONTROL "[T_GUI_LABEL]: x", 1001, "Static", SS_LEFT, 7, 7, 60, 8
CONTROL "", 1002, "Edit", WS_BORDER | WS_TABSTOP, 70, 7, 100, 12
CONTROL "", 1003, "Static", SS_LEFT, 7, 22, 60, 8
CONTROL "[T_GUI_CHECK]", 1004, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 40, 60, 10
CONTROL "Member", 1005, "Button", BS_AUTOCHECKBOX, 7, 55, 60, 10
CONTROL "Inverted", 1006, "Button", BS_AUTOCHECKBOX, 7, 70, 60, 10
CONTROL "", 1007, "ComboBox", CBS_DROPDOWN | WS_TABSTOP, 70, 40, 100, 60
CONTROL "OK", IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 100, 50, 14
CONTROL "Cancel", IDCANCEL, "Button", WS_TABSTOP, 145, 100, 50, 14
)";

constexpr char16_t kPageTemplate[] = uR"(DIALOG 0, 0, 150, 60
STYLE WS_CHILD | WS_VISIBLE
CONTROL "", 1002, "Edit", WS_BORDER | WS_TABSTOP, 7, 7, 100, 12
CONTROL "OK", IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 30, 50, 14
CONTROL "Cancel", IDCANCEL, "Button", WS_TABSTOP, 60, 30, 50, 14
)";

// Supplies strings with brackets in them through data exchange, so that a test can tell which
// controls get translated and which keep their text as given.
class CTopDialog : public shared::CBaseDialog
{
public:
    CTopDialog()
        : shared::CBaseDialog(IDD_TOP)
    {
    }

    CString m_name = u"Pump [T_GUI_LABEL] 1";
    CString m_long;
    CString m_unit = u"mm/s[rms]";

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The three strings below are moved on top of whatever the base class exchanges; on
        // creation they flow from the members into the controls.
        shared::CBaseDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDX_Text(pDX, IDC_LONG, m_long);
        DDX_CBString(pDX, IDC_UNIT, m_unit);
    }
};

class CHeaderDialog : public shared::CBaseHeaderDialog
{
public:
    explicit CHeaderDialog(int bitmapId)
        : shared::CBaseHeaderDialog(IDD_TOP)
    {
        // Set in the constructor because the banner is attached while the dialog is being created;
        // by then the id must be known.
        SetHeaderBitmapId(bitmapId);
    }
    // Counts the calls, so that a test can tell no banner (0) from one attached exactly once (1).
    void OnHeaderAttached() override { ++headerAttached; }
    int headerAttached = 0;
};

CString WindowText(const CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return text;
}

class DialogBasesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Templates must be registered before a test calls Create or DoModal, since dialogs refer
        // to them by id alone.
        Register(IDD_TOP, kTopTemplate);
        Register(IDD_PAGE, kPageTemplate);
        auto& controller = lib::translate::CTranslateController::Instance();
        auto* language = new lib::translate::CTranslateLanguage(u"GuiTestLanguage");
        language->SetText(u"T_GUI_CAPTION", u"Settings");
        language->SetText(u"T_GUI_LABEL", u"Name");
        language->SetText(u"T_GUI_CHECK", u"Enabled");
        controller.AddLanguage(language);
        const auto& languages = controller.GetLanguages();
        // SelectLanguage takes an index, and the new language's position depends on what the
        // controller already holds, so it is looked up by name.
        for (std::size_t i = 0; i < languages.size(); ++i)
        {
            if (languages[i]->GetName() == u"GuiTestLanguage")
            {
                ASSERT_TRUE(controller.SelectLanguage(static_cast<int>(i)));
            }
        }
    }

    static void Register(UINT id, const char16_t* text)
    {
        CString error;
        auto parsed = platform::ui::ParseDialogTemplate(text, &error);
        // A failed assertion leaves just this helper, so the id stays unregistered and the
        // parser's message is printed.
        ASSERT_TRUE(parsed.has_value()) << error.ToUtf8();
        platform::ui::RegisterDialogTemplate(id, std::move(*parsed));
    }
};

TEST_F(DialogBasesTest, CaptionAndLabelsAreTranslatedOnceAndUserDataIsLeftAlone)
{
    CTopDialog dlg;
    dlg.m_long = CString(u"[T_GUI_LABEL] ") + CString(std::u16string(300, u'x').c_str());
    ASSERT_TRUE(dlg.Create(IDD_TOP));

    EXPECT_EQ(WindowText(&dlg), u"Settings");
    EXPECT_EQ(WindowText(dlg.GetDlgItem(IDC_LABEL)), u"Name: x");
    EXPECT_EQ(WindowText(dlg.GetDlgItem(IDC_CHECK)), u"Enabled");
    // Edits and combo boxes hold the user's data, which may hold brackets.
    EXPECT_EQ(WindowText(dlg.GetDlgItem(IDC_NAME)), u"Pump [T_GUI_LABEL] 1");
    EXPECT_EQ(WindowText(dlg.GetDlgItem(IDC_UNIT)), u"mm/s[rms]");
    // A long label is translated whole, not cut.
    const CString longLabel = WindowText(dlg.GetDlgItem(IDC_LONG));
    // The 14 characters of "[T_GUI_LABEL] " become the 5 of "Name ", and the 300 x's follow
    // untouched: 5 + 300 = 305.
    EXPECT_EQ(longLabel.GetLength(), 305);
    EXPECT_EQ(longLabel.Left(5), u"Name ");

    // Put a key back into the label and run the initialisation again by hand: the key has to
    // survive, because a window that was already translated is not translated a second time.
    dlg.SetDlgItemText(IDC_LABEL, u"[T_GUI_CHECK]");
    dlg.OnInitDialog();
    EXPECT_EQ(WindowText(dlg.GetDlgItem(IDC_LABEL)), u"[T_GUI_CHECK]");
    dlg.DestroyWindow();
}

TEST_F(DialogBasesTest, SetItemTextChangesTheCaptionOrAControl)
{
    CTopDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TOP));
    // With wParam 0 the text goes to the dialog's own caption; otherwise wParam is the id of the
    // control to change. lParam points to the text.
    dlg.SendMessage(WM_SET_ITEM_TEXT, 0, reinterpret_cast<LPARAM>(u"New caption"));
    dlg.SendMessage(WM_SET_ITEM_TEXT, IDC_LABEL, reinterpret_cast<LPARAM>(u"New label"));
    EXPECT_EQ(WindowText(&dlg), u"New caption");
    EXPECT_EQ(WindowText(dlg.GetDlgItem(IDC_LABEL)), u"New label");
    dlg.DestroyWindow();
}

TEST_F(DialogBasesTest, TopLevelDialogEndsOnEnterAndEscape)
{
    struct Case
    {
        Qt::Key key;
        INT_PTR result;
    };
    for (const Case c : {Case{Qt::Key_Return, IDOK}, Case{Qt::Key_Escape, IDCANCEL}})
    {
        CTopDialog dlg;
        // DoModal blocks until the dialog ends, so the key press has to be arranged beforehand and
        // runs from inside the modal loop.
        RunWhenModal(
            [&]
            {
                EXPECT_TRUE(dlg.IsEnterAllowed());
                EXPECT_TRUE(dlg.IsEscapeAllowed());
                // The key is sent to the edit control rather than to the dialog, so the dialog has
                // to pick it up from a focused child. Return then ends it with IDOK and Escape
                // with IDCANCEL.
                SendKey(dlg.GetDlgItem(IDC_NAME)->m_hWnd, c.key);
            });
        EXPECT_EQ(dlg.DoModal(), c.result);
    }
}

// The page template has OK and Cancel buttons too, so it is being a child window, not a lack of
// buttons, that must keep the keys from closing it.
TEST_F(DialogBasesTest, ChildPageIsNotEndedByEnterOrEscape)
{
    CTopDialog frame;
    ASSERT_TRUE(frame.Create(IDD_TOP));
    frame.ShowWindow(SW_SHOW);
    lib::gui::CDialogEx page;
    ASSERT_TRUE(page.Create(IDD_PAGE, &frame));
    EXPECT_FALSE(page.IsEnterAllowed());
    EXPECT_FALSE(page.IsEscapeAllowed());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
    {
        SendKey(page.GetDlgItem(IDC_NAME)->m_hWnd, key);
        PumpEvents();
        EXPECT_TRUE(page.IsWindowVisible());
        // Ending a dialog could hide it or destroy it, so both visibility and the handle are
        // checked after each key.
        EXPECT_NE(page.m_hWnd, nullptr);
    }
    page.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(DialogBasesTest, PlainDialogIsCreatableByClassName)
{
    // Goes through the runtime class registry by name. Such an object has had no template given to
    // it, hence template id 0.
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(u"CDialogEx"));
    auto* dialog = dynamic_cast<lib::gui::CDialogEx*>(object.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTemplateId(), 0u);
    EXPECT_FALSE(dialog->IsModified());
}

TEST_F(DialogBasesTest, AnchoredControlsKeepTheirDistancesWhenTheDialogIsResized)
{
    using lib::gui::CAnchor;
    struct Case
    {
        int control;
        int flags;
        // Expected change of left, top, right, bottom for a growth of (dx, dy).
        int left, top, right, bottom;
    };
    constexpr int dx = 40;
    constexpr int dy = 30;
    // With no flags the left and top edges stay while right and bottom follow the growth: 0, 0,
    // 40, 30. kKeepWidth with kRightFree moves both vertical edges by 40, and kKeepVertical holds
    // top and bottom. kLeftFree with kTopFree gives the same result as no flags. kKeepWidth with
    // kLeftFree and kBottomFree leaves the control where it was.
    const Case cases[] = {
        {IDC_NAME, 0, 0, 0, dx, dy}, // stretches both ways
        {IDOK, CAnchor::kKeepWidth | CAnchor::kRightFree | CAnchor::kKeepVertical, dx, 0, dx,
         0},                                                              // slides right
        {IDCANCEL, CAnchor::kLeftFree | CAnchor::kTopFree, 0, 0, dx, dy}, // only right and bottom
        {IDC_LABEL, CAnchor::kKeepWidth | CAnchor::kLeftFree | CAnchor::kBottomFree, 0, 0, 0, 0},
    };
    CTopDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TOP));
    std::vector<CRect> before;
    for (const Case& c : cases)
    {
        // The anchor is added and the rectangle measured before the resize, so both refer to the
        // same starting layout.
        ASSERT_TRUE(dlg.GetAnchor().Add(dlg.GetDlgItem(c.control)->m_hWnd, c.flags));
        CRect rect;
        dlg.GetDlgItem(c.control)->GetWindowRect(&rect);
        // Client coordinates leave the dialog's position on the screen out of the comparison.
        dlg.ScreenToClient(&rect);
        before.push_back(rect);
    }
    CRect window;
    dlg.GetWindowRect(&window);
    dlg.MoveWindow(window.left, window.top, window.Width() + dx, window.Height() + dy, TRUE);
    PumpEvents();
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        // before was filled in the order of cases, so the same index pairs a control's old
        // rectangle with its expected change.
        const Case& c = cases[i];
        CRect rect;
        dlg.GetDlgItem(c.control)->GetWindowRect(&rect);
        dlg.ScreenToClient(&rect);
        EXPECT_EQ(rect.left - before[i].left, c.left) << i;
        EXPECT_EQ(rect.top - before[i].top, c.top) << i;
        EXPECT_EQ(rect.right - before[i].right, c.right) << i;
        EXPECT_EQ(rect.bottom - before[i].bottom, c.bottom) << i;
    }
    dlg.DestroyWindow();
}

// Uses one dialog object for two windows in a row. What belongs to a window handle has to start
// afresh, while what is keyed by control id has to carry over.
TEST_F(DialogBasesTest, ADialogMadeAgainIsSetUpForItsNewWindow)
{
    using lib::gui::CAnchor;
    CTopDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TOP));
    ASSERT_TRUE(dlg.GetAnchor().Add(dlg.GetDlgItem(IDC_NAME)->m_hWnd, 0));
    lib::gui::CGroupCtrl::Group group;
    group.firstId = IDC_CHECK;
    group.lastId = IDC_CHECK;
    group.kind = lib::gui::CGroupCtrl::kRadioRange;
    // The member is bound to the button IDC_CHECK, and the true inverts it: choosing that button
    // disables the member. The group is added for the first window and tested on the second.
    group.members = {{IDC_MEMBER, IDC_CHECK, true}};
    dlg.GetGroups().AddGroup(group);
    dlg.DestroyWindow();

    ASSERT_TRUE(dlg.Create(IDD_TOP));
    EXPECT_EQ(dlg.GetAnchor().GetOwner(), dlg.m_hWnd);
    // The controls of the old window are gone with it; groups name controls by id and stay.
    EXPECT_TRUE(dlg.GetAnchor().GetEntries().empty());
    dlg.CheckDlgButton(IDC_CHECK, BST_CHECKED);
    // CheckDlgButton changes the state without a click notification, so the BN_CLICKED that makes
    // the groups update is sent by hand.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK, BN_CLICKED), 0);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_MEMBER)->IsWindowEnabled());
    // Translation happens once per window, not once per object, so the new window must show
    // translated texts again.
    EXPECT_EQ(WindowText(&dlg), u"Settings");
    EXPECT_EQ(WindowText(dlg.GetDlgItem(IDC_LABEL)), u"Name: x");
    CRect client;
    dlg.GetClientRect(&client);
    // The starting client size is taken again for the new window; a value left from the old one
    // would skew later anchoring.
    EXPECT_EQ(dlg.GetFirstClientRect(), client);

    CWnd* name = dlg.GetDlgItem(IDC_NAME);
    ASSERT_TRUE(dlg.GetAnchor().Add(name->m_hWnd, CAnchor::kKeepWidth | CAnchor::kRightFree));
    CRect before;
    name->GetWindowRect(&before);
    dlg.ScreenToClient(&before);
    CRect window;
    dlg.GetWindowRect(&window);
    dlg.MoveWindow(window.left, window.top, window.Width() + 40, window.Height() + 30, TRUE);
    PumpEvents();
    CRect after;
    name->GetWindowRect(&after);
    dlg.ScreenToClient(&after);
    // The new anchor works against the new window: the edit slides right by 40 at the same width.
    // Without kKeepVertical its bottom edge still follows the 30 of height.
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(after.bottom - before.bottom, 30);
    dlg.DestroyWindow();
}

TEST_F(DialogBasesTest, CheckBoxGroupFollowsItsTriggerUnlessTheTriggerIsDisabled)
{
    CTopDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TOP));
    lib::gui::CGroupCtrl::Group group;
    group.triggerId = IDC_CHECK;
    group.kind = lib::gui::CGroupCtrl::kCheckBox;
    // In a check box group the trigger governs the members directly, so their button id is 0. The
    // last field inverts a member: with the trigger checked, IDC_MEMBER is on and IDC_INVERTED is
    // off.
    group.members = {{IDC_MEMBER, 0, false}, {IDC_INVERTED, 0, true}};
    dlg.GetGroups().AddGroup(group);

    const auto enabled = [&](int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    dlg.CheckDlgButton(IDC_CHECK, BST_CHECKED);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK, BN_CLICKED), 0);
    EXPECT_TRUE(enabled(IDC_MEMBER));
    EXPECT_FALSE(enabled(IDC_INVERTED));

    // The box stays checked, but a disabled trigger counts as unchecked, so both members swap
    // state.
    dlg.GetDlgItem(IDC_CHECK)->EnableWindow(FALSE);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK, BN_CLICKED), 0);
    EXPECT_FALSE(enabled(IDC_MEMBER));
    EXPECT_TRUE(enabled(IDC_INVERTED));
    dlg.DestroyWindow();
}

TEST_F(DialogBasesTest, RadioGroupEnablesOnlyTheMembersOfTheChosenButton)
{
    CTopDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TOP));
    lib::gui::CGroupCtrl::Group group;
    group.firstId = IDC_CHECK;
    group.lastId = IDC_CHECK;
    group.kind = lib::gui::CGroupCtrl::kRadioRange;
    // Three kinds of member: one bound to the chosen button, which goes on; one bound to another
    // id, which goes off; and one bound to 0, which does not depend on the choice and stays on.
    group.members = {{IDC_MEMBER, IDC_CHECK, false}, {IDC_INVERTED, IDC_LABEL, false}, {IDC_NAME, 0, false}};
    // The index that AddGroup returns is what names this group in the direct UpdateGroup call
    // below.
    const std::size_t index = dlg.GetGroups().AddGroup(group);
    dlg.CheckDlgButton(IDC_CHECK, BST_CHECKED);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK, BN_CLICKED), 0);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_MEMBER)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_INVERTED)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_NAME)->IsWindowEnabled());
    // As at set-up: every member bound to a button goes off.
    dlg.GetGroups().UpdateGroup(index, 0, &dlg);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_MEMBER)->IsWindowEnabled());
    dlg.DestroyWindow();
}

TEST_F(DialogBasesTest, HeaderDialogWithoutBitmapHasNoBanner)
{
    // Bitmap id -1 means no banner: no window is made and the hook is not called, yet the white
    // background still applies.
    CHeaderDialog dlg(-1);
    ASSERT_TRUE(dlg.Create(IDD_TOP));
    EXPECT_EQ(dlg.GetBanner().m_hWnd, nullptr);
    EXPECT_EQ(dlg.headerAttached, 0);
    EXPECT_EQ(dlg.GetDialogBackground(), 0xFFFFFFu);
    EXPECT_EQ(dlg.GetBackgroundColor(), 0xFFFFFFu);
    dlg.DestroyWindow();
}

TEST_F(DialogBasesTest, BannerGrowsTheDialogUpwardsAndMovesTheControlsDown)
{
    // A plain dialog on the same template gives the baseline, so the differences below come from
    // the banner alone.
    CTopDialog plain;
    ASSERT_TRUE(plain.Create(IDD_TOP));
    CRect plainClient;
    plain.GetClientRect(&plainClient);
    CRect plainEdit;
    plain.GetDlgItem(IDC_NAME)->GetWindowRect(&plainEdit);
    plain.ScreenToClient(&plainEdit);
    plain.DestroyWindow();

    CHeaderDialog dlg(324);
    ASSERT_TRUE(dlg.Create(IDD_TOP));
    ASSERT_NE(dlg.GetBanner().m_hWnd, nullptr);
    EXPECT_EQ(dlg.headerAttached, 1);
    CRect client;
    dlg.GetClientRect(&client);
    // The client area grows by the banner's height of 60 and the edit moves down by the same 60,
    // so the distances between the controls and the bottom edge are kept.
    EXPECT_EQ(client.Height(), plainClient.Height() + 60);
    CRect edit;
    dlg.GetDlgItem(IDC_NAME)->GetWindowRect(&edit);
    dlg.ScreenToClient(&edit);
    EXPECT_EQ(edit.top, plainEdit.top + 60);
    CRect banner;
    dlg.GetBanner().GetWindowRect(&banner);
    dlg.ScreenToClient(&banner);
    EXPECT_EQ(banner, CRect(0, 0, client.Width(), 60));
    // Translation ran after the banner moved the children.
    EXPECT_EQ(WindowText(&dlg), u"Settings");

    // Attached again at y = 30, the dialog stops at the top of the screen.
    CRect window;
    dlg.GetWindowRect(&window);
    dlg.SetWindowPos(nullptr, 100, 30, window.Width(), window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // Laying out again adds another 60 upwards. From y = 30 that would put the top at -30, so it
    // is held at 0; the left edge stays at 100.
    ASSERT_TRUE(dlg.GetBanner().Layout(&dlg));
    dlg.GetWindowRect(&window);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.left, 100);
    dlg.DestroyWindow();
}

TEST(DialogCentring, CentresOnTheMainWindowOnlyWithSeveralMonitors)
{
    struct Case
    {
        int monitors;
        std::optional<CRect> mainWindow;
        CRect expected;
    };
    const CRect dialog(10, 10, 111, 61); // 101 x 51: its centre is (60, 35)
    const CSize screen(1025, 769);
    // The main window counts only with two or more monitors and when there is one; otherwise the
    // screen is used. Half of 101 x 51 is 50 and 25, so centre (512, 384) gives left 462 and top
    // 359. In the last case -401 / 2 is -200 and -301 / 2 is -150, giving -250 and -175; rounding
    // down would be one pixel off.
    const Case cases[] = {
        {1, CRect(2000, 0, 2400, 300), CRect(462, 359, 563, 410)}, // screen centre (512, 384)
        {2, CRect(2000, 0, 2400, 300), CRect(2150, 125, 2251, 176)},
        {2, std::nullopt, CRect(462, 359, 563, 410)},
        {2, CRect(-401, -301, 0, 0), CRect(-250, -175, -149, -124)}, // halves truncate towards zero
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(shared::CentredDialogRect(dialog, c.monitors, c.mainWindow, screen), c.expected);
    }
}

} // namespace
