// Class-level attributes: registration, properties and their parsing,
// sticky categories, and what a new box gets from its dictionary
// (defaults, legacy defaults, style colour defaults).
#include "probe.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks what a class records about its attributes and how a new box is filled from it. The first
// tests read the registered attributes and add properties to them, taking the class from
// probe_class(). The later ones build a probe box, with or without a dictionary, and read its
// fields, its accessors and the shared probe_log(), whose set_order tells in which order
// attributes were set. That log has to be cleared just before the steps whose order is checked.
const hostra::AttrInfo *find_info(const std::vector<hostra::AttrInfo> &all, const char *name)
{
    // gensym gives one symbol per name, so comparing pointers compares names. The result points
    // into the vector passed in, which must outlive it; an unknown name gives null.
    for (const hostra::AttrInfo &i : all)
        if (i.name == gensym(name))
            return &i;
    return nullptr;
}

TEST(AttrClass, StickyCategoryReachesOnlyTheAttributesAddedWhileSet)
{
    auto all = hostra::class_attributes(probe_class());
    // These were registered while the category was in force, so each carries it as a property of
    // its own.
    for (const char *in : {"c", "l", "f32", "f64", "arr", "counted"})
        EXPECT_EQ(find_info(all, in)->property_symbol("category"), gensym("Numbers")) << in;
    // Attributes registered outside that stretch have no category property at all, rather than an
    // empty one.
    for (const char *out : {"at", "sym", "patching_rect", "fontname"})
        EXPECT_EQ(find_info(all, out)->property("category"), nullptr) << out;
}

TEST(AttrClass, ListsAttributesInRegistrationOrderWithKindAndSize)
{
    long count = 0;
    t_symbol **names = nullptr;
    ASSERT_EQ(class_attr_getnames(probe_class(), &count, &names), ERR_NONE);
    auto all = hostra::class_attributes(probe_class());
    ASSERT_EQ(size_t(count), all.size());
    std::vector<std::string> order;
    for (long i = 0; i < count; ++i)
        order.push_back(names[i]->s_name);
    // The names array was allocated for the caller, who frees it; the strings were copied into
    // order first.
    sysmem_freeptr(names);
    // Box attributes first (jbox_initclass), then the class's own.
    EXPECT_EQ(order.front(), "patching_rect");
    // Gives the position of a name, or order.size() for one that is not listed.
    auto at = [&](const char *n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    EXPECT_LT(at("fontname"), at("c"));
    EXPECT_LT(at("c"), at("l"));
    EXPECT_LT(at("bgcolor"), at("brgb"));

    // The size counts elements, not bytes: three float64 values here.
    const hostra::AttrInfo *arr = find_info(all, "arr");
    EXPECT_EQ(arr->kind, gensym("float64"));
    EXPECT_EQ(arr->size, 3);
    // An alias is listed as an attribute of its own that names its original and has the same four
    // colour components.
    const hostra::AttrInfo *brgb = find_info(all, "brgb");
    EXPECT_EQ(brgb->alias_of, gensym("bgcolor"));
    EXPECT_EQ(brgb->size, 4);
    EXPECT_TRUE(find_info(all, "textcolor")->style_attr);
    EXPECT_FALSE(find_info(all, "l")->style_attr);
    EXPECT_EQ(find_info(all, "fontname")->property_symbol("default"), gensym("Sans"));
}

TEST(AttrClass, PropertyTextIsParsedByKind)
{
    t_class *c = probe_class();
    // With kind atom each word gets its own type: a symbol, a long, a float, and one symbol for
    // the two quoted words, four atoms in all.
    class_attr_addattr_parse(c, "sym", "enumvals", gensym("atom"), 0, "Off 2 0.5 \"Two words\"");
    class_attr_addattr_parse(c, "sym", "order", gensym("long"), 0, "12");
    // Kind symbol keeps text that looks like a number as a symbol, as checked below.
    class_attr_addattr_parse(c, "sym", "preview", gensym("symbol"), 0, "1.5");
    // "default" follows the attribute's own kind, whatever kind is passed.
    class_attr_addattr_parse(c, "f32", "legacydefault", gensym("long"), 0, "1 0.25");
    class_attr_addattr_format(c, "sym", "label", gensym("symbol"), 0, "s", gensym("A Label"));
    t_atom items[2] = {sym_atom("x"), sym_atom("y")};
    class_attr_addattr_atoms(c, "sym", "items", gensym("atom"), 0, 2, items);
    // A property for an attribute the class does not have is refused.
    EXPECT_EQ(class_attr_addattr_parse(c, "nosuch", "order", gensym("long"), 0, "1"), ERR_GENERIC);

    t_object *attr = class_attr_get(c, gensym("sym"));
    long argc = 0;
    t_atom *argv = nullptr;
    ASSERT_EQ(attr_getproperty(attr, gensym("enumvals"), &argc, &argv), ERR_NONE);
    ASSERT_EQ(argc, 4);
    EXPECT_EQ(atom_gettype(argv), A_SYM);
    EXPECT_EQ(atom_gettype(argv + 1), A_LONG);
    EXPECT_EQ(atom_gettype(argv + 2), A_FLOAT);
    EXPECT_EQ(atom_getsym(argv + 3), gensym("Two words"));
    ASSERT_EQ(attr_getproperty(attr, gensym("order"), &argc, &argv), ERR_NONE);
    EXPECT_EQ(atom_getlong(argv), 12);
    ASSERT_EQ(attr_getproperty(attr, gensym("preview"), &argc, &argv), ERR_NONE);
    EXPECT_EQ(atom_getsym(argv), gensym("1.5"));
    ASSERT_EQ(attr_getproperty(attr, gensym("label"), &argc, &argv), ERR_NONE);
    EXPECT_EQ(atom_getsym(argv), gensym("A Label"));
    ASSERT_EQ(attr_getproperty(attr, gensym("items"), &argc, &argv), ERR_NONE);
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(attr_getproperty(attr, gensym("absent"), &argc, &argv), ERR_GENERIC);

    ASSERT_EQ(
        attr_getproperty(class_attr_get(c, gensym("f32")), gensym("legacydefault"), &argc, &argv),
        ERR_NONE);
    ASSERT_EQ(argc, 2);
    // Both values are floats although long was passed above; read as long, 0.25 would have lost
    // its fraction.
    EXPECT_EQ(atom_gettype(argv), A_FLOAT);
    EXPECT_EQ(atom_getfloat(argv + 1), 0.25);
}

TEST(AttrClass, MarksOnOtherHostObjectsAndRefusedRegistrations)
{
    t_class *c = probe_class();
    // This attribute belongs to no class, so the test frees it itself. A mark added to it lands
    // among its own properties, where attr_getproperty finds it.
    t_object *marked = attribute_new_format("marked", gensym("long"), 0, "l", 3L);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(object_addattr_parse(marked, "undocumented", gensym("long"), 0, "1"), ERR_NONE);
    long argc = 0;
    t_atom *argv = nullptr;
    ASSERT_EQ(attr_getproperty(marked, gensym("undocumented"), &argc, &argv), ERR_NONE);
    EXPECT_EQ(atom_getlong(argv), 1);
    object_free(marked);

    probe *x = probe_make(nullptr);
    EXPECT_EQ(object_addattr_parse(&x->ob.b_ob, "introduced", gensym("symbol"), 0, "1.2.0"),
              ERR_NONE);
    object_free(x);

    // A field past the end of the record is refused.
    EXPECT_EQ(class_addattr(c, attr_offset_new("beyond", gensym("float64"), 0, nullptr, nullptr,
                                               sizeof(probe) - 4)),
              ERR_GENERIC);
    // The refused field starts 4 bytes before the end of the record but needs 8, so it would reach
    // 4 bytes past it. The refusal must also leave no entry under that name.
    EXPECT_EQ(class_attr_get(c, gensym("beyond")), nullptr);
    // An unknown kind gives no attribute object, and neither does an array of zero elements.
    EXPECT_EQ(attr_offset_new("bad", gensym("int16"), 0, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(attr_offset_array_new("bad", gensym("long"), 0, 0, nullptr, nullptr, 0, 0), nullptr);
    // Style marks and style aliases need an attribute that is already registered.
    EXPECT_EQ(class_attr_setstyle(c, "nosuch"), ERR_GENERIC);
    EXPECT_EQ(class_attr_style_alias(c, "nosuch", "alias", 0), ERR_GENERIC);
}

TEST(AttrDictionary, DefaultsFillWhatTheDictionaryLeavesOut)
{
    // Without a dictionary, every value below comes from a default.
    probe *x = probe_make(nullptr);
    EXPECT_EQ(x->l, 7);
    EXPECT_EQ(x->f64, 2.5);
    EXPECT_EQ(numbers_of(x, "arr"), (std::vector<double>{1, 2, 3})); // "defaultname"
    // Style colours without a default: the host's.
    EXPECT_EQ(numbers_of(x, "bgcolor"), (std::vector<double>{0.8, 0.8, 0.8, 1}));
    EXPECT_EQ(numbers_of(x, "textcolor"), (std::vector<double>{0, 0, 0, 1}));
    // A legacy default wins over the style default.
    EXPECT_EQ(numbers_of(x, "linecolor"), (std::vector<double>{0.33, 0.33, 0.33, 1}));
    EXPECT_EQ(jbox_get_fontname(&x->ob.b_ob), gensym("Sans"));
    EXPECT_EQ(jbox_get_fontsize(&x->ob.b_ob), 10.0);
    // The box's size has a default too, read here through its rectangle.
    EXPECT_EQ(hostra::box_get_rect(&x->ob.b_ob).width, 200.0);
    object_free(x);
}

TEST(AttrDictionary, DictionaryValuesWinInRegistrationOrder)
{
    t_dictionary *d = dictionary_new();
    // routed goes in before l, the reverse of their registration, so the order checks below can
    // tell registration order from dictionary order.
    dictionary_appendfloat(d, gensym("routed"), 4);
    dictionary_appendlong(d, gensym("l"), 11);
    dictionary_appendsym(d, gensym("nosuch"), gensym("ignored"));
    // A symbol under the name of a number attribute: the entry counts as present, which holds back
    // the default of 2.5, but it cannot be stored.
    dictionary_appendsym(d, gensym("f64"), gensym("wrongkind"));
    t_atom line[4] = {float_atom(0.1), float_atom(0.2), float_atom(0.3), float_atom(0.4)};
    dictionary_appendatoms(d, gensym("linecolor"), 4, line);
    t_atom rect[4] = {long_atom(5), long_atom(6), long_atom(300), long_atom(40)};
    dictionary_appendatoms(d, gensym("patching_rect"), 4, rect);

    // The box is built step by step here, so that what each step sets can be checked apart.
    probe *x = static_cast<probe *>(object_alloc(probe_class()));
    t_atom arg;
    atom_setobj(&arg, d);
    jbox_new(&x->ob, 0, 1, &arg);
    t_rect r = hostra::box_get_rect(&x->ob.b_ob);
    // jbox_new has already read the rectangle, before attr_dictionary_process runs.
    EXPECT_EQ(r.x, 5.0);
    EXPECT_EQ(r.width, 300.0);
    // Drops what jbox_new logged, so set_order holds only the two steps that follow.
    probe_log().clear();
    jbox_processlegacydefaults(&x->ob, d, 0);
    EXPECT_TRUE(probe_log().set_order.empty()); // linecolor is in the dictionary
    attr_dictionary_process(x, d);

    EXPECT_EQ(x->l, 11);
    EXPECT_EQ(x->routed, 8.0); // through its setter
    EXPECT_EQ(x->f64, 0.0);    // a symbol for a number: kept (no default applied)
    EXPECT_EQ(x->linecolor.green, 0.2);
    // Defaults first, then the dictionary, each in registration order.
    std::vector<t_symbol *> &order = probe_log().set_order;
    // Position of the first time an attribute was set, or the size of the log if it never was.
    auto pos = [&](const char *n) {
        return std::find(order.begin(), order.end(), gensym(n)) - order.begin();
    };
    EXPECT_LT(pos("arr"), pos("bgcolor"));
    // patching_rect is registered first of all, yet is set after bgcolor, because the pass over
    // the defaults ends before the dictionary's values are applied.
    EXPECT_LT(pos("bgcolor"), pos("patching_rect"));
    EXPECT_LT(pos("patching_rect"), pos("l"));
    EXPECT_LT(pos("l"), pos("routed"));
    // Set once: the default of 7 is not stored first and then overwritten by 11.
    EXPECT_EQ(std::count(order.begin(), order.end(), gensym("l")), 1);
    object_free(x);
    // The dictionary stays the test's own and is freed after the box that was filled from it.
    object_free(d);
}

} // namespace
