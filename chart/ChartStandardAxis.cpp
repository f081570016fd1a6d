/*
 * Computes round tick steps for a numeric axis, then the ticks, label texts and discrete pixel
 * positions that follow from them. UpdateTickStep has to run before UpdateFirstTick, which aligns
 * to the step. A step of 0.0 means there are no further ticks.
 */
#include "chart/ChartStandardAxis.h"

#include <cmath>

namespace
{

// More digits than a double carries; keeps the text of absurd ranges bounded.
constexpr int MaxDecimals = 20;

} // namespace

void CChartStandardAxis::SetTickIncrement(bool automatic, double step)
{
    m_autoTicks = automatic;
    // With automatic on, the passed step is ignored and the current one stays until
    // UpdateTickStep.
    if (!automatic)
        m_tickStep = step;
    RepaintChart();
}

void CChartStandardAxis::UpdateTickStep()
{
    if (HasEmptyRange() || !std::isfinite(m_maximum - m_minimum))
    {
        m_tickStep = 0.0;
        return;
    }
    const int span = m_spanEnd - m_spanStart;
    // Allows about one tick per 30 pixels across or 20 down. A 300 pixel horizontal axis from 0 to
    // 43 gets 10 intervals, a raw step of 4.3 and so a step of 5.
    int count = std::abs(m_horizontal ? span / 30 : span / 20);
    if (count < 1)
        count = 1;
    const double raw = (m_maximum - m_minimum) / count;
    // Written as a negation so that NaN also leaves the previous step in place.
    if (!(raw > 0.0))
        return;
    const double exponent = std::floor(std::log10(raw));
    const double power = std::pow(10.0, exponent);
    int decimals = exponent < 0 ? static_cast<int>(std::min(-exponent, double{MaxDecimals})) : 0;
    if (raw <= power)
        m_tickStep = power;
    else if (raw <= 2 * power)
        m_tickStep = 2 * power;
    else if (raw <= 5 * power)
        m_tickStep = 5 * power;
    else if (raw <= 10 * power)
    {
        m_tickStep = 10 * power;
        // Rounding up to the next power needs one digit less: raw 0.07 has power 0.01 and 2
        // decimals, but step 0.1 needs only 1.
        if (decimals > 0)
            --decimals;
    }
    else
        return;
    m_decimals = decimals;
}

void CChartStandardAxis::UpdateFirstTick()
{
    if (m_tickStep == 0.0 || !std::isfinite(m_tickStep))
    {
        m_firstTick = m_minimum;
        return;
    }
    if (m_minimum == 0.0)
    {
        m_firstTick = 0.0;
        return;
    }
    // For minimum 12 and step 5, trunc gives 10 and the first loop raises it to 15.
    double tick = std::trunc(m_minimum / m_tickStep) * m_tickStep;
    // trunc lands within a step of the minimum, so a few corrections suffice.
    for (int i = 0; i < 4 && tick < m_minimum; ++i)
        tick += m_tickStep;
    for (int i = 0; i < 4 && tick - m_tickStep >= m_minimum; ++i)
        tick -= m_tickStep;
    m_firstTick = tick;
}

double CChartStandardAxis::GetFirstTick() const
{
    // Goes back one step so that the interval cut by the minimum is included.
    return m_discrete ? m_firstTick - m_tickStep : m_firstTick;
}

bool CChartStandardAxis::GetNextTick(double value, double& next) const
{
    if (m_tickStep == 0.0)
        return false;
    next = value + m_tickStep;
    // A step too small to change the value would never reach the maximum.
    if (!(next > value))
        return false;
    return next <= m_maximum;
}

int CChartStandardAxis::ValueToPixelDiscrete(double value) const
{
    if (m_tickStep == 0.0)
        return ValueToPixel(value);
    // The nudge offsets rounding: 0.3 / 0.1 comes out just below 3 and would truncate to 2. With
    // step 5, value 12 maps to 12.5, the middle of its interval.
    const double nudged = value + std::copysign(1e-10, value);
    return ValueToPixel(std::trunc(nudged / m_tickStep) * m_tickStep + m_tickStep / 2);
}

void CChartStandardAxis::GetTickText(CString& text, double value) const
{
    CString format;
    // Builds the format first: 2 decimals give "%.2f".
    format.Format(u"%%.%df", m_decimals);
    text.Format(format, value);
}
