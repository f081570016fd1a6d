#pragma once

#include "gui/shared/BaseHeaderDialog.h"
#include "platform/ui/ComboBox.h"

#include <array>

// Asks for the R4 device: its IP number, picked from a few presets or typed. The device text stays empty
// unless the dialog ends with OK.
class CDlgSelectR4Device : public shared::CBaseHeaderDialog
{
public:
    static constexpr UINT IDD = 371;
    static constexpr int IDC_DEVICE = 1009;
    // The preset addresses of the device list.
    static constexpr std::array<const char16_t*, 3> kPresetDevices = {u"192.168.1.100", u"192.168.0.100",
                                                                      u"10.0.0.100"};

    explicit CDlgSelectR4Device(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    [[nodiscard]] CString GetDevice() const { return m_device; }
    [[nodiscard]] CComboBox& GetDeviceBox() { return m_deviceBox; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CComboBox m_deviceBox;
    CString m_device;
};
