#include "platform/ui/SysColor.h"

#include <array>
#include <mutex>

namespace
{

constexpr int kColourCount = COLOR_MENUBAR + 1;

constexpr std::array<COLORREF, kColourCount> kColours = {
    RGB(200, 200, 200), // scroll bar
    RGB(0, 0, 0),       // desktop
    RGB(153, 180, 209), // active caption
    RGB(191, 205, 219), // inactive caption
    RGB(240, 240, 240), // menu
    RGB(255, 255, 255), // window
    RGB(100, 100, 100), // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(0, 0, 0),       // caption text
    RGB(180, 180, 180), // active border
    RGB(244, 247, 252), // inactive border
    RGB(171, 171, 171), // application workspace
    RGB(0, 120, 215),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(240, 240, 240), // button face
    RGB(160, 160, 160), // button shadow
    RGB(109, 109, 109), // grey text
    RGB(0, 0, 0),       // button text
    RGB(0, 0, 0),       // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(105, 105, 105), // dark 3-D shadow
    RGB(227, 227, 227), // 3-D light
    RGB(0, 0, 0),       // tool tip text
    RGB(255, 255, 225), // tool tip background
    RGB(181, 181, 181), // (unused slot)
    RGB(0, 102, 204),   // hot-tracked item
    RGB(185, 209, 234), // active caption gradient
    RGB(215, 228, 242), // inactive caption gradient
    RGB(51, 153, 255),  // menu highlight
    RGB(240, 240, 240), // menu bar
};

} // namespace

COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= kColourCount)
        return 0;
    return kColours[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index)
{
    static std::array<HBRUSH, kColourCount> brushes = {};
    static std::once_flag once;
    if (index < 0 || index >= kColourCount)
        return nullptr;
    std::call_once(once,
                   []
                   {
                       for (int i = 0; i < kColourCount; ++i)
                           brushes[static_cast<std::size_t>(i)] = new platform::ui::CBrushHandle(
                               LOGBRUSH{BS_SOLID, kColours[static_cast<std::size_t>(i)], 0}, true);
                   });
    return brushes[static_cast<std::size_t>(index)];
}
