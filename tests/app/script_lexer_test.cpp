// The script lexer: words, quotes, comments and atom literals.
#include "app/script_lexer.h"

#include <gtest/gtest.h>

#include <cmath>

using hostra::app::lex_line;
using hostra::app::number_kind;
using hostra::app::NumberKind;
using hostra::app::Word;
using hostra::app::word_to_atom;

// Checks the script lexer one line or one word at a time. lex_line splits a line into words that
// carry their text and a quoted flag, and number_kind and word_to_atom settle what a single word
// stands for. The splitting tests reduce the words to plain strings with texts and check the
// quoted flag apart, because that flag later decides whether "12" becomes a number or a symbol.
static std::vector<std::string> texts(const std::vector<Word> &words)
{
    std::vector<std::string> out;
    for (const Word &w : words)
        out.push_back(w.text);
    return out;
}

TEST(ScriptLexer, SplitsWordsOnSpacesAndTabs)
{
    std::vector<Word> words;
    std::string error;
    // Runs of blanks, a tab and the trailing carriage return all separate words without yielding
    // empty ones, so a line with a CRLF ending gives the same five words.
    ASSERT_TRUE(lex_line("  new e\tenvel   @domain 1000 \r", &words, &error));
    EXPECT_EQ(texts(words), (std::vector<std::string>{"new", "e", "envel", "@domain", "1000"}));
    for (const Word &w : words)
        EXPECT_FALSE(w.quoted);
}

TEST(ScriptLexer, QuotedWordsHoldSpacesAndEscapes)
{
    std::vector<Word> words;
    std::string error;
    // The raw string hands the backslashes to the lexer as written.
    ASSERT_TRUE(lex_line(R"(send "my name" set "a \"b\" \\ c" "" "x\n")", &words, &error));
    ASSERT_EQ(words.size(), 6u);
    EXPECT_EQ(words[1].text, "my name");
    EXPECT_TRUE(words[1].quoted);
    EXPECT_EQ(words[3].text, R"(a "b" \ c)");
    // An empty pair of quotes is still a word; dropping it would make the count above five.
    EXPECT_EQ(words[4].text, "");
    EXPECT_TRUE(words[4].quoted);
    EXPECT_EQ(words[5].text, R"(x\n)") << "other backslashes stay";
}

TEST(ScriptLexer, CommentAndBlankLinesGiveNoWords)
{
    // Starts with a stale word, so a lex_line that only appended would fail on the first comment
    // line.
    std::vector<Word> words{Word{"stale", false}};
    std::string error;
    for (const char *line : {"# a comment", "   # indented comment", "", "   ", "#"}) {
        ASSERT_TRUE(lex_line(line, &words, &error)) << line;
        EXPECT_TRUE(words.empty()) << line;
    }
    // A # opens a comment only as the first thing on a line after blanks; later it is ordinary
    // text, alone or inside a word.
    ASSERT_TRUE(lex_line("send #PD bang # not a comment", &words, &error));
    EXPECT_EQ(texts(words),
              (std::vector<std::string>{"send", "#PD", "bang", "#", "not", "a", "comment"}));
}

TEST(ScriptLexer, BadQuotesAreErrors)
{
    std::vector<Word> words;
    // In turn: a quote never closed, a last quote that is escaped and so closes nothing, and text
    // directly after a closing quote.
    for (const char *line : {R"(e set "open)", R"(e set "ends in escape\")", R"("a"b)"}) {
        std::string error;
        EXPECT_FALSE(lex_line(line, &words, &error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    std::string error;
    lex_line(R"(e set "open)", &words, &error);
    EXPECT_EQ(error, "unterminated quote");
}

TEST(ScriptLexer, NumberLiteralRules)
{
    // A real needs a point or an exponent, a digit on at least one side of the point, and digits
    // after the e. The whole word must match, so "12abc" is no number, and neither are the hex,
    // inf and nan forms that strtod would take.
    struct Case {
        const char *text;
        NumberKind kind;
    } cases[] = {
        {"12", NumberKind::integer},   {"-3", NumberKind::integer}, {"+4", NumberKind::integer},
        {"0", NumberKind::integer},    {"1.5", NumberKind::real},   {"2.", NumberKind::real},
        {".5", NumberKind::real},      {"-.5", NumberKind::real},   {"1e3", NumberKind::real},
        {"-2.5E-3", NumberKind::real}, {"1e+5", NumberKind::real},  {"1e", NumberKind::none},
        {"e3", NumberKind::none},      {".", NumberKind::none},     {"-", NumberKind::none},
        {"1.2.3", NumberKind::none},   {"0x10", NumberKind::none},  {"--1", NumberKind::none},
        {"inf", NumberKind::none},     {"nan", NumberKind::none},   {"12abc", NumberKind::none},
        {"", NumberKind::none},        {"1e3.5", NumberKind::none}, {".e3", NumberKind::none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(number_kind(c.text), c.kind) << '"' << c.text << '"';
}

TEST(ScriptLexer, WordsBecomeAtomsByTheLiteralRules)
{
    t_atom a = word_to_atom({"12", false});
    ASSERT_EQ(a.a_type, A_LONG);
    EXPECT_EQ(a.a_w.w_long, 12);

    a = word_to_atom({"+4", false});
    ASSERT_EQ(a.a_type, A_LONG);
    EXPECT_EQ(a.a_w.w_long, 4);

    a = word_to_atom({"2.", false});
    ASSERT_EQ(a.a_type, A_FLOAT);
    EXPECT_EQ(a.a_w.w_float, 2.0);

    a = word_to_atom({"-2.5E-3", false});
    ASSERT_EQ(a.a_type, A_FLOAT);
    EXPECT_EQ(a.a_w.w_float, -0.0025);

    // A real out of range is no error: too large gives infinity, and too small, as below, gives
    // zero.
    a = word_to_atom({"1e999", false});
    ASSERT_EQ(a.a_type, A_FLOAT);
    EXPECT_EQ(a.a_w.w_float, INFINITY);

    a = word_to_atom({"1e-999", false});
    ASSERT_EQ(a.a_type, A_FLOAT);
    EXPECT_EQ(a.a_w.w_float, 0.0);

    a = word_to_atom({"99999999999999999999", false});
    ASSERT_EQ(a.a_type, A_FLOAT) << "too large for a long";
    // Twenty digits pass the largest 64-bit long, about 9.2e18, so the value becomes the nearest
    // double, 1e20.
    EXPECT_EQ(a.a_w.w_float, 1e20);

    a = word_to_atom({"12", true});
    ASSERT_EQ(a.a_type, A_SYM) << "a quoted number is a symbol";
    EXPECT_EQ(a.a_w.w_sym, gensym("12"));

    a = word_to_atom({"foo", false});
    ASSERT_EQ(a.a_type, A_SYM);
    EXPECT_EQ(a.a_w.w_sym, gensym("foo"));
}
