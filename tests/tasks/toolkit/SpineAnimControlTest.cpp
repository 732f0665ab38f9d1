/*
 * Exercises animation control on skeletons built from resources or from inline JSON, and checks
 * tracks, time scale, texts, crystals and tap-area depth. The shared fixture builds one girl
 * skeleton, and each of its tests issues plays, stops or taps on her control, then advances
 * simulated time and reads the result back from the skeleton's animation state. Order matters
 * throughout: some effects are visible at once, while others need a frame or a stretch of
 * animation time, so the checks sit at chosen moments between runs. Tests with other skeletons
 * build them under a holder of their own.
 */
#include "tasks/toolkit/SpineAnimControl.h"

#include "content/tasks/animGroup.h"
#include "tasks/framework/CrystalScrt.h"

#include "engine/core/Object.h"
#include "tasks/toolkit/SpineLoader.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tasks/toolkit/SpineTask.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// The girl of the rate and share scenes: 2_thumb and 4_ask last 0.6 s, 1_jump 1 s, 0_idle 2 s.
class SpineAnimControlTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        engine::Object& holder = driver.world.CreateObject("holder");
        girl = SpineLoader::BuildFromResources(holder, "Spine/girl/skeleton", 1.0f);
        // A fatal assertion here ends SetUp, and GoogleTest then skips the test body, so the tests
        // use these pointers without checking them again.
        ASSERT_NE(girl, nullptr);
        control = girl->GetComponent<SpineAnimControl>();
        ASSERT_NE(control, nullptr);
        animation = girl->GetComponent<engine::SkeletonAnimation>();
    }

    // Null when nothing plays on the track. Several tests rely on that to tell an empty track from
    // one that has merely changed its animation.
    std::shared_ptr<engine::TrackEntry> Current(int track) const
    {
        return animation->GetState()->GetCurrent(track);
    }

    engine::Object* girl = nullptr;
    SpineAnimControl* control = nullptr;
    engine::SkeletonAnimation* animation = nullptr;
};

// Nothing is played here, so the checks see the state the build leaves: an entry on track 0 with
// the time scale held at 0.
TEST_F(SpineAnimControlTest, BuiltSkeletonsWaitFrozenOnTheirFirstAnimation)
{
    ASSERT_NE(Current(0), nullptr);
    EXPECT_EQ(Current(0)->GetAnimation().name, "0_idle");
    EXPECT_FLOAT_EQ(animation->timeScale, 0.0f);
    // The scale is already 0 when the pause begins, so 0 is what the pause remembers. An unpause
    // that simply set 1 would start the skeleton moving.
    control->SetPause(true);
    control->SetPause(false);
    EXPECT_FLOAT_EQ(animation->timeScale, 0.0f) << "unpausing restores the frozen scale";
    EXPECT_EQ(control->GetAnimsFromSkeleton(7), "1_jump");
    // Index 7 still gives a name and 8 is past the end: the answer is an empty string, not a
    // failure.
    EXPECT_EQ(control->GetAnimsFromSkeleton(8), "");
    EXPECT_TRUE(control->CheckAnimExist("3_seephone"));
    // Names are compared with their case, so a single capital letter makes the lookup miss.
    EXPECT_FALSE(control->CheckAnimExist("3_seePhone"));
}

// A track of -1 lets the control choose, and settedAnims records the choice by animation name. A
// later play of the same name goes by that record, whatever track it asks for.
TEST_F(SpineAnimControlTest, ANameKeepsTheTrackItWasFirstPlayedOn)
{
    // The built skeleton already holds 0_idle on track 0. Clearing it first lets the automatic
    // choice begin at 0, then go on to 1.
    control->StopAllAnim();
    control->PlayAnim(-1, "2_thumb", false, 0.0f, 0.0f);
    control->PlayAnim(-1, "4_ask", false, 0.0f, 0.0f);
    // Asks for track 5, but 2_thumb is recorded on 0, so it plays there again and track 5 stays
    // empty.
    control->PlayAnim(5, "2_thumb", false, 0.0f, 0.0f);
    EXPECT_EQ(control->settedAnims.at("2_thumb"), 0);
    EXPECT_EQ(control->settedAnims.at("4_ask"), 1);
    EXPECT_EQ(Current(5), nullptr);
    EXPECT_EQ(Current(1)->GetAnimation().name, "4_ask");
}

// The fourth argument is the wanted play time, the fifth the start position. The time scale
// becomes the animation's length divided by the play time, and a play time of 0 means normal
// speed.
TEST_F(SpineAnimControlTest, PlayTimeSetsTheTimeScaleAndPauseComesBackToIt)
{
    // 1_jump lasts 1 s and is asked to take 2 s, so the scale is 1 / 2 = 0.5. The return value is
    // the unscaled length, 1 s.
    EXPECT_FLOAT_EQ(control->PlayAnim(0, "1_jump", false, 2.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(animation->timeScale, 0.5f);
    control->SetPause(true);
    EXPECT_FLOAT_EQ(animation->timeScale, 0.0f);
    control->SetPause(false);
    EXPECT_FLOAT_EQ(animation->timeScale, 0.5f);
    // Starting 1.5 s into the 2 s idle still returns the full 2 s, not the 0.5 s that remain.
    EXPECT_FLOAT_EQ(control->PlayAnim(0, "0_idle", true, 0.0f, 1.5f), 2.0f);
    EXPECT_FLOAT_EQ(Current(0)->trackTime, 1.5f);
    EXPECT_FLOAT_EQ(animation->timeScale, 1.0f);
    // An unknown name returns 0, logs a message and leaves the animation already on the track in
    // place.
    EXPECT_FLOAT_EQ(control->PlayAnim(0, "nothing", true, 0.0f, 0.0f), 0.0f);
    EXPECT_TRUE(log.Mentions("animation ''nothing'' not exist!!"));
    EXPECT_EQ(Current(0)->GetAnimation().name, "0_idle");
}

TEST_F(SpineAnimControlTest, IsPlayingEndsWithThePassOrWhenReplaced)
{
    control->PlayAnim(0, "2_thumb", false, 0.0f, 0.0f);
    EXPECT_TRUE(control->IsPlaying("2_thumb"));
    // 0.7 s outlasts the 0.6 s thumb, so its single pass is over.
    Run(0.7);
    EXPECT_FALSE(control->IsPlaying("2_thumb"));
    control->PlayAnim(0, "0_idle", true, 0.0f, 0.0f);
    // The 2 s idle is still looping on its track at 2.1 s, yet it no longer counts as playing:
    // only the first pass does.
    Run(2.1);
    EXPECT_FALSE(control->IsPlaying("0_idle")) << "a loop past its first pass";
    control->PlayAnim(1, "4_ask", false, 0.0f, 0.0f);
    // No time runs between these two plays, so 4_ask stops counting because its track was taken
    // over, not because it ended.
    control->PlayAnim(1, "1_jump", false, 0.0f, 0.0f);
    EXPECT_FALSE(control->IsPlaying("4_ask"));
    EXPECT_FALSE(control->IsPlaying("unknown"));
}

TEST_F(SpineAnimControlTest, StopLeavesOneFrameStopNowClearsAtOnce)
{
    control->PlayAnim(0, "2_thumb", true, 0.0f, 0.0f);
    control->PlayAnim(1, "4_ask", true, 0.0f, 0.0f);
    // The name is forgotten at once, but the track entry survives until frames have run. The
    // immediate stop below drops both without any frame.
    control->StopAnim("2_thumb");
    EXPECT_NE(Current(0), nullptr) << "shown one more frame";
    EXPECT_EQ(control->settedAnims.count("2_thumb"), 0u);
    driver.Step();
    driver.Step();
    EXPECT_EQ(Current(0), nullptr);
    control->StopAnimIm("4_ask");
    EXPECT_EQ(Current(1), nullptr);
    EXPECT_EQ(control->settedAnims.count("4_ask"), 0u);
}

TEST_F(SpineAnimControlTest, ASequencePlaysEachNameToItsEnd)
{
    int pauses = 0;
    engine::Object& listener = driver.world.CreateObject("listener");
    // The event belongs to the class, not to one control, so this handler would hear sequences
    // ending on other controls as well.
    SpineAnimControl::OnEndSequence.Subscribe(listener, [&](bool) { ++pauses; });
    control->PlayAnim(2, "3_seephone", true, 0.0f, 0.0f);
    ASSERT_NE(Current(2), nullptr);
    animFrame::cCrystal crystal;
    // The names follow each other on track 0: 2_thumb until 0.6 s, 4_ask until 1.2 s, 1_jump until
    // 2.2 s. The checks below fall at 0.3, 0.9 and 1.6 s, well inside each, and the last run ends
    // at 2.6 s, past the sequence.
    control->PlaySequenceEx(0, {"2_thumb", "4_ask", "1_jump"}, crystal);
    Run(0.3);
    EXPECT_EQ(Current(0)->GetAnimation().name, "2_thumb");
    EXPECT_EQ(Current(2), nullptr) << "each name clears the other tracks";
    EXPECT_FALSE(control->IsPlaying("3_seephone"));
    Run(0.6);
    EXPECT_EQ(Current(0)->GetAnimation().name, "4_ask");
    Run(0.7);
    EXPECT_EQ(Current(0)->GetAnimation().name, "1_jump");
    Run(1.0);
    EXPECT_EQ(pauses, 0) << "no crystal named";
    crystal.name = "almaz";
    // With a name and do_pause both set, the end of the 0.6 s sequence raises the event exactly
    // once within the second that follows.
    crystal.do_pause = true;
    control->PlaySequenceEx(0, {"2_thumb"}, crystal);
    Run(1.0);
    EXPECT_EQ(pauses, 1);
}

// A binding ties a called animation to a caller in the sequence, each with its own delay. The
// called one comes first here because its delay is shorter, and it uses track 1 since the sequence
// runs on 0.
TEST_F(SpineAnimControlTest, ABoundAnimationTakesTheOtherTrack)
{
    animBinding binding;
    binding.anim_caller = "2_thumb";
    binding.anim_called = "1_smile";
    binding.caller_delay = 0.5f;
    binding.called_delay = 0.2f;
    control->animBindings = {binding};
    control->PlaySequenceEx(0, {"2_thumb", "0_idle"}, {});
    Run(0.35);
    ASSERT_NE(Current(1), nullptr);
    EXPECT_EQ(Current(1)->GetAnimation().name, "1_smile") << "after 0.2 + 0.05 s on track 1";
    EXPECT_EQ(Current(0), nullptr) << "its start cleared the other tracks";
    Run(0.22);
    ASSERT_NE(Current(0), nullptr);
    EXPECT_EQ(Current(0)->GetAnimation().name, "2_thumb") << "the caller after its own delay";
    // The checks stand at 0.35, 0.57 and 0.77 s. The caller cannot have begun before 0.5 s, so by
    // the last check it has had at most 0.27 s of its 0.6 s: the sequence did not wait for its
    // end.
    Run(0.2);
    EXPECT_EQ(Current(0)->GetAnimation().name, "0_idle") << "a bound name is left after 0.05 s";
}

// The smiley's two answer boxes come last in its drawing order: "area_no", drawn last, lies
// nearest the camera.
TEST(SpineAnimControlDepthTest, TapAreasLieInTheirSlotsDrawingOrder)
{
    ::test::FrameDriver driver;
    engine::Object& holder = driver.world.CreateObject("holder");
    engine::Object* smiley = SpineLoader::BuildFromResources(holder, "Spine/smiley/skeleton", 1.0f);
    ASSERT_NE(smiley, nullptr);
    // A frame runs before the depths are read, so that the areas have been placed.
    driver.Step();
    const engine::Object* yes = smiley->FindChild("area_yes");
    const engine::Object* no = smiley->FindChild("area_no");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    // Six slots, two areas: place 4 gives -(0.01 x 1), place 5 -(0.01 x 2) (the bone
    // followers carry them through world space, hence the tolerance).
    EXPECT_NEAR(yes->LocalPosition().z, -0.01f, 1e-5f);
    EXPECT_NEAR(no->LocalPosition().z, -0.02f, 1e-5f);
}

// Taps on a tap area play its group's animations in turn and start again after the last; the
// crystal slot of the area ("almaz" for "area") plays the same group, and of two groups on one
// area the later one is used.
TEST_F(SpineAnimControlTest, TapsPlayTheAreasGroupInTurn)
{
    animGroup earlier;
    earlier.b_box_name = "area_body";
    earlier.anim_names = {"0_idle"};
    animGroup group;
    group.b_box_name = "area_body";
    group.anim_names = {"1_jump", "2_thumb", "4_ask"};
    // The control keeps pointers to the groups and advances their inxAnim, so they must stay alive
    // for as long as it may play them.
    control->animGroupSkeleton = {&earlier, &group};
    // Both groups match once the crystal prefix is mapped to the area and the bracketed suffix
    // ignored. The answer is the index of the last match, 1, or -1 when there is none.
    EXPECT_EQ(control->FindGroup("almaz_body[BoundingBox]"), 1);
    EXPECT_EQ(control->FindGroup("area_legs"), -1);
    std::vector<std::string> played;
    for (const char* tapped : {"area_body", "almaz_body", "area_body", "area_body"})
    {
        // The second flag forces the play. It is needed here because the taps come 0.05 s apart,
        // long before the running animation ends.
        control->PlayNext(tapped, false, true, true, 0, 1.0f);
        Run(0.05);
        played.push_back(Current(0)->GetAnimation().name);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"1_jump", "2_thumb", "4_ask", "1_jump"}));
    EXPECT_FLOAT_EQ(animation->timeScale, 1.0f) << "a tapped animation plays at time scale 1";
    control->PlayNext("area_legs", false, true, true, 0, 1.0f);
    // Four taps on three names leave the index at 1 (0, 1, 2, then 0 again), and the unmatched tap
    // does not move it.
    EXPECT_EQ(group.inxAnim, 1) << "a tap on an area without a group changes nothing";
}

// Without force, a tap while the group's animation plays on its track is ignored.
TEST_F(SpineAnimControlTest, ATapIsIgnoredWhileTheTrackIsBusyUnlessForced)
{
    animGroup group;
    group.b_box_name = "area_body";
    group.anim_names = {"1_jump", "2_thumb"};
    control->animGroupSkeleton = {&group};
    control->PlayNext("area_body", false, true, true, 0, 1.0f);
    control->PlayNext("area_body", false, false, true, 0, 1.0f);
    Run(0.05);
    EXPECT_EQ(Current(0)->GetAnimation().name, "1_jump") << "set in this frame and not yet shown is busy too";
    Run(0.15);
    // At 0.2 s the 1 s jump is still running, so this tap is refused. The next differs only in its
    // force flag and gets through.
    control->PlayNext("area_body", false, false, true, 0, 1.0f);
    Run(0.05);
    EXPECT_EQ(Current(0)->GetAnimation().name, "1_jump");
    control->PlayNext("area_body", false, true, true, 0, 1.0f);
    Run(0.05);
    EXPECT_EQ(Current(0)->GetAnimation().name, "2_thumb");
}

// A group without a text clears the skeleton's text box at once; a group's text is written
// once its animation has run at the forced time scale, and the time scale is set after it.
TEST_F(SpineAnimControlTest, AGroupsTextFollowsItsAnimation)
{
    // The box hangs under the skeleton, where the control finds it, and starts with a text so that
    // clearing it can be seen.
    engine::Object& box = driver.world.CreateObject("text_box", girl);
    IPelText* text = UTextCreate::CreateUiTextGO(&box, "oTextF", true);
    ASSERT_NE(text, nullptr);
    text->SetText(std::u16string_view(u"old"));
    animGroup silent;
    silent.b_box_name = "area_hand";
    silent.anim_names = {"2_thumb"};
    animGroup told;
    told.b_box_name = "area_body";
    told.anim_names = {"1_jump"};
    told.bboxText = u"Jump!";
    control->animGroupSkeleton = {&silent, &told};
    control->PlayNext("area_hand", false, true, true, 0, 1.0f);
    // Read without running a frame: the clearing does not wait for the animation.
    EXPECT_EQ(text->Text(), u"");
    // The wait is the animation's length divided by the forced scale, 1 / 2 = 0.5 s. The checks at
    // 0.4 s and 0.6 s lie on either side of it.
    control->PlayNext("area_body", false, true, true, 0, 2.0f);
    Run(0.4);
    EXPECT_EQ(text->Text(), u"");
    EXPECT_FLOAT_EQ(animation->timeScale, 1.0f) << "the old time scale while the text waits";
    Run(0.2);
    EXPECT_EQ(text->Text(), u"Jump!") << "after 1 s of jumping at time scale 2";
    EXPECT_FLOAT_EQ(animation->timeScale, 2.0f);
}

// The second play-next plays the whole group on the forced track, one name after another
// with the last looping, sets the forced time scale and leaves the group's index alone.
TEST_F(SpineAnimControlTest, TheSecondPlayNextPlaysTheWholeGroup)
{
    animGroup group;
    group.b_box_name = "area_body";
    group.anim_names = {"2_thumb", "1_jump"};
    control->animGroupSkeleton = {&group};
    control->PlayNext2("almaz_body", false, true, true, 0, 1.5f);
    Run(0.05);
    ASSERT_NE(Current(0), nullptr);
    EXPECT_EQ(Current(0)->GetAnimation().name, "2_thumb");
    EXPECT_FLOAT_EQ(animation->timeScale, 1.5f);
    // At scale 1.5 the 0.6 s thumb takes 0.4 s, so at 0.65 s the jump has taken over.
    Run(0.6);
    ASSERT_NE(Current(0), nullptr);
    EXPECT_EQ(Current(0)->GetAnimation().name, "1_jump");
    EXPECT_TRUE(Current(0)->loop) << "the last name loops";
    EXPECT_EQ(group.inxAnim, 0);
    control->PlayNext2("area_legs", false, true, true, 0, 1.5f);
    Run(0.05);
    EXPECT_EQ(Current(0)->GetAnimation().name, "1_jump") << "an area without a group changes nothing";
}

// Crystals are shown by the name of the object they hang under; the others stay hidden.
TEST_F(SpineAnimControlTest, CrystalsAreShownByTheirParentsName)
{
    engine::Object& area = driver.world.CreateObject("almaz_star", girl);
    engine::Object& other = driver.world.CreateObject("almaz_moon", girl);
    // Both crystals carry the same object name, so only the parent's name can tell them apart.
    auto& star = driver.world.CreateObject("spine_almaz", &area).AddComponent<CrystalScrt>();
    auto& moon = driver.world.CreateObject("spine_almaz", &other).AddComponent<CrystalScrt>();
    star.SetVisible(false);
    moon.SetVisible(false);
    control->CrystalShow("almaz_star");
    EXPECT_TRUE(star.isVisible());
    EXPECT_FALSE(moon.isVisible());
}

// Jumping to the end shows the last pose at time scale 1000 until a play sets a normal one.
TEST_F(SpineAnimControlTest, JumpingToTheEndLeavesTheFastScaleUntilTheNextPlay)
{
    animGroup group;
    group.b_box_name = "area_body";
    group.anim_names = {"1_jump"};
    control->animGroupSkeleton = {&group};
    control->SetAnimationToEnd("area_body");
    EXPECT_FLOAT_EQ(animation->timeScale, 1000.0f);
    // 0.05 s at scale 1000 is 50 s of animation time, far beyond the 1 s jump.
    Run(0.05);
    EXPECT_GE(Current(0)->trackTime, 1.0f) << "the last pose shows";
    EXPECT_EQ(group.inxAnim, 0) << "the group's index is not advanced";
    control->PlayAnim(0, "0_idle", true, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(animation->timeScale, 1.0f);
}

// Two tap areas whose animation "swap" draws "area_a" above "area_b".
constexpr const char* swapper = R"({
  "skeleton": {"width": 40, "height": 40},
  "bones": [{"name": "root"}],
  "slots": [{"name": "area_a", "bone": "root", "attachment": "area_a"},
            {"name": "area_b", "bone": "root", "attachment": "area_b"}],
  "skins": {"default": {
    "area_a": {"area_a": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]}},
    "area_b": {"area_b": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 20, 0, 0, 20]}}}},
  "animations": {
    "still": {},
    "swap": {"drawOrder": [{"time": 0, "offsets": [{"slot": "area_a", "offset": 1}]}]}
  }
})";

// The drawing-order names of the tap areas follow a draw-order key, and so does their depth.
TEST(SpineAnimControlDepthTest, TheDrawingOrderNamesOfTheTapAreasFollowTheAnimation)
{
    ::test::FrameDriver driver;
    SpineLoader::cSkeleton record;
    record.names = {"swapper"};
    record.atlasTextures = {engine::Texture::Solid(16, 16, {1.0f, 1.0f, 1.0f, 1.0f})};
    record.AtlasMap = "swapper.png\nsize: 16,16\nfilter: Linear,Linear\n";
    record.jsonSpine = swapper;
    engine::Object& holder = driver.world.CreateObject("holder");
    engine::Object* built = holder.AddComponent<SpineLoader>().BuildOne(record);
    ASSERT_NE(built, nullptr);
    auto* control = built->GetComponent<SpineAnimControl>();
    driver.Step();
    EXPECT_EQ(control->GetDrawOrderNameBoundBox(), (std::vector<std::string>{"area_a", "area_b"}));
    control->PlayAnim(0, "swap", true, 0.0f, 0.0f);
    // The first check saw the slots' own order. The offset of 1 moves area_a one place later,
    // behind area_b in the list.
    driver.Step();
    driver.Step();
    EXPECT_EQ(control->GetDrawOrderNameBoundBox(), (std::vector<std::string>{"area_b", "area_a"}));
    EXPECT_LT(built->FindChild("area_a")->LocalPosition().z, built->FindChild("area_b")->LocalPosition().z)
        << "the area drawn last lies nearest";
}

// A controller whose SpineTask has replaced its group list refuses taps with a warning
// instead of reading the groups it took before.
TEST_F(SpineAnimControlTest, ATapAfterTheGroupListWasReplacedIsRefused)
{
    auto& groups = girl->Parent()->AddComponent<SpineTask>();
    animGroup group;
    group.skeleton_name = "any";
    group.b_box_name = "area_body";
    group.anim_names = {"1_jump"};
    groups.animGroups = {group};
    // The control takes its groups from the SpineTask on the parent, so the list has to be filled
    // before this call.
    control->InitAnimations({}, girl->Parent());
    ASSERT_EQ(control->FindGroup("area_body"), 0);
    // The new vector brings its own storage, so the pointers taken above no longer lead to
    // elements of the list.
    groups.animGroups = std::vector<animGroup>(4, group);
    engine::LogCapture logged;
    control->PlayNext("area_body", false, true, true, 0, 1.0f);
    control->SetAnimationToEnd("area_body");
    Run(0.05);
    // One warning comes from the tap and one from the jump to the end. The text query below runs
    // after the count is read.
    EXPECT_EQ(logged.Count(engine::LogLevel::Warning, "animGroups is wrong!"), 2);
    EXPECT_FALSE(control->isBoundBoxTextExist("area_body"));
    EXPECT_NE(Current(0)->GetAnimation().name, "1_jump");
}

// A figure without tap areas has nothing to wait for: it fills its text boxes, and from then
// on hears its events, 301 frames after its first animation started, whatever starts later.
TEST_F(SpineAnimControlTest, WithoutTapAreasEventsAreHeard301FramesAfterTheFirstStart)
{
    engine::Object& holder = driver.world.CreateObject("boxHolder");
    engine::Object* box = SpineLoader::BuildFromResources(holder, "Spine/box/skeleton", 1.0f);
    ASSERT_NE(box, nullptr);
    auto* boxControl = box->GetComponent<SpineAnimControl>();
    ASSERT_NE(boxControl, nullptr);
    ASSERT_TRUE(boxControl->followers.empty());
    // -1 means no animation has started yet. Only the first start moves it to 0, so later starts
    // cannot reset the count.
    int frames = -1;
    boxControl->started.Subscribe(holder,
                                  [&](engine::TrackEntry&)
                                  {
                                      if (frames < 0) frames = 0;
                                  });
    boxControl->PlayAnim(0, "1_shake", false, 0.0f, 0.0f);
    while (!boxControl->isAnimationLoadFinished && frames < 400)
    {
        driver.Step(frame);
        if (frames >= 0) ++frames;
        // A second start at frame 100, on another track, would push the end past 301 if the wait
        // began anew with each start.
        if (frames == 100) boxControl->PlayAnim(1, "2_open", false, 0.0f, 0.0f);
    }
    EXPECT_EQ(frames, 301);
}

} // namespace
} // namespace pelluvia::test
