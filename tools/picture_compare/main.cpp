// picture_compare LINUX.png WINDOWS.png: whether two pictures of one paint,
// made by different drawing backends, show the same thing. Both must have
// the same size. Each is laid over white and blurred (a 3 by 3 box, twice:
// a 5 by 5 tent); the pictures match when no blurred pixel differs by more
// than 0.3 of the full range in a colour channel and the blurred pictures
// differ by at most 0.03 on average. Exit status 0 they match, 1 they
// differ (saying where), 2 a file does not read.
//
// Why this measure: anti-aliasing spreads an edge over a pixel or two
// differently per backend (wine's GDI+ does not anti-alias at all), but it
// lays down about the same ink in the same place, and the blur evens that
// out: real pairs of pictures stay below 0.23. A missing point, a segment
// moved by a few pixels or a line in another colour leaves a spot of 0.37
// or more; a wrong colour over a large area (a background) moves the mean,
// 0.05 for a shift of 0.05, where real pairs stay below 0.015.
// tests/windows/picture_faults.hostra holds those faults, and the Windows
// stage checks that each of them is caught.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr double kMaxBound = 0.3;
constexpr double kMeanBound = 0.03;

struct Image {
    int width = 0, height = 0;
    std::vector<double> rgb; // over white, 0..1, row-major

    double &at(int x, int y, int ch) { return rgb[((size_t)y * width + x) * 3 + ch]; }
};

bool load(const char *path, Image *out)
{
    cairo_surface_t *s = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "picture_compare: cannot read %s\n", path);
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    out->width = cairo_image_surface_get_width(s);
    out->height = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char *data = cairo_image_surface_get_data(s);
    bool has_alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    out->rgb.assign((size_t)out->width * out->height * 3, 1.0);
    for (int y = 0; y < out->height; y++) {
        for (int x = 0; x < out->width; x++) {
            uint32_t p = *reinterpret_cast<const uint32_t *>(data + y * stride + x * 4);
            double white = has_alpha ? 1 - ((p >> 24) & 0xff) / 255.0 : 0;
            // Premultiplied: colour + (1 - alpha) * white.
            out->at(x, y, 0) = ((p >> 16) & 0xff) / 255.0 + white;
            out->at(x, y, 1) = ((p >> 8) & 0xff) / 255.0 + white;
            out->at(x, y, 2) = (p & 0xff) / 255.0 + white;
        }
    }
    cairo_surface_destroy(s);
    return true;
}

// A 3 by 3 box blur, edges repeated.
Image box_blur(Image &in)
{
    Image out = in;
    for (int y = 0; y < in.height; y++)
        for (int x = 0; x < in.width; x++)
            for (int ch = 0; ch < 3; ch++) {
                double sum = 0;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++)
                        sum += in.at(std::clamp(x + dx, 0, in.width - 1),
                                     std::clamp(y + dy, 0, in.height - 1), ch);
                out.at(x, y, ch) = sum / 9;
            }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_compare LINUX.png WINDOWS.png\n");
        return 2;
    }
    Image a, b;
    if (!load(argv[1], &a) || !load(argv[2], &b))
        return 2;
    if (a.width != b.width || a.height != b.height) {
        std::printf("differs: size %dx%d, expected %dx%d\n", b.width, b.height, a.width, a.height);
        return 1;
    }
    Image a1 = box_blur(a), b1 = box_blur(b);
    a = box_blur(a1);
    b = box_blur(b1);
    double worst = 0, sum = 0;
    int worst_x = 0, worst_y = 0, worst_ch = 0;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++)
            for (int ch = 0; ch < 3; ch++) {
                double d = std::fabs(a.at(x, y, ch) - b.at(x, y, ch));
                sum += d;
                if (d > worst)
                    worst = d, worst_x = x, worst_y = y, worst_ch = ch;
            }
    double mean = sum / a.rgb.size();
    bool same = worst <= kMaxBound && mean <= kMeanBound;
    std::printf(
        "%s: worst pixel %d,%d differs by %.3f in %c (bound %.2f), mean %.4f (bound %.2f)\n",
        same ? "match" : "differs", worst_x, worst_y, worst, "RGB"[worst_ch], kMaxBound, mean,
        kMeanBound);
    return same ? 0 : 1;
}
