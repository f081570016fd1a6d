/*
 * Gathers the system colours and the user interface fonts into one shared object. The first
 * GetGlobalData call runs the constructor, which reads each colour once and creates four fonts
 * from UiFont descriptions; later calls return the same object.
 */
#include "platform/ui/GlobalData.h"

#include "platform/ui/SysColor.h"

#include <algorithm>
#include <string_view>

namespace
{

LOGFONTW UiFont(int height, int weight, bool underline)
{
    LOGFONTW lf;
    // Negative for character height: 9 points at 96 dots per inch is 9 * 96 / 72 = 12 pixels,
    // passed as -12.
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    constexpr std::u16string_view face = u"Segoe UI";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return lf;
}

} // namespace

// The bar colours copy button and window members, so those must be declared earlier in the class:
// members initialise in declaration order, not in the order of this list.
AFX_GLOBAL_DATA::AFX_GLOBAL_DATA()
    : clrBtnFace(GetSysColor(COLOR_BTNFACE))
    , clrBtnShadow(GetSysColor(COLOR_BTNSHADOW))
    , clrBtnHilite(GetSysColor(COLOR_BTNHIGHLIGHT))
    , clrBtnText(GetSysColor(COLOR_BTNTEXT))
    , clrBtnDkShadow(GetSysColor(COLOR_3DDKSHADOW))
    , clrBtnLight(GetSysColor(COLOR_3DLIGHT))
    , clrGrayedText(GetSysColor(COLOR_GRAYTEXT))
    , clrHilite(GetSysColor(COLOR_HIGHLIGHT))
    , clrTextHilite(GetSysColor(COLOR_HIGHLIGHTTEXT))
    , clrHotLinkNormalText(GetSysColor(COLOR_HOTLIGHT))
    , clrWindow(GetSysColor(COLOR_WINDOW))
    , clrWindowText(GetSysColor(COLOR_WINDOWTEXT))
    , clrWindowFrame(GetSysColor(COLOR_WINDOWFRAME))
    , clrActiveCaption(GetSysColor(COLOR_ACTIVECAPTION))
    , clrCaptionText(GetSysColor(COLOR_CAPTIONTEXT))
    , clrBarFace(clrBtnFace)
    , clrBarShadow(clrBtnShadow)
    , clrBarHilite(clrBtnHilite)
    , clrBarText(clrBtnText)
    , clrBarWindow(clrWindow)
    , clrBarDkShadow(clrBtnDkShadow)
    , clrBarLight(clrBtnLight)
{
    // The message font of the system: 9 points at 96 dots per inch.
    const LOGFONTW regular = UiFont(-12, FW_NORMAL, false);
    const LOGFONTW bold = UiFont(-12, FW_BOLD, false);
    const LOGFONTW underline = UiFont(-12, FW_NORMAL, true);
    const LOGFONTW small = UiFont(-11, FW_NORMAL, false);
    fontRegular.CreateFontIndirect(&regular);
    fontBold.CreateFontIndirect(&bold);
    fontUnderline.CreateFontIndirect(&underline);
    fontSmall.CreateFontIndirect(&small);
}

AFX_GLOBAL_DATA* GetGlobalData()
{
    // Built once, so the colours here do not follow a later system change by themselves.
    static AFX_GLOBAL_DATA data;
    return &data;
}
