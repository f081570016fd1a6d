#pragma once

#include "app/BaseDialog.h"

#include <cstdint>

// Dialog 351: the minimum and maximum of a fixed vertical scale, each shown as a number with the name of
// the trend's unit and read back as a number with an optional unit name.
class CDlgGraphScale : public CBaseDialog
{
public:
    static constexpr UINT IDD = 351;
    static constexpr int IDC_MINIMUM = 1004;
    static constexpr int IDC_MAXIMUM = 1005;
    static constexpr int IDC_MINIMUM_LABEL = 1006;
    static constexpr int IDC_MAXIMUM_LABEL = 1007;

    CDlgGraphScale(double maximum, double minimum, int32_t unitId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // True once OK took a text that differs from the one shown.
    [[nodiscard]] bool IsChanged() const { return m_bChanged; }

    // A value in the shown unit from an entered text: the number alone or with the shown unit's name is
    // taken as it stands, with another unit's name it is converted into the shown unit, and with a name
    // that no unit has it is 0.
    [[nodiscard]] static double ParseScaleValue(const CString& text, int32_t unitId);

    double m_dMaximum = 0.0;
    double m_dMinimum = 0.0;
    int32_t m_nUnit = 1;

private:
    // A value, unchanged when its text is the one shown.
    [[nodiscard]] double ReadValue(int id, const CString& shown, double value);

    CString m_shownMinimum;
    CString m_shownMaximum;
    bool m_bChanged = false;
};
