#include "engine/text/TextDirection.h"

#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine
{
namespace
{

struct DirectionCase
{
    std::u16string text;
    bool rightToLeft;
};

TEST(TextDirectionTest, FirstStrongCharacterDecides)
{
    const DirectionCase cases[] = {
        {u"", false},
        {u"Genesis 1:3", false},
        {u"الخروف الضال", true},
        // Presentation forms, as the Arabic preprocessing leaves a text.
        {u"\uFEDF\uFEFC\uFEE3", true},
        {u"שלום", true},
        // Digits, spaces and punctuation before the first letter do not decide.
        {u"12: «الخروف»", true},
        {u"3. Genesis الخروف", false},
        {u"الخروف Genesis", true},
        {u"123 !?", false},
        // Only the first paragraph counts.
        {u"Genesis\nالخروف", false},
    };
    for (const DirectionCase& c : cases)
    {
        SCOPED_TRACE(Utf::ToUtf8(c.text));
        EXPECT_EQ(TextDirection::IsRightToLeft(c.text), c.rightToLeft);
    }
}

struct OrderCase
{
    std::u16string line;
    bool rightToLeft;
    std::vector<std::size_t> order;
};

TEST(TextDirectionTest, VisualOrderMirrorsARightToLeftLineAndKeepsItsNumbers)
{
    const OrderCase cases[] = {
        {u"", true, {}},
        {u"abc", false, {0, 1, 2}},
        // Arabic letters stand from the right.
        {u"\u0646\u0648\u0631", true, {2, 1, 0}},
        // The number inside keeps its digits in order; the words around it swap sides.
        {u"\u0646 12 \u0631", true, {5, 4, 2, 3, 1, 0}},
        // A Latin word in an Arabic line reads left to right in its place.
        {u"\u0646 ab", true, {2, 3, 1, 0}},
        // An Arabic word in a left-to-right line runs right to left inside it.
        {u"a \u0646\u0631", false, {0, 1, 3, 2}},
    };
    for (const OrderCase& c : cases)
    {
        SCOPED_TRACE(Utf::ToUtf8(c.line));
        EXPECT_EQ(TextDirection::VisualOrder(c.line, c.rightToLeft), c.order);
    }
}

} // namespace
} // namespace engine
