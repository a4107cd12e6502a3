// The host's own box classes: message, number, flonum, button, toggle,
// comment, print, preset and ramp, written against include/hostra alone as
// a module's classes are. The host calls boxes_setup once at start, on the
// main thread, with its host record current.
#pragma once

// Registers every host box class in the current host.
void boxes_setup(void);

// Non-zero when name is one of the host box classes (the reference page
// lists them apart from the module's).
int boxes_is_host_class(const char *name);
