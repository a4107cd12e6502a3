// The breakpoint class and the per-channel point lists. Every list routine
// here expects the caller to hold the box's mutex; the class routines run
// once at load (classinit) or on whichever thread clones a point.
#include "model/envelpair.h"

#include <math.h>

#include "binding/envel_box.h"

static t_class *point_class = NULL;

double envelpair_clamp_curve(double curve)
{
    if (isnan(curve))
        return 0.;
    if (curve < -ENVEL_CURVE_LIMIT)
        return -ENVEL_CURVE_LIMIT;
    if (curve > ENVEL_CURVE_LIMIT)
        return ENVEL_CURVE_LIMIT;
    return envel_plus_zero(curve);
}

envelpair *envelpair_make_values(double x, double y, double curve)
{
    // A negative or non-finite position, or a non-finite value, would break
    // the list order and every formula that reads the point.
    if (!isfinite(x) || x < 0. || !isfinite(y) || !point_class)
        return NULL;
    envelpair *p = (envelpair *)object_alloc(point_class);
    if (!p)
        return NULL;
    p->x = envel_plus_zero(x);
    p->y = envel_plus_zero(y);
    p->flags = 0;
    p->curve = envelpair_clamp_curve(curve);
    return p;
}

envelpair *envelpair_make(const t_atom *x, const t_atom *y, const t_atom *curve)
{
    return envelpair_make_values(atom_getfloat(x), atom_getfloat(y), atom_getfloat(curve));
}

// Called by the host when it creates a point by class name; missing atoms
// read as 0.
static void *envelpair_new(t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    return envelpair_make(argc > 0 ? argv : NULL, argc > 1 ? argv + 1 : NULL, NULL);
}

static void envelpair_free(envelpair *p) { (void)p; }

static t_object *envelpair_clone(envelpair *p)
{
    envelpair *copy = (envelpair *)object_clone_generic((t_object *)p);
    if (!copy)
        return NULL;
    copy->x = p->x;
    copy->y = p->y;
    copy->flags = p->flags;
    copy->curve = p->curve;
    return (t_object *)copy;
}

void envelpair_classinit(void)
{
    t_class *c = class_new("envelpair", HOSTRA_METHOD(envelpair_new), HOSTRA_METHOD(envelpair_free),
                           sizeof(envelpair), NULL, A_GIMME, 0);
    class_addmethod(c, HOSTRA_METHOD(envelpair_clone), "object_clone", A_CANT, 0);
    point_class = c;
    class_register(envel_common->s_nobox, c);
}

t_class *envelpair_class(void) { return point_class; }

long point_compare(void *first, void *second)
{
    return ((envelpair *)first)->x < ((envelpair *)second)->x;
}

long point_x_greater(void *point, void *value)
{
    return ((envelpair *)point)->x > *(double *)value;
}

long point_x_at_least(void *point, void *value)
{
    return ((envelpair *)point)->x >= *(double *)value;
}

void channel_slot_init(channel_slot *slot, t_linklist *points)
{
    slot->points = points;
    slot->resume_index = 0;
    slot->ordered = 1;
    slot->marks_from = 0;
    slot->marks_to = 0;
}

void channel_note_mark(channel_slot *slot, t_atom_long index)
{
    if (index < 0)
        return;
    if (slot->marks_from >= slot->marks_to) {
        slot->marks_from = index;
        slot->marks_to = index + 1;
        return;
    }
    if (index < slot->marks_from)
        slot->marks_from = index;
    if (index >= slot->marks_to)
        slot->marks_to = index + 1;
}

void channel_note_all_marks(channel_slot *slot)
{
    slot->marks_from = 0;
    slot->marks_to = linklist_getsize(slot->points);
}

// The marks window after a point came in at index (shift = 1) or left it
// (shift = -1): indexes at or after it move by shift.
static void shift_marks(channel_slot *slot, t_atom_long index, int shift)
{
    if (slot->marks_from >= slot->marks_to)
        return;
    if (index < slot->marks_from || (shift > 0 && index == slot->marks_from))
        slot->marks_from += shift;
    if (index < slot->marks_to)
        slot->marks_to += shift;
}

// Where near_x would lie among the points low .. high - 1 if they were
// evenly spread between low_x and high_x.
static t_atom_long spread_guess(double near_x, double low_x, double high_x, t_atom_long low,
                                t_atom_long high)
{
    double share = high_x > low_x ? (near_x - low_x) / (high_x - low_x) : 0.5;
    if (!(share > 0.))
        return low;
    if (share >= 1.)
        return high - 1;
    return low + (t_atom_long)(share * (double)(high - 1 - low));
}

// Tests the point at guess (low <= guess < high) and gallops from it for a
// few doublings, narrowing the bracket low .. high (the answer lies in it)
// around the answer. A guess that far off leaves a one-sided bracket.
static void gallop_from(t_linklist *points, t_atom_long guess, point_test test, const void *arg,
                        t_atom_long *low, t_atom_long *high)
{
    const int gallop_steps = 3;
    t_atom_long step = 1;
    if (test(channel_point(points, guess), arg)) {
        *high = guess;
        for (int k = 0; k < gallop_steps; k++) {
            t_atom_long t = guess - step;
            if (t < *low)
                break;
            if (!test(channel_point(points, t), arg)) {
                *low = t + 1;
                break;
            }
            *high = t;
            step *= 2;
        }
    } else {
        *low = guess + 1;
        for (int k = 0; k < gallop_steps; k++) {
            t_atom_long t = guess + step;
            if (t >= *high)
                break;
            if (test(channel_point(points, t), arg)) {
                *high = t;
                break;
            }
            *low = t + 1;
            step *= 2;
        }
    }
}

t_atom_long ordered_search(t_linklist *points, double near_x, point_test test, const void *arg)
{
    t_atom_long n = linklist_getsize(points);
    if (n == 0)
        return 0;
    // The first guess: where near_x would lie if the points were evenly
    // spread; then a gallop from it.
    double first = channel_point(points, 0)->x;
    double last = channel_point(points, n - 1)->x;
    t_atom_long low = 0, high = n;
    gallop_from(points, spread_guess(near_x, first, last, 0, n), test, arg, &low, &high);
    // A guess off by more than the gallop reaches, but by no more than
    // points spread at random miss by (as adds in any order leave them: a
    // few times the square root of their number), guesses again between the
    // points at the bracket's ends, which lands much closer each time. Two
    // such rounds at most (six reads each, two of them points just read),
    // and a round that does not halve the bracket ends them. Points spread
    // unevenly miss by far more and go straight to halving.
    const int guess_rounds = 2;
    const t_atom_long wide = 64;
    double random_miss = 0.;
    if (high - low > wide)
        random_miss = 2. * sqrt((double)n) * (last - first) / (double)(n - 1);
    for (int round = 0; round < guess_rounds && high - low > wide; round++) {
        t_atom_long before = high - low;
        double low_x = low > 0 ? channel_point(points, low - 1)->x : first;
        double high_x = high < n ? channel_point(points, high)->x : last;
        double miss = low > 0 && high < n ? 0.
                      : low > 0          ? near_x - low_x
                                         : high_x - near_x;
        if (!(miss <= random_miss))
            break;
        gallop_from(points, spread_guess(near_x, low_x, high_x, low, high), test, arg, &low,
                    &high);
        if (high - low > before / 2)
            break;
    }
    while (low < high) {
        t_atom_long middle = low + (high - low) / 2;
        if (test(channel_point(points, middle), arg))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

static int x_above(const envelpair *p, const void *v) { return *(const double *)v < p->x; }

// Index of the first point of an ordered list whose x is above v: the
// place of a new point of x v.
static t_atom_long upper_bound(t_linklist *points, double v)
{
    return ordered_search(points, v, x_above, &v);
}

t_atom_long channel_first_after(const channel_slot *slot, double value, envelpair **found)
{
    if (!slot->ordered)
        return linklist_findfirst(slot->points, (void **)found, point_x_greater, &value);
    t_atom_long index = upper_bound(slot->points, value);
    *found = channel_point(slot->points, index);
    return *found ? index : -1;
}

t_atom_long channel_insert(channel_slot *slot, envelpair *p)
{
    t_linklist *points = slot->points;
    t_atom_long index;
    if (slot->ordered) {
        t_atom_long size = linklist_getsize(points);
        envelpair *last = channel_point(points, size - 1);
        index = !last || !(p->x < last->x)
                    ? linklist_append(points, p)
                    : linklist_insertindex(points, p, upper_bound(points, p->x));
    } else {
        index = linklist_insert_sorted(points, p, point_compare);
    }
    if (index < 0) {
        object_free(p);
        return -1;
    }
    shift_marks(slot, index, 1);
    if (p->flags & ENVEL_SUSTAIN)
        channel_note_mark(slot, index);
    return index;
}

long channel_append_sorted(channel_slot *slot, envelpair **sorted, long n)
{
    long appended = 0;
    while (appended < n && linklist_append(slot->points, sorted[appended]) >= 0)
        appended++;
    slot->ordered = 1;
    channel_note_all_marks(slot);
    return appended;
}

// A point and its sort key side by side, so that sorting reads memory in
// order rather than chasing each point.
typedef struct sort_entry {
    uint64_t key;
    envelpair *p;
} sort_entry;

// The bits of a non-negative x read as an unsigned number order as the x
// values do; adding 0 turns -0 into +0, which the list treats as equal.
static uint64_t sort_key(double x)
{
    union {
        double d;
        uint64_t u;
    } bits;
    bits.d = x + 0.;
    return bits.u;
}

int points_stable_sort(envelpair **points, long n)
{
    long k = 1;
    while (k < n && !(points[k]->x < points[k - 1]->x))
        k++;
    if (k >= n)
        return 0; // already in order, as saved lists mostly are
    sort_entry *entries = (sort_entry *)sysmem_newptr(2 * (size_t)n * sizeof(sort_entry));
    t_atom_long *counts = (t_atom_long *)sysmem_newptrclear(8 * 256 * sizeof(t_atom_long));
    if (!entries || !counts) {
        sysmem_freeptr(entries);
        sysmem_freeptr(counts);
        return 1;
    }
    for (k = 0; k < n; k++) {
        entries[k].key = sort_key(points[k]->x);
        entries[k].p = points[k];
        for (int byte = 0; byte < 8; byte++)
            counts[byte * 256 + ((entries[k].key >> (8 * byte)) & 255)]++;
    }
    // Least significant byte first, each pass stable, so equal keys keep
    // their given order; a byte that all keys share needs no pass.
    sort_entry *from = entries, *to = entries + n;
    for (int byte = 0; byte < 8; byte++) {
        t_atom_long *count = counts + byte * 256;
        if (count[(from[0].key >> (8 * byte)) & 255] == n)
            continue;
        t_atom_long start = 0;
        for (int d = 0; d < 256; d++) {
            t_atom_long c = count[d];
            count[d] = start;
            start += c;
        }
        for (k = 0; k < n; k++)
            to[count[(from[k].key >> (8 * byte)) & 255]++] = from[k];
        sort_entry *swap = from;
        from = to;
        to = swap;
    }
    for (k = 0; k < n; k++)
        points[k] = from[k].p;
    sysmem_freeptr(entries);
    sysmem_freeptr(counts);
    return 0;
}

void envel_forget_point(envel_box *x, envelpair *p)
{
    if (x->mouse.grabbed_point == p)
        x->mouse.grabbed_point = NULL;
    if (x->mouse.active_point == p)
        x->mouse.active_point = NULL;
    if (x->mouse.hover_point == p)
        x->mouse.hover_point = NULL;
    if (x->mouse.legend_point == p) {
        x->mouse.legend_point = NULL;
        x->mouse.legend_text[0] = '\0';
    }
}

void channel_remove_point(envel_box *x, channel_slot *slot, envelpair *p)
{
    if (!p)
        return;
    envel_forget_point(x, p);
    t_atom_long index = linklist_objptr2index(slot->points, p);
    if (index < 0)
        return;
    linklist_deleteindex(slot->points, index);
    shift_marks(slot, index, -1);
    // Taking a point out may put a list back in order.
    if (!slot->ordered)
        channel_check_order(slot);
}

void channel_empty(envel_box *x, long ch)
{
    t_linklist *points = envel_points(x, ch);
    if (ch == envel_display_channel(x)) {
        envel_drop_gesture(x);
        x->mouse.hover_point = NULL;
        if (x->mouse.legend_point && linklist_objptr2index(points, x->mouse.legend_point) >= 0)
            envel_forget_point(x, x->mouse.legend_point);
    } else {
        // The gesture goes when either of its references points into this
        // channel.
        int referenced = 0;
        t_atom_long size = linklist_getsize(points);
        for (t_atom_long i = 0; i < size; i++) {
            envelpair *p = (envelpair *)linklist_getindex(points, i);
            if (p == x->mouse.grabbed_point || p == x->mouse.active_point)
                referenced = 1;
            envel_forget_point(x, p);
        }
        if (referenced)
            envel_drop_gesture(x);
    }
    linklist_clear(points);
    x->envelope.channels[ch].ordered = 1;
    x->envelope.channels[ch].marks_from = x->envelope.channels[ch].marks_to = 0;
}

envelpair *channel_point(t_linklist *points, t_atom_long index)
{
    return (envelpair *)linklist_getindex(points, index);
}

int channel_is_ordered(t_linklist *points)
{
    t_atom_long size = linklist_getsize(points);
    envelpair *prev = channel_point(points, 0);
    for (t_atom_long i = 1; i < size; i++) {
        envelpair *p = channel_point(points, i);
        if (p->x < prev->x)
            return 0;
        prev = p;
    }
    return 1;
}

void channel_check_order(channel_slot *slot)
{
    slot->ordered = (char)channel_is_ordered(slot->points);
}
