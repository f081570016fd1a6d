#pragma once

#include "app/DlgProperties.h"
#include "platform/ui/ComboBox.h"

class CTemperatureMeasurementNode;

// Edits a temperature measurement: name, description, unit, storage slot and the four levels.
class CDlgPropertiesTemperature : public CDlgProperties
{
public:
    static constexpr UINT IDD = 338;
    static constexpr int IDC_NAME = 1004;
    static constexpr int IDC_DESCRIPTION = 1005;
    static constexpr int IDC_WARNING_LOW = 1006;
    static constexpr int IDC_WARNING_HIGH = 1007;
    static constexpr int IDC_ALARM_LOW = 1008;
    static constexpr int IDC_ALARM_HIGH = 1009;
    static constexpr int IDC_UNIT = 1010;
    static constexpr int IDC_SLOT = 1011;
    static constexpr int IDC_SUMMARY = 1012;

    explicit CDlgPropertiesTemperature(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Set by the caller; not counted.
    CTemperatureMeasurementNode* m_pNode = nullptr;

private:
    CComboBox m_unit;
};
