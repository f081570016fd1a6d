#pragma once

#include "platform/ui/Button.h"

#include <functional>

namespace lib::gui
{

// A link button that sizes itself to its text and draws without border. A click opens its target
// address; a link without address lets its parent handle the click.
class CHyperlinkCtrl : public ::CButton
{
public:
    using UrlOpener = std::function<bool(const CString& url)>;

    static constexpr int kOwnBackground = 1;
    static constexpr int kSolidBackground = 2;

    CHyperlinkCtrl() = default;

    void SetURL(const CString& url) { m_url = url; }
    [[nodiscard]] const CString& GetURL() const { return m_url; }
    void SetAutoSize(bool autoSize) { m_autoSize = autoSize; }
    void SetBackground(int mode, COLORREF colour);
    void SizeToContent();
    // How addresses are opened; the default asks the desktop to open them.
    static void SetUrlOpener(UrlOpener opener);

    // Runs on every click of an enabled link.
    virtual void OnClicked() {}

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    bool m_defaultClickProcess = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

private:
    void ApplyLook();

    bool m_autoSize = true;
    int m_backgroundMode = kOwnBackground;
    COLORREF m_backgroundColour = 0xFFFFFF;
    CString m_url;
    bool m_hovering = false;
};

} // namespace lib::gui
