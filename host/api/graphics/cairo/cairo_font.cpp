// Fonts: a pango font description from a family, slant, weight and a size
// in pixels. Any thread.
#include "api/graphics/cairo/cairo_font.h"
#include "api/graphics/text_resources.h"

#include <hostra/graphics.h>

#include <cmath>
#include <new>

namespace {

// Sizes outside this range (and NaN) fall back to the default: a font of
// 0 or a million pixels is bad input, not a request.
constexpr double kDefaultSize = 12.0;
constexpr double kMaxSize = 1000.0;

} // namespace

// An empty or NULL family is "Sans". slant 1 is italic, weight 1 bold;
// other values give the normal style and weight.
t_jfont *jfont_create(const char *family, long slant, long weight, double size)
{
    auto *f = new (std::nothrow) t_jfont;
    if (!f)
        return nullptr;
    f->description = pango_font_description_new();
    if (!f->description) {
        delete f;
        return nullptr;
    }
    pango_font_description_set_family(f->description, family && *family ? family : "Sans");
    pango_font_description_set_style(f->description,
                                     slant == 1 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_weight(f->description,
                                      weight == 1 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (!(size > 0 && size <= kMaxSize))
        size = kDefaultSize;
    pango_font_description_set_absolute_size(f->description, size * PANGO_SCALE);
    hostra::text_object_created();
    return f;
}

void jfont_destroy(t_jfont *f)
{
    if (!f)
        return;
    pango_font_description_free(f->description);
    delete f;
    hostra::text_object_destroyed();
}
