// The font record behind t_jfont, shared by cairo_font.cpp and
// cairo_text.cpp. A font is read-only once made; host/api/ only.
#pragma once

#include <pango/pango.h>

struct t_jfont {
    PangoFontDescription *description = nullptr; // owned
};
