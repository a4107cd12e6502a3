// Box geometry kept by the host: the rule that makes a proposed rectangle
// sound and the box's own "oksize" adjustment. Used by the box sources of
// host/api/ only; main thread.
#pragma once

#include "api/objects/object_records.h"

namespace hostra {

// Largest box side the host keeps, in pixels (pictures are made this big).
constexpr double box_max_side = 8192;

// Non-finite coordinates become 0; sizes are kept within 1..box_max_side
// (a non-finite size becomes `fallback`'s).
t_rect rect_sane(t_rect r, const t_rect &fallback);
// Proposes r to the box's "oksize" routine when it has one, then makes the
// result sound and stores it as the box's rectangle (both the header's
// b_patching_rect and the BoxRecord). Returns what was kept.
t_rect box_set_rect(t_object *box, t_rect r, bool ask_oksize);

} // namespace hostra
