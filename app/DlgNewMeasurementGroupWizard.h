#pragma once

#include "app/MachineTreeCtrl.h"
#include "app/NodeWizardPages.h"
#include "gui/lib/pageset/BaseWizard.h"

class CMeasurementNode;

// Adds a group or location (plant, building, department, measurement group) under the parent chosen on
// its last page.
class CDlgNewMeasurementGroupWizard : public CBaseWizard
{
public:
    static constexpr UINT kTemplateId = 341;
    static constexpr int kGroupTypePage = 339;
    static constexpr int kNamePage = 340;
    static constexpr int kTargetPage = 342;

    explicit CDlgNewMeasurementGroupWizard(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    LRESULT OnPageCallback(HWND page, int pageId, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Makes the group and adds it to the project.
    void OnOK() override;

    // The proposed parent; none makes a root node.
    void SetParentNode(CMeasurementNode* node) { m_pParent = node; }
    [[nodiscard]] CMeasurementNode* GetParentNode() const { return m_pParent; }
    [[nodiscard]] int GetGroupType() const { return m_groupType; }
    [[nodiscard]] const CNodeWizardPages::SNameFields& GetNameFields() const { return m_fields; }
    [[nodiscard]] CMachineTreeCtrl& GetTargetTree() { return m_targetTree; }

private:
    void OnGroupTypePage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);
    void OnTargetPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);

    CNodeWizardPages::SNameFields m_fields;
    int m_groupType = 0;
    CMachineTreeCtrl m_targetTree;
    CMeasurementNode* m_pParent = nullptr;
};
