#include "tasks/toolkit/SpineAnimControl.h"
#include "tasks/toolkit/SpineLoader.h"
#include "tasks/stories/Visibility.h"

#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia::test
{
namespace
{

class VisibilityTest : public FrameworkTest
{
protected:
    // A story object with a picture and a 2D area under a parent of the given name.
    Visibility& Object(const std::string& parentName)
    {
        engine::Object& parent = driver.world.CreateObject(parentName);
        engine::Object& obj = driver.world.CreateObject("img_0", &parent);
        obj.AddComponent<engine::MeshRenderer>();
        obj.AddComponent<engine::BoxCollider2D>().size = {10.0f, 10.0f};
        return obj.AddComponent<Visibility>();
    }

    static bool Shown(const Visibility& v)
    {
        return v.GetObject().GetComponent<engine::MeshRenderer>()->Enabled();
    }
};

// A press raises the one static event with the object's index, every time; an object added
// without an index raises -1.
TEST_F(VisibilityTest, PressesRaiseTheStaticEventWithTheObjectsIndex)
{
    std::vector<int> heard;
    engine::Object& listener = driver.world.CreateObject("listener");
    Visibility::OnClickVisibility.Subscribe(listener, [&](int idx) { heard.push_back(idx); });
    Visibility& plain = Object("canvas");
    Visibility& seventh = Object("canvas");
    seventh.storyItemIdx = 7;
    plain.OnMouseDownS();
    seventh.OnMouseDownS();
    seventh.OnMouseDownS();
    EXPECT_EQ(heard, (std::vector<int>{-1, 7, 7}));
    EXPECT_TRUE(seventh.IsDone());
    seventh.SetIsDone(false);
    EXPECT_EQ(heard.size(), 3u) << "clearing the flag raises nothing";
}

// A sliced picture on the object turns white and clear when hidden, white and opaque when
// shown, so a blink that switches its renderer back on does not show a hidden object.
TEST_F(VisibilityTest, ASlicedPictureFadesWithVisibility)
{
    engine::Object& obj = driver.world.CreateObject("box_picture");
    auto& sprite = obj.AddComponent<engine::SlicedSprite>();
    sprite.color = {0.3f, 0.4f, 0.5f, 0.6f};
    Visibility& visibility = obj.AddComponent<Visibility>();
    visibility.SetVisible(false);
    EXPECT_EQ(sprite.color, (engine::Color{1.0f, 1.0f, 1.0f, 0.0f}));
    visibility.SetVisible(true);
    EXPECT_EQ(sprite.color, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

// Hiding switches the 2D area only under a parent named as a button, area or box.
TEST_F(VisibilityTest, TheAreaFollowsVisibilityOnlyUnderButtonsAreasAndBoxes)
{
    struct Case
    {
        const char* parent;
        bool switched;
    };
    for (const Case& c :
         {Case{"box_door", true}, Case{"area_sheep", true}, Case{"button_go", true}, Case{"canvas", false}})
    {
        SCOPED_TRACE(c.parent);
        Visibility& v = Object(c.parent);
        v.SetVisible(false);
        EXPECT_FALSE(v.isVisible());
        EXPECT_FALSE(Shown(v));
        EXPECT_EQ(v.GetObject().GetComponent<engine::BoxCollider2D>()->Enabled(), !c.switched);
        v.SetVisible(true);
        EXPECT_TRUE(v.GetObject().GetComponent<engine::BoxCollider2D>()->Enabled());
    }
}

// Delay 1 and frequency 0.5: hidden 2 s after the start, then toggled every 0.5 s; a pause
// stops the toggling, and hiding the object ends the blink with the picture off.
TEST_F(VisibilityTest, ABlinkWaitsTwiceItsDelayThenTogglesUnlessPaused)
{
    Visibility& v = Object("canvas");
    v.SetVisible(true);
    v.EffectBlink(1.0f, 0.5f);
    Run(1.9);
    EXPECT_TRUE(Shown(v));
    Run(0.2);
    EXPECT_FALSE(Shown(v));
    Run(0.5);
    EXPECT_TRUE(Shown(v));
    v.SetPause(true);
    Run(1.25);
    EXPECT_TRUE(Shown(v)) << "paused: no toggle";
    v.SetPause(false);
    Run(0.5);
    EXPECT_FALSE(Shown(v));
    Run(0.5);
    EXPECT_TRUE(Shown(v));
    v.SetVisible(false);
    Run(1.0);
    EXPECT_FALSE(Shown(v));
}

// The lead-in before the first toggle only counts time: an object hidden and shown again
// within it still starts blinking on time.
TEST_F(VisibilityTest, ABlinkSurvivesAHideAndShowDuringItsLeadIn)
{
    Visibility& v = Object("canvas");
    v.SetVisible(true);
    v.EffectBlink(1.0f, 0.5f);
    Run(1.5);
    v.SetVisible(false);
    Run(0.2);
    v.SetVisible(true);
    Run(0.4);
    EXPECT_FALSE(Shown(v)) << "the first toggle hides it at 2 s";
    Run(0.5);
    EXPECT_TRUE(Shown(v));
}

// The start action shows the object and plays its known effects in order, skipping unknown
// ones; its end effects are not played. The end action hides it and stops the blinking.
TEST_F(VisibilityTest, StartAndEndActionsShowHideAndBlink)
{
    Visibility& v = Object("canvas");
    v.SetVisible(false);
    objVisibility rule;
    rule.sActionOnStart.effects = {{.type = "sparkle"}, {.type = "blink", .speed = 0.5f, .delay = 0.5f}};
    rule.sActionOnEnd.effects = {{.type = "blink", .speed = 0.1f}};
    v.DoActionStart(rule);
    EXPECT_TRUE(v.isVisible());
    EXPECT_TRUE(Shown(v));
    Run(1.1);
    EXPECT_FALSE(Shown(v)) << "the start blink hides it after its lead-in";
    Run(0.5);
    EXPECT_TRUE(Shown(v));
    v.DoActionEnd(rule);
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(Shown(v));
    v.SetVisible(true);
    Run(2.0);
    EXPECT_TRUE(Shown(v)) << "no blink runs after the end action";
}

// Two skeleton animations alternate, the first name first.
TEST_F(VisibilityTest, TheSkeletonEffectAlternatesItsTwoAnimations)
{
    engine::Object& holder = driver.world.CreateObject("holder");
    engine::Object* girl = SpineLoader::BuildFromResources(holder, "Spine/girl/skeleton", 1.0f);
    ASSERT_NE(girl, nullptr);
    auto* control = girl->GetComponent<SpineAnimControl>();
    auto* animation = girl->GetComponent<engine::SkeletonAnimation>();
    Visibility& v = Object("canvas");
    const std::vector<std::string> names{"1_jump", "2_thumb"};
    std::vector<std::string> played;
    for (int i = 0; i < 3; ++i)
    {
        v.EffectAnimSpine(names, *control, 0);
        played.push_back(animation->GetState()->GetCurrent(0)->GetAnimation().name);
        EXPECT_EQ(v.IsSelect(), i % 2 == 0);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"1_jump", "2_thumb", "1_jump"}));
}

} // namespace
} // namespace pelluvia::test
