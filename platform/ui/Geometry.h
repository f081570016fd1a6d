/*
 * Holds points, sizes and rectangles as plain records, with classes on top that add arithmetic but
 * no data. Because the classes derive from the records and convert from them, values pass freely
 * between the two forms. Most rectangle changes come down to SetRect, OffsetRect or InflateRect,
 * and the operators build on those. Nothing normalises edges on its own, so a rectangle with
 * swapped edges stays so, and counts as empty, until NormalizeRect is called.
 */
#pragma once

#include "platform/base/Types.h"

#include <algorithm>

// The Windows geometry records and their MFC wrappers. Rectangles are
// right-bottom exclusive: Width() is right - left.
struct POINT
{
    LONG x = 0;
    LONG y = 0;
};

struct SIZE
{
    LONG cx = 0;
    LONG cy = 0;
};

struct RECT
{
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

class CPoint : public POINT
{
public:
    CPoint() = default;
    CPoint(int initX, int initY)
        : POINT{initX, initY}
    {
    }
    // Deliberately not explicit: a plain POINT can be passed wherever a CPoint is expected.
    CPoint(POINT p)
        : POINT(p)
    {
    }

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void SetPoint(int newX, int newY)
    {
        x = newX;
        y = newY;
    }
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const CPoint& a, const CPoint& b) { return !(a == b); }
    CPoint operator+(POINT p) const { return {x + p.x, y + p.y}; }
    CPoint operator-(POINT p) const { return {x - p.x, y - p.y}; }
    CPoint operator-() const { return {-x, -y}; }
    CPoint& operator+=(POINT p)
    {
        Offset(p.x, p.y);
        return *this;
    }
    CPoint& operator-=(POINT p)
    {
        Offset(-p.x, -p.y);
        return *this;
    }
};

class CSize : public SIZE
{
public:
    CSize() = default;
    CSize(int initCx, int initCy)
        : SIZE{initCx, initCy}
    {
    }
    CSize(SIZE s)
        : SIZE(s)
    {
    }

    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator!=(const CSize& a, const CSize& b) { return !(a == b); }
    CSize operator+(SIZE s) const { return {cx + s.cx, cy + s.cy}; }
    CSize operator-(SIZE s) const { return {cx - s.cx, cy - s.cy}; }
};

class CRect : public RECT
{
public:
    CRect() = default;
    CRect(int l, int t, int r, int b)
        : RECT{l, t, r, b}
    {
    }
    CRect(const RECT& r)
        : RECT(r)
    {
    }
    // Dereferences at once, so the pointer must not be null.
    CRect(LPCRECT r)
        : RECT(*r)
    {
    }
    CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}
    {
    }
    // The second corner lies just outside the rectangle: (0,0) and (10,10) give a width of 10
    // whose last column is 9.
    CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}
    {
    }

    // Negative when the edges are swapped; normalise first if a true extent is needed.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Division truncates towards zero, so the centre leans differently on each side of the origin:
    // edges 0 and 5 give 2, edges -5 and 0 give -2. The sum of the edges must fit the integer
    // type.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Gives callees write access to this very object; a const rectangle offers only the read-only
    // conversion below.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Emptiness is about area, IsRectNull about all edges being zero: (5,5,5,9) is empty but not
    // null.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Left and top belong to the rectangle, right and bottom do not, so rectangles sharing an edge
    // never both contain a point. With swapped edges nothing is inside.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT r) { *this = *r; }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    // Shifts by the distance from the current corner, so the size is kept.
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    // Moves each side, so the width changes by twice dx: edges 10 and 20 with dx 3 become 7 and
    // 23. Negative amounts shrink, and too large a shrink swaps the edges.
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // Both return false, and leave an empty rectangle, when nothing is left.
    bool IntersectRect(LPCRECT a, LPCRECT b)
    {
        // All four values are computed before SetRect writes, so either argument may be this
        // rectangle. Edges 0 to 4 and 6 to 9 give left 6 and right 4, which the test below
        // recognises as empty.
        SetRect(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom));
        if (!IsRectEmpty())
            return true;
        SetRectEmpty();
        return false;
    }
    bool UnionRect(LPCRECT a, LPCRECT b)
    {
        // Copies, because an argument may point to this rectangle. An empty input is skipped, not
        // merged: joining (0,0,0,0) with (5,5,9,9) yields (5,5,9,9) and is not stretched to the
        // origin.
        const CRect ra(*a);
        const CRect rb(*b);
        if (ra.IsRectEmpty())
            *this = rb;
        else if (rb.IsRectEmpty())
            *this = ra;
        else
            SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                    std::max(ra.bottom, rb.bottom));
        // Fails only when both inputs were empty; the copied one may have nonzero edges, hence the
        // reset.
        if (!IsRectEmpty())
            return true;
        SetRectEmpty();
        return false;
    }

    // Compares edges, not areas: two empty rectangles at different places are unequal.
    friend bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
    CRect operator+(POINT p) const
    {
        CRect r(*this);
        r.OffsetRect(p);
        return r;
    }
    CRect operator-(POINT p) const
    {
        CRect r(*this);
        r.OffsetRect(-p.x, -p.y);
        return r;
    }
    CRect& operator+=(POINT p)
    {
        OffsetRect(p);
        return *this;
    }
    CRect& operator-=(POINT p)
    {
        OffsetRect(-p.x, -p.y);
        return *this;
    }
    // The success flag is dropped; rectangles that do not overlap give all zeros, so test the
    // result with IsRectEmpty.
    CRect operator&(const CRect& other) const
    {
        CRect r;
        r.IntersectRect(this, &other);
        return r;
    }
    CRect operator|(const CRect& other) const
    {
        CRect r;
        r.UnionRect(this, &other);
        return r;
    }
};
