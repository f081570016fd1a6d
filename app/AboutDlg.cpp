#include "app/AboutDlg.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Static.h"

#include <QDesktopServices>
#include <QUrl>

BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
ON_BN_CLICKED(IDC_LINK, &CAboutDlg::OnLinkClicked)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent)
    : CDialogEx(IDD, parent)
{
}

CAboutDlg::~CAboutDlg()
{
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINK, m_link);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(IDC_ICON)))
    {
        m_icon = LoadIconResource(128);
        icon->SetIcon(m_icon);
    }
    return TRUE;
}

void CAboutDlg::OnLinkClicked()
{
    // The link has no address of its own, so the click comes here; the result is not examined.
    (void)QDesktopServices::openUrl(QUrl(QString::fromUtf16(kMakerAddress)));
}
