// What the reference page says of an attribute's limits beyond its clip
// filter: the limits its own setter keeps, and what a box does with values
// an unclipped menu keeps outside its items. Keyed by attribute name.
// Read-only data, any thread.
#pragma once

namespace hostra::tool {

// The Limits text of an attribute, or NULL when the clip filter (or its
// absence) says all there is.
const char *attribute_limits_note(const char *attribute);

} // namespace hostra::tool
