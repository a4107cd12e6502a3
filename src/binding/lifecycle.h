// The life of one box: constructor, destructor and the internal messages
// the host sends about the box itself (assist, notify, oksize, done,
// refpagename). Registered by the class setup; main thread only.
#pragma once

#include "binding/envel_box.h"

void *envel_new(t_symbol *s, long argc, t_atom *argv);
void envel_free(envel_box *x);
void envel_assist(envel_box *x, void *box, long kind, long index, char *text);
t_err envel_notify(envel_box *x, t_symbol *s, t_symbol *msg, void *sender, void *data);
long envel_oksize(envel_box *x, t_rect *proposed);
void envel_done(envel_box *x);
void nxenvel_refpagename(envel_box *x, char *text);
