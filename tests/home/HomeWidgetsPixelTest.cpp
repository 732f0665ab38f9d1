/*
 * Draws home screen widgets into real pixels and checks what comes out: lesson cards in their
 * various states, the panel of a grouped lesson, and the difficulty selector with its bubble and
 * header. Every test first calls Open, which sets up the screen, the shared statics and a Home
 * object, and skips if that fails. Lessons and scores are then put in place, widgets are built on
 * top of them, and a number of steps is run before pixels, scales or text boxes are read. Each
 * test ends by saving a named picture. TearDown lets go of the statics that point into the test's
 * world.
 */
#include "tests/content/DownloadLessonFixture.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"

#include "app/ColorUtils.h"
#include "home/DifficultySelector.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "home/LessonsGroup.h"
#include "home/RadialProgress.h"
#include "scores/Scores.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/render/Text.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace
{

using pelluvia::LessonIconController;
using pelluvia::PelluviaController;
using Status = LessonIconController::Status;

// Real pixels of the home screen's widgets on a plain home background (sky blue, as the app's
// background template), at the design size 1280 x 720 with padding 9.
class HomeWidgetsPixelTest : public test::DownloadLessonFixture
{
protected:
    bool Open()
    {
        // Created before the first possible return, so a test that gets false can still ask shot
        // for its SkipReason.
        shot = std::make_unique<test::PixelShot>(*driver);
        if (!shot->Open()) return false;
        pelluvia::ColorUtils::UpdateColorTheme();
        PelluviaController::padding = 9.0f;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::safeAspect = 1280.0f / 720.0f;
        PelluviaController::landscape = true;
        PelluviaController::soonStr = "soon";
        // Score writes through this pointer, so it has to be set before any lesson is scored. It
        // is bound to the language current at this moment.
        pelluvia::Scores::currLangScores = &pelluvia::Scores::LangScores(pelluvia::Settings::Language());
        LessonIconController::RegisterTemplates(driver->world.GetOrAddSystem<engine::Templates>());
        home = &driver->world.CreateObject("Home");
        pelluvia::HomeScene::gameObject = home;
        // The sprite is moved only if one was made. At z 50 it lies behind the cards, which Icon
        // puts at z -3.
        if (pelluvia::PelSprite* background = pelluvia::TaskUtils::CreateOverlay(
                home, {1280.0f, 720.0f}, {0.212f, 0.655f, 0.875f, 1.0f}, "Background", false, false))
            background->GetObject().SetLocalPosition({0.0f, 0.0f, 50.0f});
        return true;
    }

    void TearDown() override
    {
        // Statics outlive a test, so both are cleared here before the base fixture tears down;
        // otherwise the next test would start with references into this one's world. This also
        // runs after a skipped test.
        pelluvia::HomeScene::gameObject.Reset();
        pelluvia::DifficultySelector::instance.Reset();
        // The shot was built from *driver, so it is released before the base class gets its turn.
        shot.reset();
        DownloadLessonFixture::TearDown();
    }

    // knownBefore false: a lesson published since the catalogue was last shown, with the new badge.
    std::shared_ptr<pelluvia::Lesson> Lesson(int number, std::u16string title, bool published = true,
                                             bool knownBefore = true)
    {
        auto lesson = pelluvia::Lesson::CreateStubLesson(number, pelluvia::Settings::Language());
        lesson->published = published;
        lesson->level = 1;
        lesson->iconTitle = std::move(title);
        lesson->mrCourse = "Genesis";
        // Skipped when knownBefore is false, which leaves the stub's own newly-published state in
        // place for the badge check.
        if (knownBefore) lesson->SetIsNewlyPublished(false);
        // The catalogue and the caller share the same lesson, so fields set on the returned
        // pointer afterwards, such as groupedLessons, reach the catalogue's entry too.
        pelluvia::Lesson::AddLesson(lesson);
        return lesson;
    }

    static void Score(int number, int score, bool done = true)
    {
        // One record per difficulty level, and the current level is the index, so it must lie in 0
        // to 5. At level 2 a call Score(301, 3) fills records[2] with {true, 3} and hands over the
        // other five empty.
        std::vector<pelluvia::ScoreAndIsDone> records(6);
        records[static_cast<std::size_t>(pelluvia::Settings::LevelOfDifficulty())] = {done, score};
        pelluvia::Scores::currLangScores->SaveScoresAndIsDoneByLevel(number, records);
    }

    LessonIconController& Icon(const std::shared_ptr<pelluvia::Lesson>& lesson, engine::Vec2 at,
                               std::string_view picture, bool titled = true)
    {
        // Each icon made in a test takes the next slot, from 0 upwards, so the order of Icon calls
        // decides the slots.
        LessonIconController* icon = LessonIconController::CreateInstance(
            *home, lesson, nextSlot++, engine::Vec3(0.0f), false, false, titled, true, false);
        icon->GetObject().SetLocalPosition({at.x, at.y, -3.0f});
        // With no texture loaded the card keeps what CreateInstance gave it. The second argument
        // is true only for a card in Bell status, so the status is read after creation.
        if (auto texture = shot->LoadTexture(picture))
            icon->ApplyTexture(texture, icon->GetStatus() == Status::Bell);
        return *icon;
    }

    std::unique_ptr<test::PixelShot> shot;
    // Set by Open; Icon dereferences it, so no icon can be made before Open has succeeded.
    engine::Object* home = nullptr;
    int nextSlot = 0;
};

TEST_F(HomeWidgetsPixelTest, IconsInEveryStateWithADownloadInProgress)
{
    if (!Open()) GTEST_SKIP() << shot->SkipReason();
    auto downloading = Lesson(101, u"In the beginning");
    auto done = Lesson(102, u"Noah builds the ark");
    Score(102, 3);
    auto fresh = Lesson(103, u"Jonah and the great fish swallowing him whole for three days", true, false);
    auto bell = Lesson(104, u"Not yet here", false);
    auto group = Lesson(105, u"The patriarchs");
    // Members are named by lesson number; 101 and 102 are already in the catalogue here.
    group->groupedLessons = std::vector<std::int32_t>{101, 102};
    auto played = Lesson(106, u"Ruth");
    played->SetWasDownloaded(true);
    Score(106, 1, false);

    // Columns stand 210 apart, from -525 to 525, so six cards fill the row evenly about the middle
    // of the 1280 wide screen.
    LessonIconController& ring = Icon(downloading, {-525.0f, 150.0f}, "Textures/achievements_cup");
    Icon(done, {-315.0f, 150.0f}, "Textures/rookie");
    const LessonIconController& freshIcon = Icon(fresh, {-105.0f, 150.0f}, "Textures/stickers-placeholder");
    Icon(bell, {105.0f, 150.0f}, "Textures/emojiIcon");
    Icon(group, {315.0f, 150.0f}, "Textures/bible_hint");
    // This is the downloaded lesson 106 with an unfinished score of 1. The card put into Soon
    // status is soonIcon below.
    LessonIconController& soon = Icon(played, {525.0f, 150.0f}, "Textures/hints_help");
    LessonIconController& plain =
        Icon(Lesson(107, u"Plain"), {-315.0f, -160.0f}, "Textures/find_btn1", false);
    plain.SetIconFrameColor(pelluvia::ColorUtils::HexToColor("#F7F722"));
    LessonIconController& locked = Icon(Lesson(108, u"Locked"), {-105.0f, -160.0f}, "Textures/rookie");
    locked.SetStatus(Status::Locked);
    LessonIconController& soonIcon = Icon(Lesson(109, u"Coming"), {105.0f, -160.0f}, "Textures/hints_help");
    soonIcon.SetStatus(Status::Soon);
    (void)soon;

    // Points of the picture away from its middle, in the part a 45 % fill has reached: a
    // download leaves them as they were, so that the card reads as loading, not as broken.
    // Beside the badge too: it keeps to the card's middle, not over a third of its picture.
    const engine::Vec3 centre = ring.GetObject().Position();
    const engine::Object* card = ring.radialProgress->GetObject().Parent();
    ASSERT_NE(card, nullptr);
    const auto* cardBox = card->GetComponent<engine::BoxCollider>();
    ASSERT_NE(cardBox, nullptr);
    // Measured from the middle along the shorter side, so the point stays within the card: a 200
    // by 150 box gives 42, while its nearest edge is 75 away.
    const float beside = 0.28f * std::min(cardBox->size.x, cardBox->size.y);
    const engine::Vec2 aside[] = {{centre.x - 60.0f, centre.y + 30.0f},
                                  {centre.x - 60.0f, centre.y - 10.0f},
                                  {centre.x - beside, centre.y},
                                  {centre.x + beside, centre.y}};
    shot->Steps(3);
    // Sampled before the status changes, as the reference for the same points later. The
    // comparison is exact, so the card must look settled by now.
    std::vector<engine::Color32> before;
    for (engine::Vec2 at : aside)
        before.push_back(shot->At(at));
    ring.SetStatus(Status::BeingDownloaded);
    ring.radialProgress->UpdateProgress(45.0f);
    shot->Steps(3);
    // Without this the equality checks below would also pass when no progress was drawn at all.
    ASSERT_TRUE(ring.radialProgress->IsShown());
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(shot->At(aside[k]), before[k]) << "point " << k << " of the downloading picture";
    // The middle shows the badge: the arc's white, or the dark disc behind it.
    const engine::Color32 middle = shot->At({centre.x, centre.y});
    // The three channels must average below 160, a sum under 480. Pure white sums to 765 and
    // fails.
    EXPECT_LT(static_cast<int>(middle.r) + middle.g + middle.b, 3 * 160) << "no dark disc in the middle";
    const engine::Object* badge = freshIcon.GetObject().FindDeep("NewBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->ActiveInHierarchy()) << "the lesson published since the last showing is marked new";
    EXPECT_FALSE(shot->Save("home-downloading").empty());
}

TEST_F(HomeWidgetsPixelTest, TheGroupPanelOverTheGrid)
{
    if (!Open()) GTEST_SKIP() << shot->SkipReason();
    auto group = Lesson(201, u"The patriarchs");
    // The three numbers are listed before their lessons exist; the lessons must be in the
    // catalogue by the time the card is tapped.
    group->groupedLessons = std::vector<std::int32_t>{202, 203, 204};
    Lesson(202, u"Abraham");
    Lesson(203, u"Isaac");
    Lesson(204, u"Jacob");
    LessonIconController& tapped = Icon(group, {-400.0f, 150.0f}, "Textures/bible_hint");
    Icon(Lesson(205, u"Joseph"), {0.0f, 150.0f}, "Textures/rookie");
    Icon(Lesson(206, u"Moses"), {400.0f, 150.0f}, "Textures/emojiIcon");
    Icon(Lesson(207, u"Aaron"), {-400.0f, -160.0f}, "Textures/hints_help");
    // The tap is what brings up the panel, so the instance is looked up only afterwards.
    tapped.IconClicked(false);
    pelluvia::LessonsGroup* panel = pelluvia::LessonsGroup::InstanceOrNull();
    ASSERT_NE(panel, nullptr);
    const char* pictures[] = {"Textures/bible_hint", "Textures/rookie", "Textures/emojiIcon",
                              "Textures/hints_help"};
    // The remainder keeps the index inside the four pictures: a fifth icon, k = 4, would take the
    // first picture again.
    for (std::size_t k = 0; k < panel->IconCtrls().size(); ++k)
        if (auto texture = shot->LoadTexture(pictures[k % 4]))
            panel->IconCtrls()[k]->ApplyTexture(texture, false);
    // The panel grows to its size over time; reading the scale after too few steps would catch it
    // part of the way.
    shot->Steps(45);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FLOAT_EQ(panel->Area()->LossyScale().x, panel->FitScaleApplied()) << "grown to its fitted size";
    EXPECT_FALSE(shot->Save("home-group").empty());
}

TEST_F(HomeWidgetsPixelTest, TheDifficultyBubbleUnderTheTopBar)
{
    if (!Open()) GTEST_SKIP() << shot->SkipReason();
    EXPECT_TRUE(::test::LoadSampleAppTexts()) << "the bubble shows words, not keys";
    // Score files its record under the difficulty current at the call, so level 2 is set first.
    // The selector is then built at level 1 while the bubble is asked for level 2.
    pelluvia::Settings::SetLevelOfDifficulty(2);
    // Two lessons, one done at the level shown: the bubble counts them.
    Lesson(301, u"In the beginning");
    Lesson(302, u"Noah builds the ark");
    Score(301, 3);
    pelluvia::Scores::InitLessonsScores(false);
    pelluvia::Settings::SetLevelOfDifficulty(1);
    engine::Object& topBar = driver->world.CreateObject("TopBar", home);
    topBar.SetLocalPosition({0.0f, 300.0f, -5.0f});
    if (pelluvia::PelSprite* bar = pelluvia::TaskUtils::CreateOverlay(
            &topBar, {1280.0f, 120.0f}, {1.0f, 0.96f, 0.9f, 1.0f}, "Bar", false, false))
        bar->GetObject().SetLocalPosition({0.0f, 0.0f, 1.0f});
    pelluvia::DifficultySelector* selector = pelluvia::DifficultySelector::Instance();
    // With padding 9 this is 46.8, which puts the selector at y = -23.4 + 4.5 = -18.9 in the call
    // below.
    const float h = 9.0f * 5.2f;
    selector->Init(topBar, {0.0f, -h / 2.0f + 9.0f * 0.5f, -10.0f}, {130.0f, h});
    selector->SetWidth(180.0f);
    selector->ShowInfoBubble(2, false);
    shot->Steps(30);
    ASSERT_TRUE(selector->AllowDestroy());
    EXPECT_FALSE(shot->Save("home-difficulty").empty());
}

// The header's Arabic word hangs its last letter's tail below its line, over the numbers'
// place; drawn with its outline in the real font, its ink ends above every number's ink.
TEST_F(HomeWidgetsPixelTest, AnArabicHeaderHangsClearOfTheLevelNumbers)
{
    if (!Open()) GTEST_SKIP() << shot->SkipReason();
    ASSERT_TRUE(::test::LoadSampleAppTexts());
    // The next statement dereferences the optional, so a missing value has to stop the test here.
    // The word is replaced before Init, so that the header is built with it.
    ASSERT_TRUE(pelluvia::Localization::translations.has_value());
    (*pelluvia::Localization::translations)[pelluvia::Settings::Language()]["Level"] =
        "\u0627\u0644\u0645\u0633\u062a\u0648\u0649";
    engine::Object& topBar = driver->world.CreateObject("TopBar", home);
    topBar.SetLocalPosition({0.0f, 300.0f, -5.0f});
    pelluvia::DifficultySelector* selector = pelluvia::DifficultySelector::Instance();
    // The old navigation's bar, six paddings high, as the app shows it.
    const float h = 9.0f * 6.0f;
    selector->Init(topBar, {0.0f, -h / 2.0f + 9.0f * 0.5f, -10.0f}, {130.0f, h});
    selector->SetWidth(180.0f);
    shot->Steps(2);
    // Lowest and highest ink of a text with its outline, in the selector's units.
    const auto ink = [](pelluvia::IPelText* text)
    {
        auto* drawn = text->Object().GetComponent<engine::Text>();
        // The limits start reversed so that the first character with a height replaces both.
        // Zero-height boxes, such as blanks may have, are passed over and cannot stretch the
        // range.
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (const auto& character : drawn->Layout().characters)
            if (character.bounds.height > 0.0f)
            {
                low = std::min(low, character.bounds.y);
                high = std::max(high, character.bounds.YMax());
            }
        // The outline reaches past the glyph boxes by its vertical distance, whichever sign that
        // has, and adds nothing when disabled.
        const float rim =
            drawn->settings.outline.enabled ? std::abs(drawn->settings.outline.distance.y) : 0.0f;
        const float s = text->Object().LocalScale().y;
        const float y = text->Object().LocalPosition().y;
        // Turns the text's own units into its parent's. With y = -10, s = 0.5, low = -8 and rim =
        // 1 the lowest ink is at -10 + 0.5 * -9 = -14.5. Results of two texts can be compared only
        // if both have the same parent.
        return std::pair{y + s * (low - rim), y + s * (high + rim)};
    };
    pelluvia::IPelText* header = selector->HeaderTxt();
    ASSERT_NE(header, nullptr);
    const float headerBottom = ink(header).first;
    for (int idx = 0; idx < 4; ++idx)
    {
        pelluvia::IPelText* number = selector->LevelLabel(idx);
        ASSERT_NE(number, nullptr);
        // Larger y is higher up, so the header's lowest ink must lie strictly above the number's
        // highest; touching counts as a failure.
        EXPECT_GT(headerBottom, ink(number).second) << "the tail touches number " << idx + 1;
    }
    // Keeps the clearance from being won merely by shrinking the header until it is too small to
    // read.
    EXPECT_GE(header->GetFontSize(), 14.0f) << "the header still reads";
    EXPECT_FALSE(shot->Save("home-difficulty-ar").empty());
}

} // namespace
