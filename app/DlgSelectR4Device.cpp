/*
 * Attaches the device box during data exchange, fills it with the presets if it comes up empty,
 * and keeps its text on OK.
 */
#include "app/DlgSelectR4Device.h"

#include "app/DialogTexts.h"
#include "platform/ui/DataExchange.h"

CDlgSelectR4Device::CDlgSelectR4Device(CWnd* parent)
    : shared::CBaseHeaderDialog(IDD, parent)
{
}

void CDlgSelectR4Device::DoDataExchange(CDataExchange* pDX)
{
    shared::CBaseHeaderDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICE, m_deviceBox);
}

BOOL CDlgSelectR4Device::OnInitDialog()
{
    const BOOL result = shared::CBaseHeaderDialog::OnInitDialog();
    ApplyDialogTexts(*this, IDD);
    if (m_deviceBox.GetSafeHwnd() != nullptr && m_deviceBox.GetCount() == 0)
    {
        for (const char16_t* device : kPresetDevices)
            m_deviceBox.AddString(device);
    }
    return result;
}

void CDlgSelectR4Device::OnOK()
{
    // Read before the base call ends the dialog; the box's text covers a typed address as well as
    // a picked one.
    if (m_deviceBox.GetSafeHwnd() != nullptr)
        m_deviceBox.GetWindowText(m_device);
    shared::CBaseHeaderDialog::OnOK();
}
