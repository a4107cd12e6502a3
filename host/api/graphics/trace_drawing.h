// The drawing trace behind trace_enable / trace_take: the drawing, layer and
// text calls of HostraAPI append one line each while it is on. Any thread;
// the line list is guarded by a mutex, and a call costs one atomic load
// while the trace is off. Only host/api/ files include this.
#pragma once

#include <hostra/hostra.h>

#include <initializer_list>

namespace hostra {

bool trace_on();
// Appends "NAME N1 N2 ..." with each number rounded to 3 decimals and
// printed without trailing zeros ("nan", "inf" and "-inf" for non-finite).
void trace_call(const char *name, std::initializer_list<double> numbers = {});
// As trace_call, with a word (a layer name, a text in double quotes) after
// the name and before the numbers. word may be NULL.
void trace_call_word(const char *name, const char *word,
                     std::initializer_list<double> numbers = {});
// "textlayout_draw", the text in double quotes, then x y w h.
void trace_text_draw(const char *text, double x, double y, double w, double h);

} // namespace hostra
