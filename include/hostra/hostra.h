/* The whole host interface. A module includes this one header. */
#ifndef HOSTRA_HOSTRA_H
#define HOSTRA_HOSTRA_H

#include "common.h"
#include "atoms.h"
#include "objects.h"
#include "containers.h"
#include "attributes.h"
#include "box.h"
#include "graphics.h"
#include "system.h"
#include "clock.h"

#endif
