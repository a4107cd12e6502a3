// Atom printing: the text forms the runner's output lines are made of.
#include "app/atom_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

using hostra::app::float32_decimal;
using hostra::app::format_atom;
using hostra::app::format_atoms;
using hostra::app::format_float;
using hostra::app::format_float32;
using hostra::app::format_symbol;

// A finite number's text must not pass for an integer: 100.0 keeps its ".0", while 1e21 needs no
// point because the exponent already marks it. Negative zero keeps its sign.
TEST(AtomText, FloatsPrintShortestWithAPointOrExponent)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {100.0, "100.0"},  {0.25, "0.25"},      {1e-07, "1e-07"},   {0.1, "0.1"},
        {-3.0, "-3.0"},    {1e300, "1e+300"},   {0.0, "0.0"},       {-0.0, "-0.0"},
        {2.5, "2.5"},      {1e21, "1e+21"},     {5e-324, "5e-324"}, {1.0 / 3, "0.3333333333333333"},
        {INFINITY, "inf"}, {-INFINITY, "-inf"}, {NAN, "nan"},
    };
    // The texts are compared, not the numbers, so the NaN row can match although NaN never equals
    // itself.
    for (const Case &c : cases)
        EXPECT_EQ(format_float(c.value), c.text) << c.value;
}

TEST(AtomText, FloatTextReadsBackToTheSameDouble)
{
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; i++) {
        // Random bit patterns, rather than random numbers in a range, reach subnormals, both signs
        // and extreme exponents.
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // "inf" and "nan" contain neither a point nor an "e", so they would fail the last check
        // below.
        if (!std::isfinite(value))
            continue;
        std::string text = format_float(value);
        double back = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc()) << text;
        // from_chars reports success even when it stops early, so the end pointer has to show that
        // the whole text was used.
        ASSERT_EQ(end, text.data() + text.size()) << text;
        // Compares bits because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
    }
}

// Widened to double, 0.1f is about 0.10000000149, which format_float would spell out;
// format_float32 has to give "0.1". The literal 16777217.0f is already rounded to 16777216 when
// compiled, as a float has 24 significant bits.
TEST(AtomText, SingleFloatsPrintAsTheirShortestDecimal)
{
    struct Case {
        double value; // what a float attribute hands out: a float widened
        const char *text;
    } cases[] = {
        {0.1f, "0.1"},
        {0.7f, "0.7"},
        {333.3f, "333.3"},
        {0.01f, "0.01"},
        {1000.0f, "1000.0"},
        {-0.3f, "-0.3"},
        {1e-7f, "1e-07"},
        {16777217.0f, "16777216.0"},
        {3.4028235e38f, "3.4028235e+38"},
        {0.0f, "0.0"},
        {INFINITY, "inf"},
        {NAN, "nan"},
        // A double that is no float is narrowed first.
        {0.1, "0.1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(format_float32(c.value), c.text) << c.value;
}

// What a patch file stores for a float: the double its short text reads as,
// which narrows back to the very same float.
TEST(AtomText, SingleFloatDecimalsNarrowBackToTheSameFloat)
{
    std::mt19937 random(11);
    for (int i = 0; i < 20000; i++) {
        uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        double stored = float32_decimal(value);
        float back = static_cast<float>(stored);
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << format_float32(value);
        // Both printing paths must agree: for 0.1f the stored double is 0.1, not the widened
        // float, so format_float also gives "0.1".
        ASSERT_EQ(format_float(stored), format_float32(value)) << format_float32(value);
    }
}

// Quotes are needed for empty text, whitespace and anything that reads as a number, such as "12"
// or "2.". A backslash alone does not call for them, but inside quotes it is escaped, as a quote
// mark is.
TEST(AtomText, SymbolsAreQuotedOnlyWhenTheyWouldNotReadBack)
{
    struct Case {
        const char *symbol;
        const char *text;
    } cases[] = {
        {"abc", "abc"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a \"\\", "\"a \\\"\\\\\""},
        {"12", "\"12\""},
        {"-3", "\"-3\""},
        {"1.5", "\"1.5\""},
        {"2.", "\"2.\""},
        {"1e3", "\"1e3\""},
        {"1a", "1a"},
        {"e5", "e5"},
        {"-", "-"},
        {".", "."},
        {"inf", "inf"},
        {"back\\slash", "back\\slash"},
        {"#PD", "#PD"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(format_symbol(c.symbol), c.text) << c.symbol;
}

TEST(AtomText, AtomsPrintByKindJoinedBySpaces)
{
    t_atom atoms[5];
    atom_setlong(&atoms[0], 42);
    atom_setlong(&atoms[1], -7);
    atom_setfloat(&atoms[2], 1.0);
    atom_setsym(&atoms[3], gensym("hello world"));
    atoms[4].a_type = A_OBJ;
    // The object is null, so printing has to go by the atom's type alone.
    atoms[4].a_w.w_obj = nullptr;
    EXPECT_EQ(format_atom(atoms[0]), "42");
    EXPECT_EQ(format_atom(atoms[4]), "<object>");
    EXPECT_EQ(format_atoms(5, atoms), "42 -7 1.0 \"hello world\" <object>");
    // With a count of zero the null array must not be read.
    EXPECT_EQ(format_atoms(0, nullptr), "");
}
