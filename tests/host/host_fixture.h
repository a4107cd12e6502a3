// Fixture of the host core tests: a fresh host record per test, current on
// the test's thread, whose observer writes every event as one text line.
// Also a tiny counted test class. Main thread.
#pragma once

#include "api/system/host_record.h"
#include "api/objects/object_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host_test {

inline std::string atom_text(const t_atom &a)
{
    switch (a.a_type) {
    case A_LONG:
        return std::to_string(a.a_w.w_long);
    case A_FLOAT: {
        char buf[32];
        snprintf(buf, sizeof buf, "%g", a.a_w.w_float);
        return buf;
    }
    case A_SYM:
        return a.a_w.w_sym->s_name[0] ? a.a_w.w_sym->s_name : "''";
    case A_OBJ:
        return "<object>";
    default:
        return "?";
    }
}

inline std::string atoms_text(long argc, const t_atom *argv)
{
    std::string out;
    for (long i = 0; i < argc; ++i)
        out += " " + atom_text(argv[i]);
    return out;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = hostra::host_new();
        hostra::host_make_current(host);
        hostra::Observer obs;
        obs.outlet = [this](t_object *, long outlet, t_symbol *sel, long argc, const t_atom *argv) {
            events.push_back("out " + std::to_string(outlet) + " " + sel->s_name +
                             atoms_text(argc, argv));
        };
        obs.console = [this](const char *kind, t_object *box, const std::string &text) {
            events.push_back(std::string(kind) + (box ? " box: " : ": ") + text);
        };
        obs.modified = [this](t_object *) { events.push_back("modified"); };
        hostra::host_set_observer(host, std::move(obs));
    }
    void TearDown() override
    {
        hostra::sysmem_fail_nth(0);
        hostra::host_free(host);
    }

    hostra::Host *host = nullptr;
    std::vector<std::string> events;
};

// Instances of the counted class: a payload and a count of frees.
struct Counted {
    t_object ob;
    long value;
};
inline long counted_frees = 0;
inline void counted_free(Counted *) { ++counted_frees; }

inline t_class *counted_class()
{
    static t_class *c = class_new("test.counted", nullptr, hostra::fn_cast<method>(counted_free),
                                  sizeof(Counted), nullptr, A_GIMME, 0);
    return c;
}

inline Counted *counted_new(long value)
{
    auto *x = static_cast<Counted *>(object_alloc(counted_class()));
    if (x)
        x->value = value;
    return x;
}

inline long value_of(void *x) { return static_cast<Counted *>(x)->value; }

} // namespace host_test
