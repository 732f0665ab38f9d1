/*
 * Builds the home scene from a catalogue of eleven lessons in two sections and checks what the
 * adventure path changes: icon rows, the line through them, locked lessons, the last lesson and
 * the avatar's walk. SetUp writes the catalogue first; a test then sets its own flags, scores and
 * last lesson, and only after that calls Home() and reads the scene it returns. Settings,
 * AppConfig and HomeScene::state are shared static state, so anything set after Home() would come
 * too late for the build. Icon slots count from 0 and lesson numbers from 1, so lesson n stands in
 * slot n - 1.
 */
#include "tests/home/HomeSceneFixture.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "content/LessonResult.h"
#include "home/AvatarWalk.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/render/LineRenderer.h"
#include "engine/resources/Templates.h"

#include <map>
#include <string>
#include <vector>

namespace
{

using pelluvia::AppConfig;
using pelluvia::AvatarWalk;
using pelluvia::HomeScene;
using pelluvia::LessonIconController;
using Status = LessonIconController::Status;
using Entry = test::HomeSceneFixture::Entry;
using Section = test::HomeSceneFixture::Section;

// The home screen built with the adventure path switched on (AppConfig's state, restored by
// the fixture's reset): two sections of 7 and 4 lessons.
class HomeAdventureTest : public test::HomeSceneFixture
{
protected:
    void SetUp() override
    {
        HomeSceneFixture::SetUp();
        AppConfig::isAdvetureMode = true;
        std::vector<Entry> entries;
        // The entries carry the same numbers, 1 to 11, that the two sections list below; lesson 8
        // is the first of "second" and so takes slot 7.
        for (int n = 1; n <= 11; ++n)
            entries.push_back({n, true, {}});
        json = Catalogue({{"first", {1, 2, 3, 4, 5, 6, 7}, "", 0.0f}, {"second", {8, 9, 10, 11}, "", 0.0f}},
                         entries);
        WriteCatalogue(json);
        WriteIconPictures(json);
    }

    // Lesson progress in percent at the current level, as the scores answer it.
    void Progress(std::map<int, int> percent)
    {
        // Kept in a member because the handler runs later, when a score is asked for, and reads
        // the map through this. Call it before Home() so that the build already gets these
        // answers.
        progress = std::move(percent);
        pelluvia::LessonResult::currentLevelScoreAsked.Subscribe(
            *root,
            [this](int number, pelluvia::ScoreAndIsDone& record)
            {
                // A lesson missing from the map leaves the record as it came, which differs from
                // an entry of 0: that one writes 0.
                const auto found = progress.find(number);
                if (found != progress.end()) record.progress = found->second;
            });
    }

    // Local position of the icon in a zero-based slot. The slot isn't range-checked, so tests
    // assert the number of icons or use slots the catalogue surely fills.
    engine::Vec3 At(const HomeScene& home, int slot) const
    {
        return home.IconCtrls()[static_cast<std::size_t>(slot)]->GetObject().LocalPosition();
    }

    std::string json;
    std::map<int, int> progress;
};

// The column count k comes from the controller, so slots are named relative to it. With k = 3 the
// first row holds slots 0, 1, 2, and the second starts with slot 3 under slot 2 and goes on
// leftwards with slot 4. The checks need two icons in the second row of a section of seven, which
// holds for k from 2 to 5.
TEST_F(HomeAdventureTest, RowsOfASectionRunBothWaysOnATallerPitch)
{
    HomeScene& home = Home();
    ASSERT_EQ(home.IconCtrls().size(), 11u);
    const int k = LessonIconController::IconsColumnCount();
    ASSERT_GE(k, 2);
    EXPECT_FLOAT_EQ(LessonIconController::IconMargin(), 4.0f * pelluvia::PelluviaController::padding);
    // First row left to right, second right to left: icon k stands above icon k - 1.
    EXPECT_LT(At(home, 0).x, At(home, 1).x);
    EXPECT_FLOAT_EQ(At(home, k).x, At(home, k - 1).x);
    EXPECT_GT(At(home, k).x, At(home, k + 1).x);
    // Y falls from row to row, so slot k lies below slot 0. This is a lower bound only: the
    // distance must exceed 1.35 icon sizes, the pitch that the layout tests measure between later
    // adventure rows.
    EXPECT_GT(At(home, 0).y - At(home, k).y, home.IconSizeValue() * 1.35f);
    // The second section starts again from the left, on a row of its own.
    EXPECT_FLOAT_EQ(At(home, 7).x, At(home, 0).x);
    // With three columns slot 6 is also in the left column, so only the lower y proves that a new
    // row was begun.
    EXPECT_LT(At(home, 7).y, At(home, 6).y);
}

// Each section has a line of its own, found by the section's name, with one point per icon in
// lesson order. The slot lists repeat the catalogue's 7 + 4 split, so a line that ran on from slot
// 6 to slot 7 would fail on its number of points.
TEST_F(HomeAdventureTest, EachSectionHasAPathLineThroughItsIcons)
{
    HomeScene& home = Home();
    ASSERT_NE(home.ScrollerViewArea(), nullptr);
    const std::vector<std::pair<std::string, std::vector<int>>> sections = {{"first", {0, 1, 2, 3, 4, 5, 6}},
                                                                            {"second", {7, 8, 9, 10}}};
    for (const auto& [name, slots] : sections)
    {
        engine::Object* holder = home.ScrollerViewArea()->FindDeep("PathLine_" + name);
        ASSERT_NE(holder, nullptr) << name;
        // With the holder at the origin its points can be compared with the icons' local positions
        // without adding an offset.
        EXPECT_EQ(holder->LocalPosition(), engine::Vec3(0.0f));
        const auto* line = holder->GetComponent<engine::LineRenderer>();
        ASSERT_NE(line, nullptr) << name;
        ASSERT_EQ(line->points.size(), slots.size()) << name;
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            engine::Vec3 expected = At(home, slots[i]);
            // The path takes x and y from the icon but lies at z 0, whatever depth the icon has.
            expected.z = 0.0f;
            EXPECT_EQ(line->points[i], expected) << name << " point " << i;
        }
        EXPECT_EQ(line->startColor, pelluvia::ColorUtils::HexToColor("2da0dc"));
        // Two paddings at both ends, half of the four-padding icon margin, so the line has one
        // even width.
        EXPECT_FLOAT_EQ(line->startWidth, 2.0f * pelluvia::PelluviaController::padding);
        EXPECT_FLOAT_EQ(line->endWidth, 2.0f * pelluvia::PelluviaController::padding);
    }
    EXPECT_NE(home.PathLine(), nullptr);
}

TEST_F(HomeAdventureTest, WithoutTheAdventurePathThereIsNoLine)
{
    // SetUp switched the path on, so it has to be switched off here before Home() builds the
    // scene.
    AppConfig::isAdvetureMode = false;
    HomeScene& home = Home();
    EXPECT_EQ(home.ScrollerViewArea()->FindDeep("PathLine_first"), nullptr);
    EXPECT_EQ(home.PathLine(), nullptr);
}

// A downloaded lesson without a score opens only after a finished one or at a section's start.
TEST_F(HomeAdventureTest, UnscoredLessonsAfterAnUnfinishedOneAreLocked)
{
    // Every lesson is marked as downloaded, so the differences in status below come from the
    // scores and the sections alone.
    for (int n = 1; n <= 11; ++n)
        pelluvia::Lesson::SetAndSaveAssetsDownloadedForLang(n, pelluvia::Settings::Language(), true);
    Score(1, 3, true);
    Score(3, 2, false);
    HomeScene& home = Home();
    ASSERT_TRUE(RunUntil([&home] { return home.LazyLoader().Done(); }));
    // Lesson 1 is finished, which opens lesson 2. Lesson 3 is open through its own score, but
    // being unfinished it leaves 4 locked, and 5 to 7 follow no finished lesson either. Lesson 8
    // starts the second section and is open without a score; 9 to 11 are locked behind it.
    const std::vector<Status> expected = {
        Status::Done,   Status::Available, Status::Available, Status::Locked, Status::Locked, Status::Locked,
        Status::Locked, Status::Available, Status::Locked,    Status::Locked, Status::Locked};
    ASSERT_EQ(home.IconCtrls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        LessonIconController* icon = home.IconCtrls()[i].Get();
        ASSERT_NE(icon, nullptr);
        icon->SetPrefab();
        EXPECT_EQ(icon->GetStatus(), expected[i]) << "lesson " << icon->lesson->number;
    }
}

// One start of the home: the lesson number kept in the settings, the one just played, and the one
// expected to be shown. A 0 stands for no lesson in all three.
struct LastLessonCase
{
    std::string name;
    int stored;
    int played;
    int scrolledTo;
};

class HomeAdventureLastLessonTest : public HomeAdventureTest,
                                    public ::testing::WithParamInterface<LastLessonCase>
{
};

// The played lesson wins over the stored one. With 10 stored and 9 played, the settings hold 9
// afterwards, lessonNumberLast is back at 0 so that it counts once, and lessonNumberLast1 keeps
// the 9.
TEST_P(HomeAdventureLastLessonTest, TheLastLessonIsStoredAndScrolledTo)
{
    const LastLessonCase& c = GetParam();
    pelluvia::Settings::SetLessonNumberLast(c.stored);
    HomeScene::state.lessonNumberLast = c.played;
    HomeScene& home = Home();
    driver->Steps(3);
    EXPECT_EQ(pelluvia::Settings::LessonNumberLast(), c.scrolledTo);
    EXPECT_EQ(HomeScene::state.lessonNumberLast, 0);
    EXPECT_EQ(HomeScene::state.lessonNumberLast1, c.scrolledTo);
    // With 0 there is no lesson whose icon could be looked up, so visibility is asked only for a
    // real number.
    if (c.scrolledTo > 0)
    {
        EXPECT_TRUE(home.AnimHelperIsIconVisible(home.GetIconIdxByLess(c.scrolledTo)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HomeAdventureLastLessonTest,
                         ::testing::Values(LastLessonCase{"NothingStoredNothingPlayed", 0, 0, 0},
                                           LastLessonCase{"TheStoredOneWhenNoneWasPlayed", 10, 0, 10},
                                           LastLessonCase{"ThePlayedOneIsStored", 10, 9, 9}),
                         [](const ::testing::TestParamInfo<LastLessonCase>& c) { return c.param.name; });

// The avatar's skeleton is a template of the resources; here a plain object stands for it.
class HomeAvatarTest : public HomeAdventureTest
{
protected:
    void SetUp() override
    {
        HomeAdventureTest::SetUp();
        AppConfig::isAvatarsScene = true;
        pelluvia::Settings::SetAvatar("Sky");
        // The path contains the avatar's name, so this template serves "Sky" only, and another
        // name finds nothing under it. The object must be called "skeleton" because the tests look
        // it up by that child name.
        driver->world.GetOrAddSystem<engine::Templates>().Register(
            "Avatars/Sky_spine/skeleton",
            [](engine::World& world, engine::Object* holder) -> engine::Object&
            { return world.CreateObject("skeleton", holder); });
    }
};

// Covers both ends of the walk. The start is checked before the driver steps on, the arrival after
// enough steps for the whole way. Lesson 1 at 100 percent sends the avatar from slot 0 to slot 1.
TEST_F(HomeAvatarTest, TheAvatarStandsBesideTheLastLessonAndWalksOnWhenItIsFinished)
{
    Progress({{1, 100}, {2, 0}});
    HomeScene::state.lessonNumberLast = 1;
    HomeScene& home = Home();
    engine::Object* avatar = home.AvatarObject();
    ASSERT_NE(avatar, nullptr);
    const auto* helper = home.ScrollerViewArea()->GetComponent<pelluvia::ScrollingHelper>();
    ASSERT_NE(helper, nullptr);
    // Being a child of the scrolled content, the avatar moves along with it when the list scrolls.
    EXPECT_EQ(avatar->Parent(), helper->ContentObject());
    ASSERT_NE(avatar->FindChild("skeleton"), nullptr);
    EXPECT_FLOAT_EQ(avatar->FindChild("skeleton")->LocalScale().x, 0.07f);
    const float s = LessonIconController::LessonIconSize();
    const engine::Vec3 from = At(home, 0);
    // It stands 0.4 icon sizes to the right of the icon's centre and 0.3 below it.
    EXPECT_NEAR(avatar->LocalPosition().x, from.x + 0.4f * s, 0.01f);
    EXPECT_NEAR(avatar->LocalPosition().y, from.y - 0.3f * s, 0.01f);
    EXPECT_FLOAT_EQ(avatar->LocalPosition().z, -5.0f);
    EXPECT_EQ(avatar->LocalScale().x, -1.0f) << "nothing before it, the next lesson on its right";
    // The state moves on to lesson 2 when the walk is set up, not when it ends.
    EXPECT_EQ(HomeScene::state.lessonNumberLast1, 2) << "the walk's goal is the last lesson now";

    // Counts a step as a sixtieth of a second and adds ten steps, so that the walk is over despite
    // rounding.
    driver->Steps(static_cast<int>(AvatarWalk::walkSeconds * 60.0f) + 10);
    const engine::Vec3 to = At(home, 1);
    EXPECT_NEAR(avatar->LocalPosition().x, to.x + 0.4f * s, 0.01f);
    // Slots 0 and 1 share the first row, so the height taken from the start also holds at the
    // goal.
    EXPECT_NEAR(avatar->LocalPosition().y, from.y - 0.3f * s, 0.01f) << "along the row";
    EXPECT_EQ(avatar->LocalEulerAngles(), engine::Vec3(0.0f)) << "the wobble ends with the walk";
}

// At 60 percent lesson 1 isn't finished, so no walk begins: after 120 steps the avatar is exactly
// where it was, and lesson 1 remains the last one.
TEST_F(HomeAvatarTest, TheAvatarStaysWhileTheLessonIsUnfinished)
{
    Progress({{1, 60}, {2, 0}});
    HomeScene::state.lessonNumberLast = 1;
    HomeScene& home = Home();
    ASSERT_NE(home.AvatarObject(), nullptr);
    const engine::Vec3 before = home.AvatarObject()->LocalPosition();
    driver->Steps(120);
    EXPECT_EQ(home.AvatarObject()->LocalPosition(), before);
    EXPECT_EQ(HomeScene::state.lessonNumberLast1, 1);
}

TEST_F(HomeAvatarTest, WithoutTheAvatarsSkeletonTheAppsWalkerWalksInItsPlace)
{
    // Replaces the "Sky" of SetUp before the home is built. No template is registered for this
    // name, which leads to the logged message and to the walker instead.
    pelluvia::Settings::SetAvatar("Unknown");
    Progress({{1, 100}, {2, 0}});
    HomeScene::state.lessonNumberLast = 1;
    HomeScene& home = Home();
    ASSERT_NE(home.AvatarObject(), nullptr);
    EXPECT_TRUE(log.Mentions("No spine file!"));
    engine::Object* walker = home.AvatarObject()->FindChild("skeleton");
    ASSERT_NE(walker, nullptr);
    auto* animation = walker->GetComponent<pelluvia::SkeletonAnimation>();
    ASSERT_NE(animation, nullptr);
    // The walk is already playing once the home is built; the change to "idle" must come within
    // the same number of steps as the other avatar's arrival.
    EXPECT_EQ(animation->CurrentAnimation(), "walk");
    driver->Steps(static_cast<int>(AvatarWalk::walkSeconds * 60.0f) + 10);
    EXPECT_EQ(animation->CurrentAnimation(), "idle") << "it stands when it arrives";
}

} // namespace
