// ENVEL_METHOD: turns a handler into the host's generic routine type for
// registration. The host calls it back with its real signature; the detour
// through void (*)(void) says so to the compiler. Any file may use it.
#pragma once

#include <hostra/hostra.h>

#define ENVEL_METHOD(fn) ((method)(void (*)(void))(fn))
