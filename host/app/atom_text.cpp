// Atom printing for the runner's output lines.
#include "atom_text.h"

#include "utf8_text.h"

#include "script_lexer.h"

#include <hostra/attributes.h>
#include <hostra/objects.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace hostra::app {

// The value is printed with std::to_chars and no precision, which gives the shortest digits that
// parse back to the same double. 100.0 comes out as "100" and gets ".0" added, while 1e300 comes
// out as "1e+300" and stays as it is. NaN and infinity must leave first: "inf" holds neither '.'
// nor 'e', so it would end up as "inf.0".
std::string format_float(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return "nan"; // cannot happen for a finite double in 64 bytes
    std::string text(buf, end);
    // A bare integer text would read back as a long: mark it as a float.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string format_float32(double value)
{
    if (!std::isfinite(value))
        return format_float(value);
    char buf[64];
    // The cast picks the float overload of to_chars, which needs only enough digits to tell
    // neighbouring floats apart. The double 0.10000000149011612 therefore prints as "0.1".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    if (ec != std::errc())
        return format_float(value); // cannot happen for a finite float in 64 bytes
    std::string text(buf, end);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// Goes through the text of format_float32 and parses it as a double: 0.10000000149011612 becomes
// "0.1" and then the double nearest 0.1. Because out starts as value, a failed parse returns the
// input unchanged.
double float32_decimal(double value)
{
    if (!std::isfinite(value))
        return value;
    std::string text = format_float32(value);
    double out = value;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

bool is_float32_attribute(void *x, t_symbol *attr)
{
    void *a = object_attr_get(x, attr);
    // Type names are compared as symbol pointers, which works because one name has one symbol. An
    // attribute that is not found gives false, so callers fall back to the double format.
    return a && object_method_imp(a, gensym("gettype"), nullptr, nullptr, nullptr, nullptr) ==
                    static_cast<void *>(gensym("float32"));
}

std::string format_attribute_atoms(void *x, t_symbol *attr, long argc, const t_atom *argv)
{
    if (!is_float32_attribute(x, attr))
        return format_atoms(argc, argv);
    std::string text;
    for (long i = 0; argv && i < argc; i++) {
        if (i)
            text += ' ';
        // The type is tested per atom, so longs and symbols in a float32 attribute still print
        // through format_atom.
        text +=
            argv[i].a_type == A_FLOAT ? format_float32(argv[i].a_w.w_float) : format_atom(argv[i]);
    }
    return text;
}

static bool needs_quotes(std::string_view text)
{
    if (text.empty())
        return true;
    if (text.find_first_of(" \t\"") != std::string_view::npos)
        return true;
    // A symbol named 12 printed bare would read back as a number, so number-like text is quoted
    // too.
    return number_kind(text) != NumberKind::none;
}

std::string format_symbol(std::string_view text)
{
    if (!needs_quotes(text))
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // Quotes and backslashes inside the text are escaped so that the closing quote stays
        // unambiguous: say "hi" becomes "say \"hi\"".
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// The text cut to `shown` characters (bytes that are not UTF-8 as \xNN);
// *whole tells whether nothing was cut.
static std::string shorten(std::string_view text, bool *whole)
{
    // The limit counts source characters, not bytes of output. A four-byte character and a bad
    // byte written as \xNN each count once, so the result can reach 240 bytes.
    constexpr int shown = 60;
    std::string cut;
    int characters = 0;
    std::size_t i = 0;
    for (; i < text.size() && characters < shown; characters++) {
        std::size_t length = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        // Only 0xc2 to 0xf4 can start a multi-byte UTF-8 character; the lead byte gives the
        // expected length, so 0xe2 means 3. The substr below clips at the end of the text, so a
        // sequence broken off there is never read past its end.
        if (lead >= 0xc2 && lead <= 0xf4)
            length = lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        if (length > 1 && is_utf8(text.substr(i, length))) {
            cut.append(text.substr(i, length));
        } else if (lead >= 0x80) {
            static const char digits[] = "0123456789abcdef";
            cut += "\\x";
            cut += digits[lead >> 4];
            cut += digits[lead & 15];
            // Only the bad byte is consumed, so decoding resumes at the very next byte and a valid
            // character after it survives.
            length = 1;
        } else {
            cut += text[i];
            length = 1;
        }
        i += length;
    }
    *whole = i >= text.size();
    return cut;
}

std::string cut_name(std::string_view text)
{
    bool whole = true;
    std::string cut = shorten(text, &whole);
    return whole ? cut : cut + "...";
}

std::string format_name(std::string_view text)
{
    bool whole = true;
    std::string cut = shorten(text, &whole);
    // Quoting is decided on the shortened text, so a space beyond the cut does not cause quotes.
    return whole ? format_symbol(cut) : format_symbol(cut) + "...";
}

std::string format_atom(const t_atom &atom)
{
    switch (atom.a_type) {
    case A_LONG:
        return std::to_string(static_cast<long long>(atom.a_w.w_long));
    case A_FLOAT:
        return format_float(atom.a_w.w_float);
    case A_SYM:
        // A null symbol or a symbol without a name is replaced before format_symbol builds a view
        // from it.
        return format_symbol(atom.a_w.w_sym && atom.a_w.w_sym->s_name ? atom.a_w.w_sym->s_name
                                                                      : "");
    case A_OBJ:
        return "<object>";
    default:
        return "<nothing>";
    }
}

std::string format_atoms(long argc, const t_atom *argv)
{
    std::string text;
    // A null argv ends the loop at once, whatever argc says.
    for (long i = 0; argv && i < argc; i++) {
        if (i)
            text += ' ';
        text += format_atom(argv[i]);
    }
    return text;
}

// The results are string literals, so the caller must not free them.
const char *format_argument_kind(short kind)
{
    switch (kind) {
    case A_LONG:
        return "long";
    case A_FLOAT:
        return "float";
    case A_SYM:
        return "symbol";
    case A_OBJ:
        return "object";
    case A_DEFLONG:
        return "[long]";
    case A_DEFFLOAT:
        return "[float]";
    case A_DEFSYM:
        return "[symbol]";
    case A_GIMME:
        return "atoms...";
    case A_CANT:
        return "(internal)";
    default:
        return "?";
    }
}

} // namespace hostra::app
