#pragma once

#include "chart/ChartSerieBase.h"

// A serie of X-Y points; the line serie draws it.
class CChartXYSerie : public CChartSerieBase<SChartXYPoint>
{
public:
    using CChartSerieBase<SChartXYPoint>::CChartSerieBase;
};
