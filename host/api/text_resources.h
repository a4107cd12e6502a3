// Process-wide text resources: pango's font map and fontconfig's caches.
// text_font.cpp and text_layout.cpp count their live objects here; at exit,
// when none is left, the caches are released so leak checkers see a clean
// process. Any thread. host/api/ only.
#pragma once

namespace hostra {

void text_object_created();
void text_object_destroyed();

} // namespace hostra
