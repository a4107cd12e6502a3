// The one clamp of numbers where anything not above the low end (NaN
// included) becomes the low end. Pure; any folder, any thread.
#pragma once

static inline double clamp_from_low(double v, double low, double high)
{
    if (!(v > low))
        return low;
    return v < high ? v : high;
}
