#pragma once

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"

#include <memory>

class QImage;

struct PAINTSTRUCT
{
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

// The device context of a window's WM_PAINT: it draws on the window's client area. Made while the window
// is not painting (a WM_PAINT sent by the program), it draws on nothing and asks for a repaint. Asks the
// window to erase its background first (WM_ERASEBKGND).
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    PAINTSTRUCT m_ps;
    HWND m_hWnd = nullptr;

private:
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QImage> m_scratch;
};

// A device context of a window's client area outside painting: it measures as the window does (fonts,
// resolution, size); what it draws is not shown, since windows are drawn in WM_PAINT.
class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;

    HWND m_hWnd = nullptr;

private:
    std::unique_ptr<QImage> m_scratch;
    std::unique_ptr<QPainter> m_painter;
};

using CWindowDC = CClientDC;

// The device context of a window (or of the screen for null), until ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

namespace platform::ui
{
// The area that the paint event being delivered to the widget asks for.
void SetPaintRect(QWidget* widget, const QRect& rect);
} // namespace platform::ui
