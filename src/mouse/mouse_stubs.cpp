// Placeholder mouse handlers so the module links before the mouse folder
// lands; they ignore every event. Deleted when the real handlers arrive.
#include "mouse/mouse.h"

void envel_mouseenter(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)x, (void)view, (void)pt, (void)modifiers;
}
void envel_mousemove(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)x, (void)view, (void)pt, (void)modifiers;
}
void envel_mouseleave(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)x, (void)view, (void)pt, (void)modifiers;
}
void envel_mousedown(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)x, (void)view, (void)pt, (void)modifiers;
}
void envel_mousedoubleclick(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)x, (void)view, (void)pt, (void)modifiers;
}
void envel_mousedrag(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)x, (void)view, (void)pt, (void)modifiers;
}
void envel_mousedragdelta(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)x, (void)view, (void)pt, (void)modifiers;
}
void envel_mouseup(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)x, (void)view, (void)pt, (void)modifiers;
}
