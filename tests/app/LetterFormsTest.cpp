#include "app/LetterForms.h"

#include "app/TextUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pelluvia
{
namespace
{

TEST(LetterFormsTest, ShapedArabicFoldsBackToItsLetters)
{
    const struct Case
    {
        const char* what;
        std::u16string text;
        bool shaped;
    } cases[] = {
        // Shaped: reh isolated, alef isolated, ain initial, yeh final.
        {"shepherd", u"\u0631\u0627\u0639\u064A", true},
        // Shaped: seen initial, the lam-alef ligature, meem isolated: four letters in three units.
        {"peace, with lam-alef", u"\u0633\u0644\u0627\u0645", true},
        {"a word with a vowel mark", u"\u0631\u064E\u0628\u0651", true},
        {"Latin stays", u"LAMB", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::u16string shaped = TextUtils::PreprocessText(c.text, "ar");
        EXPECT_EQ(shaped != c.text, c.shaped) << "the case reaches the games shaped or as written";
        EXPECT_EQ(LetterForms::Base(shaped), c.text);
    }
    EXPECT_EQ(LetterForms::Base(u""), u"");
}

// A jumble shaped on its own takes its word's letter forms, so sorting it can spell the word.
TEST(LetterFormsTest, AJumbleTakesTheFormsOfItsWord)
{
    const std::u16string word = TextUtils::PreprocessText(u"\u0647\u0648", "ar");
    const std::u16string jumble = TextUtils::PreprocessText(u"\u0648\u0647", "ar");
    ASSERT_NE(jumble, std::u16string({word[1], word[0]})) << "shaped apart, the forms differ";
    EXPECT_EQ(LetterForms::InFormsOf(jumble, word), std::u16string({word[1], word[0]}));
    // Two of one letter take the word's units in turn.
    const std::u16string life = TextUtils::PreprocessText(u"\u0627\u0644\u062D\u064A\u0627\u0629", "ar");
    const std::u16string mixed = TextUtils::PreprocessText(u"\u0627\u064A\u0627\u0644\u0629\u062D", "ar");
    const std::u16string taken = LetterForms::InFormsOf(mixed, life);
    EXPECT_EQ(LetterForms::Base(taken), LetterForms::Base(mixed));
    std::u16string sortedTaken = taken;
    std::u16string sortedLife = life;
    std::sort(sortedTaken.begin(), sortedTaken.end());
    std::sort(sortedLife.begin(), sortedLife.end());
    EXPECT_EQ(sortedTaken, sortedLife);
    // Not a rearrangement: unchanged.
    EXPECT_EQ(LetterForms::InFormsOf(u"ab", u"ac"), u"ab");
    EXPECT_EQ(LetterForms::InFormsOf(u"abc", u"ab"), u"abc");
}

TEST(LetterFormsTest, OneLetterFoldsAndStandsAloneInItsIsolatedForm)
{
    const struct Case
    {
        const char* what;
        char16_t letter;
        char16_t base;
        std::u16string isolated;
    } cases[] = {
        {"reh", u'\u0631', u'\u0631', u"\uFEAD"},
        {"reh in its final form", u'\uFEAE', u'\u0631', u"\uFEAD"},
        {"ain in its medial form", u'\uFECC', u'\u0639', u"\uFEC9"},
        {"beh in its initial form", u'\uFE91', u'\u0628', u"\uFE8F"},
        // Two letters in one unit: neither one base letter nor a letter with forms of its own.
        {"the lam-alef ligature", u'\uFEFB', u'\uFEFB', u"\uFEFB"},
        {"the lam-alef ligature in its final form", u'\uFEFC', u'\uFEFC', u"\uFEFB"},
        {"the lam-hamza-alef ligature in its final form", u'\uFEF8', u'\uFEF8', u"\uFEF7"},
        {"a Latin letter", u'L', u'L', u"L"},
        {"a Cyrillic letter", u'\u0416', u'\u0416', u"\u0416"},
        {"an Arabic-Indic digit", u'\u0663', u'\u0663', u"\u0663"},
        {"a space", u' ', u' ', u" "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LetterForms::BaseLetter(c.letter), c.base);
        EXPECT_EQ(LetterForms::Isolated(c.letter), c.isolated);
    }
}

// A letter cut out of its shaped word for a cell, key or tile of its own stands in its isolated
// form, whatever its place in the word, and stays the word's own letter.
TEST(LetterFormsTest, ALetterTakenOutOfItsWordStandsAlone)
{
    const struct Case
    {
        const char* what;
        std::u16string word;
        std::size_t at;
        char16_t isolated;
    } cases[] = {
        // "wept": beh initial, kaf medial, alef maksura final, which has no dots in any form.
        {"beh at the start", u"\u0628\u0643\u0649", 0, u'\uFE8F'},
        {"kaf in the middle", u"\u0628\u0643\u0649", 1, u'\uFED9'},
        {"alef maksura at the end", u"\u0628\u0643\u0649", 2, u'\uFEEF'},
        // "Jesus": yeh initial keeps its dots alone; seen medial.
        {"yeh at the start", u"\u064A\u0633\u0648\u0639", 0, u'\uFEF1'},
        {"seen in the middle", u"\u064A\u0633\u0648\u0639", 1, u'\uFEB1'},
        // "prophet": yeh final is yeh, not alef maksura.
        {"yeh at the end", u"\u0646\u0628\u064A", 2, u'\uFEF1'},
        // "love": hah and beh medial, teh marbuta final.
        {"hah in the middle", u"\u0645\u062D\u0628\u0629", 1, u'\uFEA1'},
        {"teh marbuta at the end", u"\u0645\u062D\u0628\u0629", 3, u'\uFE93'},
        {"ain at the end", u"\u0633\u0645\u0639", 2, u'\uFEC9'},
        // "peace": the lam-alef ligature joined to the seen before it stays one tile.
        {"lam-alef after a joining letter", u"\u0633\u0644\u0627\u0645", 1, u'\uFEFB'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::u16string shaped = TextUtils::PreprocessText(c.word, "ar");
        ASSERT_LT(c.at, shaped.size());
        const std::u16string apart = LetterForms::Apart(shaped);
        ASSERT_EQ(apart.size(), shaped.size()) << "one unit for one unit";
        EXPECT_EQ(apart[c.at], c.isolated);
        EXPECT_EQ(LetterForms::Isolated(shaped[c.at]), std::u16string(1, c.isolated));
    }
    EXPECT_EQ(LetterForms::Apart(u"JONAH, 3."), u"JONAH, 3.") << "other letters and marks stay";
}

// A word shown a letter to a box keeps its letters joined: each letter takes the form its
// neighbours in the word give it, one unit for one unit.
TEST(LetterFormsTest, EachLetterOfAWordTakesItsJoinedForm)
{
    const struct Case
    {
        const char* what;
        std::u16string word;
        std::u16string joined;
        bool joins = true;
    } cases[] = {
        // Reh and alef join nothing on their left: both stand alone; ain initial, yeh final.
        {"shepherd", u"\u0631\u0627\u0639\u064A", u"\uFEAD\uFE8D\uFECB\uFEF2"},
        // Seen initial, lam medial, alef final (no ligature: four letters, four boxes), meem alone.
        {"peace, with lam-alef", u"\u0633\u0644\u0627\u0645", u"\uFEB3\uFEE0\uFE8E\uFEE1"},
        // A vowel mark between two behs leaves them joined: initial, the mark, final.
        {"a vowel mark between", u"\u0628\u064E\u0628", u"\uFE91\u064E\uFE90"},
        // Shaped with its lam-alef ligature: it joins the seen before it by its lam.
        {"peace, shaped", u"\uFEB3\uFEFC\uFEE1", u"\uFEB3\uFEFC\uFEE1"},
        {"a lam-alef ligature after waw stands alone", u"\u0648\uFEFC", u"\uFEED\uFEFB"},
        {"Latin stays", u"LAMB", u"LAMB", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LetterForms::Joined(c.word), c.joined);
        // A word that arrives shaped gives the same forms.
        EXPECT_EQ(LetterForms::Joined(c.joined), c.joined);
        EXPECT_EQ(LetterForms::Joins(c.word), c.joins);
    }
    // Without a lam-alef, the joined letters are the word as the text shaper draws it.
    const std::u16string shepherd = u"\u0631\u0627\u0639\u064A";
    EXPECT_EQ(LetterForms::Joined(shepherd), TextUtils::PreprocessText(shepherd, "ar"));
}

} // namespace
} // namespace pelluvia
