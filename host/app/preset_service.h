// The host's preset store as an object the preset box reaches: bound to the
// symbol "_presets", it answers the box's internal messages (see
// host/boxes/preset.cpp) with the patch's preset store. One per runner;
// main thread only.
#pragma once

#include "patch.h"
#include "presets.h"

namespace hostra::app {

// A new store object for patch and presets (both stay the caller's and must
// outlive it), set as the value of "_presets". NULL when it cannot be made.
t_object *preset_service_new(Patch *patch, PresetStore *presets);
// Asks every preset box of the patch to repaint: its squares show which
// slots hold something, which a store from anywhere may change.
void preset_boxes_redraw(const Patch &patch);

// Clears "_presets" (when it still holds it) and frees it. NULL is ignored.
void preset_service_free(t_object *service);

} // namespace hostra::app
