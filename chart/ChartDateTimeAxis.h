#pragma once

#include "chart/ChartAxis.h"

#include "platform/base/OleDateTime.h"

// The date-time axis: values are automation dates, ticks fall on whole
// seconds, minutes, hours, days, months or years counted from 2000-01-01.
class CChartDateTimeAxis : public CChartAxis
{
public:
    CChartDateTimeAxis();

    [[nodiscard]] double GetFirstTick() const override;
    [[nodiscard]] bool GetNextTick(double value, double& next) const override;
    [[nodiscard]] int ValueToPixelDiscrete(double value) const override;
    void GetTickText(CString& text, double value) const override;
    void UpdateTickStep() override;
    void UpdateFirstTick() override;

    void SetTickIncrement(bool automatic, DateTimeUnit unit, int step);
    void SetTickFormat(bool automatic, const CString& format);

    // The latest tick at or before the value (after it for values before the reference date).
    [[nodiscard]] double GetTickBeforeValue(double value) const;
    [[nodiscard]] static double AddMonths(double date, long long months);

    [[nodiscard]] DateTimeUnit GetTickUnit() const { return m_tickUnit; }
    [[nodiscard]] int GetTickStep() const { return m_tickStep; }
    [[nodiscard]] const CString& GetFormat() const { return m_format; }

private:
    [[nodiscard]] double StepFrom(double tick, long long steps) const;

    CString m_format;
    bool m_autoFormat = true;
    DateTimeUnit m_tickUnit = DateTimeUnit::Day;
    int m_tickStep = 1;
    double m_firstTick = 0.0;
    COleDateTime m_referenceDate;
};
