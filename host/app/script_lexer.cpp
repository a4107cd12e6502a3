// Script words and atom literals.
#include "script_lexer.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace hostra::app {

// Turns script text into typed atoms in two steps. lex_line cuts a line into words and marks the
// quoted ones; word_to_atom then makes a long, a float or a symbol of one word, asking number_kind
// how a bare word is spelled. The quoted mark links the two steps, since without it a quoted "12"
// would turn into a number. The functions keep no state between calls.
static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool lex_line(std::string_view line, std::vector<Word> *words, std::string *error)
{
    words->clear();
    size_t i = 0, n = line.size();
    while (i < n && is_blank(line[i]))
        i++;
    // Only a '#' that opens the line starts a comment; further on it is an ordinary character of a
    // word.
    if (i < n && line[i] == '#')
        return true;
    while (i < n) {
        while (i < n && is_blank(line[i]))
            i++;
        if (i >= n)
            break;
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            i++;
            bool closed = false;
            while (i < n) {
                char c = line[i];
                // The i + 1 < n test keeps a backslash at the end of the line from reading past
                // it. So a\"b gives a"b, while a\n keeps both the backslash and the n.
                if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word.text += line[i + 1];
                    i += 2;
                } else if (c == '"') {
                    closed = true;
                    i++;
                    break;
                } else {
                    word.text += c;
                    i++;
                }
            }
            if (!closed) {
                *error = "unterminated quote";
                return false;
            }
            // "ab"c is an error, not two words. A quote inside a bare word, as in a"b, is plain
            // text.
            if (i < n && !is_blank(line[i])) {
                *error = "text right after a closing quote";
                return false;
            }
        } else {
            while (i < n && !is_blank(line[i]))
                word.text += line[i++];
        }
        words->push_back(std::move(word));
    }
    return true;
}

// Returns i itself when no digit stands there, so callers count digits by subtraction. The cast is
// needed because isdigit is undefined for negative char values.
static size_t skip_digits(std::string_view t, size_t i)
{
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
        i++;
    return i;
}

NumberKind number_kind(std::string_view t)
{
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        i++;
    size_t int_start = i;
    i = skip_digits(t, i);
    size_t int_digits = i - int_start;
    bool real = false;
    size_t frac_digits = 0;
    if (i < t.size() && t[i] == '.') {
        real = true;
        size_t frac_start = ++i;
        i = skip_digits(t, i);
        frac_digits = i - frac_start;
    }
    // Digits on one side of the point are enough, but "", "-" and "." stop here. A word that
    // counts as a number is therefore not empty, which text.front() in word_to_atom relies on.
    if (int_digits + frac_digits == 0)
        return NumberKind::none;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '-' || t[j] == '+'))
            j++;
        size_t exp_end = skip_digits(t, j);
        // "1e" and "1e+" have no exponent digits, so they read as symbols.
        if (exp_end == j)
            return NumberKind::none;
        real = true;
        i = exp_end;
    }
    // Characters left over, as in "12ab" or "1.2.3", make the whole word a symbol.
    if (i != t.size())
        return NumberKind::none;
    return real ? NumberKind::real : NumberKind::integer;
}

t_atom word_to_atom(const Word &word)
{
    t_atom atom{};
    NumberKind kind = word.quoted ? NumberKind::none : number_kind(word.text);
    std::string_view text = word.text;
    if (kind != NumberKind::none && text.front() == '+')
        text.remove_prefix(1); // from_chars takes no plus sign
    if (kind == NumberKind::integer) {
        long long v = 0;
        // 9223372036854775808 is one past the largest 64-bit value, so from_chars reports an error
        // and the same text is read again below as a float.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size()) {
            atom.a_type = A_LONG;
            atom.a_w.w_long = v;
            return atom;
        }
        kind = NumberKind::real; // too large for a long
    }
    if (kind == NumberKind::real) {
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // On a range error from_chars leaves v at 0, which would be wrong for 1e999. strtod needs
        // a terminated string, hence the copy.
        if (ec == std::errc::result_out_of_range)
            v = std::strtod(std::string(text).c_str(), nullptr); // 1e999 -> inf, 1e-999 -> 0
        (void)end;
        atom.a_type = A_FLOAT;
        atom.a_w.w_float = v;
        return atom;
    }
    atom.a_type = A_SYM;
    atom.a_w.w_sym = gensym(word.text.c_str());
    return atom;
}

} // namespace hostra::app
