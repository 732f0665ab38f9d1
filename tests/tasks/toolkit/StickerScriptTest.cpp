/*
 * Checks how a sticker moves and changes size: the flight back home, advanced one driver step at a
 * time, and the placement on a placeholder, which happens within one call. MakeSticker gives both
 * tests the same home, sprite scale and collider, and the expected numbers follow from those
 * values. The flight runs for as long as the sticker's returning flag is set, and the sticker
 * itself clears the flag on arrival.
 */
#include "tasks/toolkit/StickerScript.h"

#include "tasks/toolkit/StickerPlaceholderScript.h"

#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelluvia::test
{
namespace
{

class StickerScriptTest : public ScreenWorldTest
{
protected:
    // A sticker 40 wide at home (100, 50, 5) with a blank marker, its box off-centre.
    StickerScript& MakeSticker()
    {
        engine::Object& object = World().CreateObject("sticker");
        object.AddComponent<engine::SlicedSprite>().scale = {0.5f, 0.25f};
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.size = {40.0f, 30.0f, 1.0f};
        // The offset of the box lets the placement test tell the box's middle from the object's
        // origin; with a centred box the two would coincide.
        box.center = {4.0f, -2.0f, 0.5f};
        StickerScript& sticker = object.AddComponent<StickerScript>();
        sticker.origX = 100.0f;
        sticker.origY = 50.0f;
        sticker.origZ = 5.0f;
        sticker.origW = 40.0f;
        sticker.origH = 30.0f;
        engine::Object& blank = World().CreateObject("blank");
        sticker.blankObj = blank;
        sticker.ResetPosition();
        return sticker;
    }
};

TEST_F(StickerScriptTest, AStickerFliesHomeAtAThousandUnitsASecondAndEndsExactlyThere)
{
    struct Case
    {
        double frame;
        float distance;
        int frames;
    };
    // 500 units take half a second at any frame rate; a start closer than 1.2 frames of travel
    // snaps home in the first frame.
    for (const Case c :
         {Case{1.0 / 60.0, 500.0f, 30}, Case{1.0 / 30.0, 500.0f, 15}, Case{1.0 / 60.0, 19.0f, 1}})
    {
        SCOPED_TRACE(c.frames);
        StickerScript& sticker = MakeSticker();
        // Switched on first, so that finding it off after the landing proves the sticker hid it.
        sticker.blankObj.Get()->SetActive(true);
        engine::Object& object = sticker.GetObject();
        // The factors 0.6 and 0.8 make the start exactly c.distance from home: 500 gives an offset
        // of (-300, 400), whose length is 500. The depth of 7 differs from home's 5 on purpose.
        object.SetLocalPosition({100.0f - 0.6f * c.distance, 50.0f + 0.8f * c.distance, 7.0f});
        sticker.returning = true;
        int frames = 0;
        // The cap ends a flight that never arrives, which then fails the frame count instead of
        // hanging the test.
        while (sticker.returning && frames < 1000)
        {
            driver.Step(c.frame);
            ++frames;
            // Depth is compared only in flight, since the landing step sets it to home's 5.
            if (sticker.returning)
            {
                EXPECT_FLOAT_EQ(object.LocalPosition().z, 7.0f) << "the flight keeps its depth";
            }
        }
        // At 1/60 s a frame covers about 16.7 units, so 500 units need 30 frames; one frame either
        // way is left for rounding. The 19 unit start lies below 1.2 * 16.7 = 20.
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_EQ(object.LocalPosition(), engine::Vec3(100.0f, 50.0f, 5.0f));
        EXPECT_FALSE(sticker.blankObj.Get()->ActiveSelf()) << "home again, the blank hides";
        World().Destroy(object);
        World().Destroy(*sticker.blankObj.Get());
        driver.Step();
    }
}

TEST_F(StickerScriptTest, AStickerTakesItsPlaceholdersWidthThereAndItsOwnBackAtHome)
{
    StickerScript& sticker = MakeSticker();
    engine::Object& place = World().CreateObject("place");
    place.SetLocalPosition({-200.0f, 30.0f, 0.0f});
    place.AddComponent<engine::BoxCollider>().size = {80.0f, 20.0f, 1.0f};
    auto& record = place.AddComponent<StickerPlaceholderScript>();

    sticker.PlaceTo(place);
    engine::Object& object = sticker.GetObject();
    const auto& sprite = *object.GetComponent<engine::SlicedSprite>();
    const auto& box = *object.GetComponent<engine::BoxCollider>();
    EXPECT_EQ(sprite.scale, engine::Vec2(1.0f, 0.5f));
    // The width ratio 80 / 40 = 2 scales width and height alike: 30 becomes 60, not the
    // placeholder's 20, and the depth stays 1.
    EXPECT_EQ(box.size, engine::Vec3(80.0f, 60.0f, 1.0f));
    EXPECT_EQ(box.center, engine::Vec3(8.0f, -4.0f, 0.5f));
    // The box, not the object, is centred on the place, 2 units in front of home.
    EXPECT_EQ(object.LocalPosition(), engine::Vec3(-208.0f, 34.0f, 3.0f));
    EXPECT_EQ(record.stickerSticked.Get(), &sticker);

    sticker.ResetSize();
    EXPECT_FLOAT_EQ(box.size.x, 40.0f);
    EXPECT_EQ(sprite.scale, engine::Vec2(0.5f, 0.25f));
    EXPECT_EQ(box.center, engine::Vec3(4.0f, -2.0f, 0.5f));
    // The box's centre has shrunk back to (4, -2) while the object stayed, so the box is no longer
    // centred on the place.
    EXPECT_EQ(object.LocalPosition(), engine::Vec3(-208.0f, 34.0f, 3.0f)) << "the size alone changes";
}

} // namespace
} // namespace pelluvia::test
