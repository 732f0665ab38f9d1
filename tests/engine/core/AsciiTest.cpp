#include "engine/core/Ascii.h"

#include <gtest/gtest.h>

namespace
{

TEST(AsciiTest, FoldsOnlyTheAsciiCapitals)
{
    EXPECT_EQ(engine::Ascii::Lower("Texture 'Hand.PNG' Not Found @[Z]"), "texture 'hand.png' not found @[z]");
    // The bytes of "Ärger" in UTF-8 stay whole: only the ASCII capitals change.
    EXPECT_EQ(engine::Ascii::Lower("\xC3\x84RGER"), "\xC3\x84rger");
    EXPECT_EQ(engine::Ascii::Lower(""), "");
}

} // namespace
