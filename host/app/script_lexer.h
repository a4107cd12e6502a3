// The runner's script lexer: splits one script line into words and reads
// atom literals (integer -> long, '.' or exponent -> float, else symbol).
// Pure functions; any thread.
#pragma once

#include <hostra/atoms.h>

#include <string>
#include <string_view>
#include <vector>

namespace hostra::app {

struct Word {
    std::string text;    // without quotes, escapes resolved
    bool quoted = false; // a quoted word is always a symbol
};

// Splits a line into words separated by spaces or tabs. A word that starts
// with a double quote runs to the next unescaped quote; inside it the pairs
// backslash-quote and backslash-backslash stand for a quote and a backslash
// (any other backslash is kept). A line whose first
// non-blank character is '#' is a comment and gives no words.
// Returns false with *error set ("unterminated quote", ...) on bad input;
// *words is then unspecified.
bool lex_line(std::string_view line, std::vector<Word> *words, std::string *error);

enum class NumberKind { none, integer, real };

// How a bare word reads: integer ("12", "-3", "+4"), real ("1.5", "2.",
// ".5", "1e3", "-2.5E-3") or not a number.
NumberKind number_kind(std::string_view text);

// The atom a word stands for. An integer literal too large for a long reads
// as a float. Symbols are interned with gensym.
t_atom word_to_atom(const Word &word);

} // namespace hostra::app
