// Drawing a trend of one reading a second into a 1600 x 900 bitmap: the work
// should follow the pixels once the points are denser than them.
#include "chart/ChartDateTimeAxis.h"
#include "chart/ChartLineSerie.h"
#include "chart/ChartStandardAxis.h"
#include "chart/ChartTitle.h"
#include "chart/QuorvikChartCtrl.h"

#include <QApplication>
#include <QImage>
#include <QVector>
#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int Width = 1600;
constexpr int Height = 900;
constexpr double Start = 45000.0; // an automation date in 2023
constexpr double Second = 1.0 / 86400;

// The three amplitudes sum to 2.8, so each value lies between 1.2 and 6.8. The two fast terms
// repeat about every 17 and every 3.3 samples, so the values sharing a pixel column differ:
// 1,000,000 points over 1600 pixels put 625 in a column. No randomness is used, so every chart and
// every run gets the same curve.
double Reading(size_t i)
{
    const double t = static_cast<double>(i);
    return 4.0 + 2.0 * std::sin(t / 5000.0) + 0.5 * std::sin(t * 0.37) + 0.3 * std::sin(t * 1.91);
}

struct Trend
{
    explicit Trend(size_t points)
    {
        // Painting stays off while points, range and levels are set, and comes back on as the last
        // step, so filling a million points does not trigger drawing on the way.
        chart.EnableRepaint(false);
        left = chart.AddNumericAxis();
        bottom = chart.AddDateTimeAxis();
        chart.GetTitle()->AddLine(u"Pump 1 / Motor DE / Velocity");
        serie = chart.AddLineSerie();
        serie->SetPointOrder(PointOrder::None);
        for (size_t i = 0; i < points; ++i)
            serie->AddPoint({Start + static_cast<double>(i) * Second, Reading(i), 0});
        // The range ends one second after the last point, which lies at index points - 1.
        bottom->SetMinMax(Start, Start + static_cast<double>(points) * Second);
        chart.SetLevel(0, 7.1);
        chart.SetLevel(1, 4.5);
        chart.SetLevel(2, 2.8);
        chart.SetLevel(3, CQuorvikChartCtrl::LEVEL_NOT_SET);
        chart.AutoScaleLeftAxis(serie);
        chart.EnableRepaint(true);
    }

    // Draws the whole chart into a new bitmap on each call, so its cost includes making and
    // deleting that bitmap. The result is a null image when the handle yields no picture.
    [[nodiscard]] QImage Render()
    {
        HBITMAP bitmap = chart.RenderToBitmap(CRect(0, 0, Width, Height));
        QImage image;
        // The image has to be taken before the handle is deleted below. QImage shares its pixels
        // on assignment, so this adds no pixel copy to the timing.
        if (const QImage* drawn = platform::ui::GetBitmapImage(bitmap))
            image = *drawn;
        DeleteObject(bitmap);
        return image;
    }

    CQuorvikChartCtrl chart;
    CChartStandardAxis* left = nullptr;
    CChartDateTimeAxis* bottom = nullptr;
    CChartLineSerie* serie = nullptr;
};

// The same chart as a window: Repaint draws into its own off-screen bitmap,
// which it keeps from one drawing to the next, as a replot does.
struct TrendWindow : Trend
{
    // The base constructor has filled the chart before its window is created.
    explicit TrendWindow(size_t points)
        : Trend(points)
    {
        (void)host.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, Width, Height), nullptr, 0);
        (void)chart.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, Width, Height), &host, 0);
        // The first paint happens here, outside the timed loops, so they measure repeated drawing
        // only.
        chart.Repaint();
    }
    // The host is a member of the derived struct and would be destructed before the base's chart.
    // Destroying the windows by hand, child first, keeps the chart's window from outliving its
    // parent.
    ~TrendWindow()
    {
        chart.DestroyWindow();
        host.DestroyWindow();
    }

    CWnd host;
};

// The yardstick: the same readings in a plain QCustomPlot of the same size, with its default
// styling and no title or levels added.
struct Reference
{
    explicit Reference(size_t points)
    {
        plot.resize(Width, Height);
        QVector<double> keys(static_cast<qsizetype>(points));
        QVector<double> values(static_cast<qsizetype>(points));
        for (size_t i = 0; i < points; ++i)
        {
            // Sample indices replace dates here; the even spacing is the same.
            keys[static_cast<qsizetype>(i)] = static_cast<double>(i);
            values[static_cast<qsizetype>(i)] = Reading(i);
        }
        plot.addGraph();
        // The last argument promises that the keys are already ascending, so QCustomPlot skips its
        // sort. The loop above keeps that promise.
        plot.graph(0)->setData(keys, values, true);
        plot.xAxis->setRange(0, static_cast<double>(points));
        // A fixed range that holds all readings, which stay within 1.2 to 6.8.
        plot.yAxis->setRange(0, 8);
    }

    // An immediate replot draws before it returns, so the drawing falls inside the timed call.
    void Replot() { plot.replot(QCustomPlot::rpImmediateRefresh); }

    QCustomPlot plot;
};

void BM_ChartDraw(benchmark::State& state)
{
    // Built before the loop, so adding the points is not timed.
    Trend trend(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(trend.Render());
    // Reported as points per second: 20 iterations over 10,000 points count as 200,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChartDraw)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ChartRepaint(benchmark::State& state)
{
    TrendWindow trend(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        trend.chart.Repaint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChartRepaint)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_QCustomPlotReplot(benchmark::State& state)
{
    Reference reference(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        reference.Replot();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QCustomPlotReplot)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The median shrugs off a few slow rounds. With 15 rounds it is the eighth smallest time, index 7;
// an even number of rounds gives the upper of the two middle ones. The count must be at least 1.
template <typename F>
double MedianMilliseconds(F&& run, int rounds = 15)
{
    std::vector<double> times;
    run(); // warm the caches and the font machinery
    for (int i = 0; i < rounds; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void PrintRatios()
{
    Trend small(10000);
    Trend large(1000000);
    Reference reference(1000000);
    const double smallMs = MedianMilliseconds([&] { (void)small.Render(); });
    const double largeMs = MedianMilliseconds([&] { (void)large.Render(); });
    const double referenceMs = MedianMilliseconds([&] { reference.Replot(); });
    double repaintSmallMs = 0.0;
    double repaintLargeMs = 0.0;
    {
        // Each window lives in its own block, so the small one is gone before the large one is
        // built.
        TrendWindow smallWindow(10000);
        repaintSmallMs = MedianMilliseconds([&] { smallWindow.chart.Repaint(); });
    }
    {
        TrendWindow largeWindow(1000000);
        repaintLargeMs = MedianMilliseconds([&] { largeWindow.chart.Repaint(); });
    }
    const QImage reduced = large.Render();
    // This changes the chart for good, so it comes after all the timings; the picture with
    // decimation was taken just before, for the comparison.
    large.serie->SetDecimation(false);
    const QImage everyPoint = large.Render();
    std::printf(
        "chart 10,000 points: %.2f ms; 1,000,000 points: %.2f ms; QCustomPlot 1,000,000 points: %.2f ms\n",
        smallMs, largeMs, referenceMs);
    std::printf("window repaint into its bitmap, 10,000 points: %.2f ms; 1,000,000 points: %.2f ms\n",
                repaintSmallMs, repaintLargeMs);
    std::printf("ratio 1,000,000 / 10,000 points: %.2f as a new bitmap, %.2f as a repaint (goal at most 3)\n",
                largeMs / smallMs, repaintLargeMs / repaintSmallMs);
    std::printf("ratio chart / QCustomPlot at 1,000,000 points: %.2f as a new bitmap, %.2f as a repaint "
                "(goal at most 1)\n",
                largeMs / referenceMs, repaintLargeMs / referenceMs);
    std::printf("same picture as drawing every point: %s\n", reduced == everyPoint ? "yes" : "no");
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads these variables when the application object is built, so they are set before it. A
    // platform the user has chosen is kept, while the font resolution is always overridden so that
    // text sizes do not depend on the machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs whatever benchmark filter was given, and while the application object that the widgets
    // need still exists.
    PrintRatios();
    return 0;
}
