/*
 * Declares an axis whose update methods store the step, first tick and precision that the const
 * tick queries then read.
 */
#pragma once

#include "chart/ChartAxis.h"

// The numeric axis: ticks every 1, 2 or 5 times a power of ten.
class CChartStandardAxis : public CChartAxis
{
public:
    CChartStandardAxis() = default;

    [[nodiscard]] double GetFirstTick() const override;
    [[nodiscard]] bool GetNextTick(double value, double& next) const override;
    [[nodiscard]] int ValueToPixelDiscrete(double value) const override;
    void GetTickText(CString& text, double value) const override;
    void UpdateTickStep() override;
    void UpdateFirstTick() override;

    void SetTickIncrement(bool automatic, double step);

    [[nodiscard]] double GetTickStep() const { return m_tickStep; }
    [[nodiscard]] int GetDecimals() const { return m_decimals; }

private:
    double m_firstTick = 0.0;
    // At 0.0 GetNextTick returns false and discrete values map like ordinary ones.
    double m_tickStep = 1.0;
    // Digits after the decimal point in tick texts.
    int m_decimals = 0;
};
