// The breakpoint record and the channel store: points, their flag bits, the
// ordering predicate, and the routines that make, clone, insert and remove
// points. Callers hold the box's mutex for every list routine here.
#pragma once

#include <hostra/hostra.h>

// Flag bits of envelpair.flags. Other bits are kept and saved unchanged.
enum {
    ENVEL_FIXED = 1,   // the mouse may not move, delete or re-mark the point
    ENVEL_SUSTAIN = 2, // playback stops here until "next"
    ENVEL_X_FIXED = 4, // a drag keeps x
    ENVEL_Y_FIXED = 8  // a drag keeps y
};

#define ENVEL_CURVE_LIMIT 0.995

// One breakpoint. curve shapes the segment that ends at this point.
typedef struct envelpair {
    t_object ob;
    double x;
    double y;
    int32_t flags;
    double curve;
} envelpair;

// One channel: its points in non-decreasing x (the list owns them) and where
// the next "next" continues playback.
typedef struct channel_slot {
    t_linklist *points;
    int32_t resume_index;
} channel_slot;

struct envel_box;

// Registers the envelpair class (called once from ext_main).
void envelpair_classinit(void);
t_class *envelpair_class(void);

double envelpair_clamp_curve(double curve);
// A new point from number atoms, or NULL when x is negative or not finite,
// y not finite, or memory runs out.
envelpair *envelpair_make(const t_atom *x, const t_atom *y, const t_atom *curve);
envelpair *envelpair_make_values(double x, double y, double curve);
// Strict x ordering used by every sorted insert.
long point_compare(void *first, void *second);
// Finders for linklist_findfirst; arg points to a double.
long point_x_greater(void *point, void *value);
long point_x_at_least(void *point, void *value);

// Inserts in x order; returns the index.
t_atom_long channel_insert(t_linklist *points, envelpair *p);
// Clears every mouse reference to p, then deletes it (which frees it).
void channel_remove_point(struct envel_box *x, t_linklist *points, envelpair *p);
// Empties channel ch, clearing the mouse references into it.
void channel_empty(struct envel_box *x, long ch);
envelpair *channel_point(t_linklist *points, t_atom_long index);
// Clears grabbed_point, active_point and hover_point where they refer to p,
// and empties the legend when it describes p.
void envel_forget_point(struct envel_box *x, envelpair *p);
// Non-zero when the list is in non-decreasing x.
int channel_is_ordered(t_linklist *points);
// Recomputes x->ordered over every channel (after an edit that may have
// disordered or re-ordered a list).
void envel_update_ordered(struct envel_box *x);
