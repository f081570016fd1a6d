#pragma once

#include "platform/ui/Wnd.h"

#include <vector>

namespace lib::gui
{

// Keeps child controls at fixed distances from the edges of their dialog's client area.
class CAnchor
{
public:
    static constexpr int kTopFree = 0x01;
    static constexpr int kLeftFree = 0x02;
    static constexpr int kRightFree = 0x04;
    static constexpr int kBottomFree = 0x08;
    static constexpr int kKeepWidth = 0x10;
    static constexpr int kKeepVertical = 0x20;

    struct Entry
    {
        HWND control = nullptr;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int flags = 0;
    };

    void SetOwner(HWND owner) { m_owner = owner; }
    // Forgets the owner and its controls, whose windows are gone with the owner's.
    void Reset();
    [[nodiscard]] HWND GetOwner() const { return m_owner; }

    // Adds a control of the owner; its distances are measured from where it stands now.
    [[nodiscard]] bool Add(HWND control, int flags);
    [[nodiscard]] const std::vector<Entry>& GetEntries() const { return m_entries; }

    // Re-positions every entry after the owner changed its size.
    void Layout() const;

private:
    HWND m_owner = nullptr;
    std::vector<Entry> m_entries;
};

} // namespace lib::gui
