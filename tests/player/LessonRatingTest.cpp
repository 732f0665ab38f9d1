/*
 * Checks how a lesson is rated, from the bare rules in tables to the dialog, the stored record and
 * the post to a local test server. Opening the dialog makes one row per aspect; the check mark
 * stores the row values, reports them as an analytics event and posts them as JSON through
 * LessonFeedback. A post that fails waits in LessonFeedback's pending list until SendPending takes
 * it up again. The server answers with the fixture's status and reply, so a test sets those before
 * it posts. The row of stars and the bonus menu are checked on their own.
 */
#include "player/LessonRating.h"

#include "app/AppConfig.h"
#include "content/LessonResult.h"
#include "platform/AnalyticsClient.h"
#include "player/DisplayLessonScreen.h"
#include "player/LessonFeedback.h"
#include "player/Rating.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/ServerHosts.h"
#include "tests/player/LessonScreensFixture.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/TestServer.h"
#include "ui/widgets/ButtonS.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/InputDialog.h"

#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <variant>
#include <vector>

namespace pelluvia::test
{
namespace
{

// ---- the rules ----

TEST(LessonRatingRulesTest, TheServerAspectsSplitAtCommasBarsAndSpaces)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> aspects;
    };
    // Separators in a row give no empty aspects: ",,Difficulty||" yields one entry and empty text
    // none.
    const Case cases[] = {
        {"Graphics, Voiceover | Interesting", {"Graphics", "Voiceover", "Interesting"}},
        {"Graphics,Voiceover,Interesting", {"Graphics", "Voiceover", "Interesting"}},
        {",,Difficulty||", {"Difficulty"}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LessonRating::SplitAspects(c.text), c.aspects);
    }
}

// The mean counts only the rated rows; an unrated row is low; the JSON lists the rated rows in
// their order, as the float's short decimal form.
TEST(LessonRatingRulesTest, TheMeanTheLowRuleAndTheRatingsJson)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> aspects;
        std::vector<float> values;
        float mean;
        bool low;
        std::string json;
    };
    // In the first row the mean is (0.8 + 0.6) / 2 = 0.7, not 1.4 / 3. In the second 0.8 equals
    // the limit and is not low. A full 1.0 is written as 1.
    const Case cases[] = {
        {"one unrated, one below the limit",
         {"Graphics", "Voiceover", "Interesting"},
         {0.8f, 0.0f, 0.6f},
         0.7f,
         true,
         R"({"lessonRating_Graphics":0.8,"lessonRating_Interesting":0.6})"},
        {"all at the limit or above",
         {"Graphics", "Voiceover"},
         {0.8f, 1.0f},
         0.9f,
         false,
         R"({"lessonRating_Graphics":0.8,"lessonRating_Voiceover":1})"},
        {"nothing rated", {"Graphics", "Voiceover"}, {0.0f, 0.0f}, 0.0f, true, "{}"},
        {"the single overall row", {"Overall"}, {0.4f}, 0.4f, true, R"({"lessonRating_Overall":0.4})"},
        {"a dragged value",
         {"Overall"},
         {0.8765432f},
         0.8765432f,
         false,
         R"({"lessonRating_Overall":0.8765432})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const LessonRating::Outcome outcome = LessonRating::Evaluate(c.values, 0.8f);
        EXPECT_NEAR(outcome.mean, c.mean, 1e-6f);
        EXPECT_EQ(outcome.low, c.low);
        EXPECT_EQ(LessonRating::RatingsJson(c.aspects, c.values), c.json);
    }
}

TEST(LessonRatingRulesTest, AReportIsSentOnlyWhenItLooksLikeWords)
{
    struct Case
    {
        std::u16string text;
        bool accepted;
    };
    // Eight letters without a gap fail and nine characters with one pass. A single word may have
    // 19 letters but not 20, and a line break parts words as a space does.
    const Case cases[] = {
        {u"nine char", true},
        {u"tooshort", false},
        {u"onelongwordwithoutanyspace", false},
        {u"a word of twenty char: abcdefghijklmnopqrst", false},
        {u"a word of nineteen: abcdefghijklmnopqrs", true},
        {u"two\nlines", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.text));
        EXPECT_EQ(LessonRating::ReportTextAccepted(c.text), c.accepted);
    }
}

// ---- the dialog, the record and the back end ----

class LessonRatingTest : public LessonScreensTest
{
protected:
    void SetUp() override
    {
        LessonScreensTest::SetUp();
        // Both dialogs are asked for through static calls, so one left by an earlier test would be
        // seen by this one.
        DialogM::ResetForTests();
        InputDialog::ResetForTests();
        server.Route("POST", "/api/feedback",
                     [this](const httplib::Request&, httplib::Response& response)
                     {
                         // status and reply are read when a request arrives, so a test can change
                         // the server's answer between two posts.
                         response.status = status;
                         response.set_content(reply, "application/json");
                     });
        server.Start();
        ServerHosts::production = server.Host();
        Settings::SetSessionKey("session-1");
        // The analytics client is shared by the whole process and may hold events from earlier
        // tests; EventsNamed looks only from here on.
        firstEvent = AnalyticsClient::Instance().Events().size();
        MakeLesson({{1}, {1}});
        screen = DisplayLessonScreen::CreateInstance(&scene->GetObject(), true);
        driver.Step(frame);
        ASSERT_NE(screen, nullptr);
    }

    void TearDown() override
    {
        DialogM::DestroyInstance();
        InputDialog::DestroyInstance();
        LessonScreensTest::TearDown();
    }

    // The rating rows with these values.
    LessonRating& RateWith(const std::vector<float>& values)
    {
        LessonRating& rating = LessonRating::For(*screen);
        rating.OnRateButton(0);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns nothing. The
        // loop therefore also stops at the rows that exist.
        EXPECT_EQ(rating.r.size(), values.size());
        for (std::size_t i = 0; i < values.size() && i < rating.r.size(); ++i)
            rating.r[i].Get()->RatingValue(values[i]);
        return rating;
    }

    bool WaitForRequests(int count)
    {
        // count is the total since the server started, not the number of new posts.
        return driver.StepUntil([&] { return server.Count("/api/feedback") >= count; }, frame,
                                std::chrono::microseconds(500), std::chrono::seconds(5));
    }

    // A field of the last feedback post.
    std::string Field(const std::string& key) const
    {
        // A copy, read from its end to find the newest feedback post. The form is tried before
        // params, and a missing field gives "(none)" where a missing post gives "(no post)".
        const auto requests = server.Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        {
            if (it->path != "/api/feedback") continue;
            if (const auto found = it->form.find(key); found != it->form.end()) return found->second;
            if (const auto found = it->params.find(key); found != it->params.end()) return found->second;
            return "(none)";
        }
        return "(no post)";
    }

    std::vector<const AnalyticsClient::Event*> EventsNamed(const std::string& name) const
    {
        // The pointers lead into the client's own list, so use them before further events are
        // logged.
        std::vector<const AnalyticsClient::Event*> found;
        const auto& events = AnalyticsClient::Instance().Events();
        for (std::size_t i = firstEvent; i < events.size(); ++i)
            if (events[i].name == name) found.push_back(&events[i]);
        return found;
    }

    ::test::TestServer server;
    std::string reply = R"({"error_code": 0})";
    int status = 200;
    DisplayLessonScreen* screen = nullptr;
    std::size_t firstEvent = 0;
};

// One row per server aspect, each showing the stored rating of its kind; each opening counts.
TEST_F(LessonRatingTest, TheDialogHasARowPerAspectWithTheStoredValues)
{
    Features::strings["lessonRatings"] = "Graphics, Voiceover | Interesting";
    // Only Voiceover has a stored rating, so row 1 starts at 0.4 and row 0 at 0.
    LessonResult::SetRating(LessonResult::Ratings::Voiceover, 0.4f);
    const int asked = LessonResult::currentLessonResult->ratingAskedCount;
    LessonRating& rating = LessonRating::For(*screen);
    rating.OnRateButton(0);
    ASSERT_EQ(rating.r.size(), 3u);
    EXPECT_EQ(rating.ratings, (std::vector<std::string>{"Graphics", "Voiceover", "Interesting"}));
    EXPECT_FLOAT_EQ(rating.r[0].Get()->RatingValue(), 0.0f);
    EXPECT_FLOAT_EQ(rating.r[1].Get()->RatingValue(), 0.4f);
    EXPECT_TRUE(DialogM::isShown());
    EXPECT_EQ(LessonResult::currentLessonResult->ratingAskedCount, asked + 1);

    // Without detailed rating the aspects set above are ignored and a single Overall row is made.
    // The open dialog goes first, so the button opens a new one.
    AppConfig::detailedLessonRating = false;
    DialogM::DestroyInstance();
    rating.OnRateButton(0);
    EXPECT_EQ(rating.ratings, (std::vector<std::string>{"Overall"}));
    // The flag is static and would otherwise reach later tests.
    AppConfig::detailedLessonRating = true;
}

// The check mark stores the ratings and their mean, reports them and posts the record with the
// ratings JSON; a low rating then asks for written feedback.
TEST_F(LessonRatingTest, TheCheckMarkStoresReportsAndPostsTheRatings)
{
    Features::strings["lessonRatings"] = "Graphics,Voiceover,Interesting";
    LessonRating& rating = RateWith({0.8f, 0.0f, 0.6f});
    // Button 2 is the check mark. The stored Overall is (0.8 + 0.6) / 2 = 0.7, as the unrated
    // Voiceover does not count.
    rating.OnRateDialogBtn(2);
    EXPECT_NEAR(LessonResult::GetRating(LessonResult::Ratings::Overall).value, 0.7f, 1e-6f);
    EXPECT_NEAR(LessonResult::GetRating(LessonResult::Ratings::Graphics).value, 0.8f, 1e-6f);
    ASSERT_EQ(EventsNamed("lessonRatings").size(), 1u);
    std::vector<std::string> keys;
    // The properties are compared in order: the lesson's own first, then the rated aspects.
    // Voiceover has no key, because it was not rated.
    for (const auto& [key, value] : EventsNamed("lessonRatings")[0]->properties)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"lessonID", "language", "totalTimeOnLesson", "progress",
                                              "lessonScore", "additionalScore", "lessonRating_Graphics",
                                              "lessonRating_Interesting"}));
    EXPECT_TRUE(InputDialog::isInstance()) << "0 and 0.6 are below 0.8";

    ASSERT_TRUE(WaitForRequests(1));
    EXPECT_EQ(Field("feedback_type"), "rating");
    EXPECT_EQ(Field("ratingJson"), R"({"lessonRating_Graphics":0.8,"lessonRating_Interesting":0.6})");
    EXPECT_EQ(Field("lesson_id"), "12");
    // The rating concerns the lesson as a whole, so no task is named.
    EXPECT_EQ(Field("task_id"), "(none)");
    EXPECT_EQ(Field("text"), "(none)") << "no stored feedback text";
    EXPECT_EQ(Field("session_key"), "session-1");
    EXPECT_EQ(Field("userJson"), R"({"level":)" + std::to_string(Settings::LevelOfDifficulty()) + "}");
    EXPECT_TRUE(LessonFeedback::Pending().empty());
}

// Nothing rated: Overall 0 is stored, and nothing is reported or posted.
TEST_F(LessonRatingTest, NothingRatedStoresZeroAndSendsNothing)
{
    // An older rating that the new 0 must replace.
    LessonResult::SetRating(LessonResult::Ratings::Overall, 0.9f);
    LessonRating& rating = RateWith({0.0f, 0.0f, 0.0f});
    rating.OnRateDialogBtn(2);
    EXPECT_FLOAT_EQ(LessonResult::GetRating(LessonResult::Ratings::Overall).value, 0.0f);
    EXPECT_TRUE(EventsNamed("lessonRatings").empty());
    // Evaluate calls an empty rating low, yet no written feedback is asked for when nothing was
    // rated.
    EXPECT_FALSE(InputDialog::isInstance());
    // Gives a post time to arrive, since the count below would be 0 right after the press in any
    // case.
    Run(0.5);
    EXPECT_EQ(server.Count("/api/feedback"), 0);
}

// The feedback button opens the written feedback at once; a low rating then asks no second time.
TEST_F(LessonRatingTest, AfterTheFeedbackButtonALowRatingAsksNoMore)
{
    LessonRating& rating = RateWith({0.2f, 0.2f, 0.2f});
    rating.OnRateDialogBtn(1);
    EXPECT_TRUE(InputDialog::isInstance());
    EXPECT_TRUE(DialogM::isShown()) << "the rating dialog stays open";
    // Closed here, so an input dialog seen after the check mark could only be a new one.
    InputDialog::DestroyInstance();
    rating.OnRateDialogBtn(2);
    EXPECT_FALSE(InputDialog::isInstance());
    EXPECT_EQ(EventsNamed("lessonRatings").size(), 1u);
}

// A post that fails keeps the record; the next start posts it again and forgets it once taken.
TEST_F(LessonRatingTest, AFailedPostIsKeptForTheNextStart)
{
    struct Case
    {
        const char* name;
        int status;
        std::string reply;
    };
    // Three ways to fail: the HTTP status, an error code in a reply with status 200, and a reply
    // that cannot be parsed.
    const Case cases[] = {
        {"server error", 500, ""},
        {"error code", 200, R"({"error_code": 11, "error_message": "Invalid session"})"},
        {"not JSON", 200, "<html>"},
    };
    // Counts on through the rows, two posts in each, because the server's count is not set back:
    // the waits are for 2, 4 and 6.
    int posts = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        status = c.status;
        reply = c.reply;
        bool finished = false;
        // Starts as true, so only a call with false can pass the check.
        bool accepted = true;
        LessonFeedback::SendFeedback({"", 12, -1, R"({"lessonRating_Overall":1})"},
                                     [&](bool ok)
                                     {
                                         finished = true;
                                         accepted = ok;
                                     });
        ASSERT_TRUE(driver.StepUntil([&] { return finished; }, frame, std::chrono::microseconds(500),
                                     std::chrono::seconds(5)));
        ++posts;
        EXPECT_FALSE(accepted);
        ASSERT_EQ(LessonFeedback::Pending().size(), 1u);
        EXPECT_EQ(LessonFeedback::Pending()[0].rating, R"({"lessonRating_Overall":1})");

        // The server accepts from here on, so SendPending must get the kept record taken and drop
        // it.
        status = 200;
        reply = R"({"error_code": 0, "error_message": "ok"})";
        LessonFeedback::SendPending();
        ++posts;
        ASSERT_TRUE(WaitForRequests(posts));
        // The answer comes back on a later frame; an accepted one leaves nothing kept.
        driver.StepUntil([] { return false; }, frame, std::chrono::microseconds(500),
                         std::chrono::milliseconds(300));
        EXPECT_TRUE(LessonFeedback::Pending().empty());
        EXPECT_EQ(Field("ratingJson"), R"({"lessonRating_Overall":1})");
    }
}

// ---- the bonus menu ----

// A column of the lesson's bonus tasks, the first bonus task on top; a tap leads to its task.
TEST_F(LessonRatingTest, TheBonusMenuListsTheBonusTasksFirstOnTop)
{
    // Both tasks of the lesson become bonus tasks, which is why the wait below is for two buttons.
    for (int idx : {0, 1})
        lesson->GetTaskByIndex(idx)->isBouns = true;
    LessonRating& rating = LessonRating::For(*screen);
    rating.ShowBonusTaskScreen();
    ASSERT_TRUE(driver.StepUntil(
        [&] { return rating.bonusButtons.Get() && rating.bonusButtons.Get()->ChildCount() == 2; }, frame,
        std::chrono::microseconds(500), std::chrono::seconds(5)));
    engine::Object& menu = *rating.bonusButtons.Get();
    EXPECT_EQ(menu.Name(), "Bonus Menu");
    // The names count from the bottom and the ids from the first task: of two buttons, Button_1 is
    // on top and has id 0.
    const engine::Object* top = menu.Find("Button_1");
    const engine::Object* bottom = menu.Find("Button_0");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_GT(top->LocalPosition().y, bottom->LocalPosition().y);
    EXPECT_EQ(top->GetComponent<ButtonS>()->Id(), 0) << "the first bonus task is the top button";
}

TEST(LessonRatingRulesTest, BonusButtonsStayBetween120And220Units)
{
    PelluviaController::ScreenHeight = 720.0f;
    PelluviaController::padding = 9.0f;
    // Three buttons share the free height less three paddings of 9, which is 27. Twelve would get
    // less than 720 / 12 = 60 each, so the lower bound of 120 holds.
    const float free = 720.0f - PelluviaController::NaviBarHeight() - 90.0f;
    EXPECT_FLOAT_EQ(LessonRating::BonusButtonSide(3), std::clamp((free - 27.0f) / 3.0f, 120.0f, 220.0f));
    EXPECT_FLOAT_EQ(LessonRating::BonusButtonSide(12), 120.0f);
    EXPECT_FLOAT_EQ(LessonRating::BonusButtonSide(1), std::clamp(free - 9.0f, 120.0f, 220.0f));
}

// ---- the row of stars ----

TEST(RatingTest, TheStarsFillByTheValue)
{
    struct Case
    {
        float value;
        float stored;
        std::vector<float> fills;
    };
    // Five stars share the range from 0 to 1, 0.2 each: 0.5 fills two and half of the third.
    // Values outside are drawn to the nearer end, -0.3 to 0 and 1.7 to 1.
    const Case cases[] = {
        {0.0f, 0.0f, {0, 0, 0, 0, 0}}, {1.0f, 1.0f, {1, 1, 1, 1, 1}},  {0.5f, 0.5f, {1, 1, 0.5f, 0, 0}},
        {0.2f, 0.2f, {1, 0, 0, 0, 0}}, {-0.3f, 0.0f, {0, 0, 0, 0, 0}}, {1.7f, 1.0f, {1, 1, 1, 1, 1}},
    };
    ::test::FrameDriver driver;
    engine::Object& parent = driver.world.CreateObject("Parent");
    Rating* row = Rating::Create(&parent, {270.0f, 49.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 5);
    ASSERT_NE(row, nullptr);
    // Lies outside the range, so the first row shows that the listener is told even about a 0.
    float told = -1.0f;
    row->OnChangeRatingValue([&](float v) { told = v; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        row->RatingValue(c.value);
        EXPECT_FLOAT_EQ(row->RatingValue(), c.stored);
        EXPECT_FLOAT_EQ(told, c.stored);
        const std::vector<float> fills = row->Fills();
        ASSERT_EQ(fills.size(), c.fills.size());
        for (std::size_t i = 0; i < fills.size(); ++i)
            EXPECT_NEAR(fills[i], c.fills[i], 1e-5f) << "star " << i;
    }
}

} // namespace
} // namespace pelluvia::test
