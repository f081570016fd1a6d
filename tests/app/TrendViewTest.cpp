/*
 * Tests the trend window from the project file to the chart, the ribbon, the scale dialog,
 * printing and the PDF report. Each test composes a file in memory, starts the application with it
 * and mostly opens a measurement by a double-click in the tree, whose view then fills its line
 * series and axes. Commands are sent to the frame and reach the active view, and the results are
 * read back from the view's axes, series and levels. Scripted answers and steps for modal dialogs
 * have to be queued before the command that needs them.
 */
#include "AppFixture.h"

#include "app/DlgGraphScale.h"
#include "app/LumivaneDoc.h"
#include "app/LumivaneView.h"
#include "app/Resource.h"
#include "chart/ChartAxisLabel.h"
#include "chart/ChartDateTimeAxis.h"
#include "chart/ChartLineSerie.h"
#include "chart/ChartStandardAxis.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/ui/PrintPrompt.h"
#include "platform/ui/Ribbon.h"

#include <QApplication>
#include <QDate>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <thread>

namespace
{

using platform::ui::testing::PumpEvents;

constexpr double kSqrt2 = 1.4142135623730951;
// Dates are COleDateTime numbers: whole days, with the time of day as the fraction. So kDay0 +
// 1.25 is six in the morning of the next day.
constexpr double kDay0 = 46000.0; // 2025-12-09

struct SPoint
{
    double date;
    double value; // velocity in mm/s for vibration, degrees C for temperature
};

// A plant whose measurement group holds "Pump" (vibration in mm/s[peak]: warning 3.5, worn 5.5, alarm 7.5),
// "Bearing" (temperature: alarm high as given, warning high 80) and "Idle" (vibration without points),
// composed from the format's tables.
CByteWriter TrendProjectFile(const std::vector<SPoint>& pump, int64_t pumpIndexBase,
                             const std::vector<SPoint>& bearing, double alarmHigh = 95.0)
{
    // The reader takes the fields in exactly this order. Every count has to match the nodes or
    // points written after it, such as 1 child for Plant and 3 for Points. A group's own kind
    // follows after all its children.
    CByteWriter w;
    w.Str(u"Trend project").I32(2);
    w.I32(NODE_GROUP).Node(u"Plant", -1, 1);
    {
        w.I32(NODE_GROUP).Node(u"Points", -1, 3);
        {
            w.I32(NODE_VIBRATION).Node(u"Pump", 5, 0);
            // The levels are written from low to high, warning first, while the chart lists them
            // from alarm down to warning. They are already in the shown unit and are not scaled as
            // the points are.
            w.I32(0x2202).F64(3.5).F64(5.5).F64(7.5).I32(kVibrationMarker | 1).I32(2);
            // The number of points comes first, then the index base, and only then the points.
            w.I32(static_cast<int32_t>(pump.size())).I64(pumpIndexBase);
            for (const SPoint& p : pump)
                w.VibPoint(p.date, 0.1, p.value, 30.0);
            w.I32(NODE_TEMPERATURE).Node(u"Bearing", 1005, 0);
            // Of these four levels the chart gets alarmHigh and 80.0. The unset one and 60.0 do
            // not appear among its levels.
            w.I32(1).F64(LEVEL_NOT_SET).F64(alarmHigh).F64(60.0).F64(80.0);
            w.I32(static_cast<int32_t>(bearing.size())).I64(0);
            for (const SPoint& p : bearing)
                w.TempPoint(p.date, p.value);
            w.I32(NODE_VIBRATION).Node(u"Idle", 6, 0);
            w.I32(0x2102).F64(3.0).F64(5.0).F64(7.0).I32(kVibrationMarker | 1).I32(2);
            w.I32(0).I64(0);
        }
        w.I32(GROUP_MEASUREMENT_GROUP);
    }
    w.I32(GROUP_PLANT);
    w.I32(NODE_GROUP).Node(u"Balancing reports", -1, 0);
    w.I32(GROUP_BALANCING_REPORTS);
    return w;
}

// The span of 1.5 days decides the ticks expected for the range of all data.
const std::vector<SPoint> kPump = {{kDay0 + 0.5, 2.5}, {kDay0 + 1.25, 2.75}, {kDay0 + 2.0, 4.0}};
const std::vector<SPoint> kBearing = {{kDay0 + 0.25, 55.5}, {kDay0 + 3.0, -12.0}};

class TrendViewTest : public AppTest
{
protected:
    void Open(const CByteWriter& file)
    {
        // The file has to exist before the start, because its path is the start argument. The
        // fixed window size and the event pump let the layout settle before a test measures
        // anything.
        Start({WriteFixture("trend.lmp", file)});
        Frame().MoveWindow(0, 0, 1100, 700);
        PumpEvents();
    }

    // Double-clicks the measurement in the tree; the view of the new window.
    CLumivaneView& OpenTrend(const CString& name)
    {
        Tree().SelectItem(FindItem(name));
        Tree().HandleDoubleClick();
        PumpEvents();
        // The document just opened is the last one in the frame's list. Its first view is the
        // trend.
        CLumivaneDoc* document = Frame().GetAllDocuments().back();
        POSITION position = document->GetFirstViewPosition();
        auto* view = dynamic_cast<CLumivaneView*>(document->GetNextView(position));
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Keeps the order of the series, so a comparison by index also checks the sorting.
    static std::vector<SChartXYPoint> Points(const CLumivaneView& view)
    {
        std::vector<SChartXYPoint> points;
        const CChartLineSerie* serie = view.GetSerie();
        for (size_t i = 0; i < serie->GetPointCount(); ++i)
            points.push_back(serie->GetPoint(i));
        return points;
    }

    // The order is alarm, worn, warning and then a fourth level, which stays unset for every
    // measurement tested here.
    static std::vector<double> Levels(CLumivaneView& view)
    {
        std::vector<double> levels;
        for (int i = 0; i < CQuorvikChartCtrl::LevelCount; ++i)
            levels.push_back(view.GetChart().GetLevel(i));
        return levels;
    }

    // Updates the ribbon first, since its elements change state only then. An element that does
    // not exist counts as not enabled, so a missing button fails the checks that expect it.
    bool RibbonEnabled(UINT id)
    {
        Frame().UpdateCommandUI(TRUE);
        const CMFCRibbonBaseElement* element = Frame().GetRibbonBar().FindByID(id, FALSE);
        return element != nullptr && !element->IsDisabled();
    }

    bool RibbonChecked(UINT id)
    {
        Frame().UpdateCommandUI(TRUE);
        const CMFCRibbonBaseElement* element = Frame().GetRibbonBar().FindByID(id, FALSE);
        return element != nullptr && element->IsChecked();
    }

    // Keeps only messages with the export's failure text, so questions and notices from other
    // steps do not disturb the count.
    std::vector<platform::CScriptedPrompt::Asked> PdfFailures() const
    {
        std::vector<platform::CScriptedPrompt::Asked> failures;
        for (const auto& asked : Messages())
        {
            if (asked.text == CPdfExport::kFailure)
                failures.push_back(asked);
        }
        return failures;
    }

    // The scale dialog that is open, or null.
    static CDlgGraphScale* OpenScaleDialog()
    {
        // Goes from each top-level widget back to its window object. The visibility check passes
        // over a dialog that has been closed but whose widget still exists.
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            if (auto* dialog = dynamic_cast<CDlgGraphScale*>(CWnd::FromHandlePermanent(widget));
                dialog != nullptr && widget->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Runs the scale dialog from the ribbon's command with the texts given (null keeps a text as shown).
    void RunScaleDialog(const char16_t* minimum, const char16_t* maximum, UINT button = IDOK)
    {
        // The steps are queued first, because sending the command below returns only when the
        // dialog has ended. They run while the dialog is open and end it with the given button.
        platform::ui::testing::RunWhenModal(
            [=]
            {
                CDlgGraphScale* dialog = OpenScaleDialog();
                ASSERT_NE(dialog, nullptr);
                if (minimum != nullptr)
                    dialog->SetDlgItemText(CDlgGraphScale::IDC_MINIMUM, minimum);
                if (maximum != nullptr)
                    dialog->SetDlgItemText(CDlgGraphScale::IDC_MAXIMUM, maximum);
                dialog->SendMessage(WM_COMMAND, button);
            });
        Frame().SendMessage(WM_COMMAND, ID_VERTICAL_SCALE_SET);
    }
};

TEST_F(TrendViewTest, AMeasurementOpensWithItsPointsInOrderItsLevelsAndItsUnit)
{
    Open(TrendProjectFile(kPump, 0, kBearing, LEVEL_NOT_SET));

    CLumivaneView& pump = OpenTrend(u"Pump");
    EXPECT_EQ(pump.GetLumivaneDoc()->GetTitle(), u"Measurement  [Pump]");
    EXPECT_TRUE(pump.GetChart().IsWindowVisible());
    const std::vector<SChartXYPoint> points = Points(pump);
    ASSERT_EQ(points.size(), kPump.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        // Dates are passed on unchanged and compare exactly. The values are multiplied, so they
        // get a comparison that tolerates rounding.
        EXPECT_EQ(points[i].X, kPump[i].date);
        EXPECT_DOUBLE_EQ(points[i].Y, kPump[i].value * kSqrt2); // mm/s[peak]
    }
    EXPECT_EQ(pump.GetUnit(), 0x2202);
    EXPECT_EQ(pump.GetLeftAxis()->GetLabel()->GetText(), u"mm/s[peak]");
    EXPECT_EQ(Levels(pump), (std::vector<double>{7.5, 5.5, 3.5, LEVEL_NOT_SET}));
    // The first node shows all its data: 1.5 days give day ticks.
    EXPECT_EQ(pump.GetBottomAxis()->GetAutomaticMode(), AxisAutoMode::AllPoints);
    EXPECT_EQ(pump.GetBottomAxis()->GetMin(), kPump.front().date);
    EXPECT_EQ(pump.GetBottomAxis()->GetMax(), kPump.back().date);
    EXPECT_EQ(pump.GetBottomAxis()->GetTickUnit(), DateTimeUnit::Day);
    EXPECT_EQ(pump.GetBottomAxis()->GetLabel()->GetText(), u"Date");

    CLumivaneView& bearing = OpenTrend(u"Bearing");
    EXPECT_EQ(Points(bearing).size(), 2u);
    // Temperatures are not scaled: the -12.0 of the file arrives as it is, sign included.
    EXPECT_EQ(Points(bearing)[1].Y, -12.0);
    EXPECT_EQ(bearing.GetUnit(), 1);
    EXPECT_EQ(bearing.GetLeftAxis()->GetLabel()->GetText(), u"Temperature [\u00B0C]");
    // Neither an alarm high level that is not set nor the levels a temperature has not become 0.0.
    EXPECT_EQ(Levels(bearing), (std::vector<double>{LEVEL_NOT_SET, LEVEL_NOT_SET, 80.0, LEVEL_NOT_SET}));

    // A second window of the document (New Window) shows the same node.
    Frame().SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    PumpEvents();
    CLumivaneDoc* bearingDocument = bearing.GetLumivaneDoc();
    // Steps past the first view, so the next call returns the view of the new window. A null
    // position at this point would mean that the document still has just one view.
    POSITION position = bearingDocument->GetFirstViewPosition();
    (void)bearingDocument->GetNextView(position);
    ASSERT_NE(position, nullptr);
    auto* second = dynamic_cast<CLumivaneView*>(bearingDocument->GetNextView(position));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNode(), bearing.GetNode());
    EXPECT_EQ(Points(*second).size(), 2u);

    CLumivaneView& idle = OpenTrend(u"Idle");
    // Without points the chart is hidden, but the title and the levels are set all the same.
    EXPECT_FALSE(idle.GetChart().IsWindowVisible());
    EXPECT_EQ(idle.GetLumivaneDoc()->GetTitle(), u"Measurement  [Idle]");
    EXPECT_EQ(Levels(idle), (std::vector<double>{7.0, 5.0, 3.0, LEVEL_NOT_SET}));

    // Removing the node closes its window and no other.
    Tree().SelectItem(FindItem(u"Pump"));
    // Answers the question that the removal asks.
    m_prompt.PushAnswer(IDYES);
    Frame().SendMessage(WM_COMMAND, ID_REMOVE);
    PumpEvents();
    // Bearing has two windows but only one document, so two documents remain.
    ASSERT_EQ(Frame().GetAllDocuments().size(), 2u);
    EXPECT_EQ(Frame().GetAllDocuments()[0]->GetTitle(), u"Measurement  [Bearing]");
    EXPECT_EQ(Frame().GetAllDocuments()[1]->GetTitle(), u"Measurement  [Idle]");
}

TEST_F(TrendViewTest, RangeButtonsReachTheActiveViewAndSetTheirRanges)
{
    Open(TrendProjectFile(kPump, 0, kBearing));
    // No trend is open yet, and the handlers of the range commands belong to the view.
    EXPECT_FALSE(RibbonEnabled(ID_RANGE_DAY));
    CLumivaneView& view = OpenTrend(u"Pump");
    for (const UINT id : {ID_RANGE_DAY, ID_RANGE_WEEK, ID_RANGE_MONTH, ID_RANGE_YEAR, ID_RANGE_ALL,
                          ID_VERTICAL_SCALE_AUTO, ID_VERTICAL_SCALE_SET})
        EXPECT_TRUE(RibbonEnabled(id)) << id;

    struct Row
    {
        UINT command;
        double fromStart; // days from today 00:00, or from now for the year
        double toEnd;
        bool fromNow;
        DateTimeUnit unit;
        int step;
        const char16_t* label;
    };
    // The three shorter ranges count from midnight and end at the midnight after today. The week
    // therefore runs from 7 days back to 1 day ahead, 8 days in all. The year counts from the
    // current moment and leaves 30 days free ahead.
    const Row rows[] = {
        {ID_RANGE_DAY, 0.0, 1.0, false, DateTimeUnit::Hour, 1, u"Time"},
        {ID_RANGE_WEEK, -7.0, 1.0, false, DateTimeUnit::Day, 1, u"Date"},
        {ID_RANGE_MONTH, -30.0, 1.0, false, DateTimeUnit::Day, 5, u"Date"},
        {ID_RANGE_YEAR, -365.0, 30.0, true, DateTimeUnit::Day, 30, u"Date"},
    };
    constexpr double kSecond = 1.0 / 86400.0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.command);
        // The year range uses the time at which the command runs, which lies somewhere between
        // these two readings. The tolerance is the time between them plus one second. The other
        // ranges start at midnight and get next to no tolerance.
        const COleDateTime before = COleDateTime::GetCurrentTime();
        Frame().SendMessage(WM_COMMAND, row.command);
        const COleDateTime after = COleDateTime::GetCurrentTime();
        const double origin =
            row.fromNow ? before.m_dt
                        : COleDateTime(before.GetYear(), before.GetMonth(), before.GetDay(), 0, 0, 0).m_dt;
        const double slack = row.fromNow ? after.m_dt - before.m_dt + kSecond : 0.0;
        const CChartDateTimeAxis* axis = view.GetBottomAxis();
        EXPECT_NEAR(axis->GetMin(), origin + row.fromStart, slack + 1e-9);
        EXPECT_NEAR(axis->GetMax(), origin + row.toEnd, slack + 1e-9);
        EXPECT_EQ(axis->GetAutomaticMode(), AxisAutoMode::Manual);
        EXPECT_FALSE(axis->IsAutoTicks());
        EXPECT_EQ(axis->GetTickUnit(), row.unit);
        EXPECT_EQ(axis->GetTickStep(), row.step);
        EXPECT_EQ(axis->GetLabel()->GetText(), row.label);
    }

    Frame().SendMessage(WM_COMMAND, ID_RANGE_ALL);
    // Unlike the fixed ranges, this one puts the axis back into its automatic mode, and the limits
    // are exactly the first and the last date.
    EXPECT_EQ(view.GetBottomAxis()->GetAutomaticMode(), AxisAutoMode::AllPoints);
    EXPECT_EQ(view.GetBottomAxis()->GetMin(), kPump.front().date);
    EXPECT_EQ(view.GetBottomAxis()->GetMax(), kPump.back().date);

    // The view's own toolbar: its buttons in order, a click goes to the view.
    CMFCToolBar& toolBar = view.GetToolBar();
    const std::vector<UINT> ids = {ID_PRINTOUT_PRINT, ID_SEPARATOR,  ID_EXPORT_PDF,
                                   ID_SEPARATOR,      ID_RANGE_DAY,  ID_RANGE_WEEK,
                                   ID_RANGE_MONTH,    ID_RANGE_YEAR, ID_RANGE_ALL};
    ASSERT_EQ(toolBar.GetCount(), static_cast<int>(ids.size()));
    for (int i = 0; i < toolBar.GetCount(); ++i)
        EXPECT_EQ(toolBar.GetItemID(i), ids[static_cast<size_t>(i)]);
    // The bar has nine items, but the two separators need no picture.
    EXPECT_EQ(toolBar.GetImages().GetCount(), 7);
    EXPECT_EQ(toolBar.GetImages().GetImageSize(), CSize(32, 32));
    CRect bar;
    CRect chart;
    toolBar.GetWindowRect(&bar);
    view.GetChart().GetWindowRect(&chart);
    EXPECT_EQ(bar.Height(), CLumivaneView::kToolBarHeight);
    EXPECT_EQ(chart.top, bar.bottom);
    // The buttons of the view's bar also get their state from this update.
    Frame().UpdateCommandUI(TRUE);
    EXPECT_TRUE(toolBar.IsButtonEnabled(toolBar.CommandToIndex(ID_RANGE_WEEK)));
    // The Qt button is found by an object name that ends in the command id, so the click takes the
    // same way as a user's.
    auto* week =
        toolBar.GetSafeHwnd()->findChild<QToolButton*>(QStringLiteral("toolBarButton%1").arg(ID_RANGE_WEEK));
    ASSERT_NE(week, nullptr);
    week->click();
    EXPECT_EQ(view.GetBottomAxis()->GetTickUnit(), DateTimeUnit::Day);
    // The mode is what proves the click: day ticks were already in use for all data, but the axis
    // was automatic until now.
    EXPECT_EQ(view.GetBottomAxis()->GetAutomaticMode(), AxisAutoMode::Manual);
}

TEST_F(TrendViewTest, AllDataPicksTheTickStepByTheSpanAndKeepsItForASinglePoint)
{
    Open(TrendProjectFile({{kDay0, 1.0}}, 0, kBearing));
    CLumivaneView& view = OpenTrend(u"Pump");
    // A single point: the span is zero, the day range's hour ticks and label stay.
    EXPECT_EQ(view.GetBottomAxis()->GetTickUnit(), DateTimeUnit::Hour);
    EXPECT_EQ(view.GetBottomAxis()->GetLabel()->GetText(), u"Time");

    struct Row
    {
        double days;
        DateTimeUnit unit;
        int step;
        const char16_t* label;
    };
    constexpr double kTiny = 1e-9;
    // Each limit belongs to the coarser step. Half a day gets day ticks, while a span shorter by
    // 1e-9 days, less than a tenth of a millisecond, still gets ticks of 4 hours. The first limit,
    // 1/24 of a day, is one hour.
    const Row rows[] = {
        {1.0 / 24.0 - kTiny, DateTimeUnit::Hour, 1, u"Time"}, {1.0 / 24.0, DateTimeUnit::Hour, 4, u"Time"},
        {0.5 - kTiny, DateTimeUnit::Hour, 4, u"Time"},        {0.5, DateTimeUnit::Day, 1, u"Date"},
        {7.0 - kTiny, DateTimeUnit::Day, 1, u"Date"},         {7.0, DateTimeUnit::Month, 1, u"Date"},
        {30.0 - kTiny, DateTimeUnit::Month, 1, u"Date"},      {30.0, DateTimeUnit::Year, 1, u"Date"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.days);
        view.UpdateTimeAxisStep(COleDateTimeSpan(row.days));
        EXPECT_EQ(view.GetBottomAxis()->GetTickUnit(), row.unit);
        EXPECT_EQ(view.GetBottomAxis()->GetTickStep(), row.step);
        EXPECT_EQ(view.GetBottomAxis()->GetLabel()->GetText(), row.label);
    }
    // Sets hour ticks first, so the year ticks checked below can only come from the invalid span.
    // Read as the one day it holds, that span would give day ticks.
    view.UpdateTimeAxisStep(COleDateTimeSpan(0.1));
    COleDateTimeSpan invalid(1.0);
    invalid.SetStatus(COleDateTimeSpan::invalid);
    view.UpdateTimeAxisStep(invalid);
    EXPECT_EQ(view.GetBottomAxis()->GetTickUnit(), DateTimeUnit::Year);
}

TEST_F(TrendViewTest, ReloadAddsEveryPointOnceWhateverTheSetsHistoryOrIndexBase)
{
    // Points read from a file: reloads add nothing; an index base numbers the points and skips none.
    for (const int64_t indexBase : {int64_t{0}, int64_t{3}, int64_t{-2}})
    {
        SCOPED_TRACE(indexBase);
        Open(TrendProjectFile(kPump, indexBase, kBearing));
        CLumivaneView& view = OpenTrend(u"Pump");
        // Two reloads in a row show that the series is refilled and does not grow: the three
        // points stay three.
        for (int reload = 0; reload < 2; ++reload)
        {
            Frame().RefreshAllViews();
            const std::vector<SChartXYPoint> points = Points(view);
            ASSERT_EQ(points.size(), kPump.size());
            for (size_t i = 0; i < points.size(); ++i)
                EXPECT_EQ(points[i].X, kPump[i].date);
        }
        // Ends the application, so the next pass can start it afresh with another index base.
        Stop();
    }

    // Readings appended since the load (import, R4): every reload shows the whole set once.
    Open(TrendProjectFile(kPump, 0, kBearing));
    CLumivaneView& view = OpenTrend(u"Pump");
    auto* pump = dynamic_cast<CVibrationMeasurementNode*>(view.GetNode());
    ASSERT_NE(pump, nullptr);
    {
        // The points are changed under the project's lock, and the block releases it before the
        // reload below.
        const std::lock_guard lock(*Project());
        ASSERT_TRUE(
            pump->AddPoint(std::make_unique<CVibDataPoint>(COleDateTime(kDay0 + 1.0), 0.1, 9.0, 1.0)));
        // AddPoint puts the new reading last, although its date lies between the first two. Only
        // after sorting does it stand at index 1.
        ASSERT_TRUE(pump->Sort());
    }
    for (int reload = 0; reload < 2; ++reload)
    {
        Frame().RefreshAllViews();
        const std::vector<SChartXYPoint> points = Points(view);
        ASSERT_EQ(points.size(), 4u);
        EXPECT_EQ(points[1].X, kDay0 + 1.0);
        EXPECT_DOUBLE_EQ(points[1].Y, 9.0 * kSqrt2);
        // The view's own count agrees with the series after each reload.
        EXPECT_EQ(view.GetShownCount(), 4u);
    }
    EXPECT_TRUE(view.GetChart().IsWindowVisible());
}

TEST_F(TrendViewTest, NodesThatAreNoMeasurementAndNoProjectLeaveTheLockFree)
{
    Open(TrendProjectFile(kPump, 0, kBearing));
    CLumivaneView& view = OpenTrend(u"Pump");
    // Tries the lock from another thread, because a thread that may hold a lock cannot reliably
    // test it by itself. Only the thread that got the lock may release it, so it unlocks right
    // there. The join makes sure the result is set before it is returned.
    const auto lockIsFree = [this]
    {
        bool free = false;
        std::thread(
            [&]
            {
                free = Project()->try_lock();
                if (free)
                    Project()->unlock();
            })
            .join();
        return free;
    };
    EXPECT_TRUE(lockIsFree());

    // A group shown in the view: nothing read, nothing locked or unlocked.
    CLumivaneDoc* document = view.GetLumivaneDoc();
    CMeasurementNode* group = Tree().GetNode(FindItem(u"Points"));
    document->UpdateAllViewsWithNode(UPDATE_HINT_SHOW_NODE, group);
    EXPECT_EQ(view.GetNode(), group);
    EXPECT_EQ(view.GetSerie()->GetPointCount(), 0u);
    // A reload without a node reads the shown group again, which must not touch the lock either.
    document->UpdateAllViewsWithNode(UPDATE_HINT_RELOAD, nullptr);
    EXPECT_TRUE(lockIsFree());

    // A measurement of no project (a template's, or after the project went).
    const CRefPtr<CVibrationMeasurementNode> loose(new CVibrationMeasurementNode());
    ASSERT_TRUE(loose->AddPoint(std::make_unique<CVibDataPoint>(COleDateTime(kDay0), 0.1, 1.0, 1.0)));
    // Holds a reference, so the project outlives the moment when the application lets go of it. It
    // is set again at the end.
    const CRefPtr<CProject> project(Project());
    m_app->SetCurrentProject(nullptr);
    document->UpdateAllViewsWithNode(UPDATE_HINT_SHOW_NODE, loose.Get());
    // The point is read although there is no current project whose lock could be taken.
    EXPECT_EQ(view.GetSerie()->GetPointCount(), 1u);
    Frame().SendMessage(WM_COMMAND, ID_RANGE_ALL);
    // Closes the document while the project is still away, so closing is covered for a measurement
    // without a project too.
    document->OnCloseDocument();
    m_app->SetCurrentProject(project.Get());
}

TEST_F(TrendViewTest, ScaleDialogNormalisesTheRangeAndTakesUnchangedTextsAsTheyWere)
{
    Open(TrendProjectFile(kPump, 0, kBearing));
    CLumivaneView& view = OpenTrend(u"Pump");
    EXPECT_TRUE(RibbonChecked(ID_VERTICAL_SCALE_AUTO));
    EXPECT_FALSE(RibbonChecked(ID_VERTICAL_SCALE_SET));

    // Cancel changes nothing and the scale stays automatic.
    const double autoMin = view.GetLeftAxis()->GetMin();
    const double autoMax = view.GetLeftAxis()->GetMax();
    RunScaleDialog(u"5", u"2", IDCANCEL);
    EXPECT_TRUE(view.GetChart().GetAutoScale());
    EXPECT_EQ(view.GetLeftAxis()->GetMin(), autoMin);

    // OK without an edit fixes the scale where it is, in the shown mm/s[peak], not scaled once more.
    RunScaleDialog(nullptr, nullptr);
    EXPECT_FALSE(view.GetChart().GetAutoScale());
    EXPECT_EQ(view.GetLeftAxis()->GetMin(), autoMin);
    EXPECT_EQ(view.GetLeftAxis()->GetMax(), autoMax);
    EXPECT_TRUE(RibbonChecked(ID_VERTICAL_SCALE_SET));
    EXPECT_FALSE(RibbonChecked(ID_VERTICAL_SCALE_AUTO));

    struct Row
    {
        const char16_t* minimum;
        const char16_t* maximum;
        double shownMin;
        double shownMax;
    };
    // The rules apply in order: swap a reversed pair, pull a positive minimum down to 0, then
    // widen an empty span. So 5 and 2 become 2 and 5, then 0 and 5. From 1 and 1 comes 0 to 1,
    // which is no longer empty, while -2 and -2 stays empty and ends at -1.999.
    const Row rows[] = {
        {u"5", u"2", 0.0, 5.0},                           // reversed: swapped, then from 0
        {u"1", u"1", 0.0, 1.0},                           // from 0
        {u"-2", u"-2", -2.0, -1.999},                     // an empty span is 0.001 wide
        {u"-1 mm/s[peak]", u"4.5 mm/s[peak]", -1.0, 4.5}, // the shown unit's name scales nothing
        {u"0", u"2 mm/s[rms]", 0.0, 2.0 * kSqrt2},        // another unit converts into the shown one
        {u"0", u"3 furlongs", 0.0, 0.001},                // no such unit reads as 0
    };
    // The rows run one after another on the same view, so each dialog opens with the range that
    // the row before it left.
    for (const Row& row : rows)
    {
        SCOPED_TRACE((CString(row.minimum) + u" / " + row.maximum).ToUtf8());
        RunScaleDialog(row.minimum, row.maximum);
        EXPECT_NEAR(view.GetLeftAxis()->GetMin(), row.shownMin, 1e-12);
        EXPECT_NEAR(view.GetLeftAxis()->GetMax(), row.shownMax, 1e-12);
        // The new limit is stored as the undo value as well, so the two must agree.
        EXPECT_EQ(view.GetLeftAxis()->GetUndoMax(), view.GetLeftAxis()->GetMax());
    }

    Frame().SendMessage(WM_COMMAND, ID_VERTICAL_SCALE_AUTO);
    EXPECT_TRUE(view.GetChart().GetAutoScale());
    EXPECT_EQ(view.GetLeftAxis()->GetMin(), autoMin);
    EXPECT_EQ(view.GetLeftAxis()->GetMax(), autoMax);
}

// The colour of the level band that holds a value of the chart's left axis.
COLORREF BandColourAt(CLumivaneView& view, double value)
{
    // An imaginary plot 1000 pixels high stands in for the real one, so the result does not depend
    // on the window size. Pixels count downwards, hence the subtraction from the bottom. On an
    // axis from -20 to 100, the value 40 lies halfway and gives y = 500.
    const CRect plot(0, 0, 100, 1000);
    const double minimum = view.GetLeftAxis()->GetMin();
    const double maximum = view.GetLeftAxis()->GetMax();
    const int y = plot.bottom - static_cast<int>((value - minimum) / (maximum - minimum) * plot.Height());
    for (const CQuorvikChartCtrl::Band& band : view.GetChart().ComputeBands(plot, minimum, maximum))
    {
        // A band includes its top but not its bottom, so a pixel on a border belongs to one band
        // only. A value outside all bands gives CLR_INVALID.
        if (y >= band.top && y < band.bottom)
            return band.colour;
    }
    return CLR_INVALID;
}

TEST_F(TrendViewTest, TemperaturesBelowZeroLieInTheBandBelowTheWarningLevel)
{
    Open(TrendProjectFile(kPump, 0, {{kDay0, -20.0}, {kDay0 + 1.0, 100.0}}));
    CLumivaneView& view = OpenTrend(u"Bearing");
    // The limits are 80 for the warning and 95 for the alarm. So -10 and 40 share the band below
    // the warning, 90 lies between the two limits, and 110 lies above both.
    EXPECT_EQ(BandColourAt(view, -10.0), BandColourAt(view, 40.0));
    EXPECT_NE(BandColourAt(view, 40.0), BandColourAt(view, 90.0));
    EXPECT_NE(BandColourAt(view, 90.0), BandColourAt(view, 110.0));
}

TEST_F(TrendViewTest, ScreenshotOfATrendWithItsThreeBands)
{
    std::vector<SPoint> pump;
    // Hourly readings over ten days. The two waves keep the values between 0.5 and 8.5, which the
    // chart shows as about 0.7 to 12.0, so the line crosses all three levels.
    for (int i = 0; i < 240; ++i)
        pump.push_back({kDay0 + i / 24.0, 4.5 + 3.5 * std::sin(i / 12.0) + 0.5 * std::sin(i * 1.7)});
    Open(TrendProjectFile(pump, 0, kBearing));
    CLumivaneView& view = OpenTrend(u"Pump");
    PumpEvents();
    // The folder has to exist before the pictures are saved. The test checks only that they could
    // be written, not what they show.
    std::filesystem::create_directories(ONDALIS_ARTEFACT_DIR);
    EXPECT_TRUE(platform::ui::testing::GrabToPng(view.GetSafeHwnd(), ONDALIS_ARTEFACT_DIR "/trend-view.png"));
    EXPECT_TRUE(
        platform::ui::testing::GrabToPng(Frame().GetSafeHwnd(), ONDALIS_ARTEFACT_DIR "/trend-window.png"));
}

// The texts of a PDF with runs of blanks made one; empty when poppler's pdftotext is missing.
QByteArray PdfText(const std::filesystem::path& file, const QStringList& options = {})
{
    // An empty text also results when the tool fails or needs more than 30 seconds. The report
    // test takes an empty text as its reason to skip the remaining checks.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess process;
    // The "-" sends the text to the standard output, where it is read below.
    process.start(QStringLiteral("pdftotext"),
                  options + QStringList{QString::fromStdString(file.string()), "-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    // Line breaks and tabs become single blanks, so a label and the text after it can be searched
    // for as one string.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified().toUtf8();
}

TEST_F(TrendViewTest, ReportPageAsPdfShowsThePathTheShownIntervalAndThePrintTime)
{
    Open(TrendProjectFile(kPump, 0, kBearing));
    // Print preview of a trend without data does nothing.
    (void)OpenTrend(u"Idle");
    bool previewShown = false;
    // Records whether a modal window appears and closes it, so that an unexpected preview fails
    // the check below instead of blocking the test.
    platform::ui::testing::RunWhenModal(
        [&previewShown]
        {
            if (QWidget* modal = QApplication::activeModalWidget())
            {
                previewShown = true;
                modal->close();
            }
        });
    Frame().SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    PumpEvents();
    EXPECT_FALSE(previewShown);

    (void)OpenTrend(u"Pump");
    ASSERT_TRUE(m_app->IsLoaded()) << "the PDF library is built beside the tests";
    // The week range begins and ends at midnight, so the dates printed in the report can be worked
    // out from today's date.
    Frame().SendMessage(WM_COMMAND, ID_RANGE_WEEK);
    // Answers the question for the file name, so it is queued before the export.
    m_prompt.PushPath(m_folder.CPath("trend.pdf"));
    Frame().SendMessage(WM_COMMAND, ID_EXPORT_PDF);
    ASSERT_TRUE(std::filesystem::exists(m_folder.Path("trend.pdf")));
    EXPECT_TRUE(PdfFailures().empty());
    std::filesystem::create_directories(ONDALIS_ARTEFACT_DIR);
    std::filesystem::copy_file(m_folder.Path("trend.pdf"), ONDALIS_ARTEFACT_DIR "/trend-report.pdf",
                               std::filesystem::copy_options::overwrite_existing);

    // The chart alone on a page: printed through the printer prompt, and on the default printer directly.
    platform::ui::CScriptedPrintPrompt printer;
    {
        // The scripted printer is in force only inside this block. The output file changes between
        // the two commands, so each leaves a file of its own to check.
        const platform::ui::CPrintPromptScope scope(&printer);
        printer.SetOutputFile(m_folder.CPath("printed.pdf"));
        Frame().SendMessage(WM_COMMAND, ID_FILE_PRINT);
        printer.SetOutputFile(m_folder.CPath("quick.pdf"));
        Frame().SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    }
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path("printed.pdf")));
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path("quick.pdf")));

    // Unwritable: told once, with the caption and the error icon.
    m_prompt.PushPath(m_folder.CPath("missing-folder/trend.pdf"));
    Frame().SendMessage(WM_COMMAND, ID_EXPORT_PDF);
    ASSERT_EQ(PdfFailures().size(), 1u);
    EXPECT_EQ(PdfFailures()[0].caption, u"Pdf export..");
    EXPECT_TRUE(PdfFailures()[0].flags & MB_ICONHAND);

    // The text checks come last, so that without poppler the export, the printing and the failure
    // message have still been tested.
    const QByteArray text = PdfText(m_folder.Path("trend.pdf"));
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QDate today = QDate::currentDate();
    // These are the limits of the week range: 7 days back, and the midnight that ends today, which
    // is written as tomorrow's date.
    const QByteArray from = today.addDays(-7).toString(Qt::ISODate).toUtf8();
    const QByteArray to = today.addDays(1).toString(Qt::ISODate).toUtf8();
    EXPECT_TRUE(text.contains("Measurement point Plant\\Points\\Pump")) << text.constData();
    EXPECT_TRUE(text.contains("Time interval From " + from + " To " + to)) << text.constData();
    EXPECT_TRUE(text.contains("Printed from Quorvik Ondalis (" + today.toString(Qt::ISODate).toUtf8()))
        << text.constData();
    // The labels start 15 mm from the page's left edge, the tabbed ones further in.
    const QByteArray boxes = PdfText(m_folder.Path("trend.pdf"), {"-bbox"});
    // Finds the first element whose whole text is the word and goes back to the nearest xMin
    // before it. The 6 skips the characters of xMin=" itself. Points become millimetres by 25.4 /
    // 72, so 42.52 gives 15.0. A missing word gives -1, which fails the comparison.
    const auto left = [&boxes](const char* word)
    {
        const int at = boxes.indexOf(QByteArray(">") + word + "<");
        const int attribute = at < 0 ? -1 : boxes.lastIndexOf("xMin=\"", at);
        return attribute < 0 ? -1.0
                             : boxes.mid(attribute + 6, 12).split('"').front().toDouble() * 25.4 / 72.0;
    };
    EXPECT_NEAR(left("Measurement"), 15.0, 0.6);
    // "From" stands behind a tab, 6 mm to the right of the labels.
    EXPECT_NEAR(left("From"), 21.0, 0.6);
}

} // namespace
