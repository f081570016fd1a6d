#pragma once

#include "platform/base/String.h"

namespace platform::xlsx
{

enum class HorizontalAlign
{
    General,
    Left,
    Center,
    Right
};

enum class VerticalAlign
{
    Bottom,
    Center,
    Top
};

// The look of a cell. A theme font follows the workbook theme's minor (body) font.
struct SCellStyle
{
    CString fontName = u"Calibri";
    double fontSize = 11.0;
    bool themeFont = true;
    bool bold = false;
    HorizontalAlign horizontal = HorizontalAlign::General;
    VerticalAlign vertical = VerticalAlign::Bottom;
};

// The index of the workbook's default style.
constexpr int kDefaultStyle = -1;

// A text cell and the index of its style.
struct SCell
{
    CString text;
    int style = kDefaultStyle;
};

} // namespace platform::xlsx
