// Mouse handlers, called by the host on its user-interface thread with the
// view, the position in box coordinates and the modifier bits.
#pragma once

#include "binding/envel_box.h"

void envel_mouseenter(envel_box *x, t_object *view, t_pt pt, long modifiers);
void envel_mousemove(envel_box *x, t_object *view, t_pt pt, long modifiers);
void envel_mouseleave(envel_box *x, t_object *view, t_pt pt, long modifiers);
void envel_mousedown(envel_box *x, t_object *view, t_pt pt, long modifiers);
void envel_mousedoubleclick(envel_box *x, t_object *view, t_pt pt, long modifiers);
void envel_mousedrag(envel_box *x, t_object *view, t_pt pt, long modifiers);
void envel_mousedragdelta(envel_box *x, t_object *view, t_pt pt, long modifiers);
void envel_mouseup(envel_box *x, t_object *view, t_pt pt, long modifiers);
