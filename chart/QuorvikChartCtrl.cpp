/*
 * Paints coloured level bands behind the plot, scales the left axis to a serie and renders the
 * chart into a bitmap. DrawPlotUnderlay takes the left axis range at drawing time and ComputeBands
 * turns the stored levels into pixel zones, so the bands follow the axis. Rendering to a bitmap
 * borrows the chart's layout and afterwards restores it for the screen. The printing and mouse
 * handlers pass straight to the base class.
 */
#include "chart/QuorvikChartCtrl.h"

#include "chart/ChartAxis.h"
#include "chart/ChartSerie.h"

#include <algorithm>

// One colour more than there are levels, since n levels cut the plot into n + 1 zones. The first
// is the zone at the top.
const std::array<COLORREF, CQuorvikChartCtrl::LevelCount + 1> CQuorvikChartCtrl::BandColours = {
    RGB(232, 17, 45), RGB(255, 147, 56), RGB(237, 232, 91), RGB(140, 214, 0), RGB(237, 232, 91),
};

BEGIN_MESSAGE_MAP(CQuorvikChartCtrl, CChartCtrl)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CQuorvikChartCtrl::SetLevel(int index, double value)
{
    // An index out of range is ignored; GetLevel answers it with LEVEL_NOT_SET, just as for an
    // unset level.
    if (index < 0 || index >= LevelCount)
        return;
    m_levels[static_cast<size_t>(index)] = value;
}

double CQuorvikChartCtrl::GetLevel(int index) const
{
    if (index < 0 || index >= LevelCount)
        return LEVEL_NOT_SET;
    return m_levels[static_cast<size_t>(index)];
}

// Puts the plot edges and the levels into one list of boundaries and makes a band between each
// pair of present neighbours. With a plot from 0 to 200, an axis from 0 to 100 and only the first
// level set, at 75, the boundary is 200 - 150 = 50: colour 0 fills 0 to 50 and colour 1 fills 50
// to 200.
std::vector<CQuorvikChartCtrl::Band> CQuorvikChartCtrl::ComputeBands(const CRect& plot, double minimum,
                                                                     double maximum) const
{
    std::vector<Band> bands;
    if (plot.bottom < 0)
        return bands;
    constexpr int Absent = -1;
    std::array<int, LevelCount + 2> boundary{};
    boundary.front() = plot.top;
    boundary.back() = plot.bottom;
    for (int k = 1; k <= LevelCount; ++k)
    {
        const double level = m_levels[static_cast<size_t>(k - 1)];
        if (level == LEVEL_NOT_SET)
        {
            boundary[static_cast<size_t>(k)] = Absent;
            continue;
        }
        // Avoids a division by zero; a set level then sits at the plot's bottom.
        if (maximum == minimum)
        {
            boundary[static_cast<size_t>(k)] = plot.bottom;
            continue;
        }
        // Levels beyond the axis range stick to its nearer end, which also keeps the offset small
        // enough for the cast to int. Ordering the two bounds satisfies clamp when minimum exceeds
        // maximum.
        const double value = std::clamp(level, std::min(minimum, maximum), std::max(minimum, maximum));
        const double offset = (value - minimum) * (plot.bottom - plot.top) / (maximum - minimum);
        const int y = plot.bottom - static_cast<int>(offset);
        boundary[static_cast<size_t>(k)] = std::clamp<int>(y, plot.top, plot.bottom);
    }
    for (int k = 0; k < LevelCount + 1;)
    {
        int next = k + 1;
        // An unset level makes no boundary: the band keeps colour k and runs on to the next set
        // level or the plot's bottom, while the skipped level's colour goes unused.
        while (next < LevelCount + 1 && boundary[static_cast<size_t>(next)] == Absent)
            ++next;
        const int from = boundary[static_cast<size_t>(k)];
        const int to = boundary[static_cast<size_t>(next)];
        // Out-of-order levels give an upside-down zone: it is filled all the same.
        bands.push_back({std::min(from, to), std::max(from, to), BandColours[static_cast<size_t>(k)]});
        k = next;
    }
    return bands;
}

void CQuorvikChartCtrl::DrawPlotUnderlay(CDC* dc, const CRect& plot)
{
    CChartAxis* left = GetAxis(ChartAxisPosition::Left);
    if (dc == nullptr || left == nullptr)
        return;
    m_bandMinimum = left->GetMin();
    m_bandMaximum = left->GetMax();
    for (const Band& band : ComputeBands(plot, m_bandMinimum, m_bandMaximum))
    {
        const CRect fill(plot.left, band.top, plot.right, band.bottom);
        // A level clamped to a plot edge leaves a zone of no height.
        if (!fill.IsRectEmpty())
            dc->FillSolidRect(&fill, band.colour);
    }
}

void CQuorvikChartCtrl::AutoScaleLeftAxis(CChartSerie* serie)
{
    CChartAxis* left = GetAxis(ChartAxisPosition::Left);
    if (!m_autoScale || left == nullptr)
        return;
    double lo = 0.0;
    double hi = 20.0;
    if (serie == nullptr || !serie->GetSerieYMinMax(lo, hi))
    {
        // Restores the defaults, as a failed call may have changed them.
        lo = 0.0;
        hi = 20.0;
    }
    // Zero is kept in view for positive data. Values from 5 to 40 give 0 to 48: the low end drops
    // to 0, then a fifth of the span is added above.
    if (lo > 0.0)
        lo = 0.0;
    // Keeps flat data from giving the axis an empty range.
    if (hi - lo < 0.001)
        hi = lo + 0.001;
    else
        hi = hi + 0.2 * (hi - lo);
    left->SetMinMax(lo, hi);
}

// An empty rectangle stands for the client area when there is a window. Returns null on failure;
// otherwise the caller owns the returned handle.
HBITMAP CQuorvikChartCtrl::RenderToBitmap(CRect rect)
{
    if (rect.IsRectEmpty() && m_hWnd != nullptr)
        GetClientRect(&rect);
    if (rect.IsRectEmpty())
        return nullptr;
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(rect.Width(), rect.Height(), 1, 32, nullptr))
        return nullptr;
    QImage* target = platform::ui::GetBitmapImage(static_cast<HBITMAP>(bitmap));
    // The size and format must match exactly, because the image below shares these pixels instead
    // of copying them.
    if (target == nullptr || target->size() != QSize(rect.Width(), rect.Height()) ||
        target->format() != QImage::Format_ARGB32)
        return nullptr;
    // Drawn straight into the bitmap's pixels as an opaque image: both hold
    // 0xAARRGGBB, and every pixel drawn opaque has its alpha at 0xFF, so the
    // bitmap has no transparent pixels whatever is drawn.
    QImage image(target->bits(), target->width(), target->height(), target->bytesPerLine(),
                 QImage::Format_RGB32);
    if (rect.left != 0 || rect.top != 0)
        image.fill(0xFF000000u); // the background below covers only the rectangle's part
    {
        // The inner block ends the painter before the bitmap is handed out; the context, declared
        // later, is destroyed before the painter it uses.
        QPainter painter(&image);
        CDC dc(&painter);
        FillBackground(&dc, rect);
        CRect inner = rect;
        // The background covers the full rectangle, while the chart is inset by 3 pixels on each
        // side.
        inner.DeflateRect(3, 3);
        RenderChart(&dc, inner);
    }
    // The layout describes the window again, so the next zoom maps screen pixels.
    RenderScreen();
    // Detached so that the local bitmap object no longer holds the handle when it is destroyed.
    return static_cast<HBITMAP>(bitmap.Detach());
}

void CQuorvikChartCtrl::BeginPrinting(CDC* dc, CChartPrintInfo* info)
{
    CChartCtrl::BeginPrinting(dc, info);
}

void CQuorvikChartCtrl::PrintPage(CDC* dc, CChartPrintInfo* info)
{
    CChartCtrl::PrintPage(dc, info);
}

void CQuorvikChartCtrl::OnMouseMove(UINT flags, CPoint point)
{
    CChartCtrl::OnMouseMove(flags, point);
}
