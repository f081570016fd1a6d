/*
 * Holds the state common to all kinds of serie. Setters that change the look ask the chart for a
 * repaint, and the destructor takes the serie out of its axes.
 */
#include "chart/ChartSerie.h"

#include "chart/ChartAxis.h"
#include "chart/ChartHost.h"

unsigned CChartSerie::s_nextId = 0;

CChartSerie::CChartSerie(IChartHost* chart)
    : m_chart(chart)
    , m_id(s_nextId++)
{
}

CChartSerie::~CChartSerie()
{
    if (m_horizontalAxis != nullptr)
        m_horizontalAxis->RemoveSerie(this);
    if (m_verticalAxis != nullptr)
        m_verticalAxis->RemoveSerie(this);
}

void CChartSerie::RepaintChart()
{
    if (m_chart != nullptr)
        m_chart->Repaint();
}

void CChartSerie::SetColor(COLORREF colour)
{
    m_colour = colour;
    RepaintChart();
}

void CChartSerie::SetVisible(bool visible)
{
    m_visible = visible;
    RepaintChart();
}

void CChartSerie::SetShadow(bool shadow, COLORREF colour, int depth)
{
    m_shadow = shadow;
    m_shadowColour = colour;
    m_shadowDepth = depth;
    RepaintChart();
}

// Only stores the pointer and does not repaint; the listener is not owned and must outlive its use
// in mouse events.
void CChartSerie::SetMouseListener(IChartSerieMouseListener* listener, bool notifyOnClick, bool notifyOnMove)
{
    m_mouseListener = listener;
    m_notifyOnClick = notifyOnClick;
    m_notifyOnMove = notifyOnMove;
}
