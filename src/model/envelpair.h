// The breakpoint record and the point-list routines: points, their flag bits, the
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

// One channel: its points in non-decreasing x (the list owns them), where
// the next "next" continues playback, and what the edits of this channel
// know about its list, kept by the routines below so that no edit has to
// look at the whole list or at other channels.
typedef struct channel_slot {
    t_linklist *points;
    int32_t resume_index;
    // Non-zero while the list is in non-decreasing x ("set" may leave it
    // out of order): lookups and inserts then search by halves.
    char ordered;
    // Every SUSTAIN mark lies at an index in marks_from .. marks_to - 1 (a
    // window that may be wider than needed, empty when marks_from >=
    // marks_to), so the autosustain rule visits that window only.
    t_atom_long marks_from, marks_to;
} channel_slot;

struct envel_box;

// Registers the envelpair class (called once from ext_main).
void envelpair_classinit(void);
t_class *envelpair_class(void);

double envelpair_clamp_curve(double curve);
// v with a negative zero turned into +0, so that no stored coordinate
// prints as -0.0.
static inline double envel_plus_zero(double v) { return v == 0. ? 0. : v; }
// Non-zero when v becomes a finite float: below 2^128 - 2^103, the midpoint
// between FLT_MAX and the next power of two, every double rounds to at most
// FLT_MAX (3.4028235e38, as a float prints, is such a double). NaN fails.
static inline int envel_fits_float32(double v) { return v < 0x1.ffffffp127 && v > -0x1.ffffffp127; }
// A new point from number atoms, or NULL when x is negative or not finite,
// y not finite, or memory runs out. A zero x or y is stored as +0.
envelpair *envelpair_make(const t_atom *x, const t_atom *y, const t_atom *curve);
envelpair *envelpair_make_values(double x, double y, double curve);
// Strict x ordering used by every sorted insert.
long point_compare(void *first, void *second);
// Finders for linklist_findfirst; arg points to a double.
long point_x_greater(void *point, void *value);
long point_x_at_least(void *point, void *value);

// A channel holding the given (empty or ordered) list, with no marks known.
void channel_slot_init(channel_slot *slot, t_linklist *points);
// The one ordered insert: p goes before the first point of larger x, so
// after the points of equal x. On an ordered list the place is found by
// halves and a point that goes last is appended; a list out of order keeps
// the scan from the front, which defines the place there. Returns the index;
// on failure frees p and returns -1. p's flags may already carry marks.
t_atom_long channel_insert(channel_slot *slot, envelpair *p);
// A test that fails for a first run of an ordered list's points and holds
// for every point after it, such as "x above v".
typedef int (*point_test)(const envelpair *p, const void *arg);
// Index of the first point of an ordered list that passes test (the size
// when none does). near_x is an x at or near that point: the search starts
// where it would lie in evenly spread points and gallops out from there, so
// that it reads few points, all close together, on the lists envelopes
// usually are; a first guess far off (points spread at random) guesses
// again between the points around it. It never reads more than 18 points
// beyond a search by halves.
t_atom_long ordered_search(t_linklist *points, double near_x, point_test test, const void *arg);
// Index of the first point whose x is strictly greater than value, also
// stored in *found; -1 (found NULL) when there is none. An ordered list is
// searched by halves (linklist_getindex is constant time on the host's
// array-backed list); a list out of order is scanned from the front, which
// is what defines the answer there. Both agree on an ordered list.
t_atom_long channel_first_after(const channel_slot *slot, double value, envelpair **found);
// Appends the n points of sorted (non-decreasing x, as points_stable_sort
// leaves them) to an empty channel, whose marks may then sit anywhere.
// Returns how many went in: when memory runs out the rest, from that index
// on, stay the caller's.
long channel_append_sorted(channel_slot *slot, envelpair **sorted, long n);
// Sorts n points by x, keeping the given order among equal x. For bulk
// loads: a sort and an append give the list that one channel_insert per
// point in the given order would give an empty list. Returns 0; non-zero,
// with the points as they were, when memory runs out.
int points_stable_sort(envelpair **points, long n);
// Records that the flags of the point at index may now carry SUSTAIN; call
// after writing a point's flags anywhere but through the autosustain rule.
void channel_note_mark(channel_slot *slot, t_atom_long index);
// Records that any point of the list may carry SUSTAIN (a list built or
// replaced outside these routines).
void channel_note_all_marks(channel_slot *slot);
// Clears every mouse reference to p, then deletes it (which frees it).
void channel_remove_point(struct envel_box *x, channel_slot *slot, envelpair *p);
// Empties channel ch, clearing the mouse references into it.
void channel_empty(struct envel_box *x, long ch);
envelpair *channel_point(t_linklist *points, t_atom_long index);
// Clears grabbed_point, active_point and hover_point where they refer to p,
// and empties the legend when it describes p.
void envel_forget_point(struct envel_box *x, envelpair *p);
// Non-zero when the list is in non-decreasing x.
int channel_is_ordered(t_linklist *points);
// Sets slot->ordered from the list (after an edit that moved points in
// place or may have put a list out of order back in order).
void channel_check_order(channel_slot *slot);
