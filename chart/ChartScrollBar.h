#pragma once

#include <QPointer>
#include <QScrollBar>

class CChartAxis;
class QWidget;

// The scroll bar along an axis' plot edge. Its scroll information follows the
// Windows rules (range min..max, page, position); the widget shows it.
class CChartScrollBar
{
public:
    // Scroll codes as the Windows scroll messages carry them.
    enum Code
    {
        LineUp = 0,
        LineDown = 1,
        PageUp = 2,
        PageDown = 3,
        ThumbPosition = 4,
        ThumbTrack = 5,
        Top = 6,
        Bottom = 7,
        EndScroll = 8,
    };

    static constexpr int ControlId = 100;

    explicit CChartScrollBar(CChartAxis* axis);
    ~CChartScrollBar();
    CChartScrollBar(const CChartScrollBar&) = delete;
    CChartScrollBar& operator=(const CChartScrollBar&) = delete;

    // Makes the hidden child bar of the chart window.
    void CreateScrollBar(QWidget* parent);
    void SyncToAxis();
    void PlaceScrollBar();
    void OnScroll(int code, int thumbPosition);
    void SetEnabled(bool enabled);
    void SetAutoHide(bool autoHide) { m_autoHide = autoHide; }
    // Shows an enabled auto-hide bar while the point (chart client coordinates) is over its strip.
    void UpdateVisibility(int x, int y);

    [[nodiscard]] bool IsEnabled() const { return m_enabled; }
    [[nodiscard]] bool IsAutoHide() const { return m_autoHide; }
    [[nodiscard]] int GetMin() const { return m_min; }
    [[nodiscard]] int GetMax() const { return m_max; }
    [[nodiscard]] int GetPage() const { return m_page; }
    [[nodiscard]] int GetPos() const { return m_pos; }
    [[nodiscard]] QScrollBar* GetWidget() const { return m_widget.data(); }

private:
    [[nodiscard]] bool IsReversed() const;
    void ShowInfo();

    CChartAxis* m_axis;
    bool m_enabled = false;
    bool m_autoHide = true;
    int m_min = 1;
    int m_max = 1;
    int m_page = 1;
    int m_pos = 1;
    QPointer<QScrollBar> m_widget; // owned by its parent window, which may go first
    bool m_updating = false;
};
