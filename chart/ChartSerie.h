/*
 * Declares the base of everything plotted on the chart, with the two interfaces through which a
 * caller listens to its mouse events and attaches labels to its points. The base keeps look, axes
 * and listener, while derived classes supply the points, their extents, hit testing and drawing.
 * Axes, chart and listener are held as plain pointers that the serie does not own.
 */
#pragma once

#include "chart/ChartTypes.h"

#include <cstddef>
#include <string>

class IChartHost;
class CChartAxis;
class CChartSerie;
class CDC;

class IChartSerieMouseListener
{
public:
    virtual ~IChartSerieMouseListener() = default;
    // index is -1 when no point is near.
    virtual void OnMouseEventSerie(ChartMouseEvent event, int x, int y, CChartSerie* serie, int index) = 0;
};

// Receives only the index of its point, so a label that needs the position has to get it from the
// serie.
class IChartPointLabel
{
public:
    virtual ~IChartPointLabel() = default;
    virtual void Draw(CDC& dc, size_t pointIndex) = 0;
};

// One set of points drawn against a vertical and a horizontal axis.
class CChartSerie
{
public:
    explicit CChartSerie(IChartHost* chart);
    // Leaves the serie lists of both axes, which must still exist.
    virtual ~CChartSerie();
    CChartSerie(const CChartSerie&) = delete;
    CChartSerie& operator=(const CChartSerie&) = delete;

    [[nodiscard]] virtual size_t GetPointCount() const = 0;
    [[nodiscard]] virtual CPoint GetScreenPoint(size_t index) const = 0;
    // The result must be checked: on false the two values may be whatever the caller passed in.
    [[nodiscard]] virtual bool GetSerieYMinMax(double& minimum, double& maximum) const = 0;
    [[nodiscard]] virtual bool GetSerieXMinMax(double& minimum, double& maximum) const = 0;
    [[nodiscard]] virtual bool GetVisibleXMinMax(double& minimum, double& maximum) const = 0;
    [[nodiscard]] virtual bool GetVisibleYMinMax(double& minimum, double& maximum) const = 0;
    [[nodiscard]] virtual bool HitTest(const CPoint& point, int& index) const = 0;
    // Both ends are inclusive, so a range of one point has first equal to last.
    [[nodiscard]] virtual bool GetVisibleIndexRange(size_t& first, size_t& last) const = 0;
    virtual void DrawLegendSymbol(CDC& dc, const CRect& rect) = 0;
    // Draws onto the picture already in the device context, where DrawAll draws the whole serie.
    virtual void DrawNewPoints(CDC& dc) = 0;
    virtual void DrawAll(CDC& dc) = 0;
    virtual void DrawPointLabels(CDC& dc) = 0;
    // True when the event was delivered to the listener.
    [[nodiscard]] virtual bool OnMouseEvent(ChartMouseEvent event, const CPoint& point) = 0;

    void SetColor(COLORREF colour);
    // Unlike SetColor, this does not request a repaint.
    void SetName(const std::u16string& name) { m_name = name; }
    void SetVisible(bool visible);
    void SetShadow(bool shadow, COLORREF colour, int depth);
    void SetMouseListener(IChartSerieMouseListener* listener, bool notifyOnClick, bool notifyOnMove);

    [[nodiscard]] unsigned GetSerieId() const { return m_id; }
    [[nodiscard]] COLORREF GetColor() const { return m_colour; }
    [[nodiscard]] const std::u16string& GetName() const { return m_name; }
    [[nodiscard]] bool IsVisible() const { return m_visible; }
    [[nodiscard]] CChartAxis* GetVerticalAxis() const { return m_verticalAxis; }
    [[nodiscard]] CChartAxis* GetHorizontalAxis() const { return m_horizontalAxis; }
    [[nodiscard]] const CRect& GetDrawingRect() const { return m_drawingRect; }

    // Only records the axis and does not enter the serie in its list; the destructor calls
    // RemoveSerie on whatever is recorded here.
    void SetVerticalAxis(CChartAxis* axis) { m_verticalAxis = axis; }
    void SetHorizontalAxis(CChartAxis* axis) { m_horizontalAxis = axis; }
    void SetDrawingRect(const CRect& rect) { m_drawingRect = rect; }

protected:
    void RepaintChart();

    IChartHost* m_chart = nullptr;
    CChartAxis* m_verticalAxis = nullptr;
    CChartAxis* m_horizontalAxis = nullptr;
    std::u16string m_name;
    bool m_visible = true;
    bool m_shadow = false;
    COLORREF m_colour = 0;
    COLORREF m_shadowColour = 0x969696;
    int m_shadowDepth = 2;
    CRect m_drawingRect;
    unsigned m_id = 0;
    bool m_notifyOnClick = true;
    // Moves are off by default, so a listener gets them only on request.
    bool m_notifyOnMove = false;
    IChartSerieMouseListener* m_mouseListener = nullptr;

private:
    // Shared by every serie of the process; ids are never reused.
    static unsigned s_nextId;
};
