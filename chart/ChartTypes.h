/*
 * Defines the enumerations and the point record shared by the chart's classes, all plain values
 * without behaviour.
 */
#pragma once

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"

#include <cstdint>

// Positions index the chart's four axis slots.
enum class ChartAxisPosition : int32_t
{
    Left = 0,
    Bottom = 1,
    Right = 2,
    Top = 3,
};

// Has to match the enumerators above, which run from 0 to 3.
inline constexpr int ChartAxisPositionCount = 4;

enum class AxisAutoMode : int32_t
{
    Manual = 0,
    AllPoints = 1,
    VisiblePoints = 2,
};

// Names the sort key of the points and thereby the axis that bounds the visible index range; with
// None the whole store counts as visible.
enum class PointOrder : int32_t
{
    None = 0,
    AscendingX = 1,
    AscendingY = 2,
};

enum class DateTimeUnit : int32_t
{
    Second = 0,
    Minute = 1,
    Hour = 2,
    Day = 3,
    Month = 4,
    Year = 5,
};

enum class GradientType : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    HorizontalDouble = 2,
    VerticalDouble = 3,
};

// A serie's listener filter treats Move separately and all the other values as clicks.
enum class ChartMouseEvent : int32_t
{
    Move = 0,
    LeftButtonUp = 1,
    LeftButtonDown = 2,
    LeftDoubleClick = 3,
    RightButtonUp = 4,
    RightButtonDown = 5,
    RightDoubleClick = 6,
};

enum class LegendDockSide : int32_t
{
    Right = 0,
    Left = 1,
    Top = 2,
    Bottom = 3,
};

struct SChartXYPoint
{
    double X = 0.0;
    double Y = 0.0;
    // Stored with the point, never read by the chart.
    uint32_t Data = 0;
};
