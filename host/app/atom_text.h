// Text forms of atoms as the runner prints them: longs plain, floats as the
// shortest text that reads back to the same double (always with '.' or an
// exponent), symbols quoted when they would not read back as themselves.
// Pure functions; any thread.
#pragma once

#include <hostra/atoms.h>

#include <string>
#include <string_view>

namespace hostra::app {

// "100.0", "0.25", "1e-07", "-3.0", "1e+300"; "inf", "-inf", "nan".
std::string format_float(double value);

// A single-precision value (the double is first narrowed to a float) as the
// shortest text that reads back to the same float: "0.1", not
// "0.10000000149011612"; '.' or an exponent as format_float.
std::string format_float32(double value);

// The double that text reads as: how a single-precision value is stored
// where doubles are written, so it prints short and reads back the same.
double float32_decimal(double value);

// An attribute's values as `attr` and `inspect` print them: the floats of a
// single-precision ("float32") attribute as format_float32, the rest as
// format_atoms. x is the box, attr the attribute's name.
std::string format_attribute_atoms(void *x, t_symbol *attr, long argc, const t_atom *argv);

// True when the box's attribute holds single-precision values.
bool is_float32_attribute(void *x, t_symbol *attr);

// The symbol text as is, or in double quotes with \" and \\ escapes when it
// is empty, holds a space, tab or quote, or reads as a number.
std::string format_symbol(std::string_view text);

// A name as messages show it: bytes that are not UTF-8 as \xNN, and cut
// after 60 characters with "..." after it (a name can be megabytes long; the
// message stays readable).
std::string cut_name(std::string_view text);
// The same, quoted as format_symbol quotes (the "..." outside the quotes).
std::string format_name(std::string_view text);

// One atom: long, float, symbol (as format_symbol), object as "<object>".
std::string format_atom(const t_atom &atom);

// The atoms joined by single spaces; "" for none.
std::string format_atoms(long argc, const t_atom *argv);

// A message argument kind as the listings print it: "long", "float",
// "symbol", "object", "[long]" (optional), "atoms...", "(internal)"; "?"
// for an unknown kind.
const char *format_argument_kind(short kind);

} // namespace hostra::app
