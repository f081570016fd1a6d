#pragma once

#include "chart/ChartHost.h"
#include "chart/ChartTypes.h"

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <map>
#include <memory>
#include <vector>

class CChartAxis;
class CChartDateTimeAxis;
class CChartLegend;
class CChartLineSerie;
class CChartSerie;
class CChartStandardAxis;
class CChartTitle;
class CChartPrintInfo;

class IChartMouseListener
{
public:
    virtual ~IChartMouseListener() = default;
    virtual void OnMouseEventTitle(ChartMouseEvent event, CPoint point) = 0;
    virtual void OnMouseEventAxis(ChartMouseEvent event, CPoint point, CChartAxis* axis) = 0;
    virtual void OnMouseEventLegend(ChartMouseEvent event, CPoint point) = 0;
    virtual void OnMouseEventPlotArea(ChartMouseEvent event, CPoint point) = 0;
};

class IChartCursor
{
public:
    virtual ~IChartCursor() = default;
    virtual void OnMouseMove(CPoint point) = 0;
    virtual void OnLButtonDown(CPoint point) = 0;
    virtual void OnLButtonUp(CPoint point) = 0;
    virtual void Draw(CDC* dc) = 0;
};

// The chart window: up to four axes, the series, a title and a legend, drawn
// into an off-screen bitmap that paints the window; zoom by a left-button
// rectangle, pan with the right button, print on one page.
class CChartCtrl : public CWnd, public IChartHost
{
    DECLARE_MESSAGE_MAP()

public:
    // The colours new series get, by (serie count mod 10).
    static const std::array<COLORREF, 10> SeriePalette;

    CChartCtrl();
    ~CChartCtrl() override;

    CChartStandardAxis* AddNumericAxis();
    CChartDateTimeAxis* AddDateTimeAxis();
    void AttachAxis(std::unique_ptr<CChartAxis> axis, ChartAxisPosition position);
    [[nodiscard]] CChartAxis* GetAxis(ChartAxisPosition position) const;

    CChartLineSerie* AddLineSerie();
    void AttachSerie(std::unique_ptr<CChartSerie> serie);
    [[nodiscard]] std::vector<CChartSerie*> GetSeries() const;
    [[nodiscard]] int GetSerieCount() const { return static_cast<int>(m_series.size()); }

    // IChartHost
    void Repaint() override;
    void EnableRepaint(bool enable) override;
    void RefitVisibleAxes() override;
    [[nodiscard]] CRect GetPlotRect() const override { return m_plotRect; }
    [[nodiscard]] CDC* GetMemoryDC() override;
    void InvalidateChart() override;

    void RestoreAxisRanges();

    void SetBackgroundColor(COLORREF colour);
    void ShowBackgroundGradient(bool show);
    void SetBackgroundGradient(COLORREF colour1, COLORREF colour2, GradientType type);
    void SetBorderColor(COLORREF colour);
    void SetPanEnabled(bool enabled);
    void SetZoomEnabled(bool enabled);
    void SetZoomRectColor(COLORREF colour);
    void ShowMouseCursor(bool show);
    void SetMouseListener(IChartMouseListener* listener);

    [[nodiscard]] CChartTitle* GetTitle() const { return m_title.get(); }
    [[nodiscard]] CChartLegend* GetLegend() const { return m_legend.get(); }
    [[nodiscard]] int GetRepaintCounter() const { return m_repaintCounter; }
    [[nodiscard]] bool IsZooming() const { return m_zooming; }
    [[nodiscard]] bool IsPanning() const { return m_panning; }
    // The off-screen bitmap's image, or null before the first repaint.
    [[nodiscard]] const QImage* GetMemoryImage() const;

    // Printing on one page: the whole job, or the host's print path in three steps.
    [[nodiscard]] virtual bool PrintChart(const CString& title, CChartPrintInfo* info);
    virtual void BeginPrinting(CDC* dc, CChartPrintInfo* info);
    virtual void PrintPage(CDC* dc, CChartPrintInfo* info);
    virtual void EndPrinting(CDC* dc, CChartPrintInfo* info);
    virtual void RenderChart(CDC* dc, CRect rect);
    virtual void DrawPlotUnderlay(CDC* dc, const CRect& plot);
    virtual void FillBackground(CDC* dc, const CRect& rect);

    [[nodiscard]] CSize GetPrintLogicalSize() const { return m_printLogical; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);

    // Lays out and draws the screen picture into the memory bitmap, whatever
    // the repaint counter: the layout then describes the window again.
    void RenderScreen();
    void DispatchMouseEvent(ChartMouseEvent event, CPoint point);
    void FillGradient(CDC* dc, const CRect& rect, COLORREF from, COLORREF to, bool horizontal);
    void HandleScroll(UINT code, UINT pos, LPARAM bar);
    void ReleaseMemoryDC();

    int m_repaintCounter = 1;
    bool m_repaintPending = false;
    // The off-screen bitmap: opaque, drawn through a device context that owns its painter.
    QImage m_memImage;
    std::unique_ptr<CDC> m_memDC;
    bool m_firstPaintDone = false;
    bool m_gradientOn = false;
    COLORREF m_gradientColour1;
    COLORREF m_gradientColour2;
    GradientType m_gradientType = GradientType::Vertical;
    COLORREF m_backgroundColour;
    COLORREF m_borderColour = 0;
    CRect m_plotRect;
    std::map<unsigned, std::unique_ptr<CChartSerie>> m_series;
    std::array<std::unique_ptr<CChartAxis>, ChartAxisPositionCount> m_axes;
    std::unique_ptr<CChartLegend> m_legend;
    std::unique_ptr<CChartTitle> m_title;
    bool m_panEnabled = true;
    bool m_panning = false;
    CPoint m_lastPan;
    bool m_zoomEnabled = true;
    bool m_zooming = false;
    CRect m_zoomRect; // start corner (left, top) and end corner (right, bottom)
    COLORREF m_zoomRectColour = 0xFFFFFF;
    std::unique_ptr<CFont> m_printFont;
    CSize m_printLogical;
    CSize m_pageSize;
    std::map<int, std::unique_ptr<IChartCursor>> m_cursors;
    IChartMouseListener* m_mouseListener = nullptr;
    bool m_showMouseCursor = true;
};

// What a print job tells the chart and the chart tells it back: pages, the
// current page and the rectangle to draw in.
class CChartPrintInfo
{
public:
    int m_nMinPage = 1;
    int m_nMaxPage = 1;
    int m_nNumPreviewPages = 1;
    int m_nCurPage = 1;
    CRect m_rectDraw;
    // The printer to draw on; null makes PrintChart ask through the print dialog.
    QPaintDevice* m_device = nullptr;
};
