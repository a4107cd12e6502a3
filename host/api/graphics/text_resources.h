// Process-wide text resources: the fonts and text layouts of each backend count
// their live objects here, so tests can tell that every font and layout was
// destroyed. Any thread. host/api/ only.
#pragma once

namespace hostra {

void text_object_created();
void text_object_destroyed();

} // namespace hostra
