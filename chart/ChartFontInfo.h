#pragma once

#include "platform/base/String.h"

#include <memory>

class CDC;
class CFont;

// A font of the chart by its description; the font itself is made on demand
// for the DC it is selected into, and again after every change.
struct ChartFontInfo
{
    ChartFontInfo();
    ChartFontInfo(const CString& face, int size);
    ~ChartFontInfo();
    ChartFontInfo(const ChartFontInfo& other);
    ChartFontInfo& operator=(const ChartFontInfo& other);

    void Set(const CString& newFace, int newSize);
    void SetVertical(bool turned);
    void Select(CDC& dc);
    void Deselect(CDC& dc);

    CString face;   // at most 31 characters are used
    int size = 100; // tenths of a point
    bool italic = false;
    bool bold = false;
    bool underline = false;
    bool vertical = false; // turned 90 degrees, written upwards
    bool recreate = true;

private:
    std::unique_ptr<CFont> m_font;
    CFont* m_previous = nullptr;
};
