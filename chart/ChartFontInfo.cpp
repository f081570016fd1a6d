/*
 * Keeps a font description and turns it into a real font only when Select needs one. Changes
 * through Set, SetVertical or assignment raise the recreate flag, and the next Select rebuilds the
 * font; code writing the style fields directly must raise it too.
 */
#include "chart/ChartFontInfo.h"

#include "platform/ui/DC.h"

#include <algorithm>

ChartFontInfo::ChartFontInfo()
    : face(u"Microsoft Sans Serif")
{
}

ChartFontInfo::ChartFontInfo(const CString& newFace, int newSize)
    : face(newFace)
    , size(newSize)
{
}

ChartFontInfo::~ChartFontInfo() = default;

// The font itself is not copied, as its pointer has one owner; the copy builds its own on first
// Select.
ChartFontInfo::ChartFontInfo(const ChartFontInfo& other)
    : face(other.face)
    , size(other.size)
    , italic(other.italic)
    , bold(other.bold)
    , underline(other.underline)
    , vertical(other.vertical)
{
}

ChartFontInfo& ChartFontInfo::operator=(const ChartFontInfo& other)
{
    if (this == &other)
        return *this;
    face = other.face;
    size = other.size;
    italic = other.italic;
    bold = other.bold;
    underline = other.underline;
    vertical = other.vertical;
    recreate = true;
    return *this;
}

void ChartFontInfo::Set(const CString& newFace, int newSize)
{
    face = newFace;
    size = newSize;
    recreate = true;
}

void ChartFontInfo::SetVertical(bool turned)
{
    vertical = turned;
    recreate = true;
}

void ChartFontInfo::Select(CDC& dc)
{
    if (recreate || m_font == nullptr)
    {
        LOGFONTW logFont;
        logFont.lfHeight = size;
        logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        logFont.lfItalic = italic ? 1 : 0;
        logFont.lfUnderline = underline ? 1 : 0;
        // Angles are in tenths of a degree, so 900 is a quarter turn.
        if (vertical)
            logFont.lfEscapement = logFont.lfOrientation = 900;
        const int length = std::min(face.GetLength(), LF_FACESIZE - 1);
        std::copy_n(face.GetString(), length, logFont.lfFaceName);
        m_font = std::make_unique<CFont>();
        (void)m_font->CreatePointFontIndirect(&logFont, &dc);
        recreate = false;
    }
    // One slot holds the previous font, so each Select needs its Deselect on the same DC before
    // the next Select.
    m_previous = dc.SelectObject(m_font.get());
}

void ChartFontInfo::Deselect(CDC& dc)
{
    dc.SelectObject(m_previous);
    m_previous = nullptr;
}
