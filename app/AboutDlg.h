/*
 * Shows an about box whose link click opens kMakerAddress in the desktop's browser. The icon
 * loaded on initialisation is kept in m_icon, because the dialog owns the handle and destroys it
 * in its destructor.
 */
#pragma once

#include "gui/lib/gui/HyperlinkCtrl.h"
#include "platform/ui/Dialog.h"

// The product name and version with a link to the maker's web site.
class CAboutDlg : public CDialogEx
{
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 100;
    static constexpr int IDC_LINK = 1001;
    static constexpr int IDC_ICON = 1002;
    static constexpr const char16_t* kMakerAddress = u"https://www.quorvik.example";

    explicit CAboutDlg(CWnd* parent = nullptr);
    ~CAboutDlg() override;

    BOOL OnInitDialog() override;
    [[nodiscard]] lib::gui::CHyperlinkCtrl& GetLink() { return m_link; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnLinkClicked();

private:
    lib::gui::CHyperlinkCtrl m_link;
    HICON m_icon = nullptr;
};
