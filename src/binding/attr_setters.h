// Setter routines of the box attributes that keep dependent state in step
// (clamping, layer invalidation, inspector enable state). Registered by
// attr_table.cpp; the host calls them instead of storing the value, on the
// thread that sets the attribute. None holds mutex across a host call
// except the autosustain setter, which holds it only while it walks lists.
#pragma once

#include "binding/envel_box.h"

t_err envel_range_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_autosustain_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_candycane_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_linethickness_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_mode_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_pointalign_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_pointsize_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_shadowactive_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_shadowalpha_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_shadowblend_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_shadowproportion_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_shadowreflectionpoint_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_shadowsigned_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_zoom_x_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_zoom_y_set(envel_box *x, t_object *attr, long argc, t_atom *argv);

// Plain numeric attributes that other code divides by or maps through
// (domain, gridstep_x, gridstep_y, cursor): store the value unless it is
// not finite, so an infinity or NaN from a patch never reaches the
// geometry. The host's clip filter runs before these.
t_err envel_domain_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_gridstep_x_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_gridstep_y_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_cursor_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
