/*
 * Holds four edges and derives the size from them without ordering them, so with a signed type a
 * right edge below the left gives a negative width.
 */
#pragma once

namespace lib::gfx
{

template <class T>
class CGFXRect
{
public:
    CGFXRect() = default;
    CGFXRect(T l, T t, T r, T b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }
    CGFXRect(const CGFXRect&) = default;
    CGFXRect& operator=(const CGFXRect&) = default;
    virtual ~CGFXRect() = default;

    // Only four zero edges count as unset; (5, 5, 5, 5) has no area but is set.
    [[nodiscard]] virtual bool IsSet() const
    {
        return left != T{} || top != T{} || right != T{} || bottom != T{};
    }

    [[nodiscard]] T Width() const { return right - left; }
    [[nodiscard]] T Height() const { return bottom - top; }

    T left{};
    T top{};
    T right{};
    T bottom{};
};

} // namespace lib::gfx
