// SPDX-License-Identifier: MIT
#pragma once

namespace tessellon {

// A width and a height: millimetres for an image size, pixels for a mode. 0 x 0 is unknown.
struct Extent
{
    int width = 0;
    int height = 0;

    friend bool operator==(Extent a, Extent b)
    {
        return a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(Extent a, Extent b) { return !(a == b); }
};

} // namespace tessellon
