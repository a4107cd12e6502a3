// The attribute table of the envel and nx.envel box classes: registers
// every attribute with its properties, clip filters and setters. Called by
// the class-setup routine on the main thread while ext_main runs.
#pragma once

#include "binding/envel_box.h"

// Categories Behavior, Shadow, Appearance and Color, then the host box
// attributes the class adjusts. multichannel selects the nx.envel extras
// (shadowactive, candycane colours, patching_rect height).
void envel_register_attributes(t_class *c, int multichannel);
// nx.envel only, after the table above: chans, displaychan, clickinactive.
void envel_register_nx_attributes(t_class *c);
