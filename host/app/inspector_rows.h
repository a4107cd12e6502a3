// The inspector's view of a box: every attribute that is not invisible, in
// registration order, with its category, label, style, value text and
// whether it is disabled now. Main thread only; the box's host record must
// be current.
#pragma once

#include <hostra/hostra.h>

#include <string>
#include <vector>

namespace hostra::app {

struct InspectorRow {
    t_symbol *attr = nullptr;
    std::string name, category, label, style;
    std::string value;              // the values as the runner prints them ("" for none)
    std::string default_value;      // the "default" property's atoms ("" for none)
    std::vector<std::string> items; // an enum's item names ("enumvals"), in order
    bool disabled = false;
    bool saved = false; // stored with the patch
};

std::vector<InspectorRow> inspector_rows(t_object *box);

} // namespace hostra::app
