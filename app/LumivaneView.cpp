/*
 * Shows one measurement node as a line chart against time and prints it or puts it on a PDF report
 * page. The document's hints arrive in OnUpdate and lead through ShowNode and LoadNodeData to
 * CopyPoints, which passes the node's data set to the chart series. A measurement's data is read
 * under the project's lock, while the chart's repainting is paused. m_nShownCount carries over
 * from one load to the next, so a data set that has only grown at its end costs just its new
 * entries. The axis and series pointers stay null until OnCreate has built the chart, which is why
 * the range and load methods test them.
 */
#include "app/LumivaneView.h"

#include "app/DlgGraphScale.h"
#include "app/LumivaneApp.h"
#include "app/LumivaneDoc.h"
#include "app/MainFrame.h"
#include "app/PdfExport.h"
#include "app/Resource.h"
#include "chart/ChartAxisLabel.h"
#include "chart/ChartDateTimeAxis.h"
#include "chart/ChartGrid.h"
#include "chart/ChartLineSerie.h"
#include "chart/ChartScrollBar.h"
#include "chart/ChartStandardAxis.h"
#include "chart/ChartTitle.h"
#include "core/lib/utils/StringUtils.h"
#include "gfx/api/IVexloGFX.h"
#include "gfx/lib/gfxprint/GFXPrintSimpleReport.h"
#include "model/MeasurementNode.h"
#include "model/NodePath.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/ui/DC.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/GlobalData.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Resources.h"

#include "platform/ui/WinApp.h"
#include <QPrinter>

#include <cmath>
#include <mutex>
#include <optional>

// LoadMeasurement hands the nodes' stored levels to SetLevel unconverted, so both constants must
// have the same value.
static_assert(LEVEL_NOT_SET == CQuorvikChartCtrl::LEVEL_NOT_SET,
              "the chart skips exactly the level value that the measurements store for a level not set");

namespace
{

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGridColour = RGB(208, 208, 208);

// The report page, in millimetres.
constexpr float kBodyOffset = 15.0f;
// With a font height of 4, a step of 6 leaves 2 mm between two header lines.
constexpr float kLineStep = 6.0f;
constexpr float kValueColumn = 50.0f;
// A label's leading tab: the label is indented by this much.
constexpr float kTabIndent = 6.0f;
constexpr float kChartWidth = 180.0f;
constexpr float kChartHeight = 200.0f;
constexpr float kLogoLeft = 160.0f;
constexpr float kLogoTop = 5.0f;
constexpr float kLogoWidthMm = 30.0f;
constexpr float kLogoHeightMm = 15.0f;
constexpr int kLogoWidth = 171;
constexpr int kLogoHeight = 90;
constexpr double kReportFontHeight = 4.0;
constexpr const char16_t* kReportFontFace = u"Verdana";
// Left-aligned, vertically centred on the point.
constexpr unsigned kTextFlags = 0x24;

// Moves are relative and add up: after offsets of 15 and then 6 downwards, y = 0 lies 21 mm below
// the starting origin.
void MoveBy(api::IGFX* surface, float dx, float dy)
{
    lib::gfx::CGFXPoint origin;
    surface->GetOrigin(origin);
    surface->SetOrigin(lib::gfx::CGFXPoint{origin.x + dx, origin.y + dy});
}

// Draws a text at x on the write position's line in a font, keeping the font that was selected.
void WriteText(api::IGFX* surface, api::IGFXFont* font, const CString& text, float x)
{
    // A null font selects nothing, so the text is drawn with whatever font the surface has at that
    // moment.
    api::IGFXResource* previous = font != nullptr ? surface->SelectResource(font, 0) : nullptr;
    surface->TextOut(text.GetString(), x, 0.0f, kTextFlags);
    if (previous != nullptr)
        surface->SelectResource(previous, 0);
}

// The current local date at 00:00.
COleDateTime Today()
{
    // The clock is read once, so year, month and day belong to the same moment even when midnight
    // passes during the call.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    return COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

// Suspends the chart's repainting for a scope; the last resume repaints what changed.
class CRepaintPause
{
public:
    // Pauses nest: ShowNode holds one while LoadNodeData and OnRangeAll each open their own, so
    // the chart must be paused and resumed in strict pairs.
    explicit CRepaintPause(CChartCtrl& chart)
        : m_chart(chart)
    {
        m_chart.EnableRepaint(false);
    }
    ~CRepaintPause() { m_chart.EnableRepaint(true); }
    // A copy would resume the chart a second time for a single pause.
    CRepaintPause(const CRepaintPause&) = delete;
    CRepaintPause& operator=(const CRepaintPause&) = delete;

private:
    CChartCtrl& m_chart;
};

// Holds the current project's lock, and a reference to the project, for a scope; nothing without a project.
class CProjectLock
{
public:
    CProjectLock()
    {
        // The application's own mutex is already free again when the project's lock is requested,
        // so the two are not held together here. The reference taken in between keeps the project
        // alive while this thread waits for its lock.
        if (CLumivaneApp* app = GetLumivaneApp())
            m_project = app->TakeCurrentProject();
        if (m_project)
            m_lock = std::unique_lock<CCriticalSection>(*m_project);
    }

private:
    // The order of these two members matters: members are destroyed in reverse, so the lock is
    // released before the reference. The other way round, the last reference could take the
    // project away while its lock is still held.
    CRefPtr<CProject> m_project;
    std::unique_lock<CCriticalSection> m_lock;
};

// Accepts null, so callers can pass the shown node without testing it first.
bool IsMeasurement(const CMeasurementNode* node)
{
    return node != nullptr &&
           (node->GetNodeType() == NODE_TEMPERATURE || node->GetNodeType() == NODE_VIBRATION);
}

} // namespace

IMPLEMENT_DYNCREATE(CLumivaneView, CView)

BEGIN_MESSAGE_MAP(CLumivaneView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(WM_RELOAD_NODE_DATA, &CLumivaneView::OnReloadNodeData)
ON_COMMAND(ID_RANGE_DAY, &CLumivaneView::OnRangeDay)
ON_COMMAND(ID_RANGE_WEEK, &CLumivaneView::OnRangeWeek)
ON_COMMAND(ID_RANGE_MONTH, &CLumivaneView::OnRangeMonth)
ON_COMMAND(ID_RANGE_YEAR, &CLumivaneView::OnRangeYear)
ON_COMMAND(ID_RANGE_ALL, &CLumivaneView::OnRangeAll)
ON_COMMAND(ID_VERTICAL_SCALE_AUTO, &CLumivaneView::OnAutoScale)
ON_COMMAND(ID_VERTICAL_SCALE_SET, &CLumivaneView::OnSetYScale)
ON_UPDATE_COMMAND_UI(ID_VERTICAL_SCALE_AUTO, &CLumivaneView::OnUpdateScale)
ON_UPDATE_COMMAND_UI(ID_VERTICAL_SCALE_SET, &CLumivaneView::OnUpdateScale)
ON_COMMAND(ID_FILE_PRINT, &CLumivaneView::OnPrintChart)
ON_COMMAND(ID_PRINTOUT_PRINT, &CLumivaneView::OnPrintChart)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CLumivaneView::OnFilePrintPreview)
ON_COMMAND(ID_EXPORT_PDF, &CLumivaneView::OnExportPdf)
ON_UPDATE_COMMAND_UI(ID_EXPORT_PDF, &CLumivaneView::OnUpdateExportPdf)
ON_COMMAND(ID_FILE_OPEN, &CLumivaneView::OnFileOpen)
ON_COMMAND(ID_FILE_SAVE, &CLumivaneView::OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, &CLumivaneView::OnFileSaveAs)
END_MESSAGE_MAP()

CLumivaneView::CLumivaneView()
{
    m_wndChart.SetAutoScale(true);
    // No band until a measurement brings its levels.
    for (int level = 0; level < CQuorvikChartCtrl::LevelCount; ++level)
        m_wndChart.SetLevel(level, LEVEL_NOT_SET);
    // The view owns this bitmap and deletes it in the destructor; DrawHeader leaves the logo out
    // when it is null.
    m_hLogo = LoadBitmapResource(IDB_LOGO);
}

CLumivaneView::~CLumivaneView()
{
    DestroyReportFonts();
    if (m_hLogo != nullptr)
        DeleteObject(m_hLogo);
}

// Null when the view has no document or one of another class, so callers test the result.
CLumivaneDoc* CLumivaneView::GetLumivaneDoc() const
{
    return dynamic_cast<CLumivaneDoc*>(GetDocument());
}

CChartLineSerie* CLumivaneView::GetSerie() const
{
    return m_pSerie;
}

// --- creation and layout -------------------------------------------------------------------------------

int CLumivaneView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    // The tool bar is optional: when it cannot be created, the view carries on and OnSize gives
    // the chart the full height.
    if (m_wndToolBar.GetSafeHwnd() == nullptr &&
        m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, AFX_DEFAULT_TOOLBAR_STYLE, CRect(1, 1, 1, 1), kToolBarId))
    {
        static constexpr UINT kButtons[] = {ID_PRINTOUT_PRINT, ID_SEPARATOR,  ID_EXPORT_PDF,
                                            ID_SEPARATOR,      ID_RANGE_DAY,  ID_RANGE_WEEK,
                                            ID_RANGE_MONTH,    ID_RANGE_YEAR, ID_RANGE_ALL};
        // The button size is the 32 by 32 image plus 7 across and 6 down, the smallest margin an
        // MFC tool bar accepts. A larger image needs both sizes changed.
        m_wndToolBar.SetSizes(CSize(39, 38), CSize(32, 32));
        (void)m_wndToolBar.LoadBitmap(IDR_TREND_TOOLBAR);
        (void)m_wndToolBar.SetButtons(kButtons, static_cast<int>(std::size(kButtons)));
    }

    const CRepaintPause pause(m_wndChart);
    // Returning 0 keeps the view without a chart, and the axis and series pointers stay null. The
    // pause above still ends, since its destructor runs on this path too.
    if (!m_wndChart.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), this, 0))
        return 0;
    m_wndChart.Repaint();
    m_pBottomAxis = m_wndChart.AddDateTimeAxis();
    m_pLeftAxis = m_wndChart.AddNumericAxis();

    const COleDateTime now = COleDateTime::GetCurrentTime();
    // These limits are provisional: OnRangeDay at the end of this method replaces them, together
    // with the tick step and the axis label.
    m_pBottomAxis->SetMinMax(now, now + COleDateTimeSpan(2.0));
    m_pBottomAxis->SetTickIncrement(false, DateTimeUnit::Hour, 1);
    m_pBottomAxis->GetScrollBar()->SetEnabled(true);
    m_pBottomAxis->GetScrollBar()->SetAutoHide(false);
    m_pLeftAxis->SetMinMax(-1.0, 1.0);

    auto serie = std::make_unique<CChartLineSerie>(&m_wndChart);
    // The plain pointer is taken before the move, because the chart owns the series from
    // AttachSerie on and the unique_ptr is then empty.
    m_pSerie = serie.get();
    m_wndChart.AttachSerie(std::move(serie));
    // The points go in as the data set orders them; the series is not asked to sort them.
    m_pSerie->SetPointOrder(PointOrder::None);
    m_pSerie->SetWidth(2);
    m_pSerie->SetColor(kBlack);

    m_wndChart.SetBackgroundColor(kWhite);
    m_wndChart.ShowBackgroundGradient(false);
    m_wndChart.SetBorderColor(0);
    for (CChartAxis* axis : {static_cast<CChartAxis*>(m_pBottomAxis), static_cast<CChartAxis*>(m_pLeftAxis)})
    {
        axis->SetTextColor(kBlack);
        axis->SetAxisColor(kBlack);
        axis->GetGrid()->SetColor(kGridColour);
    }
    m_pBottomAxis->GetLabel()->SetText(u"Time (s)");
    CChartTitle* title = m_wndChart.GetTitle();
    title->SetColor(kBlack);
    ChartFontInfo font(u"Times New Roman", 140);
    font.bold = false;
    font.italic = false;
    title->SetFont(font);
    // The title starts with one empty line, which LoadMeasurement replaces by the node's name.
    title->AddLine(u"");

    OnRangeDay();
    return 0;
}

void CLumivaneView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    const bool toolBar = m_wndToolBar.GetSafeHwnd() != nullptr;
    if (toolBar)
        m_wndToolBar.SetWindowPos(nullptr, 0, 0, cx, kToolBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_wndChart.GetSafeHwnd() == nullptr)
        return;
    const int top = toolBar ? kToolBarHeight : 0;
    // A window lower than the tool bar would give a negative height, so the height stops at 0.
    // With a bar, the chart starts right beneath it.
    m_wndChart.SetWindowPos(nullptr, 0, top, cx, std::max(0, cy - top), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLumivaneView::OnDraw(CDC* dc)
{
    // The text appears only while the chart is hidden, which LoadMeasurement arranges for a
    // measurement without points. A visible chart covers the client area itself.
    if (GetDocument() == nullptr || m_wndChart.GetSafeHwnd() == nullptr || m_wndChart.IsWindowVisible())
        return;
    CRect client;
    GetClientRect(&client);
    CFont* old = dc->SelectObject(&GetGlobalData()->fontRegular);
    dc->DrawText(CString(kNoDataText), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(old);
}

// Only the style bit changes here. OnDraw, OnPrint and the print preview later read it through
// IsWindowVisible to tell whether there is anything to show.
void CLumivaneView::ShowChart(bool show)
{
    if (m_wndChart.GetSafeHwnd() == nullptr)
        return;
    if (show)
        m_wndChart.ModifyStyle(0, WS_VISIBLE);
    else
        m_wndChart.ModifyStyle(WS_VISIBLE, 0);
}

// --- hints and loading ---------------------------------------------------------------------------------

void CLumivaneView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    CView::OnUpdate(sender, hint, hintObject);
    CLumivaneDoc* document = GetLumivaneDoc();
    // Nodes are no framework objects: the document carries the hinted node while the views are told.
    CMeasurementNode* node = document != nullptr ? document->GetHintNode() : nullptr;
    switch (hint)
    {
    // This hint has the value 0, which is also the framework's default hint; OnInitialUpdate is
    // written around that.
    case UPDATE_HINT_SHOW_NODE:
        ShowNode(node);
        break;
    // The shown node goes with any node above it, so ancestors count as well. Clearing the pointer
    // keeps later loads and the report page from using a node that has left the project.
    case UPDATE_HINT_NODE_REMOVED:
        // The frame closes the document once every view has been told.
        if (m_pNode != nullptr && node != nullptr && node->IsSelfOrAncestorOf(m_pNode))
            m_pNode = nullptr;
        break;
    case UPDATE_HINT_RELOAD:
        LoadNodeData();
        break;
    default:
        break;
    }
}

// The base version is deliberately not called: its update carries hint 0, which OnUpdate would
// take for UPDATE_HINT_SHOW_NODE and answer with the document's hint node. Here the base class's
// OnUpdate is called directly, past the override, and the document's own node is shown afterwards.
void CLumivaneView::OnInitialUpdate()
{
    // The framework's first update names no node: a new document has none yet, a second window of a
    // document (New Window) shows the document's node.
    CView::OnUpdate(nullptr, UPDATE_HINT_SHOW_NODE, nullptr);
    const CLumivaneDoc* document = GetLumivaneDoc();
    ShowNode(document != nullptr ? document->GetNode() : nullptr);
}

void CLumivaneView::ShowNode(CMeasurementNode* node)
{
    // One repaint for the load and the range together.
    const CRepaintPause pause(m_wndChart);
    const bool hadNode = m_pNode != nullptr;
    // The series still holds the other node's points. With the count at 0, the next load starts at
    // entry 0 instead of appending the new node's later entries to the old line. Showing the same
    // node again skips this and loads only what is new.
    if (hadNode && node != m_pNode)
    {
        m_nShownCount = 0;
        RemoveAllPoints();
    }
    m_pNode = node;
    LoadNodeData();
    // Only the first node sets the range to all points. A change from one node to another keeps
    // the time range the user has chosen, so measurements can be compared over the same period.
    if (!hadNode)
        OnRangeAll();
}

LRESULT CLumivaneView::OnReloadNodeData(WPARAM, LPARAM)
{
    LoadNodeData();
    return 0;
}

// Leaves m_nShownCount alone: ShowNode zeroes it beforehand, and CopyPoints overwrites it when it
// is done.
void CLumivaneView::RemoveAllPoints()
{
    if (m_pSerie != nullptr && m_pSerie->GetPointCount() > 0)
        m_pSerie->RemoveAllPoints();
}

void CLumivaneView::LoadNodeData()
{
    if (m_pNode == nullptr)
    {
        RemoveAllPoints();
        return;
    }
    if (m_pSerie == nullptr)
        return;
    // The pause is declared before the lock and therefore ends after it: the project is unlocked
    // before the chart may repaint.
    const CRepaintPause pause(m_wndChart);
    // Only a measurement's data set is read, and only it takes the lock.
    std::optional<CProjectLock> lock;
    if (IsMeasurement(m_pNode))
    {
        lock.emplace();
        LoadMeasurement(*m_pNode);
    }
    // Runs for nodes without measurement data too. For a measurement, the project's lock is still
    // held at this point.
    m_wndChart.AutoScaleLeftAxis(m_pSerie);
    m_wndChart.RefitVisibleAxes();
}

// Expects the project's lock to be held and m_pSerie to be set; LoadNodeData sees to both. A node
// of neither measurement class gets its titles but no levels and no points.
void CLumivaneView::LoadMeasurement(CMeasurementNode& node)
{
    m_wndChart.GetTitle()->ClearLines();
    m_wndChart.GetTitle()->AddLine(node.GetName());
    if (CLumivaneDoc* document = GetLumivaneDoc())
        document->SetTitle(u"Measurement  [" + node.GetName() + u"]");

    if (auto* vibration = dynamic_cast<CVibrationMeasurementNode*>(&node))
    {
        ShowChart(vibration->GetSize() > 0);
        // All four levels are written for every measurement, including those it does not have.
        // Otherwise a temperature shown after a vibration would keep the vibration's worn level in
        // slot 1.
        m_wndChart.SetLevel(0, vibration->GetAlarm());
        m_wndChart.SetLevel(1, vibration->GetWorn());
        m_wndChart.SetLevel(2, vibration->GetWarning());
        m_wndChart.SetLevel(3, LEVEL_NOT_SET);
        m_nUnit = vibration->GetUnit();
        m_pLeftAxis->GetLabel()->SetText(vibration->GetUnitText());
        // The copy lets the lambda capture the unit alone, so all points of one load are converted
        // with the same unit.
        const int32_t unit = m_nUnit;
        CopyPoints(*vibration, [unit](const CVibDataPoint& point) { return point.GetValue(unit); });
        return;
    }
    if (auto* temperature = dynamic_cast<CTemperatureMeasurementNode*>(&node))
    {
        ShowChart(temperature->GetSize() > 0);
        m_wndChart.SetLevel(0, temperature->GetAlarmHigh());
        m_wndChart.SetLevel(1, LEVEL_NOT_SET);
        m_wndChart.SetLevel(2, temperature->GetWarningHigh());
        m_wndChart.SetLevel(3, LEVEL_NOT_SET);
        m_pLeftAxis->GetLabel()->SetText(u"Temperature [\u00B0C]");
        CopyPoints(*temperature, [](const CTemperatureDataPoint& point) { return point.m_temperature; });
    }
}

// Brings the series up to date with a data set, appending only the new tail where possible. With
// 100 entries shown, 120 in the set and no added points reported, first is 100 and 20 entries
// follow, the earliest from GetAt(100). If the set has shrunk to 90, the series is emptied and all
// 90 are copied. The comparison with m_nShownCount also keeps the unsigned subtraction below from
// wrapping round.
template <class DataSet, class ValueOf>
void CLumivaneView::CopyPoints(const DataSet& set, ValueOf valueOf)
{
    const auto count = static_cast<uint64_t>(set.GetSize());
    // Points added since the set was read may lie anywhere in its order: the whole set again. So does a
    // set that shrank, whose removed points the series still holds.
    const bool full = set.GetPointsAdded() != 0 || count < m_nShownCount;
    if (full)
        RemoveAllPoints();
    // The held entries are walked by their own positions; the set's index base only numbers them.
    const uint64_t first = full ? 0 : m_nShownCount;
    (void)m_pSerie->AppendPoints(static_cast<size_t>(count - first),
                                 [&](size_t i, SChartXYPoint& target)
                                 {
                                     // i counts from 0 within this batch, so first is added to get
                                     // the position in the set.
                                     const auto* point = set.GetAt(static_cast<int>(first + i));
                                     if (point == nullptr)
                                         return false;
                                     target = {point->m_timestamp.m_dt, valueOf(*point), 0};
                                     return true;
                                 });
    // This counts positions in the set, not points in the series: an entry skipped as null is
    // counted too and is not tried again by the next append.
    m_nShownCount = count;
}

// --- time range ----------------------------------------------------------------------------------------

void CLumivaneView::SetTimeAxisStep(DateTimeUnit unit, int step, const CString& label)
{
    m_pBottomAxis->SetTickIncrement(false, unit, step);
    m_pBottomAxis->GetLabel()->SetText(label);
}

void CLumivaneView::SetRange(const COleDateTime& minimum, const COleDateTime& maximum, DateTimeUnit unit,
                             int step, const CString& label)
{
    if (m_pBottomAxis == nullptr)
        return;
    const CRepaintPause pause(m_wndChart);
    m_pBottomAxis->SetTickIncrement(false, unit, step);
    m_pBottomAxis->SetMinMax(minimum, maximum);
    // Takes the axis out of the all-points mode that OnRangeAll sets; otherwise it would still be
    // set to fit its points instead of these limits.
    m_pBottomAxis->SetAutomaticMode(AxisAutoMode::Manual);
    m_pBottomAxis->GetLabel()->SetText(label);
}

void CLumivaneView::OnRangeDay()
{
    const COleDateTime today = Today();
    // From midnight to midnight: at 15:30 the axis shows today from 00:00 to 24:00 with hourly
    // ticks, including the hours still to come.
    SetRange(today, today + COleDateTimeSpan(1.0), DateTimeUnit::Hour, 1, u"Time");
}

void CLumivaneView::OnRangeWeek()
{
    const COleDateTime today = Today();
    // Covers eight calendar days, the seven before today and the whole of today.
    SetRange(today - COleDateTimeSpan(7.0), today + COleDateTimeSpan(1.0), DateTimeUnit::Day, 1, u"Date");
}

void CLumivaneView::OnRangeMonth()
{
    const COleDateTime today = Today();
    // Covers 31 days, the 30 before today and today itself, with a tick every fifth day.
    SetRange(today - COleDateTimeSpan(30.0), today + COleDateTimeSpan(1.0), DateTimeUnit::Day, 5, u"Date");
}

void CLumivaneView::OnRangeYear()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // Counted from the present moment, not from midnight: 365 days back and 30 ahead make 395
    // days, with a tick every 30.
    SetRange(now - COleDateTimeSpan(365.0), now + COleDateTimeSpan(30.0), DateTimeUnit::Day, 30, u"Date");
}

void CLumivaneView::OnRangeAll()
{
    if (m_pBottomAxis == nullptr)
        return;
    const CRepaintPause pause(m_wndChart);
    m_pBottomAxis->SetMinMax(0.0, 0.0);
    // From here on the axis takes its limits from the points; the rest of the method only chooses
    // a matching tick step.
    m_pBottomAxis->SetAutomaticMode(AxisAutoMode::AllPoints);
    m_wndChart.Repaint();
    if (!IsMeasurement(m_pNode))
        return;
    std::optional<COleDateTimeSpan> span;
    // Taken only after the test for a measurement, and released before the repaint pause ends, as
    // in LoadNodeData.
    const CProjectLock lock;
    if (auto* vibration = dynamic_cast<CVibrationMeasurementNode*>(m_pNode))
        span = vibration->GetTimeSpan();
    else if (auto* temperature = dynamic_cast<CTemperatureMeasurementNode*>(m_pNode))
        span = temperature->GetTimeSpan();
    // A span of zero, such as that of a single point, gives no basis for a step, so the ticks and
    // label stay as they were.
    if (span && span->m_span != 0.0)
        UpdateTimeAxisStep(*span);
}

void CLumivaneView::UpdateTimeAxisStep(const COleDateTimeSpan& span)
{
    if (m_pBottomAxis == nullptr)
        return;
    // The span is in days and each bound is exclusive. Six hours are 0.25 days: not below 1/24,
    // but below 0.5, hence a tick every 4 hours. Three days get daily ticks. An invalid span takes
    // the same yearly step as the longest ones.
    const double days = span.m_span;
    if (span.GetStatus() != COleDateTimeSpan::valid || std::isnan(days))
        SetTimeAxisStep(DateTimeUnit::Year, 1, u"Date");
    else if (days < 1.0 / 24.0)
        SetTimeAxisStep(DateTimeUnit::Hour, 1, u"Time");
    else if (days < 0.5)
        SetTimeAxisStep(DateTimeUnit::Hour, 4, u"Time");
    else if (days < 7.0)
        SetTimeAxisStep(DateTimeUnit::Day, 1, u"Date");
    else if (days < 30.0)
        SetTimeAxisStep(DateTimeUnit::Month, 1, u"Date");
    else
        SetTimeAxisStep(DateTimeUnit::Year, 1, u"Date");
}

// --- vertical scale ------------------------------------------------------------------------------------

void CLumivaneView::OnAutoScale()
{
    // The flag is set before the call, so the chart already counts as automatic when it fits the
    // axis at once instead of at the next load.
    m_wndChart.SetAutoScale(true);
    m_wndChart.AutoScaleLeftAxis(m_pSerie);
}

void CLumivaneView::OnSetYScale()
{
    if (m_pLeftAxis == nullptr)
        return;
    // The dialog takes the maximum before the minimum. Cancel leaves both the limits and the
    // automatic mode untouched.
    CDlgGraphScale dialog(m_pLeftAxis->GetMax(), m_pLeftAxis->GetMin(), m_nUnit, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_wndChart.SetAutoScale(false);
    // OK without an edit fixes the scale where it stands.
    if (!dialog.IsChanged())
        return;
    const auto [minimum, maximum] = NormaliseScale(dialog.m_dMinimum, dialog.m_dMaximum);
    m_pLeftAxis->SetMinMax(minimum, maximum);
}

// Turns any two entries into a usable axis range that starts at or below zero. 5 and 2 are swapped
// to 2 and 5, then become 0 and 5. Two equal entries of 0 become 0 and 0.001, so the axis never
// has zero height; -3 and -1 pass unchanged.
std::pair<double, double> CLumivaneView::NormaliseScale(double minimum, double maximum)
{
    if (minimum > maximum)
        std::swap(minimum, maximum);
    if (minimum > 0.0)
        minimum = 0.0;
    if (maximum - minimum < 0.001)
        maximum = minimum + 0.001;
    return {minimum, maximum};
}

// Serves both scale commands, so exactly one of them is checked at any time.
void CLumivaneView::OnUpdateScale(CCmdUI* cmdUI)
{
    const bool automatic = m_wndChart.GetAutoScale();
    cmdUI->SetCheck(cmdUI->m_nID == ID_VERTICAL_SCALE_AUTO ? automatic : !automatic);
}

// --- printing -----------------------------------------------------------------------------------------

void CLumivaneView::OnPrintChart()
{
    if (m_wndChart.GetSafeHwnd() == nullptr)
        return;
    // The chart prints only on a printer it is given: the printer dialog chooses it, as the chart would.
    CPrintInfo info;
    // A cancelled dialog ends the command here, before the chart has started a job.
    if (!DoPreparePrinting(&info) || info.m_pPrinter == nullptr)
        return;
    CChartPrintInfo job;
    job.m_device = info.m_pPrinter;
    (void)m_wndChart.PrintChart(kPrintJobName, &job);
}

// Without a visible chart the preview would hold only an empty page, so it does not open.
void CLumivaneView::OnFilePrintPreview()
{
    if (m_wndChart.GetSafeHwnd() != nullptr && m_wndChart.IsWindowVisible())
        CView::OnFilePrintPreview();
}

// First step of the framework's own printing, used for direct printing and the preview;
// OnBeginPrinting, OnPrint for each page and OnEndPrinting follow. OnPrintChart bypasses this
// sequence and lets the chart run the job.
BOOL CLumivaneView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

// Carries the framework's page, rectangle and printer over into one record kept by the view. Its
// other fields are left alone, so whatever the chart stores there lasts from one print step to the
// next. Without an info the previous values stand.
CChartPrintInfo& CLumivaneView::ChartPrintInfo(CPrintInfo* info)
{
    if (info != nullptr)
    {
        m_chartPrintInfo.m_nCurPage = static_cast<int>(info->m_nCurPage);
        m_chartPrintInfo.m_rectDraw = info->m_rectDraw;
        m_chartPrintInfo.m_device = info->m_pPrinter;
    }
    return m_chartPrintInfo;
}

void CLumivaneView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    m_wndChart.BeginPrinting(dc, &ChartPrintInfo(info));
}

void CLumivaneView::OnPrint(CDC* dc, CPrintInfo* info)
{
    // A hidden chart (no data) leaves the page empty.
    if (m_wndChart.GetSafeHwnd() != nullptr && m_wndChart.IsWindowVisible())
        m_wndChart.PrintPage(dc, &ChartPrintInfo(info));
}

void CLumivaneView::OnEndPrinting(CDC* dc, CPrintInfo* info)
{
    m_wndChart.EndPrinting(dc, &ChartPrintInfo(info));
}

// --- the report page as PDF ----------------------------------------------------------------------------

void CLumivaneView::OnUpdateExportPdf(CCmdUI* cmdUI)
{
    const CLumivaneApp* app = GetLumivaneApp();
    // The command is available only once the PDF library has been loaded.
    cmdUI->Enable(app != nullptr && app->IsLoaded());
}

void CLumivaneView::OnExportPdf()
{
    CString path;
    if (CPdfExport::AskPath(*this, path))
        (void)ExportPdfTo(path);
}

bool CLumivaneView::ExportPdfTo(const CString& path)
{
    return CPdfExport::ExportPage(
        *this, *this,
        [this](api::IGFX* surface)
        {
            DrawReportPage(surface);
            return true;
        },
        path);
}

// Gives back the references taken in DrawReportPage. The pointers are cleared as well, so it can
// run at any time and more than once, as it does at the start and end of a page and in the
// destructor.
void CLumivaneView::DestroyReportFonts()
{
    for (api::IGFXFont** font : {&m_pBoldFont, &m_pRegularFont})
    {
        if (*font != nullptr)
            (*font)->Release();
        *font = nullptr;
    }
}

void CLumivaneView::DrawReportPage(api::IGFX* surface)
{
    if (surface == nullptr)
        return;
    DestroyReportFonts();
    for (const auto& [font, bold] : {std::pair{&m_pBoldFont, 1}, std::pair{&m_pRegularFont, 0}})
    {
        *font = surface->CreateFont();
        // A missing font does not stop the page: its pointer stays null and WriteText then keeps
        // the font already selected.
        if (*font == nullptr)
            continue;
        (*font)->AddRef();
        (*font)->Create(kReportFontFace, kReportFontHeight, bold, 0, 0, 0.0);
    }
    // When drawing cannot begin, EndDraw is not called and only the fonts are given back.
    if (surface->BeginDraw() == 0)
    {
        DestroyReportFonts();
        return;
    }
    // All that follows is placed relative to the moving origin. The four header lines move it down
    // by 24 mm, so the chart starts 39 mm from the starting origin and ends at 239; without a node
    // it starts at 15.
    MoveBy(surface, kBodyOffset, kBodyOffset);
    api::IGFXResource* previous = m_pBoldFont != nullptr ? surface->SelectResource(m_pBoldFont, 0) : nullptr;
    if (m_pNode != nullptr && m_pBottomAxis != nullptr)
    {
        DrawHeaderLine(surface, u"Measurement point", GetNodePath(m_pNode));
        DrawHeaderLine(surface, u"Time interval", u"");
        // These are the limits of the time axis, so the report names the period on display, not
        // the first and last point.
        DrawHeaderLine(surface, u"\tFrom", COleDateTime(m_pBottomAxis->GetMin()).Format(u"%Y-%m-%d"));
        DrawHeaderLine(surface, u"\tTo", COleDateTime(m_pBottomAxis->GetMax()).Format(u"%Y-%m-%d"));
    }
    if (m_wndChart.GetSafeHwnd() != nullptr)
    {
        if (HBITMAP picture = m_wndChart.RenderToBitmap(CRect(0, 0, kReportChartWidth, kReportChartHeight)))
        {
            surface->StretchBitmap(picture, kReportChartWidth, kReportChartHeight, 0.0f, 0.0f, kChartWidth,
                                   kChartHeight);
            // The rendered picture belongs to this method and must be deleted after it has been
            // drawn.
            DeleteObject(picture);
        }
    }
    // The earlier font is selected again before the report's own fonts are released.
    if (previous != nullptr)
        surface->SelectResource(previous, 0);
    surface->EndDraw();
    DestroyReportFonts();
}

// Writes label and value on one line, then moves the origin down a step, so the next line or the
// chart can start at y = 0 again. The label "\tFrom" loses its tab and is written 6 mm in, with
// its value at 50 mm.
void CLumivaneView::DrawHeaderLine(api::IGFX* surface, const CString& label, const CString& value)
{
    // A tab has no width of its own on the surface: it stands for an indent.
    const bool indented = !label.IsEmpty() && label[0] == u'\t';
    WriteText(surface, m_pBoldFont, indented ? label.Mid(1) : label, indented ? kTabIndent : 0.0f);
    WriteText(surface, m_pRegularFont, value, kValueColumn);
    MoveBy(surface, 0.0f, kLineStep);
}

// Moves the origin to the logo's corner and leaves it there. The bitmap is then drawn at 0, 0 and
// reaches from 160 to 190 mm across, measured from the origin on entry.
int CLumivaneView::DrawHeader(api::IGFX* surface)
{
    MoveBy(surface, kLogoLeft, kLogoTop);
    if (m_hLogo != nullptr)
        surface->StretchBitmap(m_hLogo, kLogoWidth, kLogoHeight, 0.0f, 0.0f, kLogoWidthMm, kLogoHeightMm);
    return 1;
}

int CLumivaneView::DrawFooter(api::IGFX* surface)
{
    CString text;
    text.Format(u"Printed from Quorvik Ondalis (%s)", FormatTimestamp(COleDateTime::GetCurrentTime()));
    // Written at the surface's current origin; this method does not choose the footer's place on
    // the page.
    WriteText(surface, m_pBoldFont, text, 0.0f);
    return 1;
}

// --- file commands go to the main frame ----------------------------------------------------------------

void CLumivaneView::OnFileOpen()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->OnFileOpen();
}

// In MFC's command routing the view comes before its document, and CDocument has save commands of
// its own. Taking them here sends saving to the main frame instead of to the document, which holds
// no project data.
void CLumivaneView::OnFileSave()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->OnFileSave();
}

void CLumivaneView::OnFileSaveAs()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->OnFileSaveAs();
}
