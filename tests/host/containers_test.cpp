// Linklist, hashtab, dictionary and binbuf behaviour: ordering, ownership
// (what is freed when) and cloning.
#include "host_fixture.h"

using namespace host_test;

namespace {

// Exercises the list, table, dictionary, view and line-buffer calls and checks them by the values
// read back and by how many elements were freed. The elements of lists and tables are Counted
// objects, whose payload is read with value_of and whose release bumps counted_frees. That counter
// is shared by the whole program and the fixture does not reset it, so a test that compares
// absolute counts zeroes it first. The two callbacks are handed to the list as ordering and match
// functions, and values() turns a list into a vector so that contents and order are compared in
// one expectation.
long value_less(void *a, void *b) { return value_of(a) / 10 < value_of(b) / 10; }
// The second argument is the pointer given to linklist_findfirst, so it must point at a long that
// is alive during the search. The comparison is strict: with a limit of 5, an element of 5 does
// not match.
long value_above(void *e, void *limit) { return value_of(e) > *static_cast<long *>(limit); }

// Casts each element to Counted without a check, so the list may hold nothing else. The result
// holds plain numbers and stays usable after the list is freed.
std::vector<long> values(t_linklist *ll)
{
    std::vector<long> out;
    for (t_atom_long i = 0; i < linklist_getsize(ll); ++i)
        out.push_back(value_of(linklist_getindex(ll, i)));
    return out;
}

class Containers : public HostTest {};

TEST_F(Containers, SortedInsertReturnsTheIndexAndKeepsOrder)
{
    // value_less compares by tens: 50, 10, 30 go in as 10, 30, 50.
    t_linklist *ll = linklist_new();
    EXPECT_EQ(linklist_insert_sorted(ll, counted_new(50), value_less), 0);
    // The result is the index where the element landed: 10 goes in front of 50 at 0, then 30 goes
    // between them at 1.
    EXPECT_EQ(linklist_insert_sorted(ll, counted_new(10), value_less), 0);
    EXPECT_EQ(linklist_insert_sorted(ll, counted_new(30), value_less), 1);
    EXPECT_EQ(values(ll), (std::vector<long>{10, 30, 50}));
    object_free(ll);
}

TEST_F(Containers, SortedInsertPutsTiesAfterEqualsInInsertionOrder)
{
    t_linklist *ll = linklist_new();
    // 20 is already in the list when 12 and 13 arrive, so they must pass in front of it and still
    // stay behind 11. 5 has tens of 0 and goes to the front.
    for (long v : {11, 20, 12, 13, 5})
        linklist_insert_sorted(ll, counted_new(v), value_less);
    // 11, 12, 13 are equal under value_less (same tens): they keep their
    // insertion order, after one another.
    EXPECT_EQ(values(ll), (std::vector<long>{5, 11, 12, 13, 20}));
    object_free(ll);
}

TEST_F(Containers, FindFirstYieldsTheFirstMatchOrNone)
{
    t_linklist *ll = linklist_new();
    for (long v : {1, 5, 7, 9})
        linklist_append(ll, counted_new(v));
    void *found = nullptr;
    long limit = 5;
    // 1 and 5 are not above 5, so the first match is 7 at index 2.
    EXPECT_EQ(linklist_findfirst(ll, &found, value_above, &limit), 2);
    EXPECT_EQ(value_of(found), 7);
    limit = 9;
    // found still points at the element 7 from the search before, so the null check below shows
    // that a miss overwrites the output.
    EXPECT_EQ(linklist_findfirst(ll, &found, value_above, &limit), -1);
    EXPECT_EQ(found, nullptr);
    object_free(ll);
}

TEST_F(Containers, LinklistFreesWhatItDeletesUnlessNofree)
{
    counted_frees = 0;
    t_linklist *ll = linklist_new();
    Counted *kept = counted_new(2);
    for (void *o :
         {(void *)counted_new(1), (void *)kept, (void *)counted_new(3), (void *)counted_new(4)})
        linklist_append(ll, o);

    EXPECT_EQ(linklist_chuckindex(ll, 1), kept); // removed, not freed
    EXPECT_EQ(counted_frees, 0);
    // Success is reported as 0, not as the index. The chucked element has already left, so index 0
    // is the element 1 and the list keeps 3 and 4.
    EXPECT_EQ(linklist_deleteindex(ll, 0), 0);
    EXPECT_EQ(counted_frees, 1);
    // Two elements are left, so index 5 is out of range: the call returns -1 and removes nothing.
    EXPECT_EQ(linklist_deleteindex(ll, 5), -1);
    EXPECT_EQ(linklist_getindex(ll, -1), nullptr);
    EXPECT_EQ(values(ll), (std::vector<long>{3, 4}));
    linklist_clear(ll);
    // One free from the delete above plus the two elements cleared here makes 3.
    EXPECT_EQ(counted_frees, 3);
    EXPECT_EQ(linklist_getsize(ll), 0);

    // The flag is set while the list is empty, so it covers just the element appended next.
    // Neither the clear nor freeing the list releases kept, which leaves the count at 3 until the
    // test frees it.
    linklist_flags(ll, LINKLIST_NOFREE);
    linklist_append(ll, kept);
    linklist_clear(ll);
    object_free(ll);
    EXPECT_EQ(counted_frees, 3);
    object_free(kept);
    EXPECT_EQ(counted_frees, 4);
}

// Inserts and removals at pseudo-random places across many blocks of the
// list, checked after each round against a plain vector doing the same.
TEST_F(Containers, LinklistMatchesAVectorUnderScatteredInsertsAndRemovals)
{
    t_linklist *ll = linklist_new();
    // Elements leave the list and some come back later, so made is their owner and the list must
    // not free them.
    linklist_flags(ll, LINKLIST_NOFREE);
    std::vector<long> oracle;
    std::vector<Counted *> made;
    unsigned seed = 12345;
    // A fixed seed makes each run take the same places, so a failure can be repeated. The unsigned
    // product wraps by definition, and the shift drops the low bits, which repeat quickly in this
    // kind of generator.
    auto next = [&seed](size_t bound) {
        seed = seed * 1103515245u + 12345u;
        return size_t((seed >> 8) % bound);
    };
    for (int round = 0; round < 6; ++round) {
        // Grow to about 5000 elements, then shrink to about 1000.
        while (oracle.size() < 5000) {
            // The added 1 makes the position just past the last element possible, where the insert
            // acts as an append.
            size_t at = next(oracle.size() + 1);
            // The value is the element's own position in made, which the refill further down
            // relies on. The first round creates 5000 elements and the five later ones 4000 each,
            // 25000 in all.
            Counted *c = counted_new(long(made.size()));
            made.push_back(c);
            ASSERT_EQ(linklist_insertindex(ll, c, t_atom_long(at)), t_atom_long(at));
            oracle.insert(oracle.begin() + long(at), c->value);
        }
        ASSERT_EQ(values(ll), oracle);
        while (oracle.size() > 1000) {
            // No added 1 here: a removal needs an existing element, so the largest index is size -
            // 1.
            size_t at = next(oracle.size());
            void *o = linklist_chuckindex(ll, t_atom_long(at));
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(value_of(o), oracle[at]);
            oracle.erase(oracle.begin() + long(at));
        }
        ASSERT_EQ(values(ll), oracle);
        EXPECT_EQ(linklist_getindex(ll, t_atom_long(oracle.size())), nullptr);
    }
    // Emptied from the front, then refilled by appends.
    while (!oracle.empty()) {
        linklist_chuckindex(ll, 0);
        oracle.erase(oracle.begin());
    }
    EXPECT_EQ(linklist_getsize(ll), 0);
    for (long v = 0; v < 3000; ++v) {
        // made[v] carries the value v, so the vector can be fed with v itself. The list is empty
        // at this point, so no element is in it twice.
        linklist_append(ll, made[size_t(v)]);
        oracle.push_back(v);
    }
    EXPECT_EQ(values(ll), oracle);
    object_free(ll);
    // The list left its elements alone, so this loop releases each one exactly once, whether or
    // not it was in the list at the end.
    for (Counted *c : made)
        object_free(c);
}

TEST_F(Containers, LinklistCloneCopiesEveryElement)
{
    t_linklist *ll = linklist_new();
    for (long v : {4, 8})
        linklist_append(ll, counted_new(v));
    t_linklist *copy = linklist_clone(ll);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(values(copy), (std::vector<long>{4, 8}));
    // Equal values at different addresses show that the elements were cloned and not shared.
    EXPECT_NE(linklist_getindex(copy, 0), linklist_getindex(ll, 0));
    // object_clone on the list itself makes an independent list too.
    auto *again = reinterpret_cast<t_linklist *>(object_clone(reinterpret_cast<t_object *>(ll)));
    ASSERT_NE(again, nullptr);
    // The original goes first: if a clone still shared its elements, the reads below would touch
    // freed memory.
    object_free(ll);
    EXPECT_EQ(values(copy), (std::vector<long>{4, 8}));
    EXPECT_EQ(values(again), (std::vector<long>{4, 8}));
    object_free(copy);
    object_free(again);
}

TEST_F(Containers, HashtabKeepsInsertionOrderAndFreesReplacedValues)
{
    counted_frees = 0;
    t_hashtab *h = hashtab_new(0);
    hashtab_store(h, gensym("b"), &counted_new(1)->ob);
    hashtab_store(h, gensym("a"), &counted_new(2)->ob);
    hashtab_store(h, gensym("c"), &counted_new(3)->ob);
    hashtab_store(h, gensym("b"), &counted_new(4)->ob); // replaces in place
    // Storing under an existing key frees the old value, here the element 1, while b keeps its
    // place ahead of c.
    EXPECT_EQ(counted_frees, 1);
    EXPECT_EQ(hashtab_delete(h, gensym("a")), ERR_NONE);
    EXPECT_EQ(counted_frees, 2);

    long count = 0;
    t_symbol **keys = nullptr;
    ASSERT_EQ(hashtab_getkeys(h, &count, &keys), ERR_NONE);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(keys[0], gensym("b"));
    EXPECT_EQ(keys[1], gensym("c"));
    // The key array belongs to the caller, so it is released here; the symbols in it are not.
    sysmem_freeptr(keys);

    t_object *val = nullptr;
    EXPECT_EQ(hashtab_lookup(h, gensym("b"), &val), ERR_NONE);
    EXPECT_EQ(value_of(val), 4);
    // val still holds the element 4 from the lookup before, so the next check shows that a miss
    // resets it to null.
    EXPECT_EQ(hashtab_lookup(h, gensym("a"), &val), ERR_GENERIC);
    EXPECT_EQ(val, nullptr);
    object_free(h);
    // Two frees so far plus the remaining values 4 and 3 makes 4.
    EXPECT_EQ(counted_frees, 4);

    Counted *mine = counted_new(5);
    t_hashtab *borrowing = hashtab_new(0);
    // With this flag the table only borrows its values, so mine outlives it and is freed by the
    // test.
    hashtab_flags(borrowing, HASHTAB_NOFREE);
    hashtab_store(borrowing, gensym("x"), &mine->ob);
    object_free(borrowing);
    EXPECT_EQ(counted_frees, 4);
    object_free(mine);
}

TEST_F(Containers, DictionaryReplacesInPlaceAndCopiesAtoms)
{
    t_dictionary *d = dictionary_new();
    t_atom in[2];
    atom_setlong(in, 1);
    atom_setsym(in + 1, gensym("one"));
    dictionary_appendatoms(d, gensym("first"), 2, in);
    dictionary_appendfloat(d, gensym("second"), 2.5);
    // The new entry has one atom where the old had two, so the replacement also changes the
    // entry's length.
    dictionary_appendlong(d, gensym("first"), 7); // replaced, order kept
    atom_setlong(in, 99);                         // the dictionary has its own copy

    long count = 0;
    t_symbol **keys = nullptr;
    dictionary_getkeys(d, &count, &keys);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(keys[0], gensym("first"));
    EXPECT_EQ(keys[1], gensym("second"));
    sysmem_freeptr(keys);

    t_atom_long l = 0;
    double f = 0;
    EXPECT_EQ(dictionary_getlong(d, gensym("first"), &l), ERR_NONE);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(dictionary_getfloat(d, gensym("second"), &f), ERR_NONE);
    EXPECT_EQ(f, 2.5);
    // Both outputs start with non-empty values so that the checks below prove that a miss clears
    // them.
    long argc = 5;
    t_atom *argv = in;
    EXPECT_EQ(dictionary_getatoms(d, gensym("none"), &argc, &argv), ERR_GENERIC);
    EXPECT_EQ(argc, 0);
    EXPECT_EQ(argv, nullptr);
    EXPECT_EQ(dictionary_deleteentry(d, gensym("first")), ERR_NONE);
    EXPECT_EQ(dictionary_getentrycount(d), 1);
    EXPECT_FALSE(dictionary_hasentry(d, gensym("first")));
    object_free(d);
}

TEST_F(Containers, DictionaryOwnsSubDictionariesAndClonesDeeply)
{
    t_dictionary *d = dictionary_new();
    t_dictionary *sub = dictionary_new();
    dictionary_appendlong(sub, gensym("n"), 1);
    // From here on d owns sub. The local pointer stays valid only as long as the entry does, and
    // the test must not free it.
    dictionary_appenddictionary(d, gensym("sub"), sub);
    EXPECT_TRUE(object_isdictionary(sub));
    t_linklist *not_a_dictionary = linklist_new();
    EXPECT_FALSE(object_isdictionary(not_a_dictionary));
    object_free(not_a_dictionary);

    // Storing an entry's own atoms back under its key keeps the sub alive.
    long argc = 0;
    t_atom *argv = nullptr;
    dictionary_getatoms(d, gensym("sub"), &argc, &argv);
    std::vector<t_atom> same(argv, argv + argc);
    // Replacing an entry normally frees the object it held. Here the old and the new atom name the
    // same sub, so freeing it would leave the entry dangling.
    dictionary_appendatoms(d, gensym("sub"), argc, same.data());

    t_dictionary *copy = dictionary_clone(d);
    ASSERT_NE(copy, nullptr);
    t_dictionary *copied_sub = nullptr;
    ASSERT_EQ(dictionary_getdictionary(copy, gensym("sub"), &copied_sub), ERR_NONE);
    EXPECT_NE(copied_sub, sub);
    // Writing 2 into the copy and still reading 1 from sub shows that the two share no entries.
    dictionary_appendlong(copied_sub, gensym("n"), 2);
    t_atom_long n = 0;
    dictionary_getlong(sub, gensym("n"), &n);
    EXPECT_EQ(n, 1);
    // Refused: a dictionary inside itself would free itself.
    EXPECT_NE(dictionary_appenddictionary(d, gensym("self"), d), ERR_NONE);
    object_free(d); // frees sub (the sanitizer build checks nothing is left)
    object_free(copy);
}

// A view reads borrowed atoms as a dictionary would, refuses every change,
// owns nothing (its block goes without freeing what it points at) and
// clones into an ordinary dictionary.
TEST_F(Containers, DictionaryViewsReadBorrowedAtomsAndOwnNothing)
{
    t_dictionary *held = dictionary_new();
    dictionary_appendlong(held, gensym("n"), 3);
    t_atom numbers[2], name, inner;
    atom_setlong(numbers, 7);
    atom_setfloat(numbers + 1, 0.5);
    atom_setsym(&name, gensym("add"));
    atom_setobj(&inner, held);
    // Room for two views, at slots 0 and 1, which is why slot 2 is refused below.
    hostra::DictionaryViews *block = hostra::dictionary_views_new(2);
    ASSERT_NE(block, nullptr);
    hostra::ViewEntry line[] = {{gensym("message"), 1, &name}, {gensym("args"), 2, numbers}};
    // The inner view is made first because the outer one needs an atom that points at it. The
    // slots may be filled in either order.
    t_dictionary *v = hostra::dictionary_view(block, 1, line, 2);
    t_atom line_atom;
    atom_setobj(&line_atom, v);
    hostra::ViewEntry top[] = {{gensym("lines"), 1, &line_atom}, {gensym("held"), 1, &inner}};
    t_dictionary *d = hostra::dictionary_view(block, 0, top, 2);
    EXPECT_EQ(hostra::dictionary_view(block, 2, top, 1), nullptr);

    EXPECT_TRUE(object_isdictionary(v));
    t_symbol *msg = nullptr;
    ASSERT_EQ(dictionary_getsym(v, gensym("message"), &msg), ERR_NONE);
    EXPECT_EQ(msg, gensym("add"));
    long argc = 0;
    t_atom *argv = nullptr;
    ASSERT_EQ(dictionary_getatoms(v, gensym("args"), &argc, &argv), ERR_NONE);
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(argv, numbers); // read in place
    t_atom_long n = 0;
    // The entry holds two atoms; asking for a single long reads the first, 7.
    EXPECT_EQ(dictionary_getlong(v, gensym("args"), &n), ERR_NONE);
    EXPECT_EQ(n, 7);
    EXPECT_FALSE(dictionary_hasentry(v, gensym("lines")));
    EXPECT_EQ(dictionary_getentrycount(d), 2);
    long count = 0;
    t_symbol **keys = nullptr;
    ASSERT_EQ(dictionary_getkeys(d, &count, &keys), ERR_NONE);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(keys[0], gensym("lines"));
    EXPECT_EQ(keys[1], gensym("held"));
    sysmem_freeptr(keys);

    // A refused change returns ERR_INVALID_PTR, unlike the ERR_GENERIC of a missing key, and
    // leaves the entry count at 2.
    EXPECT_EQ(dictionary_appendlong(v, gensym("args"), 1), ERR_INVALID_PTR);
    EXPECT_EQ(dictionary_deleteentry(d, gensym("held")), ERR_INVALID_PTR);
    EXPECT_EQ(dictionary_getentrycount(d), 2);

    // The clone copies the line view and the held dictionary deeply.
    t_dictionary *copy = dictionary_clone(d);
    ASSERT_NE(copy, nullptr);
    t_dictionary *held_copy = nullptr;
    ASSERT_EQ(dictionary_getdictionary(copy, gensym("held"), &held_copy), ERR_NONE);
    EXPECT_NE(held_copy, held);
    ASSERT_EQ(dictionary_getatoms(copy, gensym("lines"), &argc, &argv), ERR_NONE);
    ASSERT_EQ(argc, 1);
    auto *line_copy = reinterpret_cast<t_dictionary *>(atom_getobj(argv));
    EXPECT_NE(line_copy, v);
    ASSERT_EQ(dictionary_getatoms(line_copy, gensym("args"), &argc, &argv), ERR_NONE);
    EXPECT_NE(argv, numbers);
    EXPECT_EQ(atom_getfloat(argv + 1), 0.5);
    object_free(copy);

    // Frees both views at once; they are not freed one by one. held is still alive here and stays
    // the test's to free.
    hostra::dictionary_views_free(block);
    // What the views pointed at is still there (the sanitizer build would
    // report a use after free or a double free).
    EXPECT_EQ(dictionary_getlong(held, gensym("n"), &n), ERR_NONE);
    EXPECT_EQ(n, 3);
    object_free(held);
}

TEST_F(Containers, BinbufKeepsLinesWithTheLeadingSymbol)
{
    t_binbuf *b = binbuf_new();
    t_atom a[2];
    atom_setlong(a, 3);
    atom_setfloat(a + 1, 0.5);
    // A symbol becomes the first atom of its line, while the null one below adds nothing, so the
    // lines read "go 3 0.5" and "3". The leading space in the expected texts comes from
    // atoms_text.
    binbuf_insert(b, gensym("go"), 2, a);
    binbuf_insert(b, nullptr, 1, a);
    EXPECT_TRUE(object_isbinbuf(b));
    ASSERT_EQ(binbuf_getlinecount(b), 2);
    long argc = 0;
    t_atom *argv = nullptr;
    ASSERT_EQ(binbuf_getline(b, 0, &argc, &argv), ERR_NONE);
    EXPECT_EQ(atoms_text(argc, argv), " go 3 0.5");
    ASSERT_EQ(binbuf_getline(b, 1, &argc, &argv), ERR_NONE);
    EXPECT_EQ(atoms_text(argc, argv), " 3");
    // Two lines have indexes 0 and 1, so 2 is already past the end.
    EXPECT_EQ(binbuf_getline(b, 2, &argc, &argv), ERR_GENERIC);
    binbuf_clear(b);
    EXPECT_EQ(binbuf_getlinecount(b), 0);
    object_free(b);
}

} // namespace
