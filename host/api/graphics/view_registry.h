// The live views of a view back end (view_life.cpp with drawing,
// nographics_views.cpp without): each view is registered by its object so a
// stale or foreign pointer is never taken for one, and linked into its box's
// views list. Every call needs views_mutex() held. host/api/ only.
#pragma once

#include "api/flat_index.h"
#include "api/objects/object_records.h"

#include <new>
#include <utility>
#include <vector>

namespace hostra {

// Guards every BoxRecord::views list and the layer caches of all views
// (view_*.cpp, layers_*.cpp). Held briefly; never across a callback.
std::mutex &views_mutex();
// Called by jbox_free: the box's views drop their layers and their link to
// the box, so a view freed after its box touches nothing of it.
void views_forget_box(t_object *box);

// Removes view from box's views list; nothing when box is not a box.
void box_unlink_view(t_object *box, t_object *view);

// Record is the back end's view record: it starts with t_object ob and has
// t_object *box (NULL once the box is freed).
template <class Record> class ViewRegistry {
public:
    Record *lookup(t_object *view) const
    {
        auto *entry = views_.find(pointer_hash(view), of(view));
        return entry ? entry->second : nullptr;
    }

    // A new view of class c on box, registered and linked into the box's
    // views list; NULL when box is not a box or memory runs out.
    Record *add(t_object *box, t_class *c)
    {
        BoxRecord *b = box_record(box);
        if (!b)
            return nullptr;
        auto *v = new (std::nothrow) Record;
        if (!v)
            return nullptr;
        v->ob.o_class = c;
        v->box = box;
        try {
            b->views.reserve(b->views.size() + 1); // a box has one or two
            views_.insert(pointer_hash(&v->ob), {&v->ob, v});
        } catch (const std::bad_alloc &) {
            delete v;
            return nullptr;
        }
        b->views.push_back(&v->ob);
        return v;
    }

    // The record of view, unregistered and unlinked from its box (the
    // caller frees it), or NULL when view is not a live view.
    Record *take(t_object *view)
    {
        Record *v = lookup(view);
        if (!v)
            return nullptr;
        views_.erase(pointer_hash(view), of(view));
        unlink(v);
        return v;
    }

    // Unlinks every view of box from it (the box is being freed) and hands
    // each record to forget. Walks the box's own list, so freeing a box costs
    // the same however many other views there are.
    template <class Forget> void forget_box(t_object *box, Forget forget)
    {
        BoxRecord *b = box_record(box);
        if (!b)
            return;
        std::vector<t_object *> views;
        views.swap(b->views); // unlinked all at once
        for (t_object *view : views) {
            Record *v = lookup(view);
            if (!v || v->box != box)
                continue;
            v->box = nullptr;
            forget(v);
        }
    }

private:
    static auto of(const t_object *view)
    {
        return [view](const std::pair<t_object *, Record *> &e) { return e.first == view; };
    }

    static void unlink(Record *v)
    {
        if (!v->box)
            return;
        box_unlink_view(v->box, &v->ob);
        v->box = nullptr;
    }

    FlatIndex<std::pair<t_object *, Record *>> views_;
};

} // namespace hostra
