/*
 * Tests the dialog that rearranges storage slots, through the rows of its list and through the
 * slots the measurements hold afterwards. The list begins with a fixed block of slot rows, so row
 * 0 stands for slot 1, and unassigned measurements follow below it. A test adds measurements, then
 * hands its steps to a helper that runs the dialog modally and performs them while it is open. The
 * steps must end the dialog with OK or Cancel. Moves reach the project on OK, whereas the reset of
 * duplicate slots and the automatic numbering stay even after Cancel.
 */
#include "DialogsFixture.h"

#include "app/DlgSortStorageSlots.h"
#include "app/Resource.h"

namespace
{

using Dlg = CDlgSortStorageSlots;

// The edge lies just above 1000: 1000 is shown as it is, 1001 as 1 and 2005 as 5. The -1 of a
// measurement without a slot passes through unchanged.
TEST(SortStorageSlots, SlotDisplayNumberFoldsTemperatureSlots)
{
    struct Row
    {
        int slot;
        int shown;
    };
    for (const Row r :
         {Row{-1, -1}, Row{0, 0}, Row{7, 7}, Row{1000, 1000}, Row{1001, 1}, Row{1100, 100}, Row{2005, 5}})
        EXPECT_EQ(SlotDisplayNumber(r.slot), r.shown) << r.slot;
}

class SortSlotsTest : public DialogsTest
{
protected:
    // Runs the dialog; the steps get it while it is open and end it.
    INT_PTR Run(const std::function<void(Dlg&)>& steps)
    {
        Dlg dialog;
        return RunModal(dialog, [&] { steps(dialog); });
    }

    // Compares the node pointer kept as each row's item data, so measurements with equal names
    // stay distinct. Gives -1 for a node the list does not show. Moves change the rows, so look a
    // node up again after each command.
    static int RowOf(Dlg& dialog, const CMeasurementNode* node)
    {
        for (int row = 0; row < dialog.GetList().GetItemCount(); ++row)
        {
            if (dialog.GetList().GetItemData(row) == reinterpret_cast<DWORD_PTR>(node))
                return row;
        }
        return -1;
    }

    // The five texts are slot number, name, slot number, path and a last column that is blank for
    // Bearing. An unassigned row has both numbers blank.
    static std::vector<std::string> Row(Dlg& dialog, int row)
    {
        std::vector<std::string> texts;
        for (int column = 0; column < 5; ++column)
            texts.push_back(dialog.GetList().GetItemText(row, column).ToUtf8());
        return texts;
    }

    static void Select(Dlg& dialog, int row) { dialog.GetList().SelectSingleItem(row); }
};

TEST_F(SortSlotsTest, OpeningResetsTheLaterOfTwoMeasurementsOnOneSlotOnly)
{
    CVibrationMeasurementNode* first = AddVibration(Points(), u"First", 7);
    CVibrationMeasurementNode* second = AddVibration(Points(), u"Second", 7);
    CTemperatureMeasurementNode* warm = AddTemperature(Points(), u"Warm", 1007);
    // Cleared here so that the flag found set after the dialog can only come from the slot reset.
    second->SetModifiedFlag(false);
    Run(
        [&](Dlg& dialog)
        {
            // Slot 7 is row 6. The first measurement keeps it, and the later one goes below the
            // slot rows. Warm on 1007 does not clash, although its slot is also shown as 7.
            EXPECT_EQ(RowOf(dialog, first), 6);
            EXPECT_GE(RowOf(dialog, second), Dlg::kSlotRows);
            EXPECT_EQ(Row(dialog, RowOf(dialog, second)),
                      (std::vector<std::string>{"", "Second", "", "Machine A\\Points", "Free"}));
            EXPECT_EQ(Row(dialog, 4),
                      (std::vector<std::string>{"5", "Pump", "5", "Machine A\\Points", "Horizontal"}));
            Command(dialog, IDCANCEL);
        });
    // The dialog was cancelled, yet the reset of the second measurement has already reached the
    // project.
    EXPECT_EQ(first->GetStorageSlot(), 7);
    EXPECT_EQ(second->GetStorageSlot(), -1);
    EXPECT_TRUE(second->GetModifiedFlag());
    EXPECT_EQ(warm->GetStorageSlot(), 1007);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, u"Same slot used for multiple channels. Instrument slot reseted");
    EXPECT_EQ(Messages()[0].caption, u"Instrument slot...");
}

TEST_F(SortSlotsTest, MovesAndUnassignmentsReachTheProjectOnlyOnOk)
{
    CVibrationMeasurementNode* one = AddVibration(Points(), u"One", 1);
    CVibrationMeasurementNode* two = AddVibration(Points(), u"Two", 2);
    CVibrationMeasurementNode* pump = Pump();
    struct Case
    {
        int result;
        int32_t one, two, pump;
    };
    // Cancel has to run first: it leaves slots 1, 2 and 5 in place, so the OK run starts from the
    // same rows. Moving One down swaps it with Two, giving 2 and 1, and the unassigned Pump ends
    // with -1.
    for (const Case c : {Case{IDCANCEL, 1, 2, 5}, Case{IDOK, 2, 1, -1}})
    {
        Run(
            [&](Dlg& dialog)
            {
                Select(dialog, 0);
                Command(dialog, Dlg::IDC_MOVE_DOWN);
                EXPECT_EQ(dialog.GetList().GetSelectedIndex(), 1);
                Select(dialog, 4);
                EXPECT_EQ(dialog.IsAssignedRowSelected(), 1);
                Command(dialog, Dlg::IDC_UNASSIGN);
                // Unassigning appends the measurement as the last row and takes the selection
                // along, so Assign is enabled at once.
                EXPECT_EQ(RowOf(dialog, pump), dialog.GetList().GetItemCount() - 1);
                EXPECT_EQ(dialog.GetList().GetSelectedIndex(), RowOf(dialog, pump));
                EXPECT_EQ(dialog.IsAssignedRowSelected(), 0);
                EXPECT_TRUE(IsEnabled(dialog, Dlg::IDC_ASSIGN));
                EXPECT_FALSE(IsEnabled(dialog, Dlg::IDC_MOVE_UP));
                Command(dialog, c.result);
            });
        EXPECT_EQ(one->GetStorageSlot(), c.one);
        EXPECT_EQ(two->GetStorageSlot(), c.two);
        EXPECT_EQ(pump->GetStorageSlot(), c.pump);
    }
}

TEST_F(SortSlotsTest, ButtonsNeedTheirKindOfRow)
{
    CVibrationMeasurementNode* one = AddVibration(Points(), u"One", 1);
    CVibrationMeasurementNode* loose = AddVibration(Points(), u"Loose", -1);
    Run(
        [&](Dlg& dialog)
        {
            const int rows = dialog.GetList().GetItemCount();
            // Nothing selected: nothing moves.
            Command(dialog, Dlg::IDC_MOVE_DOWN);
            EXPECT_EQ(RowOf(dialog, one), 0);
            // Slot 1 cannot move up nor be unassigned.
            Select(dialog, 0);
            Command(dialog, Dlg::IDC_MOVE_UP);
            Command(dialog, Dlg::IDC_UNASSIGN);
            EXPECT_EQ(RowOf(dialog, one), 0);
            // An empty slot row is no assigned row.
            Select(dialog, 2);
            EXPECT_EQ(dialog.IsAssignedRowSelected(), 0);
            Command(dialog, Dlg::IDC_MOVE_DOWN);
            EXPECT_EQ(dialog.GetList().GetItemCount(), rows);
            // An unassigned row goes to the first free slot row.
            Select(dialog, RowOf(dialog, loose));
            Command(dialog, Dlg::IDC_ASSIGN);
            // One holds slot 1, so the first free row is row 1, which is slot 2. The measurement's
            // old row below the slots goes, hence one row fewer.
            EXPECT_EQ(RowOf(dialog, loose), 1);
            EXPECT_EQ(dialog.GetList().GetItemCount(), rows - 1);
            EXPECT_EQ(dialog.GetList().GetSelectedIndex(), 1);
            Command(dialog, IDOK);
        });
    EXPECT_EQ(loose->GetStorageSlot(), 2);
}

TEST_F(SortSlotsTest, MoveDownFromTheLastSlotEntersTheUnassignedGroup)
{
    CVibrationMeasurementNode* last = AddVibration(Points(), u"Last", 100);
    // Slot 0 counts as unassigned, just like -1, so Loose starts in the first row below the slot
    // rows.
    CVibrationMeasurementNode* loose = AddVibration(Points(), u"Loose", 0);
    Run(
        [&](Dlg& dialog)
        {
            Select(dialog, Dlg::kSlotRows - 1);
            Command(dialog, Dlg::IDC_MOVE_DOWN);
            // The move swaps the two rows across the border: Last loses its slot and Loose takes
            // over slot 100.
            EXPECT_EQ(RowOf(dialog, last), Dlg::kSlotRows);
            EXPECT_EQ(RowOf(dialog, loose), Dlg::kSlotRows - 1);
            Command(dialog, IDOK);
        });
    EXPECT_EQ(last->GetStorageSlot(), -1);
    EXPECT_EQ(loose->GetStorageSlot(), 100);
}

TEST_F(SortSlotsTest, TemperatureRowsAreLabelledOneToHundredAndStoreThousandAbove)
{
    CTemperatureMeasurementNode* loose = AddTemperature(Points(), u"Loose", -1);
    CTemperatureMeasurementNode* outside = AddTemperature(Points(), u"Outside", 3);
    Run(
        [&](Dlg& dialog)
        {
            Command(dialog, Dlg::IDC_TEMPERATURE_SLOTS);
            EXPECT_EQ(dialog.GetMode(), 1);
            EXPECT_EQ(Row(dialog, 4),
                      (std::vector<std::string>{"5", "Bearing", "5", "Machine A\\Points", ""}));
            // A temperature measurement on a vibration slot number shows nowhere.
            EXPECT_EQ(RowOf(dialog, outside), -1);
            Select(dialog, RowOf(dialog, loose));
            Command(dialog, Dlg::IDC_ASSIGN);
            EXPECT_EQ(RowOf(dialog, loose), 0);
            // Bearing starts on 1005 in row 4. Two moves up bring it to row 2, which is slot 1003.
            Select(dialog, 4);
            Command(dialog, Dlg::IDC_MOVE_UP);
            Select(dialog, 3);
            Command(dialog, Dlg::IDC_MOVE_UP);
            Select(dialog, 2);
            // The number belongs to the row and does not travel with the measurement that moved
            // into it.
            EXPECT_EQ(dialog.GetList().GetItemText(2, 0), u"3");
            Command(dialog, IDOK);
        });
    EXPECT_EQ(Bearing()->GetStorageSlot(), 1003);
    EXPECT_EQ(loose->GetStorageSlot(), 1001);
    // OK leaves alone what this mode does not list: the temperature measurement on slot 3 and the
    // vibration slot of Pump.
    EXPECT_EQ(outside->GetStorageSlot(), 3);
    EXPECT_EQ(Pump()->GetStorageSlot(), 5);
}

TEST_F(SortSlotsTest, AutoAssignNumbersStandardMeasurementsAroundBearingConditionSlots)
{
    CVibrationMeasurementNode* roller = AddVibration(Points(), u"Roller", 2, true);
    CVibrationMeasurementNode* fan = AddVibration(Points(), u"Fan", -1);
    CVibrationMeasurementNode* drive = AddVibration(Points(), u"Drive", 9);
    Run(
        [&](Dlg& dialog)
        {
            EXPECT_EQ(RowOf(dialog, roller), 1);
            // Numbering starts at 1 and steps over slot 2, which Roller keeps. Pump gets 1, Fan 3
            // and Drive 4, although Drive held 9 before. No unassigned row is left, so the list
            // shrinks to its slot rows.
            Command(dialog, Dlg::IDC_AUTO_ASSIGN);
            EXPECT_EQ(RowOf(dialog, fan), 2);
            EXPECT_EQ(dialog.GetList().GetItemCount(), Dlg::kSlotRows);
            Command(dialog, IDCANCEL);
        });
    // The numbers stay although the dialog was cancelled.
    EXPECT_EQ(Pump()->GetStorageSlot(), 1);
    EXPECT_EQ(roller->GetStorageSlot(), 2);
    EXPECT_EQ(fan->GetStorageSlot(), 3);
    EXPECT_EQ(drive->GetStorageSlot(), 4);
    EXPECT_EQ(Bearing()->GetStorageSlot(), 1005);
}

TEST_F(SortSlotsTest, CommandRunsTheDialogOnlyWithAProject)
{
    bool opened = false;
    // Queued before the command is sent, because sending returns only after the modal dialog has
    // ended. Whatever dialog opens is ended with OK, so a wrong one fails the check instead of
    // blocking the test.
    platform::ui::testing::RunWhenModal(
        [&]
        {
            CDialog* dialog = ModalDialog();
            opened = dynamic_cast<Dlg*>(dialog) != nullptr;
            if (dialog != nullptr)
                Command(*dialog, IDOK);
        });
    Frame().SendMessage(WM_COMMAND, ID_SORT_STORAGE_SLOTS);
    EXPECT_TRUE(opened);

    m_prompt.PushAnswer(IDNO);
    ASSERT_TRUE(Frame().CloseProject());
    ASSERT_EQ(Project(), nullptr);
    Frame().SendMessage(WM_COMMAND, ID_SORT_STORAGE_SLOTS);
    // Gives a dialog the chance to open before the test concludes that there is none.
    platform::ui::testing::PumpEvents();
    EXPECT_EQ(ModalDialog(), nullptr);
}

} // namespace
