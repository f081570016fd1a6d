#pragma once

#include "platform/ui/Wnd.h"

namespace lib::gui
{

// Hover tracking for a control: hovering turns on at WM_MOUSEHOVER and off at WM_MOUSELEAVE.
template <class Base>
class CImpHover : public Base
{
public:
    using Base::Base;

    [[nodiscard]] virtual bool IsHovering() const { return m_hovering; }
    virtual void OnMouseHover() { m_hovering = true; }
    virtual void OnMouseLeave() { m_hovering = false; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_MOUSEMOVE:
            m_tracking = true;
            if (!m_hovering)
            {
                // The hover time is 1 ms: the first move already counts as hovering.
                OnMouseHover();
            }
            break;
        case WM_MOUSEHOVER:
            if (!m_hovering)
            {
                OnMouseHover();
            }
            break;
        case WM_MOUSELEAVE:
            if (m_hovering)
            {
                OnMouseLeave();
            }
            m_tracking = false;
            break;
        default:
            break;
        }
        return Base::WindowProc(message, wParam, lParam);
    }

private:
    bool m_hovering = false;
    bool m_tracking = false;
};

} // namespace lib::gui
