#pragma once

#include "app/MachineTreeCtrl.h"
#include "app/NodeWizardPages.h"
#include "gui/lib/pageset/BaseWizard.h"

class CMeasurementNode;

// Adds a machine, empty or copied from a machine template, under the parent chosen on its last page.
class CDlgNewMeasurementMachineWizard : public CBaseWizard
{
public:
    static constexpr UINT kTemplateId = 341;
    static constexpr int kNamePage = 347;
    static constexpr int kTemplatePage = 349;
    static constexpr int kTargetPage = 348;

    explicit CDlgNewMeasurementMachineWizard(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    LRESULT OnPageCallback(HWND page, int pageId, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Makes the machine and adds it to the project; a template that is not a group makes nothing and
    // keeps the wizard open.
    void OnOK() override;
    // The proposed parent; none makes a root node.
    virtual void SetSelectedNode(CMeasurementNode* node) { m_pParent = node; }

    [[nodiscard]] CMeasurementNode* GetParentNode() const { return m_pParent; }
    [[nodiscard]] const CMeasurementNode* GetTemplateNode() const { return m_pTemplate; }
    [[nodiscard]] const CNodeWizardPages::SNameFields& GetNameFields() const { return m_fields; }
    [[nodiscard]] CMachineTreeCtrl& GetTargetTree() { return m_targetTree; }
    [[nodiscard]] CMachineTreeCtrl& GetTemplateTree() { return m_templateTree; }

private:
    void OnTemplatePage(CWnd& page, UINT message, WPARAM wParam);
    void OnTargetPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);
    void EnableTemplateTree(bool enable);

    CNodeWizardPages::SNameFields m_fields;
    CMachineTreeCtrl m_targetTree;
    CMachineTreeCtrl m_templateTree;
    CMeasurementNode* m_pParent = nullptr;
    const CMeasurementNode* m_pTemplate = nullptr;
};
