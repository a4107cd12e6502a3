// Pixel probes on painted pictures for the test programs. Any thread that
// owns the picture.
#pragma once

#include "api/hostra_host.h"

#include <cstddef>
#include <cstdint>

namespace support {

// One pixel of a picture, alpha-unpremultiplied, components 0..255.
struct Rgba {
    int r, g, b, a;
};

inline Rgba pixel(const hostra::Picture &pic, int x, int y)
{
    uint32_t v = *reinterpret_cast<const uint32_t *>(&pic.pixels[(size_t)y * pic.stride + 4 * x]);
    int a = (int)(v >> 24), r = (int)((v >> 16) & 255), g = (int)((v >> 8) & 255),
        b = (int)(v & 255);
    if (a > 0 && a < 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    return {r, g, b, a};
}

} // namespace support
