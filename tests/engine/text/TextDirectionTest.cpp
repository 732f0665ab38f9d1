#include "engine/text/TextDirection.h"

#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace engine
