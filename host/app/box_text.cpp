// Typed box texts.
#include "box_text.h"

#include "api/hostra_host.h"

namespace hostra::app {

// Quoting makes a word that starts with '@' an ordinary value. A lone "@" also fails this test,
// because it has no name after it.
static bool is_attr_word(const Word &w)
{
    return !w.quoted && w.text.size() > 1 && w.text[0] == '@';
}

// Words before the first attribute word become arguments, and each attribute word then collects
// the values up to the next one. With start 0, "1 2 @a 3 4 @b x" gives args 1 2 and entries a: 3 4
// and b: x. Results are appended to setup, and those already added remain there on failure.
bool box_setup_from_words(const std::vector<Word> &words, size_t start, BoxSetup *setup,
                          std::string *error)
{
    size_t i = start;
    for (; i < words.size() && !is_attr_word(words[i]); i++)
        setup->args.push_back(word_to_atom(words[i]));
    while (i < words.size()) {
        // Both loops stop only at an attribute word or the end, so words[i] starts with '@' here
        // and has a name after it.
        t_symbol *key = gensym(words[i].text.c_str() + 1);
        std::vector<t_atom> values;
        for (i++; i < words.size() && !is_attr_word(words[i]); i++)
            values.push_back(word_to_atom(words[i]));
        if (values.empty()) {
            *error = std::string("missing values for @") + key->s_name;
            return false;
        }
        // A repeated attribute adds another entry, in typed order; nothing is merged.
        setup->entries.emplace_back(key, std::move(values));
    }
    return true;
}

bool box_setup_from_text(const std::string &text, t_symbol **class_name, BoxSetup *setup,
                         std::string *error)
{
    std::vector<Word> words;
    if (!lex_line(text, &words, error))
        return false;
    if (words.empty()) {
        *error = "type a class name, then @ATTR VALUES";
        return false;
    }
    if (words[0].text.empty() || words[0].text[0] == '@') {
        *error = "the class name comes first, before any @ATTR";
        return false;
    }
    *class_name = gensym(words[0].text.c_str());
    // *class_name is already written at this point, so it may be set even when the call returns
    // false.
    t_class *c = class_findbyname(CLASS_BOX, *class_name);
    if (!c) {
        *error = "no class \"" + words[0].text + "\"";
        return false;
    }
    // This must run before the split: is_attr_word rejects a lone "@", so box_setup_from_words
    // would take it as an argument or value.
    for (const Word &w : words)
        if (!w.quoted && w.text == "@") {
            *error = "an @ needs an attribute name";
            return false;
        }
    if (!box_setup_from_words(words, 1, setup, error))
        return false;
    std::vector<AttrInfo> attrs = hostra::class_attributes(c);
    // Every entry is checked against the class, by symbol pointer and then by its values, and the
    // first problem ends the call. setup is filled by then, so callers must go by the return
    // value.
    for (const auto &[key, values] : setup->entries) {
        std::string name = std::string("@") + key->s_name;
        const AttrInfo *info = nullptr;
        for (const AttrInfo &a : attrs)
            if (a.name == key)
                info = &a;
        if (!info) {
            *error = name + ": " + words[0].text + " has no such attribute";
            return false;
        }
        std::string problem =
            hostra::attr_values_problem(c, key, static_cast<long>(values.size()), values.data());
        if (!problem.empty()) {
            *error = problem;
            return false;
        }
    }
    return true;
}

} // namespace hostra::app
