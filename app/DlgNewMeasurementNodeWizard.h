#pragma once

#include "app/MachineTreeCtrl.h"
#include "app/NodeWizardPages.h"
#include "gui/lib/pageset/BaseWizard.h"

class CMeasurementNode;

// Adds one temperature or vibration measurement under the node chosen on its last page.
class CDlgNewMeasurementNodeWizard : public CBaseWizard
{
public:
    static constexpr UINT kTemplateId = 346;
    static constexpr int kKindPage = 331;
    static constexpr int kNamePage = 332;
    static constexpr int kTargetPage = 333;
    static constexpr int kKindTemperature = 3;
    static constexpr int kKindVibration = 4;

    explicit CDlgNewMeasurementNodeWizard(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    LRESULT OnPageCallback(HWND page, int pageId, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Makes the measurement and adds it; when the project refuses it the user is told and the wizard
    // stays open.
    void OnOK() override;

    void SetParentNode(CMeasurementNode* node) { m_pParent = node; }
    [[nodiscard]] CMeasurementNode* GetParentNode() const { return m_pParent; }
    [[nodiscard]] int GetKind() const { return m_kind; }
    [[nodiscard]] int GetUnit() const { return m_unit; }
    [[nodiscard]] int GetDirection() const { return m_direction; }
    [[nodiscard]] int GetStorageSlot() const { return m_storageSlot; }
    [[nodiscard]] CMachineTreeCtrl& GetTargetTree() { return m_targetTree; }

private:
    void OnKindPage(CWnd& page, UINT message, WPARAM wParam);
    void FillKindLists(CWnd& page) const;
    void OnNamePage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowSlotInUse(CWnd& page);
    void OnTargetPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);

    CNodeWizardPages::SNameFields m_fields;
    int m_storageSlot = -1;
    int m_kind = -1;
    int m_unit = 0x2102;
    int m_direction = -1;
    CMeasurementNode* m_pParent = nullptr;
    CMachineTreeCtrl m_targetTree;
};
