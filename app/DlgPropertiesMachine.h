#pragma once

#include "app/DlgProperties.h"

// Edits the name and description of a group or machine.
class CDlgPropertiesMachine : public CDlgProperties
{
public:
    static constexpr UINT IDD = 312;
    static constexpr int IDC_NAME = 1004;
    static constexpr int IDC_DESCRIPTION = 1005;

    explicit CDlgPropertiesMachine(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Set by the caller; not counted.
    CMeasurementNode* m_pNode = nullptr;
};
