// The attribute notes of the reference page.
#include "attribute_notes.h"

#include <cstring>

namespace hostra::tool {

namespace {

// Looks up a fixed text on an attribute's limits by comparing its name with each row of a constant
// table.
struct AttributeNote {
    const char *attribute;
    const char *limits;
};

// Texts starting with "none" describe values that are stored as given and interpreted only on use;
// those naming the setter describe what is enforced when the value is set.
const AttributeNote notes[] = {
    {"clicksustain",
     "none: any number is kept; a press treats numbers other than 1 and 2 as 0 (Off)"},
    {"autosustain", "0 to 2 (its setter)"},
    {"range", "low below high (its setter orders the two; equal ends keep the old pair)"},
    {"mousereport", "none: any number is kept; every one but 0 reports"},
    {"mousemode", "none: any number is kept; a drag treats numbers other than 1 as 0 (Free)"},
    {"classic_curve", "none: any number is kept; every one but 0 is on"},
    {"shadowalpha", "0 to 1 (its setter)"},
    {"shadowblend", "0 to 1 (its setter)"},
    {"shadowactive", "0 or 1 (its setter: every number but 0 is 1)"},
    {"shadowreflectionpoint", "0 to 1 (its setter)"},
    {"zoom_x", "0 to 1 each, start below end (its setter keeps the old pair otherwise)"},
    {"zoom_y", "0 to 1 each, start below end (its setter keeps the old pair otherwise)"},
    {"mode", "0 or 1 (its setter: every number but 0 is 1)"},
    {"pointsize", "1 to 20 (its setter)"},
    {"pointalign", "0 to 20 (its setter)"},
    {"candycane", "1 to 8 (its setter)"},
    {"chans", "1 to 64 (its setter)"},
    {"clickinactive",
     "none: any number is kept; a press treats numbers other than 0 and 2 as 1 (Select)"},
};

} // namespace

// The name must match exactly, including case, and must not be null because strcmp reads it. The
// text returned is a string literal, so it stays valid and must not be freed.
const char *attribute_limits_note(const char *attribute)
{
    for (const AttributeNote &n : notes)
        if (std::strcmp(n.attribute, attribute) == 0)
            return n.limits;
    return nullptr;
}

} // namespace hostra::tool
