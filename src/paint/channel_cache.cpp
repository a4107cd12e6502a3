// Signatures of the channels behind the displayed one: a 64-bit hash over
// the words of every value their drawing reads (a multiply-rotate mix, one
// step per word, as fast hashes of numbers do). Reading the points is
// far cheaper than drawing them, so paint checks the signature whenever it
// rebuilds "point_layer" and redraws "channels_layer" only when it changed.
#include "paint/channel_cache.h"

#include <string.h>

#include "model/change_rule.h"
#include "paint/draw.h"

typedef struct word_hash {
    uint64_t h;
} word_hash;

static void hash_word(word_hash *f, uint64_t w)
{
    uint64_t v = f->h ^ w;
    f->h = ((v << 27) | (v >> 37)) * 0x9E3779B97F4A7C15ull;
}

static void hash_double(word_hash *f, double v)
{
    uint64_t w;
    memcpy(&w, &v, sizeof w);
    hash_word(f, w);
}

static void hash_long(word_hash *f, long v) { hash_word(f, (uint64_t)v); }

static void hash_colour(word_hash *f, const t_jrgba *c)
{
    hash_double(f, c->red);
    hash_double(f, c->green);
    hash_double(f, c->blue);
    hash_double(f, c->alpha);
}

int channels_worth_caching(envel_box *x, long chans, long shown)
{
    if (!x->multichannel || chans < 2) {
        return 0;
    }
    long total = 0;
    envel_lock(x);
    for (long ch = 0; ch < chans && envel_channel_valid(x, ch); ch++) {
        if (ch != shown) {
            total += (long)linklist_getsize(envel_points(x, ch));
        }
    }
    envel_unlock(x);
    return total > CACHED_CHANNEL_POINTS;
}

uint64_t channels_signature(envel_box *x, const plot_area *p, const t_jrgba *bg, long chans,
                            long shown, long hovered)
{
    word_hash f = {14695981039346656037ull};
    hash_long(&f, chans);
    hash_long(&f, shown);
    hash_long(&f, hovered);
    const double area[] = {p->box_w, p->box_h,  p->layer_h,  p->x,      p->y,   p->w,
                           p->h,     p->bottom, p->hit_half, p->domain, p->zx0, p->zx1,
                           p->lo,    p->hi,     p->span,     p->zy0,    p->zy1};
    for (size_t i = 0; i < sizeof area / sizeof area[0]; i++) {
        hash_double(&f, area[i]);
    }
    hash_colour(&f, bg);
    hash_colour(&f, &x->attr.bgcolor);
    hash_long(&f, x->attr.mode);
    hash_long(&f, x->attr.classic_curve);
    hash_double(&f, x->attr.linethickness);
    hash_double(&f, x->attr.pointsize);
    hash_long(&f, x->attr.shadowactive);
    hash_long(&f, x->attr.shadowsigned);
    hash_double(&f, x->attr.shadowalpha);
    hash_double(&f, x->attr.shadowblend);
    hash_double(&f, x->attr.shadowproportion);
    hash_double(&f, x->attr.shadowreflectionpoint);
    // In curve mode a hovered point changes how every channel is stroked.
    hash_long(&f, x->attr.mode == ENVEL_MODE_CURVE && x->mouse.hover_point != NULL);
    for (long ch = 0; ch < chans; ch++) {
        if (ch == shown) {
            continue;
        }
        t_jrgba c;
        channel_color(x, ch, &c);
        hash_colour(&f, &c);
        t_linklist *points = envel_lock_channel(x, ch);
        if (!points) {
            hash_long(&f, -1);
            continue;
        }
        long n = (long)linklist_getsize(points);
        hash_long(&f, n);
        for (long j = 0; j < n; j++) {
            const envelpair *e = (const envelpair *)linklist_getindex(points, j);
            hash_double(&f, e->x);
            hash_double(&f, e->y);
            hash_double(&f, e->curve);
            hash_long(&f, e->flags);
            // The mouse's points, which lie in the displayed channel while
            // nothing else changed, are drawn as themselves.
            if (e == x->mouse.hover_point || e == x->mouse.grabbed_point) {
                hash_long(&f, (e == x->mouse.hover_point) + 2 * (e == x->mouse.grabbed_point));
            }
        }
        envel_unlock(x);
    }
    return f.h;
}
