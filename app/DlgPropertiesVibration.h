#pragma once

#include "app/DlgProperties.h"
#include "platform/ui/ComboBox.h"

class CVibrationMeasurementNode;

// Edits a vibration measurement: name, description, unit, storage slot, direction and the warning, worn
// and alarm levels, which it can copy from another vibration measurement.
class CDlgPropertiesVibration : public CDlgProperties
{
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 337;
    static constexpr int IDC_COPY_SETTINGS = 1001;
    static constexpr int IDC_NAME = 1004;
    static constexpr int IDC_DESCRIPTION = 1005;
    static constexpr int IDC_SUMMARY = 1006;
    static constexpr int IDC_WORN = 1007;
    static constexpr int IDC_ALARM = 1008;
    static constexpr int IDC_WARNING = 1009;
    static constexpr int IDC_UNIT = 1010;
    static constexpr int IDC_SLOT = 1011;
    static constexpr int IDC_DIRECTION = 1012;
    static constexpr int IDC_WARNING_UNIT = 1016;
    static constexpr int IDC_WORN_UNIT = 1017;
    static constexpr int IDC_ALARM_UNIT = 1018;
    static constexpr int IDC_WARNING_CAPTION = 1020;
    static constexpr int IDC_WORN_CAPTION = 1022;
    static constexpr int IDC_ALARM_CAPTION = 1023;

    explicit CDlgPropertiesVibration(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    void FillDirectionCombo(int32_t direction);
    void OnUnitChange();
    void OnCopyConfiguration();

    [[nodiscard]] int32_t GetShownUnit() const { return m_shownUnit; }

    // Set by the caller; not counted.
    CVibrationMeasurementNode* m_pNode = nullptr;

private:
    void ShowUnitNames();
    // The nearest ancestor from the parent on that is a group, an older machine or the templates item.
    [[nodiscard]] CMeasurementNode* FindLevelOwner() const;

    // The unit the level texts are in; -1 until the dialog starts.
    int32_t m_shownUnit = -1;
    CComboBox m_unit;
    CComboBox m_direction;
};

// Gives every other standard vibration measurement the unit and levels of the source (the user data), when
// that is standard too. A null source stops the walk.
int CopyLevelsVisitor(CMeasurementNode* node, void* source);
