/*
 * Checks the dialog classes and the text format their templates are written in. The template is
 * parsed and registered once for the suite, and DoModal then builds the settings dialog from it by
 * its id. Since DoModal blocks, each test hands its steps to a helper that runs them inside the
 * modal loop; those steps type, click and press keys, and the members are examined after the
 * dialog has closed. A scripted prompt is in place throughout, so a message raised by a failed
 * check is recorded. The last tests call the parser alone, with faulty and with unusual texts.
 */
#include "platform/ui/Dialog.h"
#include "platform/base/Prompt.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "platform/ui/testing/GuiTest.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ui::testing::RunWhenModal;
using platform::ui::testing::SendKey;
using platform::ui::testing::SendText;

namespace
{

constexpr UINT IDD_SETTINGS = 9001;
// These numbers stand as plain literals in the template text below, so a change has to be made in
// both places.
constexpr int IDC_NAME = 1001;
constexpr int IDC_COUNT = 1002;
constexpr int IDC_ENABLED = 1003;
constexpr int IDC_CHOICE_A = 1004;
constexpr int IDC_CHOICE_B = 1005;

// Positions and sizes are in dialog units, and a doubled quote inside a string stands for one
// quote. WS_GROUP on "A" opens the radio group and WS_GROUP on "OK" ends it, so "A" and "B"
// exclude each other and nothing else.
constexpr char16_t kSettingsTemplate[] = uR"(# A small settings dialog
DIALOG 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER
CAPTION "Settings ""test"""
FONT 8, "MS Shell Dlg"
CONTROL "&Name", IDC_STATIC, "Static", SS_LEFT, 7, 7, 40, 8
CONTROL "", 1001, "Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 7, 100, 12
CONTROL "", 1002, "Edit", WS_BORDER | WS_TABSTOP | ES_NUMBER, 50, 22, 40, 12
CONTROL "Enabled", 1003, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 40, 60, 10
CONTROL "A", 1004, "Button", BS_AUTORADIOBUTTON | WS_GROUP, 7, 55, 30, 10
CONTROL "B", 1005, "Button", BS_AUTORADIOBUTTON, 40, 55, 30, 10
CONTROL "OK", IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 90, 80, 50, 14
CONTROL "Cancel", IDCANCEL, "Button", WS_TABSTOP, 145, 80, 50, 14
)";

// A dialog whose members carry values in and out, and which logs each WM_COMMAND it receives. The
// members outlive the window, so tests can read them after DoModal has returned.
class CSettingsDlg : public CDialogEx
{
    DECLARE_MESSAGE_MAP()
public:
    CSettingsDlg()
        : CDialogEx(IDD_SETTINGS)
    {
    }

    CString m_name = u"first";
    int m_count = 3;
    int m_enabled = 1;
    // The zero-based index within the radio group: 0 is "A" and 1 is "B".
    int m_choice = 1;
    std::vector<std::pair<UINT, UINT>> commands; // (id, code) of every WM_COMMAND
    // Filled together with commands, so the same index in both vectors describes the same message.
    std::vector<HWND> commandSources;
    int enabledClicks = 0;
    std::function<void()> whenShown;

protected:
    // Serves both directions: it fills the controls when the dialog opens and the members when it
    // is confirmed. Each DDV check follows the DDX call of its own value, because a failed check
    // refers to the control exchanged last.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 20);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 0, 99);
        DDX_Check(pDX, IDC_ENABLED, m_enabled);
        // Takes the first button of the group, and the rest are found through the group itself.
        DDX_Radio(pDX, IDC_CHOICE_A, m_choice);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
        {
            // Logged before the base class handles the message, so a command that closes the
            // dialog is recorded too.
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
            commandSources.push_back(reinterpret_cast<HWND>(lParam));
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
    void OnEnabledClicked() { ++enabledClicks; }
};

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialogEx)
ON_BN_CLICKED(IDC_ENABLED, &CSettingsDlg::OnEnabledClicked)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite; the template is registered under its id for
    // all of them.
    static void SetUpTestSuite()
    {
        CString error;
        auto parsed = platform::ui::ParseDialogTemplate(kSettingsTemplate, &error);
        ASSERT_TRUE(parsed.has_value()) << error.ToUtf8();
        platform::ui::RegisterDialogTemplate(IDD_SETTINGS, std::move(*parsed));
    }

    // Runs the dialog with the steps done inside its modal loop; the result of DoModal.
    INT_PTR Run(const std::function<void(CSettingsDlg&)>& steps)
    {
        // Must come before DoModal, which returns only when the dialog has ended. Capturing by
        // reference works because Run is still waiting in DoModal while the steps execute.
        RunWhenModal([&] { steps(dlg); });
        return dlg.DoModal();
    }

    // The Qt line edit behind a control; the result is null when the control is of another kind.
    static QLineEdit* Edit(CWnd& dialog, int id)
    {
        return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)->m_hWnd);
    }

    CSettingsDlg dlg;
    platform::CScriptedPrompt prompt;
    // Holds a pointer to prompt, so it is declared after it: members are destroyed in reverse
    // order and the scope goes first.
    platform::CPromptScope scope{&prompt};
};

TEST_F(DialogTest, EnterSavesTheControlsIntoTheMembers)
{
    const INT_PTR result = Run(
        [&](CSettingsDlg& d)
        {
            // Loading filled the controls from the members.
            EXPECT_EQ(Edit(d, IDC_NAME)->text(), QStringLiteral("first"));
            EXPECT_EQ(Edit(d, IDC_COUNT)->text(), QStringLiteral("3"));
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_ENABLED), 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHOICE_B), 1u);
            CString caption;
            d.GetWindowText(caption);
            // The doubled quotes of the template arrive as single ones.
            EXPECT_EQ(caption, u"Settings \"test\"");

            Edit(d, IDC_NAME)->setText(QStringLiteral("second"));
            Edit(d, IDC_COUNT)->setText(QStringLiteral("42"));
            d.CheckDlgButton(IDC_ENABLED, BST_UNCHECKED);
            platform::ui::testing::Click(d.GetDlgItem(IDC_CHOICE_A)->m_hWnd);
            // Enter in an edit field acts as a press on the default button, here "OK", which saves
            // and closes.
            SendKey(d.GetDlgItem(IDC_NAME)->m_hWnd, Qt::Key_Return);
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_name, u"second");
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_EQ(dlg.m_enabled, 0);
    EXPECT_EQ(dlg.m_choice, 0);
    // The window is gone once DoModal returns; only the members are left to examine.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, EscapeCancelsAndKeepsTheMembers)
{
    const INT_PTR result = Run(
        [&](CSettingsDlg& d)
        {
            Edit(d, IDC_NAME)->setText(QStringLiteral("changed"));
            SendKey(d.GetDlgItem(IDC_NAME)->m_hWnd, Qt::Key_Escape);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.m_name, u"first");
    ASSERT_FALSE(dlg.commands.empty());
    // Escape arrives as if the Cancel button had been clicked, and it is the last command logged.
    EXPECT_EQ(dlg.commands.back(), (std::pair<UINT, UINT>(IDCANCEL, BN_CLICKED)));
}

TEST_F(DialogTest, AFailedCheckTellsTheUserAndKeepsTheDialogOpen)
{
    bool stayedOpen = false;
    const INT_PTR result = Run(
        [&](CSettingsDlg& d)
        {
            // 150 lies outside 0 to 99, so saving fails and Enter must not close the dialog.
            Edit(d, IDC_COUNT)->setText(QStringLiteral("150"));
            SendKey(d.GetDlgItem(IDC_COUNT)->m_hWnd, Qt::Key_Return);
            // The handle is tested first, since a closed dialog would have no window to ask.
            stayedOpen = d.m_hWnd != nullptr && d.m_hWnd->isVisible();
            Edit(d, IDC_COUNT)->setText(QStringLiteral("7"));
            // The command for "OK" sent directly, without a key or a click, has to save and close
            // as well.
            d.SendMessage(WM_COMMAND, IDOK);
        });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_count, 7);
    const auto asked = prompt.GetAsked();
    // One message only: the first attempt raised it, and the second, with 7, passed the check.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, u"Please enter an integer between 0 and 99.");
}

TEST_F(DialogTest, AClickReachesTheParentAsCommandWithIdAndCode)
{
    HWND button = nullptr;
    Run(
        [&](CSettingsDlg& d)
        {
            // Opening the dialog may already have logged commands; only those of the click shall
            // count.
            d.commands.clear();
            d.commandSources.clear();
            button = d.GetDlgItem(IDC_ENABLED)->m_hWnd;
            platform::ui::testing::Click(button);
            // Ends the dialog without going through a command, so the log keeps exactly one entry.
            d.EndDialog(IDCANCEL);
        });
    ASSERT_EQ(dlg.commands.size(), 1u);
    EXPECT_EQ(dlg.commands.front(), (std::pair<UINT, UINT>(IDC_ENABLED, BN_CLICKED)));
    EXPECT_EQ(dlg.commandSources.front(), button);
    EXPECT_EQ(dlg.enabledClicks, 1);
}

TEST_F(DialogTest, AutomaticRadioButtonsUncheckTheirGroupOnly)
{
    Run(
        [&](CSettingsDlg& d)
        {
            // The check box lies outside the radio group. It is set here to show that clicks on
            // "A" and "B" leave it alone.
            d.CheckDlgButton(IDC_ENABLED, BST_CHECKED);
            platform::ui::testing::Click(d.GetDlgItem(IDC_CHOICE_A)->m_hWnd);
            EXPECT_EQ(d.GetCheckedRadioButton(IDC_CHOICE_A, IDC_CHOICE_B), IDC_CHOICE_A);
            platform::ui::testing::Click(d.GetDlgItem(IDC_CHOICE_B)->m_hWnd);
            EXPECT_EQ(d.GetCheckedRadioButton(IDC_CHOICE_A, IDC_CHOICE_B), IDC_CHOICE_B);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHOICE_A), 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_ENABLED), 1u);
            d.EndDialog(IDCANCEL);
        });
}

TEST_F(DialogTest, EnterDoesNothingWhileTheDefaultButtonIsDisabled)
{
    const INT_PTR result = Run(
        [&](CSettingsDlg& d)
        {
            // With "OK" disabled, Enter finds no default button to press and the dialog stays
            // open.
            d.GetDlgItem(IDOK)->EnableWindow(FALSE);
            SendKey(d.GetDlgItem(IDC_NAME)->m_hWnd, Qt::Key_Return);
            EXPECT_NE(d.m_hWnd, nullptr);
            // A result that is neither IDOK nor IDCANCEL, which shows that DoModal passes on the
            // value given to EndDialog.
            d.EndDialog(5);
        });
    EXPECT_EQ(result, 5);
}

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheDialogFont)
{
    Run(
        [&](CSettingsDlg& d)
        {
            const CSize base = platform::ui::DialogBaseUnits(d.m_hWnd->font());
            CRect rect;
            d.GetDlgItem(IDC_NAME)->GetWindowRect(rect);
            d.ScreenToClient(rect);
            // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth
            // of the base height, rounded to the nearest pixel. With base units of 6 by 13, for
            // example, the left edge is (300 + 2) / 4 = 75 and the top edge (91 + 4) / 8 = 11.
            EXPECT_EQ(rect.left, (50 * base.cx + 2) / 4);
            EXPECT_EQ(rect.top, (7 * base.cy + 4) / 8);
            EXPECT_EQ(rect.Width(), (100 * base.cx + 2) / 4);
            CRect client;
            d.GetClientRect(client);
            EXPECT_EQ(client.Width(), (200 * base.cx + 2) / 4);
            d.EndDialog(IDCANCEL);
        });
}

// A set-up that lays the window out with SWP_SHOWWINDOW, as a banner does.
class CShownBySetUpDlg : public CSettingsDlg
{
protected:
    BOOL OnInitDialog() override
    {
        // The base class goes first, so the window is fully set up when the next call shows it
        // earlier than DoModal would.
        const BOOL result = CSettingsDlg::OnInitDialog();
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        return result;
    }
};

TEST_F(DialogTest, AWindowShownByItsSetUpIsModalAllTheSame)
{
    CShownBySetUpDlg shown;
    RunWhenModal(
        [&]
        {
            EXPECT_TRUE(shown.m_hWnd->isVisible());
            // Being visible already must not cost the dialog its modality.
            EXPECT_EQ(QApplication::activeModalWidget(), shown.m_hWnd);
            shown.EndDialog(IDOK);
        });
    EXPECT_EQ(shown.DoModal(), IDOK);
}

TEST_F(DialogTest, AMissingTemplateGivesMinusOne)
{
    // The UINT type picks the constructor that takes a template id. None is registered under 4242,
    // so DoModal returns -1 at once.
    CDialog missing(UINT{4242});
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST(DialogTemplateTest, BadTemplatesAreRefusedWithTheirLine)
{
    // Each reason is only the beginning of the expected message. The first case has no line number
    // because the statement is absent from the whole text.
    const struct
    {
        const char16_t* text;
        const char* reason;
    } cases[] = {
        {u"STYLE WS_POPUP\n", "no DIALOG statement"},
        {u"DIALOG 0, 0, 10\n", "line 1: DIALOG needs"},
        {u"DIALOG 0, 0, 10, 10\nSTYLE WS_NOSUCH\n", "line 2: unknown style"},
        {u"DIALOG 0, 0, 10, 10\nCAPTION \"open\n", "line 2: CAPTION"},
        {u"DIALOG 0, 0, 10, 10\nCONTROL \"a\", 1, \"Button\", 0, 1, 2, 3\n", "line 2: CONTROL needs"},
        {u"DIALOG 0, 0, 10, 10\nCONTROL \"a\", 1, \"Button\", 0, 1, 2, 3, -4\n", "line 2: CONTROL needs"},
        {u"DIALOG 0, 0, 10, 10 extra\n", "line 1: unexpected"},
        {u"DIALOG 0, 0, 10, 10\nWINDOW 1\n", "line 2: unknown statement"},
        {u"DIALOG 0, 0, 99999999999, 10\n", "line 1: DIALOG needs"},
    };
    for (const auto& c : cases)
    {
        CString error;
        EXPECT_FALSE(platform::ui::ParseDialogTemplate(c.text, &error).has_value()) << c.reason;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.ToUtf8().rfind(c.reason, 0), 0u) << error.ToUtf8();
    }
}

TEST(DialogTemplateTest, StylesCombineAndNotClears)
{
    // Also covers a lower-case keyword, an indented comment and an extended style after the size.
    const auto parsed =
        platform::ui::ParseDialogTemplate(u"dialog 1, 2, 30, 40\n  # comment\nCONTROL \"x\", IDOK, "
                                          u"\"Button\", 0x10 | NOT WS_VISIBLE, 1, 2, 3, 4, "
                                          u"WS_EX_CLIENTEDGE\n");
    ASSERT_TRUE(parsed.has_value());
    // The template gives width and height, the rectangle right and bottom: 1 + 30 = 31 and 2 + 40
    // = 42.
    EXPECT_EQ(parsed->rect, CRect(1, 2, 31, 42));
    ASSERT_EQ(parsed->items.size(), 1u);
    EXPECT_EQ(parsed->items[0].id, IDOK);
    // A control gets WS_CHILD and WS_VISIBLE without asking. NOT takes the visible bit away again,
    // and the plain number is combined with what remains.
    EXPECT_EQ(parsed->items[0].style, WS_CHILD | 0x10u);
    EXPECT_EQ(parsed->items[0].exStyle, WS_EX_CLIENTEDGE);
}

} // namespace
