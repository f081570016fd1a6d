/*
 * Gives windows their drawing contexts by attaching a QPainter to a CDC. During a Qt paint event
 * CPaintDC paints on the client widget itself and reports the rectangle that SetPaintRect stored
 * on it beforehand; at other times it paints, like CClientDC, on a scratch image that goes away
 * with the context. A context from GetDC must go back through ReleaseDC, which deletes it.
 */
#include "platform/ui/PaintDC.h"

#include "platform/ui/WindowClass.h"

#include <QImage>
#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace
{

constexpr const char* kPaintRect = "ondalis.paintRect";

QImage* ScratchFor(QWidget* client)
{
    // A null image cannot be painted on, so an empty or absent client still gets one pixel.
    const QSize size = client != nullptr ? client->size().expandedTo(QSize(1, 1)) : QSize(1, 1);
    auto* image = new QImage(size, QImage::Format_ARGB32_Premultiplied);
    // 3780 dots per metre is 96 dpi (3780 * 0.0254 is about 96), which fixes how point sizes turn
    // into pixels here.
    image->setDotsPerMeterX(3780);
    image->setDotsPerMeterY(3780);
    image->fill(Qt::white);
    return image;
}

} // namespace

void platform::ui::SetPaintRect(QWidget* widget, const QRect& rect)
{
    widget->setProperty(kPaintRect, rect);
}

CPaintDC::CPaintDC(CWnd* wnd)
    : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr)
{
    QWidget* client = m_hWnd != nullptr ? platform::ui::ClientWidget(m_hWnd) : nullptr;
    if (client != nullptr && client->testAttribute(Qt::WA_WState_InPaintEvent))
    {
        m_painter = std::make_unique<QPainter>(client);
        m_painter->setFont(client->font());
        const QRect rect = client->property(kPaintRect).toRect();
        // QRect's right() is the last pixel inside, RECT's right the first one outside: x 10 and
        // width 5 give right() 14 and rcPaint.right 15. Without a stored rectangle the whole
        // client area counts.
        m_ps.rcPaint = rect.isValid() ? RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}
                                      : RECT{0, 0, client->width(), client->height()};
    }
    else
    {
        // Outside painting the window cannot be drawn on: ask for a repaint, draw on a scratch image.
        if (client != nullptr)
        {
            client->update();
        }
        m_scratch.reset(ScratchFor(client));
        m_painter = std::make_unique<QPainter>(m_scratch.get());
        if (client != nullptr)
        {
            m_painter->setFont(client->font());
            m_ps.rcPaint = RECT{0, 0, client->width(), client->height()};
        }
    }
    (void)AttachPainter(m_painter.get());
    m_ps.hdc = this;
    if (wnd != nullptr && m_hWnd != nullptr)
    {
        // Sent after the painter is attached, so the handler can draw with this context; a result
        // of 0 leaves fErase set.
        m_ps.fErase = wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this))) == 0;
    }
}

CPaintDC::~CPaintDC()
{
    (void)DeleteDC();
    // m_scratch is declared after m_painter and so destroyed before it; the painter has to end
    // here, while its image still exists.
    m_painter.reset();
}

CClientDC::CClientDC(CWnd* wnd)
    : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr)
{
    QWidget* client = m_hWnd != nullptr ? platform::ui::ClientWidget(m_hWnd) : nullptr;
    m_scratch.reset(ScratchFor(client));
    m_painter = std::make_unique<QPainter>(m_scratch.get());
    if (client != nullptr)
    {
        m_painter->setFont(client->font());
    }
    (void)AttachPainter(m_painter.get());
}

CClientDC::~CClientDC()
{
    (void)DeleteDC();
    m_painter.reset();
}

CDC* CWnd::GetDC()
{
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* dc)
{
    delete dc;
    return 1;
}

HDC GetDC(HWND hwnd)
{
    return new CClientDC(CWnd::FromHandle(hwnd));
}

int ReleaseDC(HWND, HDC dc)
{
    delete dc;
    return 1;
}
