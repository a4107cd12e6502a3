// Playback walk: one channel's envelope, or the part up to the next sustain
// point, as one list on the list outlet (value and time pairs, or value, time
// and curve triplets in curve mode); "next" continues where the last walk
// stopped. Handlers lock mutex themselves and send only after releasing it.
#include "output/output.h"

#include "model/change_rule.h"

void envel_playback(envel_box *x, t_atom_long ch, t_atom_long start)
{
    // mode is written under mutex by its setter: read it there, once, so the
    // buffer size, the list and the event context agree.
    t_linklist *points = envel_lock_channel(x, ch);
    if (!points)
        return;
    char mode = x->attr.mode;
    long per_point = output_atoms_per_point(mode);
    long max_points = OUTLET_MAX_ATOMS / per_point;
    t_atom_long count = linklist_getsize(points);
    if (start < 0 || start >= count) {
        // Nothing to play from here (points were removed after a sustain
        // stop): resume_index stays until a walk from the start.
        envel_unlock(x);
        return;
    }
    t_atom_long room = count < max_points ? count : max_points;
    t_atom *atoms = (t_atom *)sysmem_newptr((size_t)(room * per_point) * sizeof(t_atom));
    if (!atoms) {
        envel_unlock(x);
        return;
    }

    long used = 0;
    int has_origin = 0;
    double origin = 0;
    int cut = 0;
    t_atom_long stopped_at = -1;
    double prev_x = 0;
    for (t_atom_long j = start; j < count; j++) {
        envelpair *p = (envelpair *)linklist_getindex(points, j);
        int emits = j > start || (start == 0 && x->attr.outputmode != 0);
        if (emits && used + per_point > room * per_point) {
            // The list is full: stop after the last whole point so that
            // "next" plays on from there.
            cut = 1;
            stopped_at = j - 1;
            break;
        }
        if (j == start && start == 0) {
            if (x->attr.outputmode == 0) {
                has_origin = 1;
                origin = p->y;
            } else {
                atom_setfloat(atoms + used++, p->y);
                atom_setfloat(atoms + used++, 0);
                if (mode == ENVEL_MODE_CURVE) {
                    atom_setfloat(atoms + used++, 0);
                }
            }
        } else if (j > start) {
            atom_setfloat(atoms + used++, p->y);
            atom_setfloat(atoms + used++, p->x - prev_x);
            if (mode == ENVEL_MODE_CURVE) {
                atom_setfloat(atoms + used++, p->curve);
            }
        }
        prev_x = p->x;
        if (j > start && (p->flags & ENVEL_SUSTAIN)) {
            stopped_at = j;
            break;
        }
    }
    x->envelope.channels[ch].resume_index = stopped_at < 0 ? 0 : (int32_t)stopped_at;
    envel_unlock(x);

    if (cut) {
        object_warn(x, "playback list cut to %ld atoms (%ld points)", used, used / per_point);
    }
    envel_output_channel(x, ch);
    t_eventcontext *context = eventcontext_begin(2, 0xA00, mode, x);
    if (has_origin) {
        outlet_float(x->list_outlet, origin);
    }
    if (used > 0) {
        outlet_list(x->list_outlet, envel_common->s_list, (short)used, atoms);
    }
    eventcontext_end_checked(context);
    sysmem_freeptr(atoms);
}

void envel_bang(envel_box *x) { envel_playback(x, envel_display_channel(x), 0); }

static void play_whole(envel_box *x, t_atom_long ch, t_symbol *s)
{
    (void)s;
    envel_playback(x, ch, 0);
}

void nxenvel_bang(envel_box *x) { envel_each_channel(x, play_whole, NULL); }

void envel_lineout(envel_box *x, t_atom_long n)
{
    if (n == 0) {
        envel_playback(x, envel_display_channel(x), 0);
    } else if (n >= 1 && n <= ENVEL_MAX_CHANS) {
        envel_playback(x, n - 1, 0);
    }
}

void envel_target_lineout(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)argc;
    (void)argv;
    envel_playback(x, ch, 0);
}

static void play_next(envel_box *x, t_atom_long ch)
{
    if (!envel_lock_channel(x, ch))
        return;
    t_atom_long start = x->envelope.channels[ch].resume_index;
    envel_unlock(x);
    envel_playback(x, ch, start);
}

void envel_next(envel_box *x) { play_next(x, envel_display_channel(x)); }

void envel_target_next(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)argc;
    (void)argv;
    play_next(x, ch);
}
