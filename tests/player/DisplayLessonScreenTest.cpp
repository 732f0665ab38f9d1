/*
 * Checks a lesson's information and result screens together with the e-mail that carries a result.
 * The mail rules are tried as plain functions, while the screen tests build a lesson, store
 * results and scores, open a screen through Open and step frames until the state to be measured is
 * reached. The mail tests open the same screen against a loopback server, whose handler shares the
 * list of received requests with the test under a mutex. Much of the state is static (the look
 * flags, the score bar, the star row), so loops over cases destroy the screen, and some also the
 * row, before the next case.
 */
#include "player/DisplayLessonScreen.h"

#include "scores/ScorePanel.h"
#include "scores/DiamondScorePanel.h"
#include "scores/StarScorePanel.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "content/Lesson.h"
#include "player/LessonResultMail.h"
#include "player/PlayerWiring.h"
#include "player/ResultStar.h"
#include "player/RewardSequenceEvents.h"
#include "player/TransitionScreen.h"
#include "settings/Localization.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tests/player/LessonScreensFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestServer.h"
#include "tests/support/app/TestScreen.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/IPelText.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>

namespace pelluvia::test
{
namespace
{

// ---- pure rules ----

TEST(LessonResultMailTest, OnlyHttpsOrLoopbackCarriesTheResult)
{
    // The host is compared whole: 127.0.0.1.example.org begins with the loopback address and is
    // still refused over http. A scheme with no host behind it is refused even when it is https.
    const std::pair<const char*, bool> cases[] = {
        {"https://api.example.org/api/email/send", true},
        {"http://api.example.org/api/email/send", false},
        {"http://127.0.0.1:8080/api/email/send", true},
        {"http://localhost/api/email/send", true},
        {"http://127.0.0.1.example.org/api/email/send", false},
        {"ftp://127.0.0.1/api/email/send", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases)
    {
        SCOPED_TRACE(url);
        EXPECT_EQ(LessonResultMail::IsAllowedUrl(url), allowed);
    }
}

TEST(LessonResultMailTest, AJsonErrorAnswerIsAFailure)
{
    // Success needs error_code to be present and 0, and success, where it is given, to be true.
    // The second row leaves success out and passes, the fifth leaves error_code out and fails. An
    // array, an empty reply and plain text fail as well.
    const std::pair<const char*, bool> cases[] = {
        {R"({"error_code": 0, "error_message": "", "success": true})", true},
        {R"({"error_code": 0})", true},
        {R"({"error_code": 3, "error_message": "bad address"})", false},
        {R"({"error_code": 0, "success": false})", false},
        {R"({"success": true})", false},
        {"[]", false},
        {"", false},
        {"ok", false},
    };
    for (const auto& [reply, success] : cases)
    {
        SCOPED_TRACE(reply);
        EXPECT_EQ(LessonResultMail::IsSuccessReply(reply), success);
    }
}

TEST(LessonResultMailTest, BodyEmbedsTheResultAsAnObject)
{
    const auto body = LessonResultMail::Body("a@b.c", "en", R"({"lesson":12,"score":3})");
    ASSERT_TRUE(body);
    // The result stays a JSON object inside the body. Were it embedded as a string, its quotes
    // would come out escaped and this comparison would fail.
    EXPECT_EQ(*body, R"({"email":"a@b.c","language":"en","result":{"lesson":12,"score":3}})");
    // Text that does not parse gives no body at all, rather than a body with a broken result in
    // it.
    EXPECT_FALSE(LessonResultMail::Body("a@b.c", "en", "not json"));
}

// ---- the screens on a lesson ----

// Where a text's ink is drawn, in scene units, or nothing for a text with no ink.
std::optional<engine::Rect> InkOnScreen(const IPelText& text)
{
    const auto across = IPelText::InkSpanAcross(text);
    const auto up = IPelText::InkSpan(text);
    if (!across || !up) return std::nullopt;
    // The spans are measured in the frame of the text's parent, so the parent's position and scale
    // carry them into the scene. A span from 10 to 30 under a parent at x = 100 with a scale of 2
    // gives x = 120 and a width of 40.
    const engine::Vec3 origin = text.Object().Parent()->Position();
    const engine::Vec3 scale = text.Object().Parent()->LossyScale();
    // The rectangle's y is the ink's lower edge and YMax its upper one, which the callers rely on
    // when they compare it with plates and areas.
    return engine::Rect{origin.x + scale.x * across->first, origin.y + scale.y * up->first,
                        scale.x * (across->second - across->first), scale.y * (up->second - up->first)};
}

class DisplayLessonScreenTest : public LessonScreensTest
{
protected:
    void SetUp() override
    {
        LessonScreensTest::SetUp();
        // These two flags are static, so a value set by one test outlives its fixture object.
        // Tests of the older look overwrite them before they build a screen.
        PelluviaController::IsNewNavi = true;
        LessonScoreStars::starsWoScoresStyle = true;
        player.naviBarExists = true;
    }

    // Builds the screen and runs it as the lesson scene does (RunTaskSafe).
    DisplayLessonScreen* Open(bool result, bool run = true)
    {
        DisplayLessonScreen* screen =
            DisplayLessonScreen::CreateInstance(scene ? &scene->GetObject() : nullptr, result);
        // With run set to false the screen is built but stays idle, for the tests that look at the
        // time before its first run. One frame is stepped either way, so the caller sees the state
        // after that frame.
        if (screen && run) screen->RunTaskSafe(true);
        driver.Step(frame);
        return screen;
    }

    // Counts exact matches among the recorded calls, so the text has to include the arguments, as
    // in naviMode with its number.
    int CallCount(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // The total carries on from one case to the next, so a test takes the difference around an
    // opening rather than the value itself.
    int DiamondTotal() const { return Scores::currLangScores->CurrentLangTotalAdditionalScore(); }
};

TEST_F(DisplayLessonScreenTest, TitleCarriesTheSubtitleInBrackets)
{
    MakeLesson({{1}});
    lesson->title = u"Creation";
    lesson->subtitle.clear();
    auto title = DisplayLessonScreen::TitleFor(*lesson, false, false, false);
    // An empty subtitle leaves the brackets in place with nothing between them, while a filled one
    // gets a blank before it. The height value goes down from 25 to 20 once there is a subtitle,
    // and to 14 for the message that the lesson is finished.
    EXPECT_EQ(title.text, u"Creation []");
    EXPECT_EQ(title.heightPc, 25.0f);
    lesson->subtitle = u"In the beginning";
    title = DisplayLessonScreen::TitleFor(*lesson, false, false, false);
    EXPECT_EQ(title.text, u"Creation [ In the beginning]");
    EXPECT_EQ(title.heightPc, 20.0f);
    // The first flag picks the result side and the second says whether the lesson is done. With
    // the first one set, the lesson's own title and subtitle play no part in the text.
    title = DisplayLessonScreen::TitleFor(*lesson, true, true, false);
    EXPECT_EQ(title.text, engine::Utf::ToUtf16(Localization::Translate("LessonFinished")));
    EXPECT_EQ(title.heightPc, 14.0f);
    title = DisplayLessonScreen::TitleFor(*lesson, true, false, false);
    EXPECT_EQ(title.text, engine::Utf::ToUtf16(Localization::Translate("LessonNotFinished")));
}

TEST_F(DisplayLessonScreenTest, InfoScreenShowsTitleStarsAndStartsItself)
{
    MakeLesson({{3}, {2}, {5}});
    DisplayLessonScreen* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsResultScreen());
    EXPECT_EQ(screen->GetScreenType(), TaskScript::ScreenType::LessonInfo);
    EXPECT_TRUE(screen->IsLoaded());
    ASSERT_NE(screen->TitleBubble(), nullptr);
    ASSERT_NE(screen->TitleArea(), nullptr);
    LessonScoreStars* row = screen->GetLessonScoreStars();
    ASSERT_NE(row, nullptr);
    // The row is shared through a static handle, and the screen hands out that same row rather
    // than a second one.
    EXPECT_EQ(row, TransitionScreen::lessonScoreStars.Get());
    // One marker stands for one task, not for one point: the tasks are worth 3, 2 and 5, and the
    // row still counts three.
    EXPECT_EQ(row->scoreStarsCount(), 3);
    EXPECT_EQ(row->GetObject().Parent(), &screen->GetObject());
    // No picture: the forward button's ring finishes at once with its pulse; the bar shows the
    // information mode.
    EXPECT_TRUE(Called("forwardTimer(0,1)"));
    EXPECT_TRUE(Called("naviMode(" + std::to_string(static_cast<int>(NaviMode::LInfo)) + ")"));
    // No progress has been stored and no task is hidden, so neither the rating button nor the note
    // about hidden tasks has a reason to appear.
    EXPECT_EQ(screen->RateButton(), nullptr);
    EXPECT_EQ(screen->NotePanel(), nullptr);
}

// The new style's counters' bar leaves both sides fully: half hidden it would rest as an empty
// strip over the title, since these screens have no task of their own.
TEST_F(DisplayLessonScreenTest, TheCountersBarLeavesTheInfoAndResultScreensFully)
{
    ScorePanel::isTopBar = true;
    TaskScript::newDoneButtonStyle = true;
    StarScorePanel* stars = StarScorePanel::Instance();
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(DiamondScorePanel::Instance(), nullptr);
    MakeLesson({{3}, {2}});
    for (const bool result : {false, true})
    {
        SCOPED_TRACE(result ? "result" : "info");
        // Undoes what the previous side did, so the result side has to hide the bar fully by
        // itself and cannot pass on what the information side left behind.
        stars->SetFullHiddenMode(false);
        DisplayLessonScreen* screen = Open(result);
        ASSERT_NE(screen, nullptr);
        // Where the bar rests whenever it hides (a new score may show it for a while).
        EXPECT_EQ(ScorePanel::shared.currentHiddenPosY, ScorePanel::shared.yHiddenPosition);
        // The two resting heights have to differ, or the check above would not tell a fully hidden
        // bar from a half hidden one.
        EXPECT_NE(ScorePanel::shared.currentHiddenPosY, ScorePanel::shared.yHalfHiddenPosition);
        // Shown for a new score, the bar's background stands behind the counters, not below them.
        const engine::Object* background = ScorePanel::shared.topbarBgObj.Get();
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->LocalPosition().y, 0.0f);
        // The title starts below the bar's place.
        EXPECT_FLOAT_EQ(screen->HeaderAreaPosY(), 0.5f * PelluviaController::ScreenHeight -
                                                      (result ? PelluviaController::ScreenHeight / 100.0f *
                                                                    AppConfig::lessonScreenTitleShiftYpc
                                                              : 0.0f) -
                                                      ScorePanel::shared.topbarHightBase);
        // Guards the equation above: with a bar height of zero the title could start at the
        // window's upper edge and still match. On the result side the title additionally moves
        // down by lessonScreenTitleShiftYpc hundredths of the window's height.
        EXPECT_GT(ScorePanel::shared.topbarHightBase, 0.0f);
        driver.world.DestroyImmediate(screen->GetObject());
    }
}

// The older look's counters come down over the top corners whenever a score changes on these
// screens: a title whose ink reaches under one starts below them, a short one keeps its place.
TEST_F(DisplayLessonScreenTest, InTheOlderLookAWideTitleStartsBelowTheCornerCounters)
{
    PelluviaController::IsNewNavi = false;
    ScorePanel::isTopBar = false;
    StarScorePanel* stars = StarScorePanel::Instance();
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(diamonds, nullptr);
    const float H = PelluviaController::ScreenHeight;
    // One short title and two wide ones, the last in Arabic, so the move is also tried with a
    // script that runs from right to left.
    const struct Case
    {
        std::u16string title;
        bool moves;
    } cases[] = {{u"Creation", false},
                 {u"Fill in the blanks with the first letters of the names of all your friends", true},
                 {u"املأ الفراغ، الحروف الأولى، كلماتك، أسماء جميع أصدقائك وأفراد عائلتك", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.title));
        MakeLesson({{3}, {2}});
        lesson->title = c.title;
        DisplayLessonScreen* screen = Open(false);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->TitleBubble(), nullptr);
        IPelText* title = screen->TitleBubble()->TitleTextMesh();
        ASSERT_NE(title, nullptr);
        const auto ink = IPelText::InkSpan(*title);
        ASSERT_TRUE(ink);
        const engine::Object* parent = title->Object().Parent();
        ASSERT_NE(parent, nullptr);
        // InkSpan answers in the frame of the text's parent, so its upper end is scaled and
        // shifted before it is set against the counters, whose edges are compared in world units.
        const float inkTop = parent->Position().y + parent->LossyScale().y * ink->second;
        // The lower of the two counters decides, because a title that starts below it is below
        // both.
        const float countersBottom = std::min(stars->ShownLowerEdgeY(), diamonds->ShownLowerEdgeY());
        if (c.moves)
        {
            EXPECT_LT(screen->HeaderAreaPosY(), 0.5f * H);
            EXPECT_LE(inkTop, countersBottom);
        }
        else
            EXPECT_FLOAT_EQ(screen->HeaderAreaPosY(), 0.5f * H);
        // Nor does the title's plate, which reaches beyond the ink, touch a counter.
        const engine::Object* plate = screen->GetObject().FindDeep("TitlePlate");
        ASSERT_NE(plate, nullptr);
        const engine::Vec2 plateSize = plate->GetComponent<PelSprite>()->Size();
        const engine::Vec3 scale = plate->LossyScale();
        const float plateLeft = plate->Position().x - 0.5f * plateSize.x * scale.x;
        const float plateRight = plate->Position().x + 0.5f * plateSize.x * scale.x;
        const float plateTop = plate->Position().y + 0.5f * plateSize.y * scale.y;
        const float margin = 0.5f * PelluviaController::padding;
        for (const ScorePanel* panel :
             {static_cast<const ScorePanel*>(stars), static_cast<const ScorePanel*>(diamonds)})
        {
            const float x = panel->GetObject().Position().x;
            const float half = 0.5f * panel->Size().x * panel->GetObject().LossyScale().x;
            // A plate beside a counter may stand as high as it likes; one that meets the counter
            // across, margin included, has to start below its lower edge. With a margin of 5, a
            // counter from 300 to 400 and a plate ending at 296 count as meeting, since 296 + 5 =
            // 301 lies past 300.
            const bool besides = plateRight + margin <= x - half || plateLeft - margin >= x + half;
            EXPECT_TRUE(besides || plateTop + margin <= panel->ShownLowerEdgeY())
                << "plate " << plateLeft << ".." << plateRight << " top " << plateTop << ", counter "
                << x - half << ".." << x + half << " bottom " << panel->ShownLowerEdgeY();
        }
        driver.world.DestroyImmediate(screen->GetObject());
    }
}

// The built screen counts as set, so the lesson scene's RunTaskSafe runs it at once, and only
// then: until that call the bar keeps its mode.
TEST_F(DisplayLessonScreenTest, TheScreenRunsWhenTheSceneRunsIt)
{
    MakeLesson({{3}, {2}});
    DisplayLessonScreen* screen = Open(false, false);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsTaskSet());
    // Five frames give an unwanted start of its own time to show up among the recorded calls.
    driver.Steps(5, frame);
    const std::string infoMode = "naviMode(" + std::to_string(static_cast<int>(NaviMode::LInfo)) + ")";
    EXPECT_EQ(CallCount(infoMode), 0) << "nothing runs the screen before the scene does";
    screen->RunTaskSafe(true);
    driver.Steps(2, frame);
    // Exactly one call is expected after two more frames, so running the screen must set the mode
    // once and not again on each frame.
    EXPECT_EQ(CallCount(infoMode), 1);
}

// Low memory on a lesson screen asks the app shell for the low-memory warning of "LessonScene".
TEST_F(DisplayLessonScreenTest, LowMemoryIsReportedForTheLessonScene)
{
    MakeLesson({{3}});
    DisplayLessonScreen* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> scenes;
    LessonScreenEvents::lowMemoryLogRequested.Subscribe(*screen, [&](std::string_view name)
                                                        { scenes.emplace_back(name); });
    screen->OnLowMemory();
    // Comparing the whole list rules out a second report as well as a wrong name.
    EXPECT_EQ(scenes, std::vector<std::string>{"LessonScene"});
}

// The reward sequence hands the star row back to the screen the scene shows, through the
// player's wiring; with no screen shown the row stays where it is.
TEST_F(DisplayLessonScreenTest, TheRewardSequencesRequestGivesTheRowBackToTheShownScreen)
{
    MakeLesson({{3}, {2}, {5}});
    ASSERT_NE(scene, nullptr);
    // The raised event reaches the shown screen through this wiring, so it is connected before the
    // first Raise.
    PlayerWiring::Connect(*scene);
    DisplayLessonScreen* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    LessonScoreStars* row = screen->GetLessonScoreStars();
    ASSERT_NE(row, nullptr);
    engine::Object& elsewhere = driver.world.CreateObject("Elsewhere");
    row->GetObject().SetParent(&elsewhere, false);

    // At the first request the screen exists, but the scene has not been told of it, because Open
    // alone does not make it the scene's lesson screen. SetLessonScreen does that further down,
    // and the same request then brings the row back.
    RewardSequenceEvents::showLessonScoreStarsRequested.Raise();
    EXPECT_EQ(row->GetObject().Parent(), &elsewhere) << "the scene shows no such screen";

    scene->SetLessonScreen(engine::Handle<TaskScript>(*screen));
    RewardSequenceEvents::showLessonScoreStarsRequested.Raise();
    EXPECT_EQ(row->GetObject().Parent(), &screen->GetObject());
}

TEST_F(DisplayLessonScreenTest, RatingButtonOnlyAboveThreeQuartersProgress)
{
    MakeLesson({{1}, {1}, {1}, {1}});
    // The limit itself does not count: a progress of 75 shows no rating button, and 76 does. The
    // assertion on GetProgress makes sure that the stored number is read back as exactly 75 and
    // the first half really stands on the limit.
    SetScores(12, 75, false);
    ASSERT_FLOAT_EQ(LessonResult::GetProgress(12), 75.0f);
    DisplayLessonScreen* screen = Open(false);
    EXPECT_EQ(screen->RateButton(), nullptr);
    driver.world.DestroyImmediate(screen->GetObject());

    SetScores(12, 76, false);
    screen = Open(false);
    ButtonS_UI* button = screen->RateButton();
    ASSERT_NE(button, nullptr);
    LessonScoreStars* row = screen->GetLessonScoreStars();
    const float startY = row->GetObject().LocalPosition().y;
    // The button is there at once but takes no press until its entrance is over. Within the second
    // that follows, the row moves up by nine tenths of its height to make room, and the button
    // reaches its full scale. The row's starting height is read before the clock runs for that
    // reason.
    EXPECT_FALSE(button->Enabled());
    Run(1.0);
    EXPECT_NEAR(row->GetObject().LocalPosition().y, startY + 0.9f * row->Size().y, 0.01f);
    EXPECT_TRUE(button->Enabled());
    EXPECT_NEAR(button->GetObject().LocalScale().x, 1.0f, 0.001f);
}

TEST_F(DisplayLessonScreenTest, HiddenTasksNoteRebuildsTheSceneWithAllTasks)
{
    // The second value of a task marks it as one that can be hidden. Four of the six tasks stand
    // in the row until showCantReadHiddenTasks is set, and then all six do.
    MakeLesson({{1}, {1}, {1}, {1}, {2, true}, {2, true}});
    DisplayLessonScreen* screen = Open(false);
    ASSERT_NE(screen->NotePanel(), nullptr);
    EXPECT_EQ(screen->GetLessonScoreStars()->scoreStarsCount(), 4);
    ButtonS_UI* button = screen->NotePanel()->GetComponentInChildren<ButtonS_UI>();
    ASSERT_NE(button, nullptr);
    // The press sets the flag on the lesson and asks for a rebuild. The test plays that rebuild
    // itself by destroying the screen and opening another one, which then has no note and counts
    // every task.
    button->SetMouseUpAsButton();
    EXPECT_TRUE(lesson->showCantReadHiddenTasks);
    EXPECT_TRUE(Called("rebuild"));

    driver.world.DestroyImmediate(screen->GetObject());
    driver.Step(frame);
    screen = Open(false);
    EXPECT_EQ(screen->NotePanel(), nullptr);
    EXPECT_EQ(screen->GetLessonScoreStars()->scoreStarsCount(), 6);
}

TEST_F(DisplayLessonScreenTest, AllTasksHiddenGivesTheNoTasksMode)
{
    MakeLesson({{2, true}, {2, true}});
    DisplayLessonScreen* screen = Open(false);
    ASSERT_NE(screen->NotePanel(), nullptr);
    // The row exists even with nothing to show: its count is 0, but the pointer is not null, so
    // code that places things by the row can still use it.
    EXPECT_EQ(screen->GetLessonScoreStars()->scoreStarsCount(), 0);
    // With no task to go on to, the bar gets a mode of its own in place of LInfo.
    EXPECT_TRUE(Called("naviMode(" + std::to_string(static_cast<int>(NaviMode::LInfo_NoTasks)) + ")"));
}

// The note stands one padding above the star row's top; without a visible star the row has no
// height and the note keeps one more padding from it.
TEST_F(DisplayLessonScreenTest, TheHiddenTasksNoteStandsAboveTheStarRow)
{
    struct Case
    {
        const char* name;
        std::vector<FixtureTask> tasks;
        const char* key;
        bool rowHeightCounts;
        float extraPaddings;
    };
    const Case cases[] = {
        {"some hidden", {{1}, {1}, {2, true}}, "SomeTasksHidden", true, 1.0f},
        {"all hidden", {{2, true}, {2, true}}, "NoTasks", false, 2.0f},
    };
    const float p = PelluviaController::padding;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeLesson(c.tasks);
        DisplayLessonScreen* screen = Open(false);
        engine::Object* note = screen->NotePanel();
        ASSERT_NE(note, nullptr);
        const IPelText* text = IPelText::Of(note->FindChild("note"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(engine::Utf::ToUtf8(text->Text()), Localization::Translate(c.key));
        const LessonScoreStars* row = screen->GetLessonScoreStars();
        ASSERT_NE(row, nullptr);
        // The height at which the note's lower edge is expected. With a padding of 10 and a row 60
        // high at -200, it is -200 + 10 + 60 = -130; for a row without visible markers the height
        // is left out and two paddings are added, which gives -180.
        const float bottom = row->GetObject().LocalPosition().y + c.extraPaddings * p +
                             (c.rowHeightCounts ? row->Size().y : 0.0f);
        const float height = note->GetComponent<PelSprite>()->Size().y;
        // The note's position is its centre, hence half of its own height on top of the lower
        // edge.
        EXPECT_NEAR(note->LocalPosition().y, bottom + 0.5f * height, 1e-3f);
        driver.world.DestroyImmediate(screen->GetObject());
        driver.Step(frame);
    }
}

namespace
{

// A 64 x 36 lesson picture: a sky fading from blue to cream, a sun in the top right corner and,
// when `drawing`, a dark shape in the middle.
std::vector<std::uint8_t> PicturePng(bool drawing)
{
    engine::Texture picture(64, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Dividing by 35, the index of the last row, makes the fade run from exactly 0 to
            // exactly 1 over the 36 rows.
            const float up = static_cast<float>(y) / 35.0f;
            engine::Color c{0.97f - 0.1f * up, 0.95f - 0.05f * up, 0.88f + 0.1f * up, 1.0f};
            // The sun covers x from 57 to 63 and y from 27 to 35. That is well away from the
            // middle, so a picture with nothing else in it still counts as plain there.
            if (x > 56 && y > 26) c = {1.0f, 0.8f, 0.6f, 1.0f};
            // The shape covers x from 29 to 35 and y from 15 to 21, a block of 7 by 7 pixels round
            // the middle of the 64 x 36 picture, and it is dark enough to stand out from the sky.
            if (drawing && x > 28 && x < 36 && y > 14 && y < 22) c = {0.2f, 0.3f, 0.6f, 1.0f};
            picture.SetPixel(x, y, c);
        }
    return engine::ImageCodec::EncodePng(picture);
}

} // namespace

// A lesson picture that shows nothing in the screen's middle (or no picture at all) would leave
// the information side an empty sky between its title and its star row: the lesson's icon
// stands there on a plate, clear of both.
TEST_F(DisplayLessonScreenTest, APlainPicturesMiddleShowsTheLessonIconBetweenTitleAndRow)
{
    struct Case
    {
        const char* name;
        // Holds three states: empty for no picture at all, false for the plain picture and true
        // for the one with a drawing.
        std::optional<bool> pictureWithDrawing;
        bool plate;
    };
    const Case cases[] = {
        {"no picture", std::nullopt, true},
        {"sky and sun", false, true},
        {"a drawing in the middle", true, false},
    };
    // Nothing is drawn on the icon, since the test needs just a file that decodes as a picture and
    // does not look at its pixels.
    engine::Texture iconPicture(32, 32);
    const std::vector<std::uint8_t> icon = engine::ImageCodec::EncodePng(iconPicture);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeLesson({{1}, {1}});
        lesson->title = u"Creation";
        lesson->subtitle = u"Genesis 1";
        // The icon is stored for every case, also for the one that expects no plate. A missing
        // plate there is then the screen's choice and not the result of a missing file.
        ASSERT_TRUE(Storage::WriteBytes(lesson->IconPath(DisplayLessonScreen::iconPlateResolution), icon));
        if (c.pictureWithDrawing)
        {
            // Each case has a picture path of its own, so one case's picture cannot be taken for
            // that of another.
            lesson->imagePath = std::string("/lessons/images/") + c.name + ".png";
            ASSERT_TRUE(Storage::WriteBytes(lesson->imagePath, PicturePng(*c.pictureWithDrawing)));
        }
        DisplayLessonScreen* screen = Open(false);
        ASSERT_NE(screen, nullptr);
        // Waits for facts rather than for a number of frames: for the picture where there is one,
        // and for the plate where one is expected. In the case with a drawing there is no plate to
        // wait for, so the half second that runs afterwards gives a wrongly built one time to
        // appear.
        const auto settled = [&]
        {
            return (!c.pictureWithDrawing || (BackgroundImageScript::IsInstance() &&
                                              BackgroundImageScript::Instance().isBgTextureLoaded())) &&
                   (!c.plate || screen->IconPlate());
        };
        ASSERT_TRUE(
            driver.StepUntil(settled, frame, std::chrono::microseconds(500), std::chrono::seconds(10)));
        Run(0.5);
        engine::Object* plate = screen->IconPlate();
        EXPECT_EQ(plate != nullptr, c.plate);
        if (plate)
        {
            const PelSprite* sprite = plate->GetComponent<PelSprite>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_NE(plate->FindChild("LessonIcon"), nullptr);
            const engine::Object& screenObject = screen->GetObject();
            const float scaleY = screenObject.LossyScale().y;
            const float half = 0.5f * sprite->Size().y * scaleY;
            // StarsAreaTopYpos is given in the screen's own frame, so it is scaled and shifted
            // before it is compared with the plate's world position.
            const float rowTop = screenObject.Position().y + scaleY * screen->StarsAreaTopYpos();
            // Starts at the largest float and ends as the lowest ink of title and subtitle, either
            // of which may be missing or without ink. The assertion after the loop fails if
            // neither had any; otherwise the check that the plate lies below the ink would pass
            // without having compared anything.
            float inkBottom = std::numeric_limits<float>::max();
            for (const IPelText* text :
                 {screen->TitleBubble()->TitleTextMesh(), screen->TitleBubble()->SubTitleTextMesh()})
                if (const auto ink = text ? InkOnScreen(*text) : std::nullopt)
                    inkBottom = std::min(inkBottom, ink->y);
            ASSERT_LT(inkBottom, std::numeric_limits<float>::max());
            EXPECT_GE(plate->Position().y - half, rowTop);
            EXPECT_LE(plate->Position().y + half, inkBottom);
            // The plate has to be at least two marker sides high, so it cannot keep clear of title
            // and row simply by becoming tiny.
            EXPECT_GE(sprite->Size().y, 2.0f * DisplayLessonScreen::markerSide);
        }
        driver.world.DestroyImmediate(screen->GetObject());
        driver.Step(frame);
    }
}

// The information screen puts up the lesson's own Bible panel in place of an earlier one, unless
// the Bible panel is switched off.
TEST_F(DisplayLessonScreenTest, TheInformationScreenPutsUpTheLessonsBiblePanel)
{
    for (const bool disabled : {false, true})
    {
        SCOPED_TRACE(disabled ? "switched off" : "on");
        MakeLesson({{1}, {1}});
        lesson->keyVerses.resize(1);
        lesson->keyVerses[0].text = u"In the beginning God created the heaven and the earth.";
        PelluviaController::IsDisableBiblePanel = disabled;
        // An earlier panel is in place in both cases, so the switched-off case shows that the
        // screen takes it away and not merely that it builds none.
        ASSERT_NE(BibleHintPanel::Instance(), nullptr);
        DisplayLessonScreen* screen = Open(false);
        EXPECT_EQ(BibleHintPanel::IsInstance(), !disabled);
        driver.world.DestroyImmediate(screen->GetObject());
        // The panel is a single shared instance, so it is removed here and the next case does not
        // begin with this one's.
        BibleHintPanel::DestroyInstance();
        driver.Step(frame);
    }
}

TEST_F(DisplayLessonScreenTest, OnlyTheFirstScoredEarlierVersionIsOffered)
{
    ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
        R"({"lessons": [{"number": 12, "url": "/l/12.json", "published": true},)"
        R"( {"number": 5, "url": "/l/5.json", "published": true},)"
        R"( {"number": 7, "url": "/l/7.json", "published": true},)"
        R"( {"number": 9, "url": "/l/9.json", "published": true}]})",
        true));
    const auto current = Lesson::GetLessonByNumber(12);
    // All three lessons name 12 as the one that replaces them. Each is therefore a candidate, and
    // just the download and the stars decide between them.
    for (int number : {5, 7, 9})
        Lesson::GetLessonByNumber(number)->updatedLessonId = 12;
    // 5 is not downloaded, 7 has no stars, 9 is downloaded and scored.
    Lesson::GetLessonByNumber(7)->SetWasDownloaded(true);
    Lesson::GetLessonByNumber(9)->SetWasDownloaded(true);
    SetScores(5, 100, true, 4);
    SetScores(7, 0, false, 0);
    SetScores(9, 50, false, 2);
    // Lesson 5 has the most stars but was not downloaded, and lesson 7 was downloaded but has no
    // stars, which leaves 9.
    std::shared_ptr<Lesson> offered = DisplayLessonScreen::PreviousVersionOf(*current);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->number, 9);
    // In developer mode the missing download no longer rules lesson 5 out. It stands before 9 in
    // the list, so as the first scored one it is offered, although 9 still qualifies.
    Settings::SetDeveloperMode(true);
    offered = DisplayLessonScreen::PreviousVersionOf(*current);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->number, 5);
}

TEST_F(DisplayLessonScreenTest, OpeningDiamondsAreStoredButNotAddedOnReplay)
{
    struct Case
    {
        const char* name;
        bool replay;
        int added;
    };
    for (const Case c : {Case{"first opening", false, PelluviaController::additionalScoreOnOpenLesson},
                         Case{"replay", true, 0}})
    {
        SCOPED_TRACE(c.name);
        MakeLesson({{1}});
        // Asks the opening for a fresh result. The screen clears the flag when it has dealt with
        // it, so a later opening does not start another result unasked.
        scene->isCreateNewResult = true;
        player.isReplay = c.replay;
        // Set beforehand so that its copy can be recognised in additionalScoreOnReplay, which is
        // filled on a first opening as well as on a replay.
        player.lastAllAdditionalScore = 7;
        const int before = DiamondTotal();
        DisplayLessonScreen* screen = Open(false);
        EXPECT_FALSE(scene->isCreateNewResult);
        EXPECT_EQ(DiamondTotal() - before, c.added);
        // The opening amount is noted in the result in both cases. What a replay leaves alone is
        // the running total, whose difference is 0 there.
        EXPECT_EQ(LessonResult::currentLessonResult->additionalScoreOnStart,
                  PelluviaController::additionalScoreOnOpenLesson);
        EXPECT_EQ(LessonResult::currentLessonResult->additionalScoreOnReplay, 7);
        driver.world.DestroyImmediate(screen->GetObject());
        driver.world.DestroyImmediate(scene->GetObject());
    }
}

TEST_F(DisplayLessonScreenTest, OnlyAPressAndReleaseOnThePictureStartsTheLesson)
{
    MakeLesson({{1}});
    engine::Object& picture = driver.world.CreateObject("background");
    picture.SetLocalPosition({0.0f, 0.0f, 0.0f});
    picture.AddComponent<engine::BoxCollider>().size = {400.0f, 400.0f, 1.0f};
    Open(false);
    // Opening the screen records calls of its own. They are dropped here, so that only the taps
    // below can account for a goForward.
    calls.clear();
    // The first point falls on the box, which reaches 200 units from the origin to each side, and
    // the second lies near a corner and misses it.
    const engine::Vec2 onPicture{640.0f, 360.0f};
    const engine::Vec2 elsewhere{1250.0f, 700.0f};
    const auto tap = [this](engine::Vec2 at, bool down)
    {
        // One call moves the pointer and changes the button's state, so a full click takes two
        // calls. Two frames follow each change, so the press has been seen before the release is
        // injected.
        driver.world.GetInput().InjectMouseMove(at);
        driver.world.GetInput().InjectMouseButton(0, down);
        driver.Step(frame);
        driver.Step(frame);
    };
    // Both halves of a click are tried alone: a press on the picture that is let go elsewhere,
    // then a press elsewhere that is let go on the picture. If the release alone counted, the
    // second pair would start the lesson.
    tap(onPicture, true);
    tap(elsewhere, false);
    tap(elsewhere, true);
    tap(onPicture, false);
    EXPECT_FALSE(Called("goForward"));
    tap(onPicture, true);
    tap(onPicture, false);
    EXPECT_TRUE(Called("goForward"));
}

TEST_F(DisplayLessonScreenTest, DocumentPathsStayInsideTheDataFolder)
{
    engine::LogCapture capture;
    MakeLesson({{1}});
    // A picture and a voice-over beside the data folder, named by the document.
    std::ofstream(root / "outside.png", std::ios::binary) << "not read";
    // One path begins with a slash and the other does not, so both ways of climbing out of the
    // folder are tried. The picture really exists there, so its absence cannot be why it is not
    // loaded, and the log line checked below names the folder as the reason.
    lesson->imagePath = "/../outside.png";
    lesson->voiceoverAudioPath = "../outside.ogg";
    DisplayLessonScreen* screen = Open(false);
    Run(4.0);
    EXPECT_TRUE(screen->IsLoaded());
    EXPECT_TRUE(capture.Mentions("outside the data folder"));
    // A background of a single pixel is accepted here; only a loaded texture wider than that would
    // mean that a picture had been taken in. The screen also has to report itself loaded, since
    // refused files must not hold it up.
    EXPECT_FALSE(BackgroundImageScript::IsInstance() &&
                 BackgroundImageScript::Instance().isBgTextureLoaded() &&
                 BackgroundImageScript::Instance().BgTexture() &&
                 BackgroundImageScript::Instance().BgTexture()->Width() > 1);
}

namespace
{

// The star's edges against the title's ink above it and the star row's top below it, world units.
struct StarPlace
{
    float centreX = 0.0f;
    // Both gaps are positive while the star stands clear and turn negative when it overlaps. This
    // one stays at 0 when the title has no ink, and the test that asks for at least one padding
    // then fails instead of passing on an unmeasured value.
    float gapAbove = 0.0f;
    float gapBelow = 0.0f;
};

StarPlace PlaceOf(const DisplayLessonScreen& screen, const ResultStar& star)
{
    StarPlace place;
    const engine::Object& object = star.GetObject();
    // The parent's scale is used and the star's own is left out, so a star whose own scale is
    // changing at that moment is measured at its full size.
    const float half = 0.5f * star.Size().y * object.Parent()->LossyScale().y;
    place.centreX = object.Position().x;
    const IPelText* title = screen.TitleBubble() ? screen.TitleBubble()->TitleTextMesh() : nullptr;
    const auto up = title ? IPelText::InkSpan(*title) : std::nullopt;
    if (up)
    {
        const engine::Object* parent = title->Object().Parent();
        place.gapAbove =
            parent->Position().y + parent->LossyScale().y * up->first - (object.Position().y + half);
    }
    const engine::Object& screenObject = screen.GetObject();
    place.gapBelow = object.Position().y - half -
                     (screenObject.Position().y + screenObject.LossyScale().y * screen.StarsAreaTopYpos());
    return place;
}

} // namespace

TEST_F(DisplayLessonScreenTest, ResultStarFillsCentredUnderTheTitleAndLeaves)
{
    MakeLesson({{3}, {2}, {5}});
    for (int i = 0; i < 3; ++i)
        SetResult(i, true);
    SetScores(12, 100, true, 10);
    DisplayLessonScreen* screen = Open(true);
    EXPECT_EQ(screen->GetScreenType(), TaskScript::ScreenType::ResultInfo);
    EXPECT_TRUE(screen->IsDone());
    EXPECT_TRUE(Called("naviMode(" + std::to_string(static_cast<int>(NaviMode::LResult)) + ")"));
    // The result side stands for no task of the lesson and records that with an index of its own,
    // so code that reads the current task's index can tell the two apart.
    EXPECT_EQ(lesson->currentTaskIdx, DisplayLessonScreen::resultScreenTaskIdx);
    EXPECT_TRUE(TransitionScreen::IsRewardWasShown(*screen)) << "no sequence stages a reward over the result";
    ResultStar* star = screen->ResultStarWidget();
    ASSERT_NE(star, nullptr);
    ASSERT_NE(screen->LightBoom(), nullptr);
    EXPECT_TRUE(screen->LightBoom()->ActiveSelf());
    // The tasks are worth 3, 2 and 5, and the star takes them in one after the other: it shows 3
    // after 0.4 s, 3 + 2 = 5 after 0.75 s and 5 + 5 = 10 after 1.1 s.
    Run(0.4);
    EXPECT_EQ(star->Score(), 3);
    Run(0.35);
    EXPECT_EQ(star->Score(), 5);
    Run(0.35);
    EXPECT_EQ(star->Score(), 10);
    // While it counts, the star stands centred between the title and the star row.
    const StarPlace place = PlaceOf(*screen, *star);
    EXPECT_NEAR(place.centreX, 0.0f, 1.0f) << "centred under the title";
    EXPECT_GE(place.gapAbove, PelluviaController::padding) << "below the title";
    EXPECT_GE(place.gapBelow, 0.0f) << "above the star row";
    // About 4.1 s after the opening the fill is complete and the star has reached its end value.
    // Another 1.5 s takes it off to the right, where its centre comes to lie a full window width
    // from the middle and so half a width beyond the window's edge.
    Run(3.0);
    EXPECT_FLOAT_EQ(star->Fill(), 1.0f);
    Run(1.5);
    EXPECT_NEAR(star->GetObject().Position().x, PelluviaController::ScreenWidth, 1.0f);
}

// In either look the result star rests midway between the title and the star row, where the
// row rests once it has made room for the rating button.
TEST_F(DisplayLessonScreenTest, TheResultStarRestsMidwayBetweenTheTitleAndTheRow)
{
    for (const bool newStyle : {true, false})
    {
        SCOPED_TRACE(newStyle ? "new style" : "old style");
        PelluviaController::IsNewNavi = newStyle;
        LessonScoreStars::starsWoScoresStyle = newStyle;
        MakeLesson({{3}, {2}, {5}});
        for (int i = 0; i < 3; ++i)
            SetResult(i, true);
        SetScores(12, 100, true, 10);
        DisplayLessonScreen* screen = Open(true);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->RateButton(), nullptr) << "the row makes room for the rating button";
        // Two seconds are enough for the row to have moved up for the rating button, and the star
        // has not yet begun to leave. Measured earlier, the row could still be on its way.
        Run(2.0);
        // The older look has no ResultStar component but a plain child object named Star, so the
        // two looks need two ways to find it. A star that is missing is caught by the assertion
        // below.
        const engine::Object* star =
            newStyle ? &screen->ResultStarWidget()->GetObject() : screen->GetObject().FindChild("Star");
        const LessonScoreStars* row = screen->GetLessonScoreStars();
        const IPelText* title = screen->TitleBubble() ? screen->TitleBubble()->TitleTextMesh() : nullptr;
        ASSERT_TRUE(star && row && title);
        const auto up = IPelText::InkSpan(*title);
        ASSERT_TRUE(up);
        const engine::Object* titleParent = title->Object().Parent();
        const float titleBottom = titleParent->Position().y + titleParent->LossyScale().y * up->first;
        const float rowTop =
            row->GetObject().Position().y + 0.5f * row->Size().y * row->GetObject().Parent()->LossyScale().y;
        const float above = titleBottom - star->Position().y;
        const float below = star->Position().y - rowTop;
        EXPECT_GT(above, 0.0f);
        EXPECT_GT(below, 0.0f);
        // The gaps may differ by up to two paddings: with a padding of 10, gaps of 100 and 115
        // pass, and gaps of 100 and 125 do not.
        EXPECT_NEAR(above, below, 2.0f * PelluviaController::padding);
        driver.world.DestroyImmediate(screen->GetObject());
    }
}

// The row's markers take a finger's tap on both sides (once the result star has gone they are
// what the result page shows of the lesson): they are drawn that far across, above the heart
// where it is offered and above the bar, for one marker and for a row, and the row is back at
// its own size on the next screen.
TEST_F(DisplayLessonScreenTest, TheRowsMarkersGrowToAFingersTapClearOfWhatIsBelow)
{
    struct Case
    {
        bool result;
        int tasks;
        int progress;
    };
    // A progress of 100 lies over the rating limit and brings the heart, while 70 and 0 do not.
    // What stands below the row is therefore the heart in some cases and the bar in the others.
    for (const Case c : {Case{true, 1, 100}, Case{true, 3, 100}, Case{true, 1, 70}, Case{true, 3, 70},
                         Case{false, 1, 100}, Case{false, 3, 70}, Case{false, 9, 0}})
    {
        SCOPED_TRACE(std::string(c.result ? "result, " : "information, ") + std::to_string(c.tasks) +
                     " tasks, progress " + std::to_string(c.progress));
        MakeLesson(std::vector<FixtureTask>(static_cast<std::size_t>(c.tasks), FixtureTask{}));
        for (int i = 0; i < c.tasks; ++i)
            SetResult(i, c.result);
        SetScores(12, c.progress, c.result, c.tasks);
        DisplayLessonScreen* screen = Open(c.result);
        ASSERT_NE(screen, nullptr);
        Run(2.0);
        LessonScoreStars* row = screen->GetLessonScoreStars();
        ASSERT_NE(row, nullptr);
        const ButtonS_UI* heart = screen->RateButton();
        EXPECT_EQ(heart != nullptr, c.progress > DisplayLessonScreen::ratingProgressLimit);
        // The origin lies in the window's middle, so the bar's height is counted up from minus
        // half the window's height. A bar of 90 in a window of 720 would end at 90 - 360 = -270.
        const float barTop = PelluviaController::NaviBarHeight() - 0.5f * PelluviaController::ScreenHeight;
        const float floor =
            heart ? heart->GetObject().Position().y + 0.5f * DisplayLessonScreen::rateButtonSide : barTop;
        const std::vector<engine::Object*> markers = row->Markers();
        ASSERT_EQ(static_cast<int>(markers.size()), c.tasks);
        for (const engine::Object* marker : markers)
        {
            const auto* sprite = marker->GetComponent<engine::SlicedSprite>();
            ASSERT_NE(sprite, nullptr);
            // At rest, and the marker the row suggests next (the first of an unfinished lesson) at
            // the peak of its pulse.
            const float own = marker->LocalScale().y != 0.0f ? marker->LocalScale().y : 1.0f;
            // The marker's own scale is divided out to get its size at rest, and an own scale of 0
            // counts as 1 to avoid a division by zero. A marker of 60 caught at half its size in a
            // row grown to 2 has a total scale of 1, and 60 x 1 / 0.5 gives the 120 it rests at.
            const float side = sprite->dimensions.y * marker->LossyScale().y / own;
            const float peak = !c.result && marker == markers.front()
                                   ? ButtonS::PingPongPeak(LessonScoreStars::pulseStrength)
                                   : 1.0f;
            const float clearance = marker->Position().y - 0.5f * peak * side - floor;
            EXPECT_GT(clearance, 0.0f) << "clear of what is below, pulsing too";
            if (const auto* tap = marker->GetComponent<engine::BoxCollider>(); tap && tap->Enabled())
            {
                // The bounds come in world units with the marker's momentary scale in them, so the
                // height is divided by that scale as the drawn side is, and then taken at the
                // pulse's peak. A tap area that is switched off is skipped.
                const engine::Bounds taken = tap->Bounds();
                EXPECT_GT(taken.center.y - 0.5f * peak * taken.size.y / own, floor - 0.01f)
                    << "its tap area stays clear of what is below, pulsing too";
            }
            // One row grows as one: the suggested marker's pulse sets the room of its neighbours.
            if (c.result || marker == markers.front())
            {
                // There are two ways to pass: the marker is as wide as markerSide, within half a
                // unit, or less than half a padding is left below it, which means that it has
                // grown about as far as the room allows. A small marker with plenty of room below
                // fails. Later markers of an unfinished lesson are left out, as they share the
                // growth that the first one's pulse limits.
                EXPECT_TRUE(peak * side >= DisplayLessonScreen::markerSide - 0.5f ||
                            clearance < 0.5f * PelluviaController::padding)
                    << "a finger's tap across, or as large as the room below allows: " << side;
            }
        }
        // Stands for the next screen taking over the shared row. The refresh has to undo the
        // growth, or it would add up from screen to screen.
        row->RefreshStars(&scene->GetObject(), {0.0f, 0.0f, 0.0f}, false);
        EXPECT_FLOAT_EQ(row->GetObject().LocalScale().x, 1.0f) << "the next screen gets it at its size";
        const auto tapHeights = [&]
        {
            std::vector<float> heights;
            for (const engine::Object* marker : row->Markers())
                if (const auto* tap = marker->GetComponent<engine::BoxCollider>())
                    heights.push_back(tap->size.y);
            return heights;
        };
        // Read after a refresh, these are the tap heights that belong to the row itself. Growing
        // the markers and refreshing once more has to give the same list again.
        const std::vector<float> ownTaps = tapHeights();
        row->GrowMarkersTo(DisplayLessonScreen::markerSide, 0.1f, PelluviaController::ScreenWidth);
        row->RefreshStars(&scene->GetObject(), {0.0f, 0.0f, 0.0f}, false);
        EXPECT_EQ(tapHeights(), ownTaps) << "and with its tap areas";
        // A marker caught in a tween (a reset or a select under way) grows as it rests.
        const float half = 0.5f * row->Size().y;
        const float unit = row->GetObject().Parent() ? row->GetObject().Parent()->LossyScale().y : 1.0f;
        // A scale of 0.75 stands for a marker in the middle of a tween. Were the growth worked out
        // from that smaller size, the marker would be a third too large once it is back at 1, and
        // would reach past the room it was given.
        markers.front()->SetLocalScale(engine::Vec3(0.75f));
        row->GrowMarkersTo(DisplayLessonScreen::markerSide, half, PelluviaController::ScreenWidth);
        markers.front()->SetLocalScale(engine::Vec3(1.0f));
        for (const engine::Object* marker : markers)
        {
            const auto* sprite = marker->GetComponent<engine::SlicedSprite>();
            const auto* tap = marker->GetComponent<engine::BoxCollider>();
            ASSERT_TRUE(sprite && tap);
            // The room is given as a distance from the marker's centre, in the units of the row's
            // parent. Twice that distance times the parent's scale is then the most a marker may
            // measure in world units.
            EXPECT_LE(sprite->dimensions.y * marker->LossyScale().y, 2.0f * half * unit + 0.01f);
            EXPECT_LE(tap->Bounds().size.y, 2.0f * half * unit + 0.01f) << "its tap area too";
        }
        row->RefreshStars(&scene->GetObject(), {0.0f, 0.0f, 0.0f}, false);
        driver.world.DestroyImmediate(screen->GetObject());
        // The next case's lesson builds a row of its own.
        driver.world.DestroyImmediate(row->GetObject());
        // The handle is static, so it is emptied together with the row, and the next case does not
        // come upon the one just destroyed.
        TransitionScreen::lessonScoreStars = {};
    }
}

// In a tall window a long row's markers grow only as far as the row keeps two paddings inside
// the window's sides, and never below the row's own size.
TEST_F(DisplayLessonScreenTest, AGrownResultRowKeepsTwoPaddingsInsideATallWindowsSides)
{
    ::test::TestScreen::UseMetrics({720.0f, 1280.0f});
    for (const int tasks : {9, 11})
    {
        SCOPED_TRACE(std::to_string(tasks) + " tasks");
        MakeLesson(std::vector<FixtureTask>(static_cast<std::size_t>(tasks), FixtureTask{}));
        for (int i = 0; i < tasks; ++i)
            SetResult(i, true);
        SetScores(12, 100, true, tasks);
        DisplayLessonScreen* screen = Open(true);
        ASSERT_NE(screen, nullptr);
        Run(2.0);
        LessonScoreStars* row = screen->GetLessonScoreStars();
        ASSERT_NE(row, nullptr);
        // A row that is already long may find no room to grow. It then keeps its scale of 1
        // instead of being shrunk to fit.
        EXPECT_GE(row->GetObject().LocalScale().x, 1.0f) << "never below its own size";
        // The window's sides lie at plus and minus half its width. If the width were 720 and the
        // padding 10, the markers would have to stay within 360 - 20 = 340 units of the middle.
        const float inside = 0.5f * PelluviaController::ScreenWidth - 2.0f * PelluviaController::padding;
        const std::vector<engine::Object*> markers = row->Markers();
        ASSERT_EQ(static_cast<int>(markers.size()), tasks);
        for (const engine::Object* marker : markers)
        {
            const auto* sprite = marker->GetComponent<engine::SlicedSprite>();
            ASSERT_NE(sprite, nullptr);
            const float half = 0.5f * sprite->dimensions.x * marker->LossyScale().x;
            // The distance of the centre from the middle plus half the marker's width is its outer
            // edge, so one comparison serves the left and the right end of the row.
            EXPECT_LE(std::fabs(marker->Position().x) + half, inside + 0.01f)
                << "two paddings inside the window's side";
        }
        driver.world.DestroyImmediate(screen->GetObject());
        driver.world.DestroyImmediate(row->GetObject());
        TransitionScreen::lessonScoreStars = {};
    }
}

// The result screen tells while its star still counts the row's stars (also before it runs):
// from the moment the count ends the star shows the lesson's whole score, in either style; the
// information side never counts.
TEST_F(DisplayLessonScreenTest, TheResultStarCountsUntilItShowsTheWholeScore)
{
    for (const bool newStyle : {true, false})
    {
        SCOPED_TRACE(newStyle ? "new style" : "old style");
        PelluviaController::IsNewNavi = newStyle;
        LessonScoreStars::starsWoScoresStyle = false;
        MakeLesson({{3}, {2}, {5}});
        for (int i = 0; i < 3; ++i)
            SetResult(i, true);
        SetScores(12, 100, true, 10);
        DisplayLessonScreen* screen = Open(true, false);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->IsResultStarCounting()) << "its count is still to come before it runs";
        screen->RunTaskSafe(true);
        driver.Step(frame);
        // The two looks keep the number in different places: the new star reports its score, while
        // the older one only writes it into the text named Title, from which it is parsed back.
        // The answer -1 means that no such text was found and never equals the full score of 10.
        const auto shownScore = [screen]
        {
            if (const ResultStar* star = screen->ResultStarWidget()) return star->Score();
            const engine::Object* title = screen->GetObject().FindDeep("Title");
            const IPelText* text = title ? title->GetComponent<IPelText>() : nullptr;
            return text ? std::stoi(engine::Utf::ToUtf8(text->Text())) : -1;
        };
        Run(0.4);
        EXPECT_TRUE(screen->IsResultStarCounting());
        EXPECT_LT(shownScore(), 10);
        // Small steps of 0.05 s stop close to the moment the count ends, while the star is still
        // in its place. The limit of 6 s makes a count that does not end fail at the next check
        // instead of looping forever.
        double waited = 0.4;
        while (screen->IsResultStarCounting() && waited < 6.0)
        {
            Run(0.05);
            waited += 0.05;
        }
        EXPECT_FALSE(screen->IsResultStarCounting());
        EXPECT_EQ(shownScore(), 10);
        if (const ResultStar* star = screen->ResultStarWidget())
        {
            EXPECT_FLOAT_EQ(star->Fill(), 1.0f);
            // The window's right edge is at half its width, so the star's centre is still inside.
            // The 1.6 s that follow are enough for it to be on its way out and no longer count as
            // standing.
            EXPECT_LT(star->GetObject().Position().x, 0.5f * PelluviaController::ScreenWidth)
                << "not yet left";
            EXPECT_TRUE(screen->IsResultStarStanding()) << "the screen's full view, for the look-over";
            Run(1.6);
            EXPECT_FALSE(screen->IsResultStarStanding()) << "on its way out";
        }
        else
            EXPECT_FALSE(screen->IsResultStarStanding());
        driver.world.DestroyImmediate(screen->GetObject());
    }
    MakeLesson({{3}});
    DisplayLessonScreen* info = Open(false);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->IsResultStarCounting());
}

// White letters (the older look's) and dark ones read on their veil over the palest and the
// darkest lesson picture.
TEST_F(DisplayLessonScreenTest, TheTitlesVeilKeepsItsLettersLegibleOverAnyPicture)
{
    for (const engine::Color letters :
         {engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, engine::Color{0.2f, 0.2f, 0.2f, 1.0f}})
    {
        const engine::Color veil = DisplayLessonScreen::TitleVeil(letters);
        for (const float ground : {1.0f, 0.0f})
        {
            // Lays the veil over the picture by its alpha. A black veil with an alpha of 0.6 over
            // white would leave 0.6 x 0 + 0.4 x 1 = 0.4. Only the red channel is mixed, and the
            // result is used as a grey, which fits a veil that is itself grey.
            const float mixed = veil.a * veil.r + (1.0f - veil.a) * ground;
            EXPECT_GE(ColorUtils::ContrastRatio(letters, engine::Color{mixed, mixed, mixed, 1.0f}), 4.5f)
                << "letters " << letters.r << " over a picture of " << ground;
        }
    }
}

// The title of either side stands on a plate that hugs it, so it reads over the lesson's
// picture and the drawings that reach up behind it.
TEST_F(DisplayLessonScreenTest, TheTitleStandsOnAPlateThatHugsIt)
{
    for (const bool result : {true, false})
    {
        SCOPED_TRACE(result ? "result" : "information");
        MakeLesson({{3}, {2}});
        SetResult(0, true);
        SetResult(1, true);
        SetScores(12, 100, true, 5);
        DisplayLessonScreen* screen = Open(result);
        ASSERT_NE(screen, nullptr);
        engine::Object* plate = screen->GetObject().FindDeep("TitlePlate");
        ASSERT_NE(plate, nullptr);
        EXPECT_TRUE(plate->ActiveInHierarchy());
        const PelSprite* sprite = plate->GetComponent<PelSprite>();
        ASSERT_NE(sprite, nullptr);
        const IPelText* title = screen->TitleBubble() ? screen->TitleBubble()->TitleTextMesh() : nullptr;
        ASSERT_NE(title, nullptr);
        const std::optional<engine::Rect> ink = InkOnScreen(*title);
        ASSERT_TRUE(ink);
        const float p = PelluviaController::padding;
        const engine::Vec3 centre = plate->Position();
        const engine::Vec2 size = sprite->Size();
        EXPECT_LE(centre.x - size.x / 2, ink->x);
        EXPECT_GE(centre.x + size.x / 2, ink->XMax());
        EXPECT_LE(centre.y - size.y / 2, ink->y);
        EXPECT_GE(centre.y + size.y / 2, ink->YMax());
        // The four checks above would also pass for a plate as large as the window, so this one
        // sets an upper limit: the plate may exceed the ink by less than six paddings in all,
        // which is under three on each side when it is centred.
        EXPECT_LT(size.x, ink->width + 6 * p) << "hugs the title";
        // A greater z lies farther back. A plate at a smaller z than the text would cover the
        // letters it is there to carry.
        EXPECT_GT(centre.z, title->Object().Position().z) << "behind the letters";
        driver.world.DestroyImmediate(screen->GetObject());
    }
}

// The information side's title is a cover's title: a short one stands far taller than a
// caption, a long one wraps and shrinks to stay inside its area, and its plate keeps clear of
// the window's top edge, in a wide and a tall window, in either look.
TEST_F(DisplayLessonScreenTest, TheInformationTitleFillsItsAreaAndStaysInside)
{
    for (const bool newStyle : {true, false})
        for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
            for (const std::u16string_view name :
                 {std::u16string_view(u"Choices"),
                  std::u16string_view(u"Jonah and the Great Fish in the City of Nineveh"),
                  std::u16string_view(
                      u"\u0639\u0644\u0651\u0645 \u0627\u0644\u0643\u0644\u0645\u0627\u062a")})
            {
                SCOPED_TRACE(std::string(newStyle ? "new style, " : "old style, ") +
                             std::to_string(static_cast<int>(window.x)) + " wide, " +
                             engine::Utf::ToUtf8(name));
                // The look and the window's measures are set before the screen is built, so that
                // its layout is worked out for this combination. The loops give 2 x 2 x 3 = 12 of
                // them.
                PelluviaController::IsNewNavi = newStyle;
                ::test::TestScreen::UseMetrics(window);
                MakeLesson({{3}, {2}});
                lesson->title = std::u16string(name);
                lesson->subtitle = u"Genesis 1 and 6-9";
                DisplayLessonScreen* screen = Open(false);
                ASSERT_NE(screen, nullptr);
                const IPelText* title =
                    screen->TitleBubble() ? screen->TitleBubble()->TitleTextMesh() : nullptr;
                ASSERT_NE(title, nullptr);
                const std::optional<engine::Rect> ink = InkOnScreen(*title);
                ASSERT_TRUE(ink);
                const float W = PelluviaController::ScreenWidth;
                const float H = PelluviaController::ScreenHeight;
                const float areaTop = screen->HeaderAreaPosY();
                // The title's area reaches a fifth of the window's height down from
                // HeaderAreaPosY. In a window 720 units high with the area's top at 360, the ink
                // has to stay between 360 and 360 - 144 = 216, give or take half a unit.
                const float areaHeight = 0.2f * H;
                const float inkTop = ink->YMax();
                const float inkBottom = ink->y;
                EXPECT_LE(inkTop, areaTop + 0.5f);
                EXPECT_GE(inkBottom, areaTop - areaHeight - 0.5f);
                EXPECT_GE(ink->x, -0.5f * W);
                EXPECT_LE(ink->XMax(), 0.5f * W);
                // The length counts UTF-16 units: Choices has 7, and the Arabic title has 12 with
                // its blank and its combining mark. Only the first name is therefore held to the
                // height of a large title; the longer ones may shrink.
                if (name.size() < 10)
                {
                    // A caption's 45 size units draw its capitals and ascenders about 34 units high.
                    EXPECT_GT(inkTop - inkBottom, 40.0f) << "a cover's title, not a caption";
                }
                const engine::Object* plate = screen->GetObject().FindDeep("TitlePlate");
                ASSERT_NE(plate, nullptr);
                const PelSprite* plateSprite = plate->GetComponent<PelSprite>();
                ASSERT_NE(plateSprite, nullptr);
                EXPECT_LE(plate->Position().y + 0.5f * plateSprite->Size().y,
                          0.5f * H - PelluviaController::padding + 0.5f)
                    << "its plate keeps a padding below the window's top edge";
                EXPECT_LE(std::fabs(plate->Position().x) + 0.5f * plateSprite->Size().x,
                          0.5f * (W - PelluviaController::padding) + 0.5f)
                    << "and half a padding inside the window's sides";
                driver.world.DestroyImmediate(screen->GetObject());
                // The row may have gone with the screen already, hence the check. If it is still
                // there, it was laid out for this window and look and must not be handed to the
                // next combination.
                if (LessonScoreStars* row = TransitionScreen::lessonScoreStars.Get())
                    driver.world.DestroyImmediate(row->GetObject());
                TransitionScreen::lessonScoreStars = {};
            }
}

TEST_F(DisplayLessonScreenTest, AnUnfinishedLessonsStarShrinksAway)
{
    MakeLesson({{3}, {2}, {5}});
    SetResult(0, true);
    SetScores(12, 33, false, 3);
    DisplayLessonScreen* screen = Open(true);
    EXPECT_FALSE(screen->IsDone());
    ResultStar* star = screen->ResultStarWidget();
    ASSERT_NE(star, nullptr);
    Run(4.0);
    EXPECT_EQ(star->Score(), 3);
    // One task of three is done, so the star counts up to that task's 3 points. It then shrinks
    // away to nothing where it would fill up and leave to the side for a finished lesson.
    EXPECT_LT(star->GetObject().LocalScale().x, 0.001f);
}

// A lesson left undone because a task's content could not be opened (its game missing or
// damaged) says so at its end rather than only that it is not finished; once that task is done,
// or when it is not one of the undone ones, the plain title stands.
TEST_F(DisplayLessonScreenTest, AnUnfinishedLessonsResultSaysWhenAPartCouldNotBeOpened)
{
    struct Case
    {
        const char* name;
        bool reported;
        bool reportedTaskDone;
        const char* titleKey;
    };
    for (const Case& c : {Case{"not opened", true, false, "LessonPartNotOpened"},
                          Case{"opened later", true, true, "LessonNotFinished"},
                          Case{"none reported", false, false, "LessonNotFinished"}})
    {
        SCOPED_TRACE(c.name);
        MakeLesson({{3}, {2}});
        // The first task is the one that may be reported, and the second stays undone in every
        // case. The lesson is thus unfinished throughout, and the title depends only on the report
        // and on whether the reported task was done later.
        SetResult(0, c.reportedTaskDone);
        SetResult(1, false);
        SetScores(12, 50, false, 3);
        // The list belongs to the player and would still hold the task from the case before, so it
        // is emptied even when nothing is reported.
        player.unopenedTasks.clear();
        if (c.reported) player.unopenedTasks.push_back(lesson->GetTaskByIndex(0)->taskId);
        DisplayLessonScreen* screen = Open(true);
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->IsDone());
        ASSERT_NE(screen->TitleBubble(), nullptr);
        EXPECT_EQ(screen->TitleBubble()->GetTitleText(),
                  engine::Utf::ToUtf16(Localization::Translate(c.titleKey)));
        driver.world.DestroyImmediate(screen->GetObject());
    }
}

TEST_F(DisplayLessonScreenTest, OldStyleStarFillsFromItsOwnRowThenPointsHome)
{
    PelluviaController::IsNewNavi = false;
    LessonScoreStars::starsWoScoresStyle = false;
    MakeLesson({{3}, {2}, {5}});
    for (int i = 0; i < 3; ++i)
        SetResult(i, true);
    SetScores(12, 100, true, 10);
    DisplayLessonScreen* screen = Open(true);
    // The older look builds no ResultStar. Its star is a child object named Star that carries its
    // number in a text named Title, and the test looks for both by name.
    EXPECT_EQ(screen->ResultStarWidget(), nullptr);
    LessonScoreStars* row = screen->GetLessonScoreStars();
    ASSERT_NE(row, nullptr);
    // The result side of this look has a row of its own that hangs on the screen, and the shared
    // handle stays empty. Code that reaches for the row through that handle finds nothing here, so
    // the row is taken from the screen.
    EXPECT_EQ(TransitionScreen::lessonScoreStars.Get(), nullptr);
    EXPECT_EQ(row->GetObject().Parent(), &screen->GetObject());
    engine::Object* star = screen->GetObject().FindChild("Star");
    ASSERT_NE(star, nullptr);
    engine::Object* title = star->FindChild("Title");
    ASSERT_NE(title, nullptr);
    // Fade in (0.5 s), then three stars of 0.36 s each fly in.
    Run(0.5 + 3 * 0.36 + 0.2);
    // The clock stands at 0.5 + 3 x 0.36 + 0.2 = 1.78 s. All three stars have flown in by then,
    // and the text shows 3 + 2 + 5 = 10.
    EXPECT_EQ(engine::Utf::ToUtf8(title->GetComponent<IPelText>()->Text()), "10");
    // Once the last star is in, the big one shrinks at a rate of a quarter per second. After the
    // 0.2 s that have passed since, it stands at 1 - 0.25 x 0.2 = 0.95.
    EXPECT_NEAR(star->LocalScale().x, 1.0f - 0.25f * 0.2f, 0.02f);
    // No next lesson: the hand points home.
    EXPECT_TRUE(Called("pointHome"));
}

// An old-style information screen with a dozen starred tasks: the row keeps clear of the hand
// that rests on the forward button in the bar's right corner, and stays centred.
TEST_F(DisplayLessonScreenTest, ALongOldStyleRowLeavesTheHandsCornerFree)
{
    PelluviaController::IsNewNavi = false;
    LessonScoreStars::starsWoScoresStyle = false;
    MakeLesson(std::vector<FixtureTask>(12, FixtureTask{1}));
    DisplayLessonScreen* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    LessonScoreStars* row = screen->GetLessonScoreStars();
    ASSERT_NE(row, nullptr);
    const float W = PelluviaController::ScreenWidth;
    // The corner to be kept free is a tenth of the window's width or the width of the hand,
    // whichever is greater.
    const float reach = std::max(0.1f * W, HandHelper::Size().x);
    // The two ends start out swapped, left at the far right and right at the far left, so the
    // first marker sets both of them.
    float left = W;
    float right = -W;
    int stars = 0;
    for (engine::Object* marker : row->Markers())
    {
        if (!marker) continue;
        const auto* box = marker->GetComponent<engine::BoxCollider>();
        // The width is that of the tap area, since the hand must not cover what a finger should
        // reach. A marker without one counts as a point, and the absolute value keeps a mirrored
        // scale from turning the width negative.
        const float half = box ? 0.5f * box->size.x * std::abs(marker->LossyScale().x) : 0.0f;
        left = std::min(left, marker->Position().x - half);
        right = std::max(right, marker->Position().x + half);
        ++stars;
    }
    EXPECT_EQ(stars, 12);
    EXPECT_LE(right, W / 2 - reach);
    // The ends of a centred row cancel out: -400 and 400 add up to 0. A sum of up to a twentieth
    // of the window's width is let through.
    EXPECT_NEAR(left + right, 0.0f, 0.05f * W);
}

// The hand after the old style's star: home, unless the next lesson is ready or on its way.
TEST_F(DisplayLessonScreenTest, ADisabledForwardButtonSendsTheHandHomeUnlessTheNextLessonDownloads)
{
    PelluviaController::IsNewNavi = false;
    LessonScoreStars::starsWoScoresStyle = false;
    struct Case
    {
        bool fwdEnabled;
        bool nextDownloaded;
        bool pointsHome;
    };
    // With the forward button off, the hand goes home whether or not the next lesson is marked as
    // downloaded. With the button on, it does not point home.
    for (const Case c : {Case{false, true, true}, Case{false, false, true}, Case{true, true, false}})
    {
        SCOPED_TRACE(std::to_string(c.fwdEnabled) + std::to_string(c.nextDownloaded));
        // The last argument gives the lesson a successor with the number 13, which is marked as
        // downloaded or not just below.
        MakeLesson({{3}}, "", true);
        SetResult(0, true);
        SetScores(12, 100, true, 3);
        Lesson::GetLessonByNumber(13)->SetWasDownloaded(c.nextDownloaded);
        player.fwdButtonEnabled = c.fwdEnabled;
        calls.clear();
        DisplayLessonScreen* screen = Open(true);
        // The fade takes 0.5 s and the single star 0.36 s. The second after that leaves time for
        // the hand to be sent off before its call is looked for.
        Run(0.5 + 0.36 + 1.0);
        EXPECT_EQ(Called("pointHome"), c.pointsHome);
        driver.world.DestroyImmediate(screen->GetObject());
        driver.world.DestroyImmediate(scene->GetObject());
    }
}

TEST_F(DisplayLessonScreenTest, EndLessonEventCountsTheFirstFinishOnly)
{
    MakeLesson({{3}, {2}});
    SetResult(0, true);
    SetResult(1, true);
    SetScores(12, 100, true, 5);
    LessonResult::currentLessonResult->additionalScore = 4;
    // The client is one shared instance, so events recorded earlier are cleared before the ones of
    // this test are read.
    AnalyticsClient::Instance().ResetForTests();
    // Searches from the newest event backwards, so that after the second opening its own event is
    // read and not that of the first. When the event or the property is missing the answer is a
    // text that matches none of the expected values, and the check fails with a readable
    // difference.
    const auto endLesson = [](std::string_view key)
    {
        for (auto it = AnalyticsClient::Instance().Events().rbegin();
             it != AnalyticsClient::Instance().Events().rend(); ++it)
            if (it->name == "endLesson")
                for (const auto& [name, value] : it->properties)
                    if (name == key) return value;
        return AnalyticsClient::Value(std::string("<none>"));
    };
    DisplayLessonScreen* first = Open(true);
    EXPECT_EQ(endLesson("lessonID"), AnalyticsClient::Value(std::string("12")));
    EXPECT_EQ(endLesson("lessonIsDone"), AnalyticsClient::Value(std::string("true")));
    EXPECT_EQ(endLesson("finishedNow"), AnalyticsClient::Value(std::string("true")));
    EXPECT_EQ(endLesson("doneNow"), AnalyticsClient::Value(std::string("true")));
    EXPECT_EQ(endLesson("progress"), AnalyticsClient::Value(std::string("100")));
    // The kind of the value counts as well as its content: this one is sent as a number, while the
    // lesson's number, the progress and the yes-or-no values above are sent as text.
    EXPECT_EQ(endLesson("additionalScore"), AnalyticsClient::Value(4));
    driver.world.DestroyImmediate(first->GetObject());
    // The same result is shown a second time. The first opening has already counted the finish, so
    // both values that speak of now turn to false.
    Open(true);
    EXPECT_EQ(endLesson("finishedNow"), AnalyticsClient::Value(std::string("false")));
    EXPECT_EQ(endLesson("doneNow"), AnalyticsClient::Value(std::string("false")));
}

TEST_F(DisplayLessonScreenTest, EndLessonPropertiesKeepTheirOrderAndFormats)
{
    MakeLesson({{1}});
    const auto properties =
        DisplayLessonScreen::EndLessonProperties(*lesson, 12.345f, 7, false, false, true, 66.9f, 3);
    std::vector<std::string> keys;
    for (const auto& [key, value] : properties)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"lessonID", "language", "totalTimeOnLesson", "lessonScore",
                                              "lessonIsDone", "finishedNow", "doneNow", "progress",
                                              "additionalScore", "teamTag"}));
    // The positions follow the list of keys above. The time of 12.345 is sent as text with one
    // decimal, 12.3, the progress of 66.9 is rounded to the text 67, and the score stays a number.
    EXPECT_EQ(properties[2].second, AnalyticsClient::Value(std::string("12.3")));
    EXPECT_EQ(properties[3].second, AnalyticsClient::Value(7));
    EXPECT_EQ(properties[7].second, AnalyticsClient::Value(std::string("67")));
}

TEST_F(DisplayLessonScreenTest, TheLessonsVoiceOverIsAskedForAtItsOwnPath)
{
    ::test::TestServer server;
    server.Start();
    // The host is put in place before the lesson and the screen are made, so that the requests of
    // the screen go to this server.
    ServerHosts::production = server.Host();
    MakeLesson(
        {{1}},
        R"("multimedia": {"audio": {"path": "/lessons/audios/12/"}}, "voiceover": {"ogg": "intro.ogg"},)");
    // The path is put together from two places in the lesson's document: the folder given for
    // audio and the file name given for the voice-over. The assertion makes sure that the request
    // waited for below is looked up under the joined path.
    ASSERT_EQ(lesson->voiceoverAudioPath, "/lessons/audios/12/intro.ogg");
    Open(false);
    // Other requests of the screen may come first.
    const auto asked = [&]
    {
        const auto requests = server.Requests();
        return std::any_of(requests.begin(), requests.end(),
                           [&](const auto& request) { return request.path == lesson->voiceoverAudioPath; });
    };
    EXPECT_TRUE(driver.StepUntil(asked, frame, std::chrono::microseconds(500), std::chrono::seconds(10)));
}

// ---- the e-mail against the loopback server ----

class ResultMailTest : public DisplayLessonScreenTest
{
protected:
    struct Received
    {
        std::string body;
        std::string contentType;
        std::string session;
    };

    // Records each mail request before it answers with the given text and status, so a test can
    // also count the attempts that end in a failure. It is called before the screen opens, because
    // it also points the production host at this server.
    void StartServer(std::string reply, int status = 200)
    {
        // The reply and the status are captured by value, because the route answers requests long
        // after this call has returned.
        server.Route("POST", "/api/email/send",
                     [this, reply, status](const httplib::Request& request, httplib::Response& response)
                     {
                         {
                             // The handler runs on a thread of the server while the test reads the
                             // list from its own, so both take the lock. The inner block gives it
                             // back before the answer is filled in.
                             std::lock_guard<std::mutex> lock(mutex);
                             received.push_back(
                                 {request.body, request.get_header_value("Content-Type"),
                                  request.get_header_value(std::string(LessonResultMail::sessionHeader))});
                         }
                         response.status = status;
                         response.set_content(reply, "application/json");
                     });
        server.Start();
        ServerHosts::production = server.Host();
    }

    // The mail depends on a real exchange with the server, which does not follow the stepped
    // clock, so the wait is for the screen's own report and not for a fixed number of frames. The
    // caller asserts the result, as a look at the outcome makes sense only once the mail is done.
    bool RunUntilMailDone(DisplayLessonScreen& screen)
    {
        return driver.StepUntil([&] { return screen.IsMailDone(); }, frame, std::chrono::microseconds(500),
                                std::chrono::seconds(5));
    }

    // Returns a copy made under the lock, so the caller can look through it while the server may
    // still add to the list.
    std::vector<Received> Requests()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

    engine::LogCapture log;
    ::test::TestServer server;
    std::mutex mutex;
    std::vector<Received> received;
};

TEST_F(ResultMailTest, NoAddressSendsNothing)
{
    StartServer(R"({"error_code": 0, "success": true})");
    MakeLesson({{1}});
    Settings::SetSessionKey("session-1");
    DisplayLessonScreen* screen = Open(true);
    // The matter of the mail is not settled while the screen opens but a moment later: it is still
    // open after the first frame and closed 0.12 s on.
    EXPECT_FALSE(screen->IsMailDone());
    Run(0.12);
    EXPECT_TRUE(screen->IsMailDone());
    // NotSent is the outcome for a missing address. With an address but no session the outcome is
    // Refused, so the two reasons for sending nothing can be told apart.
    EXPECT_EQ(screen->MailOutcome(), LessonResultMail::Outcome::NotSent);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ResultMailTest, SendsTheResultWithTheSessionAndNeverLogsTheAddress)
{
    StartServer(R"({"error_code": 0, "error_message": "", "success": true})");
    MakeLesson({{3}, {2}});
    SetResult(0, true);
    Settings::SetString(LessonResultMail::addressPreference, "parent@example.org");
    Settings::SetSessionKey("session-1");
    DisplayLessonScreen* screen = Open(true);
    ASSERT_TRUE(RunUntilMailDone(*screen));
    EXPECT_EQ(screen->MailOutcome(), LessonResultMail::Outcome::Sent)
        << ::testing::PrintToString(log.Problems());
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The header is compared as a whole, so a type with a character set added to it would fail,
    // and so would application/json.
    EXPECT_EQ(requests[0].contentType, "text/json");
    EXPECT_EQ(requests[0].session, "session-1");
    const auto body = engine::JsonUtil::Parse(requests[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ(engine::JsonUtil::AsString((*body)["email"]), "parent@example.org");
    EXPECT_EQ(engine::JsonUtil::AsString((*body)["language"]), Settings::Language());
    // The result has to arrive as a JSON object; if it had been packed as quoted text, this would
    // be a string.
    EXPECT_TRUE((*body)["result"].is_object());
    // The address belongs in the request and in no line of the log, also when the sending went
    // well.
    EXPECT_TRUE(log.Containing("parent@example.org").empty());
}

// Runs one test for several answers of the server, each given as the reply's text and its status.
class ResultMailFailureTest : public ResultMailTest,
                              public ::testing::WithParamInterface<std::pair<std::string, int>>
{
};

TEST_P(ResultMailFailureTest, FailuresAreReportedAndNothingIsRetried)
{
    StartServer(GetParam().first, GetParam().second);
    MakeLesson({{1}});
    Settings::SetString(LessonResultMail::addressPreference, "parent@example.org");
    Settings::SetSessionKey("session-1");
    DisplayLessonScreen* screen = Open(true);
    ASSERT_TRUE(RunUntilMailDone(*screen));
    EXPECT_EQ(screen->MailOutcome(), LessonResultMail::Outcome::Failed);
    EXPECT_TRUE(log.Mentions("Error while sending result"));
    // Two more seconds give a second attempt the chance to happen. A count of one then shows that
    // the mail went out once and was left at that.
    Run(2.0);
    EXPECT_EQ(Requests().size(), 1u);
}

// The first two answers come with status 200 and fail by what their JSON says, the first by its
// error code and the second by success being false although the code is 0. The third fails by its
// status, and its text is not JSON either.
INSTANTIATE_TEST_SUITE_P(
    Answers, ResultMailFailureTest,
    ::testing::Values(std::pair<const char*, int>{R"({"error_code": 12, "error_message": "refused"})", 200},
                      std::pair<const char*, int>{R"({"error_code": 0, "success": false})", 200},
                      std::pair<const char*, int>{"server error", 500}));

TEST_F(ResultMailTest, WithoutASessionNothingLeaves)
{
    StartServer(R"({"error_code": 0, "success": true})");
    MakeLesson({{1}});
    Settings::SetString(LessonResultMail::addressPreference, "parent@example.org");
    // The key is set to nothing while the address is there, so the missing session alone is what
    // holds the mail back.
    Settings::SetSessionKey(std::nullopt);
    DisplayLessonScreen* screen = Open(true);
    ASSERT_TRUE(RunUntilMailDone(*screen));
    EXPECT_EQ(screen->MailOutcome(), LessonResultMail::Outcome::Refused);
    // The server is running and would have answered with success. An empty list therefore means
    // that the mail was stopped before anything was sent, and not that the sending failed.
    EXPECT_TRUE(Requests().empty());
}

} // namespace
} // namespace pelluvia::test
