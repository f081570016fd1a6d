/*
 * Checks the small modal dialogs that ask for a timestamp, show an error log or pick a node of the
 * machine tree, together with the date and text helpers beside them. The helper tests call plain
 * functions and compare the results. The dialog tests fill in the dialog's input fields, open it
 * modally and pass a callback that runs while the window is up. That callback reads and drives the
 * controls and has to end with a command that closes the dialog, because the checks after it wait
 * for the modal call to return.
 */
#include "DialogsFixture.h"

#include "app/DialogTexts.h"
#include "app/DlgError.h"
#include "app/DlgGetNode.h"
#include "app/DlgPickTimestamp.h"
#include "core/lib/utils/StringUtils.h"
#include "platform/ui/DialogTemplate.h"

namespace
{

using platform::ui::testing::PumpEvents;
using platform::ui::testing::SendKey;

TEST(CombineDateAndTime, TakesTheDayOfOneAndTheTimeOfDayOfTheOther)
{
    struct Case
    {
        COleDateTime date;
        COleDateTime time;
        const char16_t* expected;
    };
    // The first case gives each argument a part that must vanish: the 08:00 of the date and the
    // 1999-01-01 of the time. In the second, the day is -1.0 and 06:00 is 0.25. The right result
    // is -1.25; plain addition would give -0.75, which reads as 1899-12-30 18:00.
    const Case cases[] = {
        {COleDateTime(2016, 5, 4, 8, 0, 0), COleDateTime(1999, 1, 1, 23, 59, 30), u"2016-05-04 23:59:30"},
        // Before 1899-12-30 an OLE date counts its time of day the other way.
        {COleDateTime(1899, 12, 29, 0, 0, 0), COleDateTime(2020, 2, 2, 6, 0, 0), u"1899-12-29 06:00:00"},
    };
    for (const Case& c : cases)
    {
        const COleDateTime combined = CombineDateAndTime(c.date, c.time);
        EXPECT_EQ(combined.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(FormatTimestamp(combined), c.expected);
    }
}

TEST(DialogTexts, EveryKeyOfTheProgramsDialogsHasAnEnglishText)
{
    // A key without English shows as an empty text until a translation file names it.
    int templates = 0;
    // Templates are found by probing ids, so gaps in the numbering are skipped. A template with an
    // id of 2000 or more would go unchecked.
    for (UINT id = 1; id < 2000; ++id)
    {
        const platform::ui::CDialogTemplate* dialogTemplate = platform::ui::FindDialogTemplate(id);
        if (dialogTemplate == nullptr)
            continue;
        ++templates;
        std::vector<CString> texts{dialogTemplate->caption};
        for (const platform::ui::CDialogItemTemplate& item : dialogTemplate->items)
            texts.push_back(item.text);
        for (const CString& text : texts)
        {
            // One text may hold several keys, so the search resumes behind each opening bracket.
            // In "x [Cancel]" open is 2 and close is 9, so the key is the 6 characters from
            // position 3. A bracket that is not closed ends the search in that text.
            for (int open = text.Find(u'['); open >= 0; open = text.Find(u'[', open + 1))
            {
                const int close = text.Find(u']', open);
                if (close < 0)
                    break;
                const CString key = text.Mid(open + 1, close - open - 1);
                EXPECT_NE(FindDialogEnglish(key), nullptr) << "dialog " << id << ": " << key.ToUtf8();
            }
        }
    }
    // Without this the test would pass with nothing checked if the lookup found no templates at
    // all.
    EXPECT_GT(templates, 20);
}

TEST(JoinErrorList, EndsEveryLineWithALineBreak)
{
    EXPECT_EQ(JoinErrorList({u"first", u"second"}), u"first\r\nsecond\r\n");
    // No errors give an empty text, not a lone line break.
    EXPECT_EQ(JoinErrorList({}), u"");
}

using PickerTest = DialogsTest;

TEST_F(PickerTest, TimestampPickerShowsTheTimestampAndReturnsTheChosenDayAndTime)
{
    CDlgPickTimestamp dialog;
    // The field is both input and output: the controls start from it, and OK writes the chosen
    // moment back into it.
    dialog.m_timestamp = COleDateTime(2010, 3, 7, 12, 30, 0);
    const INT_PTR result =
        RunModal(dialog,
                 [&]
                 {
                     auto* calendar =
                         static_cast<CMonthCalCtrl*>(dialog.GetDlgItem(CDlgPickTimestamp::IDC_CALENDAR));
                     auto* time = static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(CDlgPickTimestamp::IDC_TIME));
                     COleDateTime shown;
                     EXPECT_TRUE(calendar->GetCurSel(shown));
                     EXPECT_EQ(shown.Format(u"%Y-%m-%d"), u"2010-03-07");
                     EXPECT_EQ(time->GetTime(shown), GDT_VALID);
                     EXPECT_EQ(shown.Format(u"%H:%M:%S"), u"12:30:00");
                     calendar->SetCurSel(COleDateTime(2016, 5, 4, 0, 0, 0));
                     // The day 2000-01-01 set here must not reach the result, which takes its day
                     // from the calendar alone.
                     time->SetTime(COleDateTime(2000, 1, 1, 23, 59, 30));
                     Command(dialog, IDOK);
                 });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(FormatTimestamp(dialog.m_timestamp), u"2016-05-04 23:59:30");
}

TEST_F(PickerTest, ErrorDialogShowsTheLogAsItStands)
{
    CDlgError dialog;
    CString caption;
    CString shown;
    // The callback is registered first because Show returns only after the dialog has closed. It
    // copies the texts out while the window still exists.
    platform::ui::testing::RunWhenModal(
        [&]
        {
            dialog.GetWindowText(caption);
            shown = Text(dialog, CDlgError::IDC_TEXT);
            Command(dialog, IDOK);
        });
    // A bracketed word of a log line is no translation key.
    EXPECT_TRUE(dialog.Show(JoinErrorList({u"Port [COM3] failed", u"second"})));
    EXPECT_EQ(caption, u"Failed..");
    EXPECT_EQ(shown, u"Port [COM3] failed\r\nsecond\r\n");
}

TEST_F(PickerTest, NodePickerEnablesOkOnlyForTheWantedType)
{
    CDlgGetNode dialog;
    dialog.m_wantedType = NODE_VIBRATION;
    dialog.m_title = u"Select target measurement";
    CString caption;
    const INT_PTR result = RunModal(dialog,
                                    [&]
                                    {
                                        dialog.GetWindowText(caption);
                                        CMachineTreeCtrl& tree = dialog.GetTree();
                                        struct Row
                                        {
                                            const char* name;
                                            CMeasurementNode* node;
                                            bool enabled;
                                        };
                                        const Row rows[] = {{"group", Points(), false},
                                                            {"temperature", Bearing(), false},
                                                            {"vibration", Pump(), true}};
                                        for (const Row& row : rows)
                                        {
                                            SCOPED_TRACE(row.name);
                                            tree.SelectNode(row.node);
                                            // The selection change has to be processed before the
                                            // state of the OK button is read.
                                            PumpEvents();
                                            EXPECT_EQ(tree.GetSelectedNode(), row.node);
                                            EXPECT_EQ(IsEnabled(dialog, IDOK), row.enabled);
                                        }
                                        // OK with a node of another type picks nothing, whatever the button
                                        // shows.
                                        tree.SelectNode(Bearing());
                                        // A direct call goes past the button, so the handler's own
                                        // type check is what gets tested.
                                        dialog.OnOK();
                                        EXPECT_EQ(dialog.m_selectedNode, nullptr);
                                        // A refused OK also leaves the dialog open, so the user
                                        // can go on to choose another node.
                                        EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
                                        tree.SelectNode(Pump());
                                        Command(dialog, IDOK);
                                    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, u"Select target measurement");
    EXPECT_EQ(dialog.m_selectedNode, Pump());
}

TEST_F(PickerTest, NodePickerTreeEditsNothingAndCancelPicksNothing)
{
    CDlgGetNode dialog;
    const INT_PTR result = RunModal(dialog,
                                    [&]
                                    {
                                        CMachineTreeCtrl& tree = dialog.GetTree();
                                        EXPECT_EQ(tree.GetColumnCount(), 0);
                                        // The delete key needs a selected node to act on. The same
                                        // selection would be valid for OK, so the null result
                                        // below comes from cancelling.
                                        tree.SelectNode(Pump());
                                        SendKey(tree.GetTreeCtrl().m_hWnd, Qt::Key_Delete);
                                        PumpEvents();
                                        Command(dialog, IDCANCEL);
                                    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.m_selectedNode, nullptr);
    EXPECT_NE(Pump(), nullptr);
    // The key did not even raise a question about removing the node.
    EXPECT_TRUE(Messages().empty());
}

} // namespace
