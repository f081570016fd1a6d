#pragma once

#include "app/MachineTreeCtrl.h"
#include "app/NodeWizardPages.h"
#include "core/lib/utils/RefPtr.h"
#include "gui/lib/pageset/BaseWizard.h"
#include "model/MeasurementNode.h"

// Adds a measurement point: a measurement group with a vibration measurement for each wanted direction,
// an optional bearing-condition measurement and temperature measurements, one for the point or one for
// each direction.
class CDlgNewMeasurementPointWizard : public CBaseWizard
{
public:
    static constexpr UINT kTemplateId = 330;
    static constexpr int kNamePage = 326;
    static constexpr int kDirectionsPage = 327;
    static constexpr int kLevelsPage = 329;
    static constexpr int kBearingPage = 343;
    static constexpr int kTemperaturePage = 328;
    static constexpr int kTargetPage = 344;

    explicit CDlgNewMeasurementPointWizard(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    LRESULT OnPageCallback(HWND page, int pageId, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Makes the point with its measurements and adds it to the project.
    void OnOK() override;
    // One direction's vibration measurement, with its temperature when one per direction is wanted,
    // added to the point.
    void CreateDirectionMeasurement(CMeasurementNode* point, int direction, const CString& name, int unit,
                                    int slot, bool temperaturePerDirection, int temperatureUnit);

    // The proposed parent, held with a reference of the wizard's own; none makes a root node.
    void SetParentNode(CMeasurementNode* node) { CNodeWizardPages::AssignNodeRef(m_parent, node); }
    [[nodiscard]] CMeasurementNode* GetParentNode() const { return m_parent.Get(); }
    [[nodiscard]] CMachineTreeCtrl& GetTargetTree() { return m_targetTree; }

private:
    void OnDirectionsPage(CWnd& page, UINT message, WPARAM wParam);
    void ShowChannelInUse(CWnd& page, int editId);
    void OnLevelsPage(CWnd& page, UINT message, WPARAM wParam);
    void OnBearingPage(CWnd& page, UINT message, WPARAM wParam);
    void OnTemperaturePage(CWnd& page, UINT message, WPARAM wParam);
    void OnTargetPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);

    CMachineTreeCtrl m_targetTree;
    CRefPtr<CMeasurementNode> m_parent;
    CNodeWizardPages::SNameFields m_fields;
    bool m_axialWanted = false;
    bool m_horizontalWanted = false;
    bool m_verticalWanted = false;
    int m_axialSlot = -1;
    int m_horizontalSlot = -1;
    int m_verticalSlot = -1;
    int m_temperatureSlot = -1;
    bool m_temperaturePerDirection = false;
    bool m_temperaturePerPoint = true;
    int m_vibrationUnit = 0x2102;
    int m_temperatureUnit = 0;
    bool m_manualLevels = false;
    double m_warning = 3.0;
    double m_worn = 5.0;
    double m_alarm = 7.0;
    bool m_bearingWanted = false;
    double m_bearingWarning = 3.0;
    double m_bearingWorn = 5.0;
    double m_bearingAlarm = 7.0;
};
