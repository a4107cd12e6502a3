// A box as typed: CLASS [ARGS...] [@ATTR VALUES...], the words of the
// runner's `new` after the name and of the window's new box field, turned
// into the class and the BoxSetup a box is made from. Pure apart from
// interning symbols; main thread.
#pragma once

#include "patch.h"
#include "script_lexer.h"

#include <string>
#include <vector>

namespace hostra::app {

// Reads words[start...] as ARGS... then @ATTR VALUES... groups into *setup.
// False with *error ("missing values for @domain") when an @ATTR has no
// values.
bool box_setup_from_words(const std::vector<Word> &words, size_t start, BoxSetup *setup,
                          std::string *error);

// Parses a whole typed box text; false with *error naming what is wrong:
// no class, a class the host does not know, an @ATTR without values, an
// @ATTR the class does not have, or values the attribute cannot take (in
// the words of attr_values_problem, as the runner's `attr` says them).
bool box_setup_from_text(const std::string &text, t_symbol **class_name, BoxSetup *setup,
                         std::string *error);

} // namespace hostra::app
