#pragma once

#include "gfx/lib/gfx/ImplGFX.h"

#include <string>
#include <vector>

namespace gfxtest
{

// One thing a page device was asked to do, with the page it was on and the
// write position on that page (user units, before any paging layer's mapping).
struct Event
{
    std::string what; // "doc0", "doc1", "doc2", "doc3", "text", "begin", "end"
    int page = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::u16string text;
};

// A page device that records what is drawn on which page and where; its page
// size is set by the test.
class CRecordingSurface : public lib::gfx::CImplGFX<api::IGFX>
{
public:
    using Base = lib::gfx::CImplGFX<api::IGFX>;

    api::IGFXBrush* CreateBrush() override { return nullptr; }
    api::IGFXFont* CreateFont() override { return nullptr; }
    api::IGFXPen* CreatePen() override { return nullptr; }

    int BeginDraw() override
    {
        Record("begin");
        return m_beginResult ? Base::BeginDraw() : 0;
    }
    int EndDraw() override
    {
        Record("end");
        return Base::EndDraw();
    }
    float GetDeviceMetric(int index) override
    {
        if (index == HORZSIZE)
            return m_width;
        if (index == VERTSIZE)
            return m_height;
        return 0.0f;
    }
    int Document(int operation, const char16_t*) override
    {
        if (operation == api::GFX_DOC_START_PAGE)
            ++m_page;
        Record("doc" + std::to_string(operation));
        return 0;
    }
    float TextOut(const char16_t* text, float, float, unsigned) override
    {
        Record("text", text);
        return 0.0f;
    }

    // The write position on the page, whatever paging layer stands above.
    [[nodiscard]] Point PagePosition()
    {
        Point p;
        Base::GetOrigin(p);
        return p;
    }
    [[nodiscard]] std::vector<Event> Named(const std::string& what) const
    {
        std::vector<Event> found;
        for (const Event& e : m_events)
        {
            if (e.what == what)
                found.push_back(e);
        }
        return found;
    }

    float m_width = 210.0f;
    float m_height = 297.0f;
    bool m_beginResult = true;
    int m_page = 1;
    std::vector<Event> m_events;

private:
    void Record(const std::string& what, const char16_t* text = u"")
    {
        const Point p = PagePosition();
        m_events.push_back(Event{what, m_page, p.x, p.y, text});
    }
};

} // namespace gfxtest
