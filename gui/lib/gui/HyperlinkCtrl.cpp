/*
 * Gives a push button the look of an underlined link fitted to its caption, and on a click opens
 * its address or leaves the click to the parent. Size and look are applied both on creation and on
 * subclassing. Clicks arrive in OnChildNotify, which runs OnClicked before it decides. The
 * function that opens addresses is shared by all links.
 */
#include "gui/lib/gui/HyperlinkCtrl.h"

#include "platform/ui/QtString.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QPushButton>
#include <QUrl>

namespace lib::gui
{
namespace
{

bool OpenOnDesktop(const CString& url)
{
    return QDesktopServices::openUrl(QUrl(platform::ui::QStringFromCString(url)));
}

CHyperlinkCtrl::UrlOpener& Opener()
{
    // Built at first use, so SetUrlOpener also works during the static initialisation of another
    // file.
    static CHyperlinkCtrl::UrlOpener opener = &OpenOnDesktop;
    return opener;
}

} // namespace

void CHyperlinkCtrl::SetUrlOpener(UrlOpener opener)
{
    // An empty function restores the desktop opener, so the shared one can be called without a
    // test.
    Opener() = opener != nullptr ? std::move(opener) : UrlOpener(&OpenOnDesktop);
}

void CHyperlinkCtrl::SetBackground(int mode, COLORREF colour)
{
    m_backgroundMode = mode;
    m_backgroundColour = colour;
    ApplyLook();
}

void CHyperlinkCtrl::SizeToContent()
{
    if (m_hWnd == nullptr)
    {
        return;
    }
    CString text;
    GetWindowText(text);
    const QFontMetrics metrics(m_hWnd->font());
    // The ampersand marks the shortcut letter and takes no width: "&Help" is measured as "Help".
    const QString shown = platform::ui::QStringFromCString(text).remove(QLatin1Char('&'));
    const int width = metrics.horizontalAdvance(shown) + 4;
    const int height = metrics.height() + 2;
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHyperlinkCtrl::ApplyLook()
{
    auto* button = qobject_cast<QPushButton*>(m_hWnd);
    // Also true before the window exists, so SetBackground may come first; creation applies the
    // stored colour later.
    if (button == nullptr)
    {
        return;
    }
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setUnderline(true);
    button->setFont(font);
    QString style = QStringLiteral("QPushButton { border: none; color: #0000ee; text-align: left;");
    if (m_backgroundMode == kSolidBackground)
    {
        style += QStringLiteral(" background-color: rgb(%1, %2, %3);")
                     .arg(GetRValue(m_backgroundColour))
                     .arg(GetGValue(m_backgroundColour))
                     .arg(GetBValue(m_backgroundColour));
    }
    // The whole sheet is rebuilt on each call, so leaving solid mode drops the old background
    // colour.
    button->setStyleSheet(style + QStringLiteral(" }"));
}

void CHyperlinkCtrl::PreSubclassWindow()
{
    if (m_autoSize)
    {
        SizeToContent();
    }
    ::CButton::PreSubclassWindow();
    ApplyLook();
}

LRESULT CHyperlinkCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        const LRESULT result = ::CButton::WindowProc(message, wParam, lParam);
        if (m_autoSize)
        {
            SizeToContent();
        }
        ApplyLook();
        return result;
    }
    if (message == WM_MOUSEMOVE)
    {
        m_hovering = true;
    }
    else if (message == WM_MOUSELEAVE)
    {
        m_hovering = false;
    }
    return ::CButton::WindowProc(message, wParam, lParam);
}

BOOL CHyperlinkCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
    {
        return ::CButton::OnChildNotify(message, wParam, lParam, pResult);
    }
    // TRUE ends the click here: neither OnClicked nor the parent sees it.
    if (!IsWindowEnabled())
    {
        return TRUE;
    }
    OnClicked();
    // With m_defaultClickProcess set, the parent gets the click even when there is an address.
    if (!m_url.IsEmpty() && !m_defaultClickProcess)
    {
        Opener()(m_url);
        return TRUE;
    }
    // A link without address never opens its caption: the parent handles the click.
    m_hovering = false;
    RedrawWindow();
    return FALSE;
}

} // namespace lib::gui
