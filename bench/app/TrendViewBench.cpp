// Opening a trend of a vibration measurement with 1,000,000 points, and redrawing it after a range change,
// with the view drawn offscreen into the chart's bitmap. Besides the benchmark timings it prints the ratio of
// the open to copying the points into a plain array (goal <= 2) and of a redraw of 1,000,000 points to one of
// 10,000 points over the same time span (goal <= 3).
#include "app/LumivaneDoc.h"
#include "app/LumivaneView.h"
#include "chart/ChartLineSerie.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/ui/DocTemplate.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr int kLargeCount = 1'000'000;
constexpr int kSmallCount = 10'000;
constexpr double kSpanDays = 300.0;

// Readings spread evenly over the last 300 days, so that the year range shows all of them.
CRefPtr<CVibrationMeasurementNode> MakeNode(int count)
{
    CRefPtr<CVibrationMeasurementNode> node(new CVibrationMeasurementNode());
    node->SetUnit(0x2202);
    const double first = COleDateTime::GetCurrentTime().m_dt - kSpanDays;
    for (int i = 0; i < count; ++i)
    {
        const double date = first + kSpanDays * i / count;
        const double velocity = 4.0 + 3.0 * std::sin(i * 0.001) + 0.5 * std::sin(i * 0.37);
        (void)node->AddPoint(std::make_unique<CVibDataPoint>(COleDateTime(date), 0.1, velocity, 10.0));
    }
    return node;
}

// A trend view in a window of its own, with its document; it shows nothing until Show.
class CTrendWindow
{
public:
    CTrendWindow()
    {
        (void)m_parent.CreateEx(0, nullptr, u"trend", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CRect(0, 0, 1200, 800), nullptr, 0);
        m_view = new CLumivaneView();
        CCreateContext context;
        context.m_pCurrentDoc = &m_document;
        (void)m_view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &m_parent, 0xE900,
                             &context);
        m_view->MoveWindow(0, 0, 1200, 800);
    }
    ~CTrendWindow() { m_parent.DestroyWindow(); }
    CTrendWindow(const CTrendWindow&) = delete;
    CTrendWindow& operator=(const CTrendWindow&) = delete;

    void Show(CMeasurementNode* node)
    {
        m_document.SetNode(node);
        m_document.UpdateAllViewsWithNode(UPDATE_HINT_SHOW_NODE, node);
    }
    CLumivaneView& View() { return *m_view; }

private:
    CWnd m_parent;
    CLumivaneDoc m_document;
    CLumivaneView* m_view = nullptr; // deletes itself with its window
};

// The best of some runs, in seconds.
double Best(const std::function<void()>& prepare, const std::function<void()>& run, int runs = 5)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i)
    {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

std::vector<SChartXYPoint> CopyToArray(const CVibrationMeasurementNode& node)
{
    std::vector<SChartXYPoint> points(static_cast<size_t>(node.GetSize()));
    const int32_t unit = node.GetUnit();
    for (int i = 0; i < node.GetSize(); ++i)
    {
        const CVibDataPoint* point = node.GetAt(i);
        points[static_cast<size_t>(i)] = {point->m_timestamp.m_dt, point->GetValue(unit), 0};
    }
    return points;
}

CVibrationMeasurementNode& LargeNode()
{
    static const CRefPtr<CVibrationMeasurementNode> node = MakeNode(kLargeCount);
    return *node.Get();
}

CVibrationMeasurementNode& SmallNode()
{
    static const CRefPtr<CVibrationMeasurementNode> node = MakeNode(kSmallCount);
    return *node.Get();
}

void BM_CopyToArray(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyToArray(LargeNode()));
}
BENCHMARK(BM_CopyToArray)->Unit(benchmark::kMillisecond);

void BM_OpenTrend(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto window = std::make_unique<CTrendWindow>();
        state.ResumeTiming();
        window->Show(&LargeNode());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTrend)->Unit(benchmark::kMillisecond);

void RedrawAfterRangeChange(benchmark::State& state, CVibrationMeasurementNode& node)
{
    CTrendWindow window;
    window.Show(&node);
    bool year = false;
    for (auto _ : state)
    {
        year = !year;
        if (year)
            window.View().OnRangeYear();
        else
            window.View().OnRangeAll();
    }
}
void BM_RedrawLarge(benchmark::State& state)
{
    RedrawAfterRangeChange(state, LargeNode());
}
void BM_RedrawSmall(benchmark::State& state)
{
    RedrawAfterRangeChange(state, SmallNode());
}
BENCHMARK(BM_RedrawLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSmall)->Unit(benchmark::kMillisecond);

void PrintRatios()
{
    std::vector<SChartXYPoint> copied;
    const double copy = Best([] {}, [&] { copied = CopyToArray(LargeNode()); });
    std::unique_ptr<CTrendWindow> window;
    const double open =
        Best([&] { window = std::make_unique<CTrendWindow>(); }, [&] { window->Show(&LargeNode()); });
    const size_t shown = window->View().GetSerie()->GetPointCount();
    // The same open with the chart's first paint held back: the load alone.
    const double load = Best([&] { window = std::make_unique<CTrendWindow>(); },
                             [&]
                             {
                                 window->View().GetChart().EnableRepaint(false);
                                 window->Show(&LargeNode());
                             });
    window.reset();

    const auto redraw = [](CVibrationMeasurementNode& node)
    {
        CTrendWindow trend;
        trend.Show(&node);
        bool year = false;
        return Best([] {},
                    [&]
                    {
                        year = !year;
                        if (year)
                            trend.View().OnRangeYear();
                        else
                            trend.View().OnRangeAll();
                    },
                    10);
    };
    const double large = redraw(LargeNode());
    const double small = redraw(SmallNode());
    std::printf("\ntrend of %d points (%zu in the series)\n", kLargeCount, shown);
    std::printf("open / copy into a plain array: %.2f (%.1f ms / %.1f ms; goal <= 2)\n", open / copy,
                open * 1e3, copy * 1e3);
    std::printf("load without the first paint / copy: %.2f (%.1f ms)\n", load / copy, load * 1e3);
    std::printf("redraw after a range change, %d / %d points: %.2f (%.1f ms / %.1f ms; goal <= 3)\n",
                kLargeCount, kSmallCount, large / small, large * 1e3, small * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Profiling one benchmark under a slow tool does not want the ratios' runs.
    if (qEnvironmentVariableIsEmpty("TREND_BENCH_NO_RATIOS"))
        PrintRatios();
    return 0;
}
