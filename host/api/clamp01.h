// clamp01, the one limit to 0..1 of colour components, gradient offsets and
// proportions in the host. Pure; any thread; host/api/ only.
#pragma once

namespace hostra {

// v limited to 0..1. NaN gives 0: a component that is no number adds
// nothing, whether it comes from a patch or from a drawing call.
inline double clamp01(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

} // namespace hostra
