#pragma once

namespace lib::utils
{

// Display settings of the process; lengths in dialogs are scaled by its percentage.
class CDisplay
{
public:
    static CDisplay& Instance();

    [[nodiscard]] int GetScalePercent() const { return m_percent; }
    // MulDiv(value, percent, 100), rounded half away from zero.
    [[nodiscard]] int Scale(int value) const;

private:
    CDisplay() = default;

    int m_percent = 100;
};

} // namespace lib::utils
