// The views mutex and the box side of a view's link, for both view back
// ends.
#include "api/graphics/view_registry.h"

namespace hostra {

std::mutex &views_mutex()
{
    static std::mutex m;
    return m;
}

void box_unlink_view(t_object *box, t_object *view)
{
    BoxRecord *b = box_record(box);
    if (!b)
        return;
    auto &list = b->views;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == view) {
            list.erase(it);
            break;
        }
    }
}

} // namespace hostra
