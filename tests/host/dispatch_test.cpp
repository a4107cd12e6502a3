// Typed dispatch: each argument kind, conversions, defaults, refusals and
// the "anything" fallback, through a class that records every call.
#include "host_fixture.h"

using namespace host_test;

namespace {

// Sends messages to a small test class and compares what its methods received. Each rec_ function
// appends one line of text to the shared calls vector, so both the chosen method and the converted
// arguments can be checked as strings. recorder_class registers these functions under their
// selectors, parse turns words into atoms, and object_method_typed joins the two. The vector
// outlives a single test, so it has to be cleared before a send whose record is checked. The later
// tests look up methods and classes directly.
struct Recorder {
    t_object ob;
};

std::vector<std::string> calls;

// %g drops trailing zeros, so a long 4 widened to a double is recorded as "4" and not "4.000000".
std::string num(double v)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
// The empty symbol is written as two quotes, which keeps a defaulted symbol visible at the end of
// a recorded line.
std::string sym(t_symbol *s) { return s->s_name[0] ? s->s_name : "''"; }

void rec_none(Recorder *) { calls.push_back("none"); }
void rec_long(Recorder *, t_atom_long v) { calls.push_back("long " + std::to_string(v)); }
void rec_float(Recorder *, double v) { calls.push_back("float " + num(v)); }
void rec_sym(Recorder *, t_symbol *s) { calls.push_back("sym " + sym(s)); }
void rec_mixed(Recorder *, t_atom_long a, double b, t_symbol *c)
{
    calls.push_back("mixed " + std::to_string(a) + " " + num(b) + " " + sym(c));
}
// Alternates floating-point and integer or pointer arguments. Many calling conventions pass these
// in separate registers, so a call made with the wrong signature would show up as wrong values.
void rec_four(Recorder *, double a, t_symbol *b, t_atom_long c, double d)
{
    calls.push_back("four " + num(a) + " " + sym(b) + " " + std::to_string(c) + " " + num(d));
}
// Has the same signature as rec_mixed; only the kinds it is registered with make its arguments
// optional.
void rec_optional(Recorder *, t_atom_long a, double b, t_symbol *c)
{
    calls.push_back("optional " + std::to_string(a) + " " + num(b) + " " + sym(c));
}
// Records the selector that was really sent. This is how a message that arrived through "anything"
// is told apart from a direct "gimme".
void rec_gimme(Recorder *, t_symbol *s, long argc, t_atom *argv)
{
    calls.push_back("gimme " + std::string(s->s_name) + atoms_text(argc, argv));
}
// Hands its first argument back, so a caller can check that both the argument and the return value
// pass through unchanged.
void *rec_cant(Recorder *, void *a1, void *, void *, void *)
{
    calls.push_back("cant");
    return a1;
}

t_class *recorder_class()
{
    // Built on the first call and kept for the whole run, so the tests share one class, also
    // across the fixture's hosts. Methods must not be added again on later calls.
    static t_class *c = [] {
        t_class *k =
            class_new("test.recorder", nullptr, nullptr, sizeof(Recorder), nullptr, A_GIMME, 0);
        using hostra::fn_cast;
        class_addmethod(k, fn_cast<method>(rec_none), "none", 0);
        class_addmethod(k, fn_cast<method>(rec_long), "long", A_LONG, 0);
        class_addmethod(k, fn_cast<method>(rec_float), "float", A_FLOAT, 0);
        class_addmethod(k, fn_cast<method>(rec_sym), "sym", A_SYM, 0);
        class_addmethod(k, fn_cast<method>(rec_mixed), "mixed", A_LONG, A_FLOAT, A_SYM, 0);
        class_addmethod(k, fn_cast<method>(rec_four), "four", A_FLOAT, A_SYM, A_LONG, A_FLOAT, 0);
        class_addmethod(k, fn_cast<method>(rec_optional), "optional", A_DEFLONG, A_DEFFLOAT,
                        A_DEFSYM, 0);
        class_addmethod(k, fn_cast<method>(rec_gimme), "gimme", A_GIMME, 0);
        // A_CANT marks a routine that typed dispatch refuses but object_method_imp can still call.
        class_addmethod(k, fn_cast<method>(rec_cant), "cant", A_CANT, 0);
        class_addmethod(k, fn_cast<method>(rec_gimme), "anything", A_GIMME, 0);
        return k;
    }();
    return c;
}

// Atoms from words: integer text is a long, text with '.' a float, else a
// symbol.
std::vector<t_atom> parse(const std::vector<std::string> &words)
{
    std::vector<t_atom> out;
    for (const std::string &w : words) {
        t_atom a;
        char *end = nullptr;
        // strtoll leaves end at the first character it did not use. "3" is used up and becomes a
        // long, "2.9" stops at the point and is tried as a float, and "abc" fails both and becomes
        // a symbol. An empty word also ends at the terminator, so the explicit empty checks are
        // what make it a symbol.
        long long l = strtoll(w.c_str(), &end, 10);
        if (!w.empty() && *end == '\0')
            atom_setlong(&a, l);
        else if (double f = strtod(w.c_str(), &end); !w.empty() && *end == '\0')
            atom_setfloat(&a, f);
        else
            atom_setsym(&a, gensym(w.c_str()));
        out.push_back(a);
    }
    return out;
}

class Dispatch : public HostTest {};

TEST_F(Dispatch, ConvertsAtomsToTheRegisteredKinds)
{
    struct Case {
        const char *selector;
        std::vector<std::string> atoms;
        const char *expected; // the recorded call, or "" when refused
    };
    const Case cases[] = {
        {"none", {}, "none"},
        {"none", {"1", "x"}, "none"}, // extra atoms are ignored
        {"long", {"3"}, "long 3"},
        {"long", {"2.9"}, "long 2"}, // float truncated toward zero
        {"long", {"-2.9"}, "long -2"},
        {"float", {"4"}, "float 4"}, // long widened
        {"sym", {"abc"}, "sym abc"},
        {"mixed", {"1.5", "2", "z", "extra"}, "mixed 1 2 z"},
        {"four", {"0.5", "s", "7", "8"}, "four 0.5 s 7 8"},
        {"optional", {}, "optional 0 0 ''"},
        {"optional", {"5"}, "optional 5 0 ''"},
        {"optional", {"5", "1.25", "q"}, "optional 5 1.25 q"},
        {"gimme", {"1", "a", "2.5"}, "gimme gimme 1 a 2.5"},
        {"unknown", {"9"}, "gimme unknown 9"}, // falls back to "anything"
        // Refused, nothing called:
        {"long", {}, ""},       // required argument missing
        {"long", {"word"}, ""}, // symbol where a number is required
        {"float", {"word"}, ""},
        {"sym", {"3"}, ""}, // number where a symbol is required
        {"mixed", {"1", "2"}, ""},
        {"optional", {"x"}, ""}, // present but of the wrong kind
        {"cant", {}, ""},        // internal routines are never sent atoms
    };
    // One object serves the whole table, since the methods keep nothing in it.
    auto *x = static_cast<Recorder *>(object_alloc(recorder_class()));
    for (const Case &c : cases) {
        calls.clear();
        std::vector<t_atom> atoms = parse(c.atoms);
        // For a case without atoms, data() may be null; the count of 0 goes with it.
        t_err err =
            object_method_typed(x, gensym(c.selector), long(atoms.size()), atoms.data(), nullptr);
        std::string expected = c.expected;
        // Adds the selector and atoms to a failure message, which would otherwise not say which
        // row failed.
        SCOPED_TRACE(std::string(c.selector) + atoms_text(long(atoms.size()), atoms.data()));
        EXPECT_EQ(err, expected.empty() ? ERR_GENERIC : ERR_NONE);
        // Comparing the whole vector also catches a second call, or a call made although an error
        // was returned.
        EXPECT_EQ(calls, expected.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{expected});
    }
    object_free(x);
}

TEST_F(Dispatch, ClassWithoutAnythingRefusesUnknownMessages)
{
    t_class *c = class_new("test.plain", nullptr, nullptr, sizeof(Recorder), nullptr, A_GIMME, 0);
    class_addmethod(c, hostra::fn_cast<method>(rec_long), "long", A_LONG, 0);
    // Same name, other kind: the long 2 sent below is widened and arrives as "float 2", and the
    // class still counts one method.
    class_addmethod(c, hostra::fn_cast<method>(rec_float), "long", A_FLOAT, 0); // replaces
    void *x = object_alloc(c);
    calls.clear();
    t_atom a;
    atom_setlong(&a, 2);
    EXPECT_EQ(object_method_typed(x, gensym("other"), 1, &a, nullptr), ERR_GENERIC);
    EXPECT_EQ(object_method_typed(x, gensym("long"), 1, &a, nullptr), ERR_NONE);
    // A single line also shows that the refused "other" message called nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"float 2"}));
    EXPECT_EQ(hostra::class_methods(c).size(), 1u);
    object_free(x);
}

TEST_F(Dispatch, MethodTablesAnswerLookupsAndInternalCalls)
{
    auto *x = static_cast<Recorder *>(object_alloc(recorder_class()));
    const short *kinds = object_getmethodtypes(x, gensym("mixed"));
    ASSERT_NE(kinds, nullptr);
    // The list of kinds ends with 0, so reading four values for three arguments takes in the
    // terminator.
    EXPECT_EQ(std::vector<short>(kinds, kinds + 4),
              (std::vector<short>{A_LONG, A_FLOAT, A_SYM, 0}));
    // A plain lookup does not fall back: the class has an "anything" method, yet an unknown name
    // gives null.
    EXPECT_EQ(object_getmethod(x, gensym("nothing")), nullptr);
    EXPECT_EQ(object_getmethod(x, gensym("long")), hostra::fn_cast<method>(rec_long));

    calls.clear();
    int token = 0;
    // The address of token goes in as the first argument and comes back as the result, with no
    // atoms or conversion between.
    EXPECT_EQ(object_method_imp(x, gensym("cant"), &token, nullptr, nullptr, nullptr), &token);
    EXPECT_EQ(calls, (std::vector<std::string>{"cant"}));

    // The method object is in the class's "methods" table.
    t_object *table = class_extra_lookup(recorder_class(), gensym("methods"));
    t_object *mo = nullptr;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(hashtab_lookup(reinterpret_cast<t_hashtab *>(table), gensym("four"), &mo), ERR_NONE);
    EXPECT_NE(mo, nullptr);
    object_free(x);
}

TEST_F(Dispatch, ClassesAreFoundByNamespaceAndName)
{
    t_class *c = recorder_class();
    // Making a class does not enter it in a host; this call puts it in the current host's
    // CLASS_NOBOX namespace. The same name in CLASS_BOX therefore finds nothing.
    EXPECT_EQ(class_register(CLASS_NOBOX, c), ERR_NONE);
    EXPECT_EQ(class_findbyname(CLASS_NOBOX, gensym("test.recorder")), c);
    EXPECT_EQ(class_findbyname(CLASS_BOX, gensym("test.recorder")), nullptr);
    EXPECT_EQ(hostra::host_classes(host), std::vector<t_class *>{c});
    // Another host has its own namespaces.
    hostra::Host *other = hostra::host_new();
    hostra::host_make_current(other);
    EXPECT_EQ(class_findbyname(CLASS_NOBOX, gensym("test.recorder")), nullptr);
    // The fixture's host is made current again before the other is freed, so the current host is
    // never one that is gone.
    hostra::host_make_current(host);
    hostra::host_free(other);
}

} // namespace
