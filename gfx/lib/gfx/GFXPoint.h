#pragma once

namespace lib::gfx
{

// A point in user units (millimetres for every caller of the drawing layer).
struct CGFXPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

} // namespace lib::gfx
