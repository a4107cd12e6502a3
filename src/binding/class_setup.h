// The class-setup routine shared by envel and nx.envel: message table,
// method marks, quit task, attribute table and the nx-only extras.
// Called by ext_main only, once per box class.
#pragma once

#include <hostra/hostra.h>

void envel_class_setup(t_class *c, int multichannel);
