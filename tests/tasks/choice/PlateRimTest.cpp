#include "tasks/choice/PlateRim.h"

#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace pelluvia::test
{
namespace
{

using PlateRimTest = ScreenWorldTest;

std::size_t Rims(const engine::Object& plate)
{
    std::size_t rims = 0;
    for (const std::unique_ptr<engine::Object>& child : plate.Children())
        rims += child->Name() == "plateRim" ? 1 : 0;
    return rims;
}

// Only a plate showing a plates' look gets a rim, and only one however often it is asked: a
// rim round a lesson's picture, or a second rim under a re-laid plate, drew a frame that was
// no part of it.
TEST_F(PlateRimTest, OnlyAPlatesOwnLookGetsOneRim)
{
    const struct Case
    {
        const char* what;
        std::string_view collection;
        std::string_view sprite;
        int adds;
        std::size_t rims;
    } cases[] = {
        {"a plate", ChoiceTemplates::plateCollection, "texture_stroke1", 1, 1},
        {"a plate asked twice", ChoiceTemplates::plateCollection, "texture_stroke1", 2, 1},
        {"a picture of another collection", "ButtonIconCollection", "circleR40", 1, 0},
        {"a plate without a sprite", ChoiceTemplates::plateCollection, "noSuchSprite", 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::Object& plate = World().CreateObject("plate");
        ToolkitSprites::AddFace(plate, c.collection, c.sprite, {200.0f, 80.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
        for (int k = 0; k < c.adds; ++k)
            PlateRim::Add(plate);
        EXPECT_EQ(Rims(plate), c.rims);
    }
    engine::Object& bare = World().CreateObject("bare");
    PlateRim::Add(bare);
    EXPECT_EQ(Rims(bare), 0u) << "no sliced look at all";
}

} // namespace
} // namespace pelluvia::test
