/*
 * Checks how measurement properties are turned into text and back, how levels are copied between
 * vibration measurements, and how the properties dialogs read and store node data. The dialog
 * tests point a dialog at a node, run it modally, and pass a script that types into controls and
 * sends commands while the window exists. Texts shown by the dialog are captured inside that
 * script, while node values and recorded messages are checked after the modal run returns. A
 * question the dialog asks on OK takes its answer from a queue, so the answer has to be pushed
 * before OK is sent.
 */
#include "DialogsFixture.h"

#include "app/DlgGetNode.h"
#include "app/DlgPropertiesMachine.h"
#include "app/DlgPropertiesTemperature.h"
#include "app/DlgPropertiesVibration.h"
#include "app/Resource.h"
#include "model/MeasurementGroupNode.h"
#include "model/Units.h"
#include "platform/ui/ComboBox.h"

#include <memory>

namespace
{

using platform::ui::testing::PumpEvents;
using platform::ui::testing::RunWhenModal;

// The first character decides: a digit starts a number and whatever follows it is ignored, so "4
// mm/s" gives 4. A sign, a leading point or a leading space makes the whole text unset, so "-5"
// never becomes a negative level.
TEST(PropertyTexts, LevelTextsReadOnlyWhenTheyBeginWithADigit)
{
    struct Row
    {
        const char16_t* text;
        double level;
    };
    const Row rows[] = {{u"0.5", 0.5},          {u"12", 12.0},           {u"4 mm/s", 4.0},
                        {u"1e5", 100000.0},     {u"-5", LEVEL_NOT_SET},  {u".5", LEVEL_NOT_SET},
                        {u" 5", LEVEL_NOT_SET}, {u"abc", LEVEL_NOT_SET}, {u"Not set", LEVEL_NOT_SET},
                        {u"", LEVEL_NOT_SET}};
    // The exact comparison works because the unset marker compares equal to itself, which a NaN
    // would not.
    for (const Row& row : rows)
        EXPECT_EQ(ParseLevelText(row.text), row.level) << CString(row.text).ToUtf8();
}

TEST(PropertyTexts, LevelsAndSlotsAreShownAndReadBack)
{
    EXPECT_EQ(FormatLevel(LEVEL_NOT_SET), u"Not set");
    // 4.25 is exact in binary, so one decimal is a true tie, and it goes to the even digit: 4.2,
    // not 4.3.
    EXPECT_EQ(FormatLevel(4.25), u"4.2");
    struct Slot
    {
        int slot;
        const char16_t* shown;
    };
    // From 1000 upwards, 1000 is taken off once, which is not a modulo: 1007 shows as 7, but 2005
    // shows as 1005. Only -1 is checked as the unset slot here.
    for (const Slot s : {Slot{-1, u"Not set"}, Slot{0, u"0"}, Slot{7, u"7"}, Slot{1000, u"0"},
                         Slot{1007, u"7"}, Slot{2005, u"1005"}})
        EXPECT_EQ(FormatSlot(s.slot), s.shown) << s.slot;
    struct Text
    {
        const char16_t* text;
        int slot;
    };
    // Slot parsing is more lenient than level parsing: the minus sign of "-5" is kept, and text
    // without digits gives 0, which is a real slot number. Only the empty text and "Not set" give
    // -1.
    for (const Text t : {Text{u"", -1}, Text{u"Not set", -1}, Text{u"7", 7}, Text{u"12 x", 12},
                         Text{u"abc", 0}, Text{u"-5", -5}})
        EXPECT_EQ(ParseSlotText(t.text), t.slot) << CString(t.text).ToUtf8();
}

TEST(PropertyTexts, DataSummaryNamesTheCountAndTheTimeInterval)
{
    EXPECT_EQ(FormatDataSummary(nullptr), u"No measurementpoint selected");
    CVibrationMeasurementNode node;
    EXPECT_EQ(FormatDataSummary(&node), u"No data saved");
    ASSERT_TRUE(
        node.AddPoint(std::make_unique<CVibDataPoint>(COleDateTime(2016, 5, 4, 10, 0, 0), 0.1, 2.0, 3.0)));
    // A single point has no interval, so the summary uses one "At:" line; the second point below
    // switches it to "From:" and "To:". The space before each line break is part of the expected
    // text.
    EXPECT_EQ(FormatDataSummary(&node),
              u"Measurements 1 \r\nMeasurement timestamp \r\n   At: 2016-05-04 10:00:00\r\n");
    ASSERT_TRUE(
        node.AddPoint(std::make_unique<CVibDataPoint>(COleDateTime(2016, 5, 6, 11, 0, 0), 0.1, 2.0, 3.0)));
    EXPECT_EQ(FormatDataSummary(&node), u"Measurements 2 \r\nMeasurement timestamp interval: \r\n"
                                        u"   From: 2016-05-04 10:00:00\r\n   To:   2016-05-06 11:00:00\r\n");
}

TEST(CopyLevels, ReachesOnlyTheOtherStandardVibrationMeasurements)
{
    CMeasurementGroupNode point(GROUP_MEASUREMENT_GROUP);
    auto* source = new CVibrationMeasurementNode;
    auto* other = new CVibrationMeasurementNode;
    auto* bearing = new CVibrationMeasurementNode;
    // The type is what makes the visitor pass over this node, although it sits in the same group
    // as the others.
    bearing->SetMeasurementType(MEASUREMENT_BEARING_CONDITION);
    ASSERT_TRUE(point.AddChild(source) && point.AddChild(other) && point.AddChild(bearing));
    source->SetUnit(0x1204);
    source->SetWarning(1.25);
    source->SetWorn(2.5);
    // An unset level has to be copied like any other value, otherwise the target would keep its
    // own alarm.
    source->SetAlarm(LEVEL_NOT_SET);
    EXPECT_TRUE(point.ForEach(&CopyLevelsVisitor, source));
    EXPECT_EQ(other->GetUnit(), 0x1204);
    EXPECT_EQ(other->GetWarning(), 1.25);
    EXPECT_EQ(other->GetWorn(), 2.5);
    EXPECT_EQ(other->GetAlarm(), LEVEL_NOT_SET);
    // Nothing in this test sets a unit or warning on this node, so these are the values it started
    // with, and they prove the copy skipped it.
    EXPECT_EQ(bearing->GetUnit(), 0x2102);
    EXPECT_EQ(bearing->GetWarning(), 3.0);
    // Without a source there is nothing to copy, and the visitor's refusal comes back as the
    // result of the walk.
    EXPECT_FALSE(point.ForEach(&CopyLevelsVisitor, nullptr));
}

class PropertiesTest : public DialogsTest
{
protected:
    // The cast is unchecked, so the id must belong to a combo box that exists in the open dialog.
    static CComboBox& Combo(CWnd& dialog, int id) { return *static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

    // Finds the entry by the unit code kept as item data, not by its label. Selecting from code
    // sends no notification to the parent, so the command is sent by hand to make the dialog react
    // as it would to a user. A unit missing from the list leaves the selection as it was.
    static void SelectUnit(CWnd& dialog, int32_t unit)
    {
        CComboBox& combo = Combo(dialog, CDlgPropertiesVibration::IDC_UNIT);
        for (int i = 0; i < combo.GetCount(); ++i)
        {
            if (combo.GetItemData(i) == static_cast<DWORD_PTR>(unit))
                combo.SetCurSel(i);
        }
        Command(dialog, CDlgPropertiesVibration::IDC_UNIT, CBN_SELENDOK);
    }

    // Joins each message as "caption: text" in the order shown, so one comparison covers wording,
    // order and number of messages.
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& asked : Messages())
            texts.push_back(asked.caption.ToUtf8() + ": " + asked.text.ToUtf8());
        return texts;
    }
};

TEST_F(PropertiesTest, UnchangedVibrationDialogKeepsSlotAndExactLevels)
{
    CVibrationMeasurementNode* pump = Pump();
    // One decimal would show this as 4.2. Reading the untouched field back on OK would lose the
    // 0.04, so the exact 4.24 must survive.
    pump->SetWarning(4.24);
    struct Case
    {
        int32_t slot;
    };
    for (const Case c : {Case{5}, Case{-1}})
    {
        pump->SetStorageSlot(c.slot);
        // Messages from the previous pass have to go first, because the check below expects
        // exactly one.
        m_prompt.Clear();
        m_prompt.PushAnswer(IDNO);
        CDlgPropertiesVibration dialog;
        dialog.m_pNode = pump;
        EXPECT_EQ(RunModal(dialog, [&] { Command(dialog, IDOK); }), IDOK);
        EXPECT_EQ(pump->GetStorageSlot(), c.slot);
        EXPECT_EQ(pump->GetWarning(), 4.24);
        EXPECT_EQ(pump->GetWorn(), 5.5);
        EXPECT_EQ(pump->GetUnit(), 0x2202);
        EXPECT_EQ(MessageTexts(),
                  std::vector<std::string>{"Machine: Would you like to use the same unit, warning, "
                                           "worn and alarm level for all measurements in group ?"});
    }
}

TEST_F(PropertiesTest, DuplicateNameOrTakenSlotKeepsTheDialogOpen)
{
    // Temperature slots are stored 1000 higher than they are shown, so this one collides when the
    // user types 7.
    AddTemperature(Points(), u"Other", 1007);
    struct Case
    {
        const char16_t* name;
        const char16_t* slot;
        const char* message;
    };
    // Each row breaks one rule only. The first keeps the node's own name, which must not count as
    // a duplicate; the second keeps its own slot 5 and differs from "Pump" only in letter case.
    const Case cases[] = {
        {u"Bearing", u"7", "Storage slot: Selected Storage slot [7] is already in use by Other"},
        {u"pUMP", u"5", "Storage slot: Selected name [pUMP] is already in use"},
    };
    for (const Case& c : cases)
    {
        m_prompt.Clear();
        CDlgPropertiesTemperature dialog;
        dialog.m_pNode = Bearing();
        bool stayedOpen = false;
        const INT_PTR result =
            RunModal(dialog,
                     [&]
                     {
                         dialog.SetDlgItemText(CDlgPropertiesTemperature::IDC_NAME, c.name);
                         dialog.SetDlgItemText(CDlgPropertiesTemperature::IDC_SLOT, c.slot);
                         Command(dialog, IDOK);
                         // Lets pending events run before the window handle is read, so a close
                         // that was still under way would be noticed.
                         PumpEvents();
                         stayedOpen = dialog.GetSafeHwnd() != nullptr;
                         // The refused OK leaves the modal loop running, so the script must cancel
                         // to end it. The IDCANCEL result then confirms that OK did not close the
                         // dialog.
                         Command(dialog, IDCANCEL);
                     });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Bearing()->GetStorageSlot(), 1005);
        EXPECT_EQ(Bearing()->GetName(), u"Bearing");
    }
}

TEST_F(PropertiesTest, TemperatureDialogStoresSlotUnitAndReadableLevels)
{
    CTemperatureMeasurementNode* bearing = Bearing();
    CDlgPropertiesTemperature dialog;
    dialog.m_pNode = bearing;
    CString unitShown;
    CString summary;
    const INT_PTR result =
        RunModal(dialog,
                 [&]
                 {
                     CComboBox& unit = Combo(dialog, CDlgPropertiesTemperature::IDC_UNIT);
                     // Control texts are read before OK, since the controls are gone once the
                     // dialog has closed.
                     unit.GetLBText(unit.GetCurSel(), unitShown);
                     summary = Text(dialog, CDlgPropertiesTemperature::IDC_SUMMARY);
                     dialog.SetDlgItemText(CDlgPropertiesTemperature::IDC_SLOT, u"9");
                     dialog.SetDlgItemText(CDlgPropertiesTemperature::IDC_WARNING_LOW, u"-5");
                     dialog.SetDlgItemText(CDlgPropertiesTemperature::IDC_WARNING_HIGH, u"0.5");
                     Command(dialog, IDOK);
                 });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(unitShown, u"\u00B0F");
    // The first 15 characters cover just the count; the timestamps after them are left out of the
    // check.
    EXPECT_EQ(summary.Left(15), u"Measurements 1 ");
    EXPECT_EQ(bearing->GetUnit(), UNIT_FAHRENHEIT);
    // The typed 9 is stored as 1009, "-5" is read as unset because it does not begin with a digit,
    // and the untouched high alarm stays at 95.
    EXPECT_EQ(bearing->GetStorageSlot(), 1009);
    EXPECT_EQ(bearing->GetWarningLow(), LEVEL_NOT_SET);
    EXPECT_EQ(bearing->GetWarningHigh(), 0.5);
    EXPECT_EQ(bearing->GetAlarmHigh(), 95.0);
    EXPECT_TRUE(bearing->GetModifiedFlag());
}

TEST_F(PropertiesTest, YesGivesTheOtherStandardMeasurementsOfTheGroupTheSameLevels)
{
    CVibrationMeasurementNode* fan = AddVibration(Points(), u"Fan", 6);
    // The last argument makes this a bearing condition measurement, which the group copy must
    // leave alone even after a Yes.
    CVibrationMeasurementNode* roller = AddVibration(Points(), u"Roller", 7, true);
    m_prompt.PushAnswer(IDYES);
    CDlgPropertiesVibration dialog;
    dialog.m_pNode = Pump();
    RunModal(dialog,
             [&]
             {
                 dialog.SetDlgItemText(CDlgPropertiesVibration::IDC_WARNING, u"9");
                 Command(dialog, IDOK);
             });
    EXPECT_EQ(fan->GetUnit(), 0x2202);
    // Getting 9 rather than the pump's earlier 3.5 shows that the newly entered level is what
    // reaches the group.
    EXPECT_EQ(fan->GetWarning(), 9.0);
    EXPECT_EQ(fan->GetWorn(), 5.5);
    EXPECT_EQ(fan->GetAlarm(), 7.5);
    EXPECT_EQ(roller->GetUnit(), 0x2102);
    EXPECT_EQ(roller->GetWarning(), 3.0);
}

TEST_F(PropertiesTest, UnitChangeConvertsSetLevelsOnly)
{
    Pump()->SetAlarm(LEVEL_NOT_SET);
    CDlgPropertiesVibration dialog;
    dialog.m_pNode = Pump();
    struct Shown
    {
        std::string warning, worn, alarm, label;
    };
    std::vector<Shown> shown;
    auto record = [&]
    {
        shown.push_back({Text(dialog, CDlgPropertiesVibration::IDC_WARNING).ToUtf8(),
                         Text(dialog, CDlgPropertiesVibration::IDC_WORN).ToUtf8(),
                         Text(dialog, CDlgPropertiesVibration::IDC_ALARM).ToUtf8(),
                         Text(dialog, CDlgPropertiesVibration::IDC_WARNING_UNIT).ToUtf8()});
    };
    RunModal(dialog,
             [&]
             {
                 record();
                 // Choosing the same unit again still sends the notification, and it must not
                 // scale the levels a second time.
                 SelectUnit(dialog, 0x2202); // the unit already shown
                 record();
                 SelectUnit(dialog, 0x2102); // peak to rms
                 record();
                 Command(dialog, IDCANCEL);
             });
    // Guards the indexing below and fails if the script did not run to its end.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].warning, "3.5");
    EXPECT_EQ(shown[0].label, "mm/s[peak]");
    EXPECT_EQ(shown[1].warning, shown[0].warning);
    EXPECT_EQ(shown[1].label, shown[0].label);
    // Peak to rms divides by the square root of 2: 3.5 becomes 2.4749 and 5.5 becomes 3.889, shown
    // with two decimals. An unset alarm has nothing to convert and stays "Not set".
    EXPECT_EQ(shown[2].warning, "2.47");
    EXPECT_EQ(shown[2].worn, "3.89");
    EXPECT_EQ(shown[2].alarm, "Not set");
    EXPECT_EQ(shown[2].label, "mm/s[rms]");
    // Conversion touches only the dialog's fields; after Cancel the node still holds its old
    // level.
    EXPECT_EQ(Pump()->GetWarning(), 3.5);
}

TEST_F(PropertiesTest, CopySettingsTakesLevelsAndUnitOfThePickedMeasurement)
{
    CVibrationMeasurementNode* fan = AddVibration(Points(), u"Fan", 6);
    fan->SetUnit(0x1104);
    fan->SetWarning(0.25);
    fan->SetWorn(LEVEL_NOT_SET);
    fan->SetAlarm(1.5);
    CDlgPropertiesVibration dialog;
    dialog.m_pNode = Pump();
    // The callback for the picker must be registered before the command is sent, because the
    // command does not return until the nested dialog has closed.
    auto pick = [&](CMeasurementNode* node)
    {
        RunWhenModal(
            [node]
            {
                auto* picker = dynamic_cast<CDlgGetNode*>(ModalDialog());
                ASSERT_NE(picker, nullptr);
                picker->GetTree().SelectNode(node);
                Command(*picker, IDOK);
            });
        Command(dialog, CDlgPropertiesVibration::IDC_COPY_SETTINGS);
    };
    std::vector<std::string> levels;
    CString caption;
    RunModal(dialog,
             [&]
             {
                 // Picking the node being edited is refused with a message, and the warning field
                 // keeps its 3.5.
                 pick(Pump());
                 levels.push_back(Text(dialog, CDlgPropertiesVibration::IDC_WARNING).ToUtf8());
                 pick(fan);
                 for (const int id :
                      {CDlgPropertiesVibration::IDC_WARNING, CDlgPropertiesVibration::IDC_WORN,
                       CDlgPropertiesVibration::IDC_ALARM, CDlgPropertiesVibration::IDC_WARNING_UNIT})
                     levels.push_back(Text(dialog, id).ToUtf8());
                 m_prompt.PushAnswer(IDNO);
                 Command(dialog, IDOK);
             });
    // The copied 0.25 is shown as "0.2", the same tie to the even digit as in the text tests.
    EXPECT_EQ(levels, (std::vector<std::string>{"3.5", "0.2", "Not set", "1.5", "g[rms]"}));
    EXPECT_EQ(Messages().front().text, u"Can not copy data to self measurement");
    EXPECT_EQ(Messages().front().caption, u"Failed..");
    // The copied levels are stored exactly, with their unit.
    EXPECT_EQ(Pump()->GetWarning(), 0.25);
    EXPECT_EQ(Pump()->GetWorn(), LEVEL_NOT_SET);
    EXPECT_EQ(Pump()->GetUnit(), 0x1104);
}

TEST_F(PropertiesTest, BearingConditionMeasurementKeepsItsSlotAndShowsItsOwnCaptions)
{
    CVibrationMeasurementNode* roller = AddVibration(Points(), u"Roller", 7, true);
    CDlgPropertiesVibration dialog;
    dialog.m_pNode = roller;
    // Both flags start as true so that the checks below fail if the script never runs.
    bool slotEnabled = true;
    bool unitEnabled = true;
    CString caption;
    RunModal(dialog,
             [&]
             {
                 slotEnabled = IsEnabled(dialog, CDlgPropertiesVibration::IDC_SLOT);
                 unitEnabled = IsEnabled(dialog, CDlgPropertiesVibration::IDC_UNIT);
                 caption = Text(dialog, CDlgPropertiesVibration::IDC_WARNING_CAPTION);
                 Command(dialog, IDOK);
             });
    EXPECT_FALSE(slotEnabled);
    EXPECT_FALSE(unitEnabled);
    EXPECT_EQ(caption, u"Acceptable");
    EXPECT_EQ(roller->GetStorageSlot(), 7);
    // No question about the group appears for this kind of measurement, which is why no answer is
    // queued.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PropertiesTest, PropertiesCommandOpensTheDialogOfTheItemKind)
{
    struct Row
    {
        const char16_t* item;
        const char16_t* caption;
    };
    const Row rows[] = {{u"Plant", u"Plant"},
                        {u"Machine A", u"Machine"},
                        {u"Pump", u"Vibration measurement"},
                        {u"Bearing", u"Temperature measurement"}};
    for (const Row& row : rows)
    {
        Tree().GetTreeCtrl().SelectItem(FindItem(row.item));
        CString caption;
        // Registered before the command, since sending it blocks until the dialog it opens is
        // closed.
        RunWhenModal(
            [&]
            {
                CDialog* dialog = ModalDialog();
                ASSERT_NE(dialog, nullptr);
                dialog->GetWindowText(caption);
                Command(*dialog, IDCANCEL);
            });
        Frame().SendMessage(WM_COMMAND, ID_PROPERTIES);
        EXPECT_EQ(caption, row.caption);
    }
}

TEST_F(PropertiesTest, MachineDialogRenamesTheGroupAndItsItem)
{
    Tree().GetTreeCtrl().SelectItem(FindItem(u"Machine A"));
    RunWhenModal(
        [&]
        {
            CDialog* dialog = ModalDialog();
            ASSERT_NE(dialog, nullptr);
            dialog->SetDlgItemText(CDlgPropertiesMachine::IDC_NAME, u"Machine B");
            dialog->SetDlgItemText(CDlgPropertiesMachine::IDC_DESCRIPTION, u"North hall");
            Command(*dialog, IDOK);
        });
    Frame().SendMessage(WM_COMMAND, ID_PROPERTIES);
    // Finding the node under its new name proves the rename reached the tree data, not just the
    // dialog.
    CMeasurementNode* machine = Node(u"Machine B");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetDescription(), u"North hall");
    EXPECT_TRUE(Project()->IsModified());
}

} // namespace
