#include "DialogsFixture.h"
#include "tests/app/SimulatorPort.h"

#include "app/DlgError.h"
#include "app/DlgGetNode.h"
#include "app/DlgImportWizard.h"
#include "app/DlgPickTimestamp.h"
#include "app/ImportDataPage.h"
#include "app/LumivaneDoc.h"
#include "app/LumivaneView.h"
#include "app/Resource.h"
#include "app/SelectDateTimeCell.h"
#include "app/SelectTargetButton.h"
#include "chart/ChartLineSerie.h"
#include "drivers/instrumentz6/InstrumentSimulator.h"
#include "model/MeasurementPoint.h"
#include "model/Units.h"
#include "platform/base/Numbers.h"
#include "platform/base/SerialPorts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/MonthCalCtrl.h"
#include "platform/ui/ProgressCtrl.h"

#include <QTimer>

#include <cmath>
#include <tuple>

namespace
{

using instrumentz6::CInstrumentSimulator;
using lib::mfcgridctrl::GVIS_READONLY;
using platform::ui::testing::PumpEvents;

constexpr int kPorts = 1009;
constexpr int kBalancing = 1011;
constexpr int kMonitoring = 1012;
constexpr int kProgress = 1010;
constexpr int kOneTimestamp = 1013;

// Runs fn on the dialog of class T once it runs modally; its creation may handle pending events before that.
template <class T>
void WhenModal(const std::function<void(T&)>& fn, int tries = 500)
{
    // Looks again every 10 ms while the active modal widget is not a T, with one try less each
    // time, so 500 tries last about five seconds. Then it gives up without a failure, so the
    // caller must check something that fn sets. Whatever fn captures by reference has to live as
    // long as the polling.
    QTimer::singleShot(10, QCoreApplication::instance(),
                       [fn, tries]
                       {
                           auto* dialog =
                               dynamic_cast<T*>(CWnd::FromHandlePermanent(QApplication::activeModalWidget()));
                           if (dialog != nullptr)
                               fn(*dialog);
                           else if (tries > 0)
                               WhenModal<T>(fn, tries - 1);
                       });
}

void WhenWizardModal(const std::function<void(CDlgImportWizard&)>& fn)
{
    WhenModal<CDlgImportWizard>(fn);
}

TEST(ImportWizardRulesTest, NextKindFollowsTheWantedKinds)
{
    struct Case
    {
        bool vibration, temperature, balancing;
        int from, next;
    };
    // A start of -1 means before the first kind, and a result of -1 means that no wanted kind is
    // left. Unwanted kinds are jumped over: from IMPORT_VIBRATION with temperature off, the answer
    // is IMPORT_BALANCING. A number that is no kind, such as 7, ends the sequence too.
    const Case cases[] = {
        {true, true, true, -1, IMPORT_VIBRATION},
        {true, true, true, IMPORT_VIBRATION, IMPORT_TEMPERATURE},
        {true, true, true, IMPORT_TEMPERATURE, 2},
        {true, true, true, IMPORT_BALANCING, -1},
        {false, true, false, -1, IMPORT_TEMPERATURE},
        {true, false, true, IMPORT_VIBRATION, IMPORT_BALANCING},
        {false, false, true, -1, IMPORT_BALANCING},
        {false, false, false, -1, -1},
        {true, true, false, IMPORT_TEMPERATURE, -1},
        {true, true, true, 7, -1},
    };
    for (const Case& c : cases)
    {
        ImportContext context;
        context.wantVibration = c.vibration;
        context.wantTemperature = c.temperature;
        context.wantBalancing = c.balancing;
        EXPECT_EQ(NextImportKind(context, c.from), c.next)
            << c.vibration << c.temperature << c.balancing << c.from;
    }
}

TEST(ImportWizardRulesTest, SerialPortNamesAreFilteredNumberedAndSortedAsText)
{
    // A name needs a number directly after COM in either case, so LPT1, COM and COMX1 drop out.
    // The number is read and written anew, which turns com07x into COM7. Duplicates stay, and
    // sorting as text puts COM10 before COM3.
    const std::vector<CString> ports =
        FilterSerialPortNames({u"COM3", u"com10", u"LPT1", u"COM", u"COMX1", u"com07x", u"COM3"});
    EXPECT_EQ(ports, (std::vector<CString>{u"COM10", u"COM3", u"COM3", u"COM7"}));
    EXPECT_EQ(StripPortDescription(u"COM4 [USB serial]"), CString(u"COM4"));
    // Only the last bracket is cut off, together with the blank before it, so an earlier bracket
    // stays part of the name.
    EXPECT_EQ(StripPortDescription(u"COM4[x] [y]"), CString(u"COM4[x]"));
    EXPECT_EQ(StripPortDescription(u"COM4"), CString(u"COM4"));
}

// The plant project open, the real driver in the program's folder and the simulated instrument on a
// pseudo-terminal that the port list offers.
class ImportWizardTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The skip leaves SetUp at once: the test body does not run, but TearDown still does.
        if (!simulator.Start())
            GTEST_SKIP() << "no pseudo-terminal on this machine";
        portName = OfferSimulatorPort(simulator);
        ASSERT_FALSE(portName.IsEmpty());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a variable left set would carry over
        // into later tests.
        unsetenv(platform::kSerialDeviceVariable);
        DialogsTest::TearDown();
    }

    void Open(CDlgImportWizard& wizard)
    {
        // The wizard is created without a modal loop, so the test keeps control and can look at it
        // between two messages.
        ASSERT_TRUE(wizard.Create(CDlgImportWizard::kTemplateId, &Frame()));
        wizard.ShowWindow(SW_SHOW);
        PumpEvents();
    }
    static int PageId(CDlgImportWizard& wizard)
    {
        const api::IPage* page = wizard.GetPageList()->GetCurrentPage();
        // Zero stands for no current page, so a comparison with a page id fails instead of
        // dereferencing null.
        return page != nullptr ? page->GetId() : 0;
    }
    static CWnd& Page(CDlgImportWizard& wizard)
    {
        // The reference is to the page that is current at this moment; after Next or Previous it
        // has to be fetched again.
        return *CWnd::FromHandle(wizard.GetPageList()->GetCurrentPage()->GetWindow());
    }
    static void Next(CWnd& wizard) { wizard.SendMessage(WM_COMMAND, lib::pageset::kWizardNextId); }
    static bool Enabled(CDlgImportWizard& wizard, unsigned button)
    {
        return (wizard.GetEnabledButtons() & button) != 0;
    }
    static void Check(CWnd& page, int id, bool checked = true)
    {
        // Setting the check mark by code sends no notification, so the command of a click follows
        // for the page to react to.
        page.CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
        Command(page, id);
    }
    static int ProgressOf(CWnd& page)
    {
        return dynamic_cast<CProgressCtrl*>(page.GetDlgItem(kProgress))->GetPos();
    }

    // From the introduction to the download page with the simulator's port and the kinds checked.
    void ToDownload(CDlgImportWizard& wizard, bool monitoring, bool balancing)
    {
        Open(wizard);
        WalkToDownload(wizard, monitoring, balancing);
    }
    void WalkToDownload(CDlgImportWizard& wizard, bool monitoring, bool balancing)
    {
        // A failing ASSERT ends only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_EQ(PageId(wizard), CDlgImportWizard::kIntroPage);
        Next(wizard);
        ASSERT_EQ(PageId(wizard), CDlgImportWizard::kPortPage);
        CWnd& page = Page(wizard);
        EXPECT_FALSE(Enabled(wizard, WB_NEXT));
        auto* ports = dynamic_cast<CComboBox*>(page.GetDlgItem(kPorts));
        ASSERT_NE(ports, nullptr);
        ASSERT_GE(ports->SelectString(-1, portName), 0);
        // Like the check boxes, a combo box selected by code does not notify its page; this
        // command stands for the user's choice.
        Command(page, kPorts, CBN_SELENDOK);
        Check(page, kMonitoring, monitoring);
        Check(page, kBalancing, balancing);
        // Next needs a port and at least one kind. With both flags false it must stay off, and the
        // walk cannot get past this page.
        ASSERT_EQ(Enabled(wizard, WB_NEXT), monitoring || balancing);
        Next(wizard);
        ASSERT_EQ(PageId(wizard), CDlgImportWizard::kDownloadPage);
        // While the download runs, Cancel is the only way out; neither Next nor Previous is
        // offered.
        EXPECT_EQ(wizard.GetEnabledButtons(), static_cast<unsigned>(WB_CANCEL));
    }

    // Lets the worker end, then gives the download page its tick.
    static void FinishDownload(CDlgImportWizard& wizard)
    {
        // Messages sent by the worker have to be handled during the wait, or a worker that sends
        // progress to a window of this thread would block and never end.
        ASSERT_TRUE(platform::ui::WaitHandlingSentMessages([&] { return !wizard.IsWorkerRunning(); }, 20000));
        // If the wizard has already moved on, for example after an error, the tick would reach a
        // page it is not meant for.
        if (PageId(wizard) == CDlgImportWizard::kDownloadPage)
            Page(wizard).SendMessage(WM_TIMER, CDlgImportWizard::kDownloadTimer);
        PumpEvents();
    }

    // Writes back every row on the commit page, one tick each; the progress after each tick.
    static std::vector<int> RunCommitPage(CDlgImportWizard& wizard)
    {
        std::vector<int> progress;
        CWnd& page = Page(wizard);
        // The page is done when it enables Finish, or Cancel if no row was written back. The limit
        // of 400 ticks ends the loop if neither happens, and the caller's comparison then fails.
        for (int tick = 0; tick < 400 && !Enabled(wizard, WB_FINISH) && !Enabled(wizard, WB_CANCEL); ++tick)
        {
            page.SendMessage(WM_TIMER, CDlgImportWizard::kCommitTimer);
            // The bar shows the number of the record just written plus one, so records 0, 5 and 7
            // give 1, 6 and 8. The tick that finds nothing left gives 100.
            progress.push_back(ProgressOf(page));
        }
        return progress;
    }

    // The lines of the error list shown by the steps; the dialog is closed.
    std::vector<CString> ErrorListOf(const std::function<void()>& steps)
    {
        // The text is shared with the callback because the polling can outlast this function when
        // no error list appears. The result is then empty.
        auto text = std::make_shared<CString>();
        WhenModal<CDlgError>(
            [text](CDlgError& dialog)
            {
                *text = dialog.GetText();
                dialog.EndDialog(IDOK);
            });
        steps();
        PumpEvents();
        std::vector<CString> lines;
        CString rest = *text;
        // Each line counts with its closing line break: "A\r\nB\r\n" gives A and B. Skipping two
        // characters passes over the whole pair.
        for (int at = rest.Find(u"\r\n"); at >= 0; at = rest.Find(u"\r\n"))
        {
            lines.push_back(rest.Left(at));
            rest = rest.Mid(at + 2);
        }
        return lines;
    }

    template <class Node>
    static size_t PointCount(Node* node)
    {
        return static_cast<size_t>(node->GetSize());
    }

    CInstrumentSimulator simulator;
    // The name under which the port page lists the simulator; WalkToDownload selects it.
    CString portName;
};

TEST_F(ImportWizardTest, DownloadsShowsAndFilesTheReadingsUnderTheirTargets)
{
    CVibrationMeasurementNode* seven = AddVibration(Points(), u"Fan", 7);
    // A temperature measurement on a vibration slot is no vibration target.
    (void)AddTemperature(Points(), u"Wrong type", 0);
    const size_t pumpPoints = PointCount(Pump());
    const size_t bearingPoints = PointCount(Bearing());
    // Each reading is a number followed by its values; the number is matched with the storage slot
    // of a vibration measurement. Slot 5 therefore proposes Pump and slot 7 proposes Fan, while
    // slot 0 finds only a node of the wrong type.
    simulator.SetReadings(
        IMPORT_VIBRATION,
        {{0, {0.1, 1.0, 10.0, 0.0}}, {5, {0.5, 2.5, 30.0, 0.0}}, {7, {0.75, 3.5, 40.0, 0.0}}});
    // Temperature readings are matched 1000 higher, so reading 5 belongs to Bearing in slot 1005.
    simulator.SetReadings(IMPORT_TEMPERATURE, {{5, {21.5}}});

    CDlgImportWizard wizard;
    // The monitoring box covers both vibration and temperature, so both grid pages follow; the
    // balancing page is left out.
    ToDownload(wizard, true, false);
    FinishDownload(wizard);
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kTimestampPage);
    // Once the download is over the history is empty, so the user cannot step back into it.
    EXPECT_TRUE(wizard.GetHistory().empty());
    EXPECT_FALSE(Enabled(wizard, WB_PREVIOUS));
    Next(wizard);

    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kVibrationPage);
    CImportDataPage& vibration = *wizard.GetGridPage(IMPORT_VIBRATION);
    lib::gui::CGridCtrlEx& grid = vibration.GetGrid();
    // The header takes row 0, so the three readings are in rows 1 to 3. The columns are number,
    // time, value and target.
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetItemText(0, 2), CString(u"Measurement (mm/s[rms])"));
    EXPECT_EQ(grid.GetItemText(0, 3), CString(u"Target"));
    const auto target = [&grid](int row) { return dynamic_cast<CSelectTargetButton*>(grid.GetCell(row, 3)); };
    EXPECT_EQ(grid.GetItemText(2, 0), CString(u"5"));
    EXPECT_EQ(grid.GetItemText(2, 2), CString(u"2.500000"));
    EXPECT_EQ(target(1)->GetNode(), nullptr);
    EXPECT_EQ(target(2)->GetNode(), Pump());
    EXPECT_EQ(target(3)->GetNode(), seven);
    EXPECT_EQ(grid.GetItemText(2, 3), CString(u"Pump"));
    EXPECT_EQ(target(2)->GetButtonText(), CString(u"..."));
    // The user files slot 7 under the pump and gives slot 5 a time of its own.
    target(3)->SetNode(Pump());
    grid.SetItemText(2, 1, u"2016-05-04 13:30:00");

    // Another unit changes the values only; the user's target stays.
    auto& units = *dynamic_cast<CComboBox*>(vibration.GetDlgItem(CImportDataPage::IDC_UNITS));
    // The first unit is worked out from the second value of slot 5, 2.5 * sqrt(2) = 3.535534 with
    // the grid's six decimals, which the tolerance allows for. The other unit shows the first
    // value, 0.5, as it was read.
    for (const auto& [unit, expected] : {std::pair{0x2202, 2.5 * std::sqrt(2.0)}, std::pair{0x1104, 0.5}})
    {
        for (int i = 0; i < units.GetCount(); ++i)
        {
            if (static_cast<int>(units.GetItemData(i)) == unit)
                units.SetCurSel(i);
        }
        Command(vibration, CImportDataPage::IDC_UNITS, CBN_SELENDOK);
        EXPECT_NEAR(_wtof(grid.GetItemText(2, 2)), expected, 1e-6) << unit;
    }
    EXPECT_EQ(target(3)->GetNode(), Pump());
    Next(wizard);

    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kTemperaturePage);
    CImportDataPage& temperature = *wizard.GetGridPage(IMPORT_TEMPERATURE);
    ASSERT_EQ(temperature.GetGrid().GetRowCount(), 2);
    EXPECT_EQ(temperature.GetGrid().GetItemText(1, 2), CString(u"21.5"));
    EXPECT_EQ(dynamic_cast<CSelectTargetButton*>(temperature.GetGrid().GetCell(1, 3))->GetNode(), Bearing());
    // Going back keeps the edits of the vibration grid.
    wizard.SendMessage(WM_COMMAND, lib::pageset::kWizardPreviousId);
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kVibrationPage);
    EXPECT_EQ(target(3)->GetNode(), Pump());
    Next(wizard);
    Next(wizard);

    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kCommitPage);
    // No button works while rows are being written back, so the wizard cannot be left halfway.
    EXPECT_EQ(wizard.GetEnabledButtons(), 0U);
    // One row per tick: vibration rows 0, 5 and 7, the kind's end, then temperature row 5.
    EXPECT_EQ(RunCommitPage(wizard), (std::vector<int>{1, 6, 8, 6, 100}));
    EXPECT_EQ(wizard.GetEnabledButtons(), static_cast<unsigned>(WB_FINISH));
    // The commit page writes only into the downloaded records; the points join the project when
    // Finish sends IDOK.
    EXPECT_EQ(PointCount(Pump()), pumpPoints);

    wizard.SendMessage(WM_COMMAND, IDOK);
    PumpEvents();
    // Slot 0 had no target; slots 5 and 7 went to the pump, the temperature to the bearing.
    ASSERT_EQ(PointCount(Pump()), pumpPoints + 2);
    EXPECT_EQ(PointCount(seven), 0U);
    EXPECT_EQ(PointCount(Bearing()), bearingPoints + 1);
    // The time typed into the cell must arrive at the filed point. The unit chosen in the grid is
    // for display only: the point still gives 2.5 for 0x2102, although the grid last showed 0.5.
    bool found = false;
    for (int i = 0; i < Pump()->GetSize(); ++i)
    {
        const CVibDataPoint* point = Pump()->GetAt(i);
        if (point->m_timestamp.Format(u"%Y-%m-%d %H:%M:%S") == u"2016-05-04 13:30:00")
            found = point->GetValue(0x2102) == 2.5;
    }
    EXPECT_TRUE(found);
    // A second Finish files nothing again.
    wizard.OnOK();
    EXPECT_EQ(PointCount(Pump()), pumpPoints + 2);
}

TEST_F(ImportWizardTest, BalancingOnlyWithOneTimestampSkipsTheMeasurementGridsAndAddsAReport)
{
    std::vector<double> run(24);
    // Every element differs from the others, so a value in the grid tells which element it came
    // from: 15.5 is element 15 and 17.5 is element 17.
    for (size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<double>(i) + 0.5;
    simulator.SetReadings(IMPORT_BALANCING, {{2, run}});
    CMeasurementGroupNode* reports = Project()->GetBalancingReportsGroup();
    ASSERT_NE(reports, nullptr);
    // The count before the import is also the index at which the new report is expected.
    const int before = reports->GetChildCount();

    CDlgImportWizard wizard;
    ToDownload(wizard, false, true);
    FinishDownload(wizard);
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kTimestampPage);
    CWnd& page = Page(wizard);
    EXPECT_FALSE(page.GetDlgItem(1014)->IsWindowEnabled());
    // Control ids hold for one page only: 1012 is a check box on the port page, but here it is one
    // of two radio buttons, and the call clears the other one.
    page.CheckRadioButton(kMonitoring, kOneTimestamp, kOneTimestamp);
    Command(page, kOneTimestamp);
    EXPECT_TRUE(page.GetDlgItem(1014)->IsWindowEnabled());
    ASSERT_TRUE(
        dynamic_cast<CDateTimeCtrl*>(page.GetDlgItem(1014))->SetTime(COleDateTime(2016, 5, 4, 8, 0, 0)));
    // The date comes from the first control and the time from the second; the 8:00 of the one and
    // the year 2001 of the other must be ignored. The result is 42494 for 2016-05-04 plus 13.5 /
    // 24 = 0.5625.
    ASSERT_TRUE(
        dynamic_cast<CDateTimeCtrl*>(page.GetDlgItem(1015))->SetTime(COleDateTime(2001, 1, 1, 13, 30, 0)));
    Next(wizard);
    EXPECT_DOUBLE_EQ(wizard.GetContext().timestamp.m_dt, 42494.5625);

    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kBalancingPage);
    lib::gui::CGridCtrlEx& grid = wizard.GetGridPage(IMPORT_BALANCING)->GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetItemText(0, 4), CString(u"Improvement"));
    EXPECT_EQ(grid.GetItemText(1, 0), CString(u"2"));
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"2016-05-04 13:30:00"));
    // With one timestamp for all rows, the time cell can no longer be edited.
    EXPECT_NE(grid.GetItemState(1, 1) & GVIS_READONLY, 0U);
    EXPECT_EQ(grid.GetItemText(1, 2), CString(u"15.500000"));
    EXPECT_EQ(grid.GetItemText(1, 4), CString(u"17.500000"));
    Next(wizard);

    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kCommitPage);
    EXPECT_EQ(RunCommitPage(wizard), (std::vector<int>{3, 100}));
    wizard.SendMessage(WM_COMMAND, IDOK);
    PumpEvents();
    ASSERT_EQ(reports->GetChildCount(), before + 1);
    EXPECT_EQ(reports->GetChildAt(before)->GetName(), CString(u"Balancing report [1]"));
}

TEST_F(ImportWizardTest, RowsWriteBackTheirTimestampAndTemperatureShowsTheChosenUnit)
{
    simulator.SetReadings(IMPORT_VIBRATION, {{5, {0.5, 2.5, 30.0, 0.0}}, {9, {0.5, 2.5, 30.0, 0.0}}});
    simulator.SetReadings(IMPORT_TEMPERATURE, {{100, {21.5}}});
    CDlgImportWizard wizard;
    ToDownload(wizard, true, false);
    FinishDownload(wizard);
    Next(wizard);
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kVibrationPage);
    CImportDataPage& page = *wizard.GetGridPage(IMPORT_VIBRATION);
    lib::gui::CGridCtrlEx& grid = page.GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 3);
    // A slot without a measurement of the page's type proposes no target, and writing back keeps none.
    EXPECT_EQ(grid.GetItemText(2, 3), CString(u""));
    // The cell in column 0 carries a pointer to the downloaded record. CommitRow writes the row's
    // time and target into that record, so the test can read the outcome here.
    auto* record = reinterpret_cast<CMeasurmentData*>(grid.GetItemData(1, 0));
    ASSERT_NE(record, nullptr);

    // A day is 1.0, so this is 0.3 seconds past noon. The cell shows whole seconds, and reading
    // its text back blindly would lose that fraction.
    const COleDateTime near(42494.5 + 0.3 / 86400.0);
    struct Case
    {
        const char16_t* text;
        bool parses;
        double expected;
    };
    const Case cases[] = {
        {u"2016-05-04 12:00:00", true, 42494.5 + 0.3 / 86400.0}, // within half a second: the record's own
        {u"2016-05-04 12:00:01", true, 42494.5 + 1.0 / 86400.0},
        {u"no date", false, 42494.5 + 0.3 / 86400.0}, // kept, never filed without a time
    };
    for (const Case& c : cases)
    {
        // Each case starts from the same time, because the case before it may have overwritten the
        // record.
        record->m_timestamp = near;
        grid.SetItemText(1, 1, c.text);
        EXPECT_EQ(page.CommitRow(1), c.parses) << CString(c.text).ToUtf8();
        EXPECT_DOUBLE_EQ(record->m_timestamp.m_dt, c.expected) << CString(c.text).ToUtf8();
        EXPECT_EQ(record->m_timestamp.GetStatus(), COleDateTime::valid);
    }
    EXPECT_EQ(record->m_target, Pump());
    // Row 0 is the header and row 3 lies just past the end, so both are refused. Row 2 has no
    // target but is accepted, and its record keeps a null target.
    EXPECT_FALSE(page.CommitRow(0));
    EXPECT_FALSE(page.CommitRow(3));
    EXPECT_TRUE(page.CommitRow(2));
    EXPECT_EQ(reinterpret_cast<CMeasurmentData*>(grid.GetItemData(2, 0))->m_target, nullptr);
    // The cursor counts record numbers, not rows. From 6 the search passes record 5, finds record
    // 9 in row 2 and moves the cursor to 9; from 10 nothing is left and the result is -1.
    int cursor = 6;
    EXPECT_EQ(page.FindNextRow(cursor), 2);
    EXPECT_EQ(cursor, 9);
    cursor = 10;
    EXPECT_EQ(page.FindNextRow(cursor), -1);
    Next(wizard);

    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kTemperaturePage);
    CImportDataPage& temperature = *wizard.GetGridPage(IMPORT_TEMPERATURE);
    ASSERT_EQ(temperature.GetGrid().GetRowCount(), 2);
    EXPECT_EQ(temperature.GetGrid().GetItemText(0, 2), CString(u"Measurement (°C)"));
    auto& units = *dynamic_cast<CComboBox*>(temperature.GetDlgItem(CImportDataPage::IDC_UNITS));
    ASSERT_EQ(units.GetCount(), 2);
    for (int i = 0; i < units.GetCount(); ++i)
    {
        if (static_cast<int>(units.GetItemData(i)) == UNIT_FAHRENHEIT)
            units.SetCurSel(i);
    }
    Command(temperature, CImportDataPage::IDC_UNITS, CBN_SELENDOK);
    EXPECT_EQ(temperature.GetGrid().GetItemText(0, 2), CString(u"Measurement (°F)"));
    // 21.5 * 1.8 + 32 = 70.7, shown with one decimal.
    EXPECT_EQ(temperature.GetGrid().GetItemText(1, 2), CString(u"70.7"));
    Next(wizard);

    // The temperature record numbered 100 is written back too.
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kCommitPage);
    // Records 5 and 9 give 6 and 10. Record 100 would give 101, but the bar ends at 100, and the
    // last tick, which finds nothing left, shows 100 again.
    EXPECT_EQ(RunCommitPage(wizard), (std::vector<int>{6, 10, 100, 100}));
}

TEST_F(ImportWizardTest, CellButtonsPickTheTargetAndTheTimestamp)
{
    CVibrationMeasurementNode* fan = AddVibration(Points(), u"Fan", 7);
    simulator.SetReadings(IMPORT_VIBRATION, {{5, {0.5, 2.5, 30.0, 0.0}}});
    simulator.SetReadings(IMPORT_TEMPERATURE, {{5, {21.5}}});
    CDlgImportWizard wizard;
    ToDownload(wizard, true, false);
    FinishDownload(wizard);
    Next(wizard);
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kVibrationPage);
    lib::gui::CGridCtrlEx& grid = wizard.GetGridPage(IMPORT_VIBRATION)->GetGrid();
    auto* target = dynamic_cast<CSelectTargetButton*>(grid.GetCell(1, 3));
    ASSERT_NE(target, nullptr);
    // Starts with a value that is no expected node type, so the check below fails if the picker
    // never opens.
    int wanted = -1;
    CString title;
    // The steps are prepared before the click, because OnClickButton runs the picker modally and
    // comes back only after it has closed.
    WhenModal<CDlgGetNode>(
        [&](CDlgGetNode& picker)
        {
            wanted = picker.m_wantedType;
            title = picker.m_title;
            picker.GetTree().SelectNode(fan);
            PumpEvents();
            Command(picker, IDOK);
        });
    (void)target->OnClickButton(CPoint(0, 0));
    EXPECT_EQ(wanted, NODE_VIBRATION);
    EXPECT_EQ(title, CString(u"Select target measurement"));
    EXPECT_EQ(target->GetNode(), fan);
    EXPECT_EQ(grid.GetItemText(1, 3), CString(u"Fan"));

    auto* time = dynamic_cast<CSelectDateTimeCell*>(grid.GetCell(1, 1));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetButtonText(), CString(u"..."));
    WhenModal<CDlgPickTimestamp>(
        [&](CDlgPickTimestamp& picker)
        {
            // The calendar supplies only the date and the time control only the time, so the
            // midnight of the one and the year 2000 of the other do not show up in the cell.
            static_cast<CMonthCalCtrl*>(picker.GetDlgItem(CDlgPickTimestamp::IDC_CALENDAR))
                ->SetCurSel(COleDateTime(2016, 5, 4, 0, 0, 0));
            static_cast<CDateTimeCtrl*>(picker.GetDlgItem(CDlgPickTimestamp::IDC_TIME))
                ->SetTime(COleDateTime(2000, 1, 1, 23, 59, 30));
            Command(picker, IDOK);
        });
    (void)time->OnClickButton(CPoint(0, 0));
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"2016-05-04 23:59:30"));

    Next(wizard);
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kTemperaturePage);
    lib::gui::CGridCtrlEx& temperatures = wizard.GetGridPage(IMPORT_TEMPERATURE)->GetGrid();
    WhenModal<CDlgGetNode>(
        [&](CDlgGetNode& picker)
        {
            wanted = picker.m_wantedType;
            Command(picker, IDCANCEL);
        });
    auto* temperatureTarget = dynamic_cast<CSelectTemperatureTargetButton*>(temperatures.GetCell(1, 3));
    ASSERT_NE(temperatureTarget, nullptr);
    (void)temperatureTarget->OnClickButton(CPoint(0, 0));
    EXPECT_EQ(wanted, NODE_TEMPERATURE);
    // Cancelled, the proposed target stays.
    EXPECT_EQ(temperatureTarget->GetNode(), Bearing());
}

TEST_F(ImportWizardTest, CancelDuringTheDownloadAbortsTheDriverAndLeavesTheProjectAsItWas)
{
    // An instrument that does not answer keeps the worker busy, so the cancel below meets a
    // running download.
    simulator.SetSilent(IMPORT_VIBRATION);
    const size_t points = PointCount(Pump());
    CDlgImportWizard wizard;
    ToDownload(wizard, true, false);
    // Waits until the driver has really asked for data; an earlier cancel would not test the abort
    // of a transfer.
    ASSERT_TRUE(
        platform::ui::WaitHandlingSentMessages([&] { return simulator.GetReadRequests() > 0; }, 5000));
    EXPECT_TRUE(wizard.IsWorkerRunning());
    // The driver's progress reaches the download page's bar.
    CWnd& page = Page(wizard);
    page.SendMessage(WM_INSTRUMENT_PROGRESS, INSTRUMENT_PROGRESS_SHOW, 0);
    EXPECT_TRUE(page.GetDlgItem(kProgress)->IsWindowVisible());
    EXPECT_EQ(ProgressOf(page), 20);
    // A position moves the bar to its value. The code 13 is not handled and leaves the bar at 55,
    // and the full code sets 100 whatever value comes with it.
    for (const auto& [code, value, expected] :
         {std::tuple{INSTRUMENT_PROGRESS_POSITION, 55, 55}, std::tuple{13, 70, 55},
          std::tuple{INSTRUMENT_PROGRESS_FULL, 0, 100}})
    {
        page.SendMessage(WM_INSTRUMENT_PROGRESS, static_cast<WPARAM>(code), value);
        EXPECT_EQ(ProgressOf(page), expected) << code;
    }
    // Only the page handles progress; the same message sent to the wizard itself returns 0 and
    // leaves the bar alone.
    EXPECT_EQ(wizard.SendMessage(WM_INSTRUMENT_PROGRESS, INSTRUMENT_PROGRESS_POSITION, 10), 0);
    EXPECT_EQ(ProgressOf(page), 100);
    wizard.SendMessage(WM_COMMAND, IDCANCEL);
    // Cancel returns only after the worker has ended. The simulator may read the abort a little
    // later, hence the wait below.
    EXPECT_FALSE(wizard.IsWorkerRunning());
    EXPECT_TRUE(platform::ui::WaitHandlingSentMessages([&] { return simulator.SawAbort(); }, 5000));
    PumpEvents();
    EXPECT_EQ(PointCount(Pump()), points);
}

TEST_F(ImportWizardTest, CancelAfterTheDownloadFilesNothing)
{
    simulator.SetReadings(IMPORT_VIBRATION, {{5, {0.5, 2.5, 30.0, 0.0}}});
    const size_t points = PointCount(Pump());
    {
        // The wizard is destroyed before the points are counted, so its destruction must not file
        // anything either.
        CDlgImportWizard wizard;
        ToDownload(wizard, true, false);
        FinishDownload(wizard);
        Next(wizard);
        ASSERT_EQ(PageId(wizard), CDlgImportWizard::kVibrationPage);
        wizard.SendMessage(WM_COMMAND, IDCANCEL);
        PumpEvents();
    }
    EXPECT_EQ(PointCount(Pump()), points);
}

TEST_F(ImportWizardTest, SilentInstrumentTimesOutWithOneLineAndCancels)
{
    simulator.SetSilent(IMPORT_VIBRATION);
    CDlgImportWizard wizard;
    ToDownload(wizard, true, false);
    ASSERT_TRUE(
        platform::ui::WaitHandlingSentMessages([&] { return simulator.GetReadRequests() > 0; }, 5000));
    CWnd& page = Page(wizard);
    const std::vector<CString> lines = ErrorListOf(
        [&]
        {
            // One tick more than kTimeoutTicks takes the page past its limit without waiting. The
            // error list runs modally inside one of these ticks and is closed by the polling that
            // ErrorListOf started.
            for (int tick = 0; tick <= CDlgImportWizard::kTimeoutTicks; ++tick)
                page.SendMessage(WM_TIMER, CDlgImportWizard::kDownloadTimer);
        });
    EXPECT_EQ(lines,
              (std::vector<CString>{u"Timeout.. Failed to open port. Make sure the serial port is not inuse "
                                    u"by another application"}));
    EXPECT_FALSE(wizard.IsWorkerRunning());
    EXPECT_TRUE(simulator.SawAbort());
    EXPECT_FALSE(wizard.IsWindowVisible());
}

TEST_F(ImportWizardTest, DeviceAndPortErrorsShowTheLogAndCancel)
{
    struct Case
    {
        const char* what;
        bool stopSimulator;
    };
    // The case that stops the simulator has to come last, since nothing starts it again for a
    // later pass.
    for (const Case c : {Case{"device error", false}, Case{"port gone", true}})
    {
        SCOPED_TRACE(c.what);
        simulator.SetRawAnswer(IMPORT_VIBRATION, {0x02, 'C', 0x60, 0xEA, 1, 2, 3}, false);
        CDlgImportWizard wizard;
        ToDownload(wizard, true, false);
        // The port goes away only after the walk to the download page, because the port page must
        // still offer it.
        if (c.stopSimulator)
            simulator.Stop();
        const std::vector<CString> lines = ErrorListOf([&] { FinishDownload(wizard); });
        EXPECT_FALSE(lines.empty());
        EXPECT_NE(PageId(wizard), CDlgImportWizard::kTimestampPage);
        EXPECT_FALSE(wizard.IsWindowVisible());
    }
}

TEST_F(ImportWizardTest, WithoutDriverTheWizardRunsToAnEmptyCommitThatOnlyCancels)
{
    CDlgImportWizard wizard(nullptr, u"NoSuchDriver.dll");
    // The message about the driver comes from the constructor, before any page is shown.
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0].caption, CString(u"Instrument driver Z6.."));
    ToDownload(wizard, true, true);
    FinishDownload(wizard);
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kTimestampPage);
    Next(wizard);
    // Without readings the grid consists of its header row alone.
    EXPECT_EQ(wizard.GetGridPage(IMPORT_VIBRATION)->GetGrid().GetRowCount(), 1);
    // Both boxes were checked, so three steps are needed from the vibration page: temperature,
    // balancing, commit.
    Next(wizard);
    Next(wizard);
    Next(wizard);
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kCommitPage);
    (void)RunCommitPage(wizard);
    // No row was written back, so there is nothing to finish and only Cancel is offered.
    EXPECT_EQ(wizard.GetEnabledButtons(), static_cast<unsigned>(WB_CANCEL));
    EXPECT_FALSE(wizard.HasCommittedRows());
}

TEST_F(ImportWizardTest, WithoutSerialPortsTheUserIsToldAndNextStaysOff)
{
    // Takes back the port that SetUp offered. Real ports of the machine would still be listed, so
    // the test is skipped if there are any.
    unsetenv(platform::kSerialDeviceVariable);
    if (!platform::EnumerateSerialPorts().empty())
        GTEST_SKIP() << "this machine has serial ports";
    CDlgImportWizard wizard;
    Open(wizard);
    Next(wizard);
    ASSERT_EQ(PageId(wizard), CDlgImportWizard::kPortPage);
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0].caption, CString(u"Serial port.."));
    EXPECT_EQ(Messages()[0].text.Left(30), CString(u"No serial port available. Make"));
    // With a kind checked, the missing port is the only thing that can keep Next off.
    Check(Page(wizard), kMonitoring);
    EXPECT_FALSE(Enabled(wizard, WB_NEXT));
}

TEST_F(ImportWizardTest, FrameCommandNeedsANodeAndRunsTheWizard)
{
    // With nodes the wizard runs; cancelled, nothing changes.
    bool ran = false;
    // Must be set up before the command is sent, since the frame runs the wizard modally and
    // SendMessage returns only after it has closed.
    WhenWizardModal(
        [&ran](CDlgImportWizard& wizard)
        {
            ran = true;
            wizard.SendMessage(WM_COMMAND, IDCANCEL);
        });
    Frame().SendMessage(WM_COMMAND, ID_IMPORT_MEASUREMENT);
    PumpEvents();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(Messages().empty());

    // Finished, the readings are filed and every view is refreshed.
    simulator.SetReadings(IMPORT_VIBRATION, {{5, {0.5, 2.5, 30.0, 0.0}}});
    // Opens the pump's document, so that there is a view whose refresh can be seen; the newest
    // document is the last in the list.
    Tree().SelectItem(FindItem(u"Pump"));
    Tree().HandleDoubleClick();
    PumpEvents();
    CLumivaneDoc* document = Frame().GetAllDocuments().back();
    POSITION position = document->GetFirstViewPosition();
    auto* view = dynamic_cast<CLumivaneView*>(document->GetNextView(position));
    ASSERT_NE(view, nullptr);
    const size_t shown = view->GetSerie()->GetPointCount();
    WhenWizardModal(
        [this](CDlgImportWizard& wizard)
        {
            // The frame has already created and shown this wizard, so the walk starts without
            // Open.
            WalkToDownload(wizard, true, false);
            FinishDownload(wizard);
            // Three steps lead from the timestamp page over vibration and temperature to the
            // commit page.
            for (int page = 0; page < 3; ++page)
                Next(wizard);
            (void)RunCommitPage(wizard);
            wizard.SendMessage(WM_COMMAND, IDOK);
        });
    Frame().SendMessage(WM_COMMAND, ID_IMPORT_MEASUREMENT);
    PumpEvents();
    // The reading of slot 5 goes to Pump, so the open chart gains exactly one point without being
    // opened again.
    EXPECT_EQ(view->GetSerie()->GetPointCount(), shown + 1);
    EXPECT_TRUE(Messages().empty());

    // A project without nodes offers the new measurement point instead; No ends the command.
    while (Project()->GetRootCount() > 0)
        ASSERT_TRUE(Project()->RemoveNode(Project()->GetRootAt(0)));
    // The answer is queued before the command, because the question is asked while SendMessage is
    // still running.
    m_prompt.PushAnswer(IDNO);
    Frame().SendMessage(WM_COMMAND, ID_IMPORT_MEASUREMENT);
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0].caption, CString(u"Measurement point.."));
}

} // namespace
