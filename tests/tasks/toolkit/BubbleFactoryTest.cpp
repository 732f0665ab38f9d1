/*
 * Calls both overloads of the bubble factory and checks that each returns an object with the
 * bubble script, the requested name and the given parent.
 */
#include "tasks/toolkit/TaskUtils.h"

#include "tests/ui/ScreenWorldTest.h"
#include "ui/widgets/BubbleUI_Script.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class BubbleFactoryTest : public ScreenWorldTest
{
};

TEST_F(BubbleFactoryTest, BothFormsMakeANamedBubbleUnderTheParent)
{
    engine::Object& cell = World().CreateObject("cell");
    engine::Object* plain = TaskUtils::CreateBubble("In the beginning", {300, 100}, "BubblePlaceholder_2",
                                                    &cell, -5.0f, false, 0.0f, 0.0f, {1, 1, 4, 4},
                                                    "Textures/white_bubble", {1, 1, 1, 0}, {0, 0, 0, 1});
    // The argument types after the two floats select the overload: here three brace lists precede
    // the texture string, while the plain form has one.
    engine::Object* highlighted =
        TaskUtils::CreateBubble("God said", {300, 100}, "Highlighted", &cell, -5.0f, true, 0.0f, 0.0f,
                                {0, 0, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 1}, "", {1, 1, 1, 1});
    for (engine::Object* bubble : {plain, highlighted})
    {
        // A fatal check, because the lines after it dereference the pointer.
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->Parent(), &cell);
        EXPECT_NE(bubble->GetComponent<BubbleUI_Script>(), nullptr);
    }
    EXPECT_EQ(plain->Name(), "BubblePlaceholder_2");
    EXPECT_EQ(highlighted->Name(), "Highlighted");
}

} // namespace
} // namespace pelluvia::test
