/*
 * Drives SpineTask through packed skeletons and through bare objects that stand in for loaded
 * figures. The crystal tests register figures by hand in oSkeletons, so the order of the Figure
 * calls decides the index that ShowCrystal takes and the order in which CrystalsBlink reaches
 * them. They then let Run advance the world and read the crystal's sprite alpha to see whether it
 * has faded. The skeleton tests need no stepping: the object, its animation and the callbacks are
 * checked straight after the call.
 */
#include "tasks/toolkit/SpineTask.h"

#include "app/PelluviaController.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/framework/CrystalScrt.h"
#include "ui/widgets/PelSprite.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class SpineTaskTest : public FrameworkTest
{
protected:
    // A loaded figure under `loader` holding one crystal in each slot of `slots`.
    static engine::Object& Figure(SpineTask& loader, const std::vector<std::string>& slots)
    {
        // The number in the name is the list's size before the append, so the first figure is
        // "figure0" and its name matches its index in oSkeletons.
        engine::Object& figure = loader.GetWorld().CreateObject(
            "figure" + std::to_string(loader.oSkeletons.size()), &loader.GetObject());
        for (const std::string& slot : slots)
            TaskUtils::CreateCrystalObj(&loader.GetWorld().CreateObject(slot, &figure), false);
        // From here on the figure can be addressed by its index; before the append no call on the
        // loader would find it.
        loader.oSkeletons.emplace_back(&figure);
        return figure;
    }

    // FindChild's result is used unchecked, so the slot must be one of the names handed to Figure.
    static CrystalScrt* CrystalIn(engine::Object& figure, const std::string& slot)
    {
        return figure.FindChild(slot)->GetComponentInChildren<CrystalScrt>(true);
    }

    // Blinking shows in the sprite's colour: an alpha of 0 means faded out, 1 fully drawn.
    static float Alpha(const CrystalScrt& crystal)
    {
        return crystal.GetObject().GetComponent<PelSprite>()->Color().a;
    }
};

TEST_F(SpineTaskTest, TheReferenceHeightSpansTheScreenWhateverTheBackground)
{
    // The screen height is static state that the scale is computed from, so it is set before the
    // calls. With 10 units for a reference height of 720 the scale is 10 / 720, about 0.0139.
    PelluviaController::ScreenHeight = 10.0f;
    EXPECT_FLOAT_EQ(SpineTask::GetScaleForSkeleton({1, 1}, 720.0f), 10.0f / 720.0f);
    // A far larger background gives the same scale as {1, 1}, so only the reference height counts.
    EXPECT_FLOAT_EQ(SpineTask::GetScaleForSkeleton({1024, 2048}, 720.0f), 10.0f / 720.0f);
}

TEST_F(SpineTaskTest, APackedSkeletonStandsAtItsHeightPlayingItsFirstAnimation)
{
    engine::Object& parent = driver.world.CreateObject("panel");
    // Counts the calls as well as keeping the box, so that a missing callback and a repeated one
    // both fail.
    int boundsCalls = 0;
    engine::Aabb canvas;
    engine::Object* built =
        SpineTask::CreateSkeletonObjFromLocal("Spine/smiley/skeleton", parent, 0.5f, 7.0f, "",
                                              [&](engine::Aabb box)
                                              {
                                                  ++boundsCalls;
                                                  canvas = box;
                                              });
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Name(), "skeleton");
    EXPECT_EQ(built->Parent(), &parent);
    EXPECT_FLOAT_EQ(built->LocalPosition().y, 7.0f);
    EXPECT_FLOAT_EQ(built->LocalPosition().z, -1.0f);
    ASSERT_NE(built->GetComponent<SkeletonAnimation>(), nullptr);
    EXPECT_EQ(built->GetComponent<SkeletonAnimation>()->CurrentAnimation(), "0_question");
    const auto* animation = built->GetComponent<engine::SkeletonAnimation>();
    // The factor goes into the skeleton data, not onto the object: the bone at 120 in the unscaled
    // data below stands at 0.5 * 120 = 60 here.
    EXPECT_FLOAT_EQ(animation->GetSkeleton()->Data().bones[1].y, 60.0f) << "its data scale halves it";
    EXPECT_EQ(boundsCalls, 1) << "no canvas: an empty box";
    // Either form of an empty box will do: one flagged empty or one of zero size.
    EXPECT_TRUE(canvas.empty || canvas.Size() == engine::Vec3(0.0f));
    // The size form with no size is the scale form at scale 1.
    engine::Object* whole =
        SpineTask::CreateSkeletonObjFromLocal("Spine/smiley/skeleton", parent, engine::Vec2(0.0f), 0.0f, "");
    ASSERT_NE(whole, nullptr);
    EXPECT_FLOAT_EQ(whole->GetComponent<engine::SkeletonAnimation>()->GetSkeleton()->Data().bones[1].y,
                    120.0f);
    // The object's own scale stays 1, because the size is carried by the bones.
    EXPECT_EQ(whole->LocalScale(), engine::Vec3(1.0f));
}

TEST_F(SpineTaskTest, AMissingPackedSkeletonOrEmptyLoadGivesNothing)
{
    engine::Object& parent = driver.world.CreateObject("panel");
    EXPECT_EQ(SpineTask::CreateSkeletonObjFromLocal("Spine/nobody/skeleton", parent, 1.0f, 0.0f, ""),
              nullptr);
    EXPECT_TRUE(log.Mentions("No spine file!"));
    auto& spineTask = parent.AddComponent<SpineTask>();
    int calls = 0;
    // The callback has to come even with nothing to load, and before the call returns: the count
    // is checked without a step in between.
    spineTask.LoadSpineSkeletons(
        {}, {}, {}, {1, 1},
        [&](std::vector<engine::Object*> objects, std::vector<SpineLoader::cSkeleton> records)
        {
            ++calls;
            EXPECT_TRUE(objects.empty());
            EXPECT_TRUE(records.empty());
        });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Mentions("No spineObjects -> quit"));
    // With no figure loaded, index 0 is already out of range and gives null.
    EXPECT_EQ(spineTask.ShowCrystal(0, "almaz_sheep", 1.0f, 2.0f), nullptr);
}

// Named crystals of a figure are shown with their blinking, made collectable again and put on
// their slot; a name the figure lacks is logged and the others are still shown.
TEST_F(SpineTaskTest, NamedCrystalsAreShownAndTheLastFoundIsReturned)
{
    auto& loader = driver.world.CreateObject("task").AddComponent<SpineTask>();
    engine::Object& figure = Figure(loader, {"almaz_a", "almaz_b", "almaz_c"});
    CrystalScrt* a = CrystalIn(figure, "almaz_a");
    CrystalScrt* b = CrystalIn(figure, "almaz_b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (CrystalScrt* crystal : {a, b})
    {
        // Both crystals start in the opposite of the state expected later, hidden, done and off
        // their slot, so that each check below proves a change made by ShowCrystal.
        crystal->SetVisible(false);
        crystal->isDefEffectOnClick = false;
        crystal->SetIsDone(true);
        crystal->GetObject().SetLocalPosition({3.0f, 4.0f, -2.0f});
    }
    EXPECT_EQ(loader.ShowCrystal(1, "almaz_a", 0.25f, 2.0f), nullptr) << "no second figure";
    // Separators alone name no crystal, so nothing is found and nothing returned.
    EXPECT_EQ(loader.ShowCrystal(0, ";;", 0.25f, 2.0f), nullptr);
    // The unknown name in the middle does not stop the walk: almaz_b after it is still shown and,
    // as the last one found, returned.
    EXPECT_EQ(loader.ShowCrystal(0, "almaz_a;;almaz_x;almaz_b", 0.25f, 2.0f), b);
    EXPECT_EQ(log.Containing("!!!wrong nameCrystal : almaz_x").size(), 1u);
    for (CrystalScrt* crystal : {a, b})
    {
        EXPECT_TRUE(crystal->isVisible());
        EXPECT_FALSE(crystal->isDone());
        // Only x and y go back to the slot's origin; (3, 4, -2) becomes (0, 0, -2), so the crystal
        // keeps its depth.
        EXPECT_EQ(crystal->GetObject().LocalPosition(), engine::Vec3(0.0f, 0.0f, -2.0f));
        EXPECT_FLOAT_EQ(crystal->blinking_delay, 0.25f);
        EXPECT_FLOAT_EQ(crystal->blinking_time, 2.0f);
    }
    EXPECT_FALSE(CrystalIn(figure, "almaz_c")->isVisible()) << "only the named ones";
    Run(0.7);
    EXPECT_FLOAT_EQ(Alpha(*b), 0.0f) << "shown with its own blinking";
    EXPECT_EQ(loader.ShowCrystal(0, "", -1.0f, 0.0f), a) << "without names the first one";
}

// Every visible crystal of the loaded figures blinks, each figure 2 s after the one before.
TEST_F(SpineTaskTest, CrystalsBlinkFigureAfterFigure)
{
    auto& loader = driver.world.CreateObject("task").AddComponent<SpineTask>();
    std::vector<CrystalScrt*> crystals;
    for (int i = 0; i < 3; ++i)
    {
        crystals.push_back(CrystalIn(Figure(loader, {"almaz"}), "almaz"));
        crystals.back()->SetVisible(true);
    }
    // The hidden crystal belongs to a registered figure, so CrystalsBlink meets it and has to pass
    // it over.
    CrystalScrt* hidden = CrystalIn(Figure(loader, {"almaz"}), "almaz");
    hidden->SetVisible(false);
    loader.CrystalsBlink(0.5f);
    // The three checks fall at 1.2, 5.2 and 9.2 of running time, 4 apart. The first two find one
    // figure faded while the next is still opaque, which shows the order and not only that all of
    // them blink.
    Run(1.2);
    EXPECT_FLOAT_EQ(Alpha(*crystals[0]), 0.0f) << "the first figure blinks first";
    EXPECT_FLOAT_EQ(Alpha(*crystals[1]), 1.0f);
    Run(4.0);
    EXPECT_FLOAT_EQ(Alpha(*crystals[1]), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(*crystals[2]), 1.0f);
    Run(4.0);
    EXPECT_FLOAT_EQ(Alpha(*crystals[2]), 0.0f);
    EXPECT_FALSE(hidden->isVisible()) << "a hidden crystal does not blink into view";
}

} // namespace
} // namespace pelluvia::test
