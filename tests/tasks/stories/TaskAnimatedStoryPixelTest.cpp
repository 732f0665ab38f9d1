#include "tasks/stories/TaskAnimatedStoryScript.h"
#include "tasks/stories/TaskMapScript.h"

#include "settings/Settings.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/AnimStoryProgress.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/TextByLetters.h"

#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace pelluvia::test
{
namespace
{

class TaskAnimatedStoryPixelTest : public SampleTaskPixelTest
{
protected:
    // The screen on an object `name` under the task object, run as the lesson player does after
    // `settleFrames` frames on the shot's clock.
    template <class Screen>
    Screen& StartAfter(::test::PixelShot& shot, const char* name, int settleFrames = 60)
    {
        engine::Object& obj = driver.world.CreateObject(name, taskObject);
        auto& screen = obj.AddComponent<Screen>();
        shot.Steps(settleFrames);
        screen.RunTaskSafe();
        return screen;
    }

    // The camera starts once the voice-over has had its chance: the story waits up to 3 s for
    // a voice-over source, which these lessons name and no player here is given.
    static void UntilTheCameraRuns(::test::PixelShot& shot, const TaskAnimatedStoryScript& screen)
    {
        for (int frame = 0; frame < 60 * 4 && screen.CurFrameIdx() < 0; ++frame)
            shot.Steps(1);
    }
};

// The sample's Noah story on screen: its pictures on the canvas, the first subtitle in the
// header, then the camera one frame further with the next subtitle.
TEST_F(TaskAnimatedStoryPixelTest, TheSampleStoryPlaysItsFramesWithSubtitles)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(1, 102));
    auto& screen = StartAfter<TaskAnimatedStoryScript>(shot, "TaskAnimatedStory");
    UntilTheCameraRuns(shot, screen);
    shot.Steps(60);
    ASSERT_EQ(screen.CurFrameIdx(), 0);
    EXPECT_EQ(screen.PhrText(), u"God told Noah to build a big boat.");
    EXPECT_FALSE(shot.Save("stories-story-first-frame").empty());
    shot.Steps(60 * 4);
    ASSERT_EQ(screen.CurFrameIdx(), 1);
    EXPECT_EQ(screen.PhrText(), u"The animals came two by two.");
    EXPECT_FALSE(shot.Save("stories-story-second-frame").empty());
}

// The lost sheep: the shepherd and the sheep stand on the canvas as skeletal figures in place
// of their pictures, the first two frames play as one mega frame. The sheep's tap area has a
// click animation, so the story is tappable: its pause shows the figures' diamonds (no pause
// diamond), large enough for a finger, and under the automatic test the hand taps one of them,
// which goes on.
TEST_F(TaskAnimatedStoryPixelTest, TheSkeletonStoryShowsItsFiguresAndPausesOnTheirDiamonds)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(1, 190));
    auto& screen = StartAfter<TaskAnimatedStoryScript>(shot, "TaskAnimatedStory", 90);
    UntilTheCameraRuns(shot, screen);
    shot.Steps(60);
    ASSERT_EQ(screen.SkeletonObjs().size(), 2u);
    for (const auto& skeleton : screen.SkeletonObjs())
    {
        ASSERT_NE(skeleton.Get(), nullptr);
        EXPECT_NE(skeleton.Get()->GetComponent<SpineAnimControl>(), nullptr);
    }
    EXPECT_EQ(screen.MegaFrames().size(), 3u);
    EXPECT_EQ(screen.PhrText(), u"A shepherd had one hundred sheep.");
    EXPECT_FALSE(shot.Save("stories-lost-sheep-start").empty());
    EXPECT_TRUE(screen.IsCamClickable()) << "a figure's diamond with a click animation";
    // Under the automatic test the hand goes to a diamond: the forward button still counts
    // down, frozen by the pause, and would never take the tap.
    Settings::SetAutoTest(true);
    shot.Steps(60 * 6);
    Settings::SetAutoTest(false);
    EXPECT_TRUE(screen.IsPausedMoving());
    EXPECT_EQ(screen.CurMegaFrameIdx(), 0);
    EXPECT_EQ(screen.PauseCrystal(), nullptr) << "the figures' diamonds stand in for the pause diamond";
    CrystalScrt* diamond = nullptr;
    for (const auto& skeleton : screen.SkeletonObjs())
        for (CrystalScrt* crystal : skeleton.Get()->GetComponentsInChildren<CrystalScrt>(true))
            if (crystal->isVisible() && crystal->GetObject().Name().find("almaz") != std::string::npos)
                diamond = crystal;
    ASSERT_NE(diamond, nullptr) << "the pause shows the figures' diamonds";
    EXPECT_NEAR(diamond->GetObject().LossyScale().x, 2.0f, 0.05f)
        << "a finger's target on a wide window: twice the crystal template";
    // Enlarged, it grows upward from its slot: its lower edge stays where the template's is.
    {
        const engine::Object& gem = diamond->GetObject();
        const auto* picture = gem.GetComponent<PelSprite>();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(gem.Parent(), nullptr);
        const float half = picture->Size().y / 2.0f;
        const float parentScale = gem.LossyScale().y / gem.LocalScale().y;
        EXPECT_NEAR(gem.Position().y - gem.LossyScale().y * half,
                    gem.Parent()->Position().y - parentScale * diamond->defaultScale * half, 0.5f);
        // It floats above the sheep's wool, a gem to pick rather than a patch on its back.
        const engine::Object* figure = gem.Parent();
        while (figure && !figure->GetComponent<engine::SkeletonAnimation>())
            figure = figure->Parent();
        ASSERT_NE(figure, nullptr);
        const engine::Skeleton& skeleton = *figure->GetComponent<engine::SkeletonAnimation>()->GetSkeleton();
        const int wool = skeleton.FindSlot("wool");
        ASSERT_GE(wool, 0) << "the diamond is the sheep's";
        std::vector<engine::Vec2> corners;
        skeleton.ComputeWorldVertices(wool, *skeleton.slots[static_cast<std::size_t>(wool)].attachment,
                                      corners);
        float woolTop = std::numeric_limits<float>::lowest();
        for (const engine::Vec2 c : corners)
            woolTop = std::max(woolTop, c.y);
        EXPECT_GT(gem.Position().y - gem.LossyScale().y * half,
                  figure->Position().y + figure->LossyScale().y * woolTop);
    }
    EXPECT_TRUE(HandHelper::isAnimation()) << "the hand shows the diamond";
    EXPECT_FALSE(shot.Save("stories-lost-sheep-crystal").empty());
    // The child's tap on it goes on.
    diamond->OnMouseDownS();
    shot.Steps(60 * 2);
    EXPECT_FALSE(screen.IsPausedMoving());
    EXPECT_GT(screen.CurFrameIdx(), 1);
}

// The lost sheep's figures are fitted to their story boxes: each skeleton, as it is drawn
// (its pictures' corners, in the story box's units), fills most of its box along one side and
// keeps inside it along both, centred on it. A figure fitted by nothing stays at its own size,
// a small part of its box.
TEST_F(TaskAnimatedStoryPixelTest, TheSkeletonFiguresFillTheirStoryBoxes)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(1, 190));
    auto& screen = StartAfter<TaskAnimatedStoryScript>(shot, "TaskAnimatedStory", 90);
    UntilTheCameraRuns(shot, screen);
    ASSERT_EQ(screen.SkeletonObjs().size(), 2u);
    for (const auto& handle : screen.SkeletonObjs())
    {
        const engine::Object* figure = handle.Get();
        ASSERT_NE(figure, nullptr);
        SCOPED_TRACE(figure->Name());
        const engine::Object* picture = figure->Parent();
        ASSERT_NE(picture, nullptr);
        const auto* box = picture->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        const auto* animation = figure->GetComponent<engine::SkeletonAnimation>();
        ASSERT_TRUE(animation && animation->IsValid());
        const engine::Skeleton& skeleton = *animation->GetSkeleton();
        engine::Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        std::vector<engine::Vec2> corners;
        for (std::size_t slot = 0; slot < skeleton.slots.size(); ++slot)
        {
            const engine::Attachment* attachment = skeleton.slots[slot].attachment;
            if (!attachment || attachment->kind == engine::AttachmentKind::BoundingBox) continue;
            skeleton.ComputeWorldVertices(static_cast<int>(slot), *attachment, corners);
            for (const engine::Vec2 c : corners)
            {
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
        }
        ASSERT_LT(lo.x, hi.x);
        // A held staff stands beside the head, clear of the face (the head's disc, the middle
        // 0.72 of its picture).
        if (const int prop = skeleton.FindSlot("prop");
            prop >= 0 && skeleton.slots[static_cast<std::size_t>(prop)].attachment)
        {
            const int head = skeleton.FindSlot("head");
            ASSERT_GE(head, 0);
            std::vector<engine::Vec2> staff, face;
            skeleton.ComputeWorldVertices(prop, *skeleton.slots[static_cast<std::size_t>(prop)].attachment,
                                          staff);
            skeleton.ComputeWorldVertices(head, *skeleton.slots[static_cast<std::size_t>(head)].attachment,
                                          face);
            float staffLeft = std::numeric_limits<float>::max();
            for (const engine::Vec2 c : staff)
                staffLeft = std::min(staffLeft, c.x);
            float faceLo = std::numeric_limits<float>::max(), faceHi = std::numeric_limits<float>::lowest();
            for (const engine::Vec2 c : face)
            {
                faceLo = std::min(faceLo, c.x);
                faceHi = std::max(faceHi, c.x);
            }
            EXPECT_GE(staffLeft, (faceLo + faceHi) / 2.0f + 0.36f * (faceHi - faceLo))
                << "the staff across the face";
        }
        // The figure's drawing in the picture's units (the box's centre is the picture's origin).
        const engine::Vec3 at = figure->LocalPosition();
        const engine::Vec3 scale = figure->LocalScale();
        const engine::Vec2 from{at.x + scale.x * lo.x, at.y + scale.y * lo.y};
        const engine::Vec2 to{at.x + scale.x * hi.x, at.y + scale.y * hi.y};
        const engine::Vec2 half = box->size / 2.0f;
        const engine::Vec2 fill = (to - from) / box->size;
        EXPECT_GE(std::max(fill.x, fill.y), 0.8f) << "drawn " << to.x - from.x << " x " << to.y - from.y
                                                  << " in a box of " << box->size.x << " x " << box->size.y;
        // Within the box, but for the corners of a turning head's picture.
        const engine::Vec2 slack = 0.05f * box->size;
        EXPECT_GE(from.x, -half.x - slack.x);
        EXPECT_LE(to.x, half.x + slack.x);
        EXPECT_GE(from.y, -half.y - slack.y);
        EXPECT_LE(to.y, half.y + slack.y);
    }
}

// A slideshow's timeline in the thumbnail style: four slide pictures on round backings at
// their slides' starts along the track, the fill reaching into the second.
TEST_F(TaskAnimatedStoryPixelTest, TheSlideshowTimelineShowsItsThumbnails)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(104, root / "data", lesson));
    std::vector<std::shared_ptr<engine::Texture>> slides;
    for (const std::string name : {"bird", "boat", "camel", "dove"})
    {
        const auto bytes = engine::FileSystem::ReadBytes(root / "data" / lesson->rasterImagesPath.substr(1) /
                                                         (name + ".png"));
        ASSERT_TRUE(bytes) << name;
        slides.push_back(engine::ImageCodec::Decode(*bytes, name));
        ASSERT_NE(slides.back(), nullptr) << name;
    }
    AnimStoryProgress* bar = AnimStoryProgress::CreateInstance(*taskObject, false);
    ASSERT_NE(bar, nullptr);
    bar->isTimeStampPointerIcon = true;
    bar->SubscribeOnProgress(*bar, [](float, int, bool) {});
    bar->SetDiamondCustomTextures(slides);
    bar->Show(AnimStoryProgress::ShowMode::def);
    bar->InitCrystallCountAndPosition({4.0f, 8.0f, 12.0f, 16.0f}, 16.0f, {});
    bar->SetProgress(40.0f);
    shot.Steps(30);
    EXPECT_EQ(bar->Crystals().size(), 4u);
    EXPECT_FALSE(shot.Save("stories-timeline-thumbnails").empty());
}

// The map of lesson 190: the sentence in its bubble pointing at the sheep, the word's cells
// empty, and the round keys along the bottom.
TEST_F(TaskAnimatedStoryPixelTest, TheMapShowsItsBubbleAndKeyboard)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(2, 190));
    auto& screen = StartAfter<TaskMapScript>(shot, "TaskMap");
    shot.Steps(60 * 3);
    ASSERT_EQ(screen.TextsByLetters().size(), 1u);
    ASSERT_NE(screen.Keyboard(), nullptr);
    EXPECT_EQ(screen.NotInsertWordsCount(), 1);
    EXPECT_FALSE(shot.Save("stories-map").empty());
    // The keys fill the word in; the task is done.
    for (const char16_t c : std::u16string(u"SHEEP"))
    {
        screen.OnMouseUpButton(std::u16string(1, c), -1);
        shot.Steps(20);
    }
    shot.Steps(60);
    EXPECT_FALSE(shot.Save("stories-map-typed").empty());
    EXPECT_EQ(screen.NotInsertWordsCount(), 0);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// The same map in Russian: the Cyrillic sentence in its bubble and the Cyrillic keys.
TEST_F(TaskAnimatedStoryPixelTest, TheRussianMapShowsItsBubbleAndKeyboard)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(190, root / "data", lesson, "ru-ru"));
    ASSERT_NO_FATAL_FAILURE(PlayTask(2));
    auto& screen = StartAfter<TaskMapScript>(shot, "TaskMap");
    shot.Steps(60 * 3);
    ASSERT_EQ(screen.TextsByLetters().size(), 1u);
    EXPECT_EQ(screen.NotInsertWordsCount(), 1);
    EXPECT_FALSE(shot.Save("stories-map-ru").empty());
}

} // namespace
} // namespace pelluvia::test
