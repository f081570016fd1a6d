#pragma once

#include "app/PdfExport.h"
#include "chart/QuorvikChartCtrl.h"
#include "gfx/lib/gfxprint/IGFXPrintSimpleReport.h"
#include "platform/base/OleDateTime.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <utility>

class CChartDateTimeAxis;
class CChartLineSerie;
class CChartStandardAxis;
class CLumivaneDoc;
class CMeasurementNode;

// The view of document template 130: one temperature or vibration measurement as a trend line over a
// date-time axis against the level bands of the chart, with a toolbar for printing, PDF export and the
// time range. Without data points it hides the chart and tells that no data is available.
class CLumivaneView : public CView, public lib::gfxprint::IGFXPrintSimpleReport
{
    DECLARE_DYNCREATE(CLumivaneView)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr int kToolBarHeight = 40;
    static constexpr UINT kToolBarId = 0xE807;
    static constexpr const char16_t* kNoDataText = u"No data avaiable";
    static constexpr const char16_t* kPrintJobName = u"Quorvik Ondalis Printout";
    static constexpr int kReportChartWidth = 900;
    static constexpr int kReportChartHeight = 1000;

    CLumivaneView();
    ~CLumivaneView() override;

    [[nodiscard]] CLumivaneDoc* GetLumivaneDoc() const;
    [[nodiscard]] CMeasurementNode* GetNode() const { return m_pNode; }
    [[nodiscard]] CQuorvikChartCtrl& GetChart() { return m_wndChart; }
    [[nodiscard]] CMFCToolBar& GetToolBar() { return m_wndToolBar; }
    [[nodiscard]] CChartLineSerie* GetSerie() const;
    [[nodiscard]] CChartDateTimeAxis* GetBottomAxis() const { return m_pBottomAxis; }
    [[nodiscard]] CChartStandardAxis* GetLeftAxis() const { return m_pLeftAxis; }
    [[nodiscard]] uint64_t GetShownCount() const { return m_nShownCount; }
    [[nodiscard]] int32_t GetUnit() const { return m_nUnit; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;

    // Copies the node's data points into the series under the project's lock, with its levels and unit.
    void LoadNodeData();
    void ShowChart(bool show);
    // Tick unit, step and label of the bottom axis for a time span in days.
    void UpdateTimeAxisStep(const COleDateTimeSpan& span);
    // A fixed vertical scale as entered: in order, from 0 at most, at least 0.001 wide.
    [[nodiscard]] static std::pair<double, double> NormaliseScale(double minimum, double maximum);

    void OnRangeDay();
    void OnRangeWeek();
    void OnRangeMonth();
    void OnRangeYear();
    void OnRangeAll();
    void OnAutoScale();
    void OnSetYScale();
    void OnUpdateScale(CCmdUI* cmdUI);

    // Printing puts the chart alone on the page, through the chart's own print.
    void OnPrintChart();
    void OnFilePrintPreview();
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    // The PDF export writes the report page: the measurement's path and time interval, and the chart.
    void OnExportPdf();
    void OnUpdateExportPdf(CCmdUI* cmdUI);
    // Writes the report page as an A4 PDF file; tells the user and gives false when it could not be written.
    bool ExportPdfTo(const CString& path);
    // The body of the report page on a surface set up in millimetres.
    virtual void DrawReportPage(api::IGFX* surface);
    int DrawHeader(api::IGFX* surface) override;
    int DrawFooter(api::IGFX* surface) override;
    [[nodiscard]] double GetHeaderHeight() override { return 0.0; }
    [[nodiscard]] double GetFooterHeight() override { return 0.0; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnReloadNodeData(WPARAM wParam, LPARAM lParam);
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();

private:
    // Hint 0: the node to show, which may be null.
    void ShowNode(CMeasurementNode* node);
    void SetRange(const COleDateTime& minimum, const COleDateTime& maximum, DateTimeUnit unit, int step,
                  const CString& label);
    void SetTimeAxisStep(DateTimeUnit unit, int step, const CString& label);
    // The levels, unit and axis label of a measurement, and its points into the series.
    void LoadMeasurement(CMeasurementNode& node);
    template <class DataSet, class ValueOf>
    void CopyPoints(const DataSet& set, ValueOf valueOf);
    void RemoveAllPoints();
    void DrawHeaderLine(api::IGFX* surface, const CString& label, const CString& value);
    void DestroyReportFonts();
    [[nodiscard]] CChartPrintInfo& ChartPrintInfo(CPrintInfo* info);

    CQuorvikChartCtrl m_wndChart;
    CMFCToolBar m_wndToolBar;
    CChartLineSerie* m_pSerie = nullptr;
    CChartDateTimeAxis* m_pBottomAxis = nullptr;
    CChartStandardAxis* m_pLeftAxis = nullptr;
    api::IGFXFont* m_pBoldFont = nullptr;
    api::IGFXFont* m_pRegularFont = nullptr;
    HBITMAP m_hLogo = nullptr;
    CMeasurementNode* m_pNode = nullptr;
    uint64_t m_nShownCount = 0;
    int32_t m_nUnit = 1;
    CChartPrintInfo m_chartPrintInfo;
};
