// Paint benchmarks through the host's headless view: a 64-channel nx.envel
// of 1000 points per channel painted from cached layers against a full
// repaint (both layers invalidated first); the drag frame of an envel (only
// "point_layer" rebuilt) showing a smooth envelope, as a recorded or drawn
// one is, of 10^3 to 10^5 points, against cairo drawing the same segments,
// and the same segments with the same point discs, straight onto an image
// surface of the box's size, and against cairo drawing the picture at its
// pixel density (one vertex and one disc per distinct pixel the points fall
// on: the least that shows them); a full repaint of 64 channels of 10^4
// points against the same limit; the drag frame of the displayed channel of
// a 64-channel nx.envel against a 1-channel one; and a view zoomed to 100
// points of 10^5 against one zoomed to 100 points of 10^3.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "bench_host.h"
#include "geometry/geometry.h"

#include <math.h>

#include <vector>

namespace {

constexpr double BOX_W = 600;
constexpr double BOX_H = 300;
constexpr double DOMAIN = 1000;

void set_attr(envel_box *x, const char *name, double v)
{
    t_atom a = bench::number(v);
    object_attr_setvalueof(x, gensym(name), 1, &a);
}

envel_box *sized_box(const char *name)
{
    envel_box *x = bench::make_box(name);
    hostra::box_resize((t_object *)x, BOX_W, BOX_H);
    set_attr(x, "domain", DOMAIN);
    set_attr(x, "gridstep_x", DOMAIN / 20);
    set_attr(x, "gridstep_y", 0.1);
    return x;
}

envel_box *many_channels()
{
    envel_box *x = sized_box("nx.envel");
    set_attr(x, "chans", 64);
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        bench::append_points(x, ch, 1000, DOMAIN);
    }
    return x;
}

void BM_PaintFull64x1000(benchmark::State &state)
{
    envel_box *x = many_channels();
    t_object *view = hostra::view_new((t_object *)x);
    hostra::Picture pic;
    for (auto _ : state) {
        jbox_invalidate_layer((t_object *)x, view, gensym("grid_layer"));
        jbox_invalidate_layer((t_object *)x, view, gensym("point_layer"));
        hostra::view_paint(view, &pic);
    }
    hostra::view_free(view);
    object_free(x);
}
BENCHMARK(BM_PaintFull64x1000)->Unit(benchmark::kMillisecond);

void BM_PaintCached64x1000(benchmark::State &state)
{
    envel_box *x = many_channels();
    t_object *view = hostra::view_new((t_object *)x);
    hostra::Picture pic;
    hostra::view_paint(view, &pic); // builds the layers once
    for (auto _ : state) {
        hostra::view_paint(view, &pic);
    }
    hostra::view_free(view);
    object_free(x);
}
BENCHMARK(BM_PaintCached64x1000)->Unit(benchmark::kMillisecond);

double swell(long i, long n) { return 0.5 + 0.4 * sin(6.0 * i / (double)n); }

// n points of the swell over the domain, in x order.
envel_box *smooth_box(long n)
{
    envel_box *x = sized_box("envel");
    envel_lock(x);
    t_linklist *list = envel_points(x, 0);
    for (long i = 0; i < n; i++) {
        linklist_append(list, envelpair_make_values(DOMAIN * i / n, swell(i, n), 0));
    }
    envel_unlock(x);
    return x;
}

// Paints x once, then times repaints that rebuild only the point layer, as
// a drag or a hover does; frees x.
void time_point_layer_repaints(benchmark::State &state, envel_box *x)
{
    t_object *view = hostra::view_new((t_object *)x);
    hostra::Picture pic;
    hostra::view_paint(view, &pic);
    for (auto _ : state) {
        jbox_invalidate_layer((t_object *)x, view, gensym("point_layer"));
        hostra::view_paint(view, &pic);
    }
    hostra::view_free(view);
    object_free(x);
}

void BM_PaintDragFrame(benchmark::State &state)
{
    time_point_layer_repaints(state, smooth_box((long)state.range(0)));
}
BENCHMARK(BM_PaintDragFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The floor of a drag frame: the same points mapped into the same plot area
// and stroked once as one polyline on a fresh image surface of the box's
// size, with discs of the box's point size filled at every point when
// discs is set, in the box's line colour.
void cairo_frame(benchmark::State &state, bool discs)
{
    long n = (long)state.range(0);
    envel_box *x = smooth_box(n);
    plot_area p;
    plot_area_compute(x, BOX_W, BOX_H, &p);
    std::vector<double> px((size_t)n), py((size_t)n);
    for (long i = 0; i < n; i++) {
        envelpair *e = channel_point(envel_points(x, 0), i);
        px[(size_t)i] = value_to_px(&p, e->x);
        py[(size_t)i] = value_to_py(&p, e->y);
    }
    double radius = x->attr.pointsize;
    t_jrgba c = x->attr.linecolor;
    for (auto _ : state) {
        cairo_surface_t *s =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)BOX_W, (int)BOX_H);
        cairo_t *cr = cairo_create(s);
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_set_line_width(cr, x->attr.linethickness);
        // One stroke of the segments, each its own sub-path as the box
        // draws them.
        for (long i = 1; i < n; i++) {
            cairo_move_to(cr, px[(size_t)i - 1], py[(size_t)i - 1]);
            cairo_line_to(cr, px[(size_t)i], py[(size_t)i]);
        }
        cairo_stroke(cr);
        if (discs) {
            for (long i = 0; i < n; i++) {
                cairo_arc(cr, px[(size_t)i], py[(size_t)i], radius, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
        cairo_surface_destroy(s);
    }
    object_free(x);
}

void BM_CairoPolyline(benchmark::State &state) { cairo_frame(state, false); }
BENCHMARK(BM_CairoPolyline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CairoPolylineDiscs(benchmark::State &state) { cairo_frame(state, true); }
BENCHMARK(BM_CairoPolylineDiscs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The distinct pixels (by whole pixel coordinates) that channel ch's points
// fall on, in list order, as pixel centres.
std::vector<std::pair<double, double>> pixel_positions(envel_box *x, long ch, const plot_area &p)
{
    std::vector<std::pair<double, double>> out;
    std::vector<std::vector<bool>> seen((size_t)BOX_W + 1, std::vector<bool>((size_t)BOX_H + 1));
    t_linklist *list = envel_points(x, ch);
    for (long i = 0; i < linklist_getsize(list); i++) {
        envelpair *e = channel_point(list, i);
        double px = floor(value_to_px(&p, e->x)), py = floor(value_to_py(&p, e->y));
        if (px < 0 || py < 0 || px > BOX_W || py > BOX_H || seen[(size_t)px][(size_t)py]) {
            continue;
        }
        seen[(size_t)px][(size_t)py] = true;
        out.emplace_back(px + 0.5, py + 0.5);
    }
    return out;
}

// Cairo drawing each channel's pixel positions as one polyline and one disc
// each, in the line colour at the channel's opacity as the box draws it
// (the displayed channel opaque, the others at a fifth), on a fresh image
// surface of the box's size.
void cairo_pixel_density(benchmark::State &state, envel_box *x)
{
    plot_area p;
    plot_area_compute(x, BOX_W, BOX_H, &p);
    std::vector<std::vector<std::pair<double, double>>> channels;
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        channels.push_back(pixel_positions(x, ch, p));
    }
    double radius = x->attr.pointsize;
    t_jrgba c = x->attr.linecolor;
    for (auto _ : state) {
        cairo_surface_t *s =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)BOX_W, (int)BOX_H);
        cairo_t *cr = cairo_create(s);
        for (size_t ch = 0; ch < channels.size(); ch++) {
            const auto &pixels = channels[ch];
            double opacity = (long)ch == envel_display_channel(x) ? 1 : 0.2;
            cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * opacity);
            cairo_set_line_width(cr, x->attr.linethickness);
            for (size_t i = 0; i < pixels.size(); i++) {
                if (i == 0) {
                    cairo_move_to(cr, pixels[i].first, pixels[i].second);
                } else {
                    cairo_line_to(cr, pixels[i].first, pixels[i].second);
                }
            }
            cairo_stroke(cr);
            for (const auto &at : pixels) {
                cairo_arc(cr, at.first, at.second, radius, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
        cairo_surface_destroy(s);
    }
    object_free(x);
}

void BM_CairoPixelDensity(benchmark::State &state)
{
    cairo_pixel_density(state, smooth_box((long)state.range(0)));
}
BENCHMARK(BM_CairoPixelDensity)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

envel_box *channels_of(long chans, long points)
{
    envel_box *x = sized_box("nx.envel");
    set_attr(x, "chans", (double)chans);
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        bench::append_points(x, ch, points, DOMAIN);
    }
    return x;
}

void BM_PaintFull64x10000(benchmark::State &state)
{
    envel_box *x = channels_of(64, 10000);
    t_object *view = hostra::view_new((t_object *)x);
    hostra::Picture pic;
    for (auto _ : state) {
        jbox_invalidate_layer((t_object *)x, view, gensym("grid_layer"));
        jbox_invalidate_layer((t_object *)x, view, gensym("point_layer"));
        jbox_invalidate_layer((t_object *)x, view, gensym("channels_layer"));
        hostra::view_paint(view, &pic);
    }
    hostra::view_free(view);
    object_free(x);
}
BENCHMARK(BM_PaintFull64x10000)->Unit(benchmark::kMillisecond);

void BM_CairoPixelDensity64x10000(benchmark::State &state)
{
    cairo_pixel_density(state, channels_of(64, 10000));
}
BENCHMARK(BM_CairoPixelDensity64x10000)->Unit(benchmark::kMillisecond);

// A drag of point 500 of the displayed channel of an nx.envel of chans
// channels of 1000 smooth points: each frame moves it and repaints.
void BM_PaintDragChannel(benchmark::State &state)
{
    envel_box *x = sized_box("nx.envel");
    set_attr(x, "chans", (double)state.range(0));
    envel_lock(x);
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        t_linklist *list = envel_points(x, ch);
        for (long i = 0; i < 1000; i++) {
            linklist_append(list,
                            envelpair_make_values(DOMAIN * i / 1000, swell(i + 40 * ch, 1000), 0));
        }
    }
    envel_unlock(x);
    t_object *view = hostra::view_new((t_object *)x);
    hostra::Picture pic;
    hostra::view_paint(view, &pic);
    long k = 0;
    for (auto _ : state) {
        envel_lock(x);
        channel_point(envel_points(x, envel_display_channel(x)), 500)->y = 0.2 + 0.01 * (k++ % 50);
        envel_unlock(x);
        envel_invalidate(x, 0);
        hostra::view_paint(view, &pic);
    }
    hostra::view_free(view);
    object_free(x);
}
BENCHMARK(BM_PaintDragChannel)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

// A point layer rebuilt in a view zoomed to the middle 100 points of an
// envelope of n points (a long recording inspected closely): the cost should
// follow the 100 points drawn, not the n held.
void BM_PaintZoomed(benchmark::State &state)
{
    long n = (long)state.range(0);
    envel_box *x = sized_box("envel");
    bench::append_points(x, 0, n, DOMAIN);
    t_atom zoom[2] = {bench::number(0.5 - 50.0 / n), bench::number(0.5 + 50.0 / n)};
    object_attr_setvalueof(x, gensym("zoom_x"), 2, zoom);
    time_point_layer_repaints(state, x);
}
BENCHMARK(BM_PaintZoomed)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
