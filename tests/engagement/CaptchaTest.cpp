/*
 * Opens the gate in a stepped world, taps its keys through injected mouse input and checks the
 * question line, the callbacks and the layout. Questions come from text rows keyed by level and
 * index; Captcha draws one, splits it into question and answer, and compares the answer with what
 * was typed. These three strings are read through static functions, so the fixtures reset the app
 * state before and after each test. The tests of splitting and drawing questions use no gate at
 * all.
 */
#include "engagement/Captcha.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/WorldBox.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CustomKeyboard.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// App texts with an English and a Russian column; rows are "key\ten\tru".
std::string Tsv(const std::vector<std::string>& rows)
{
    std::string text = "language_short_id\ten\tru\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// A 1280 x 720 screen whose camera shows one unit per pixel, centred: world (x, y) is pixel
// (x + 640, y + 360). The gate opens under "Objects" as the app's callers open it.
class CaptchaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;
        PelluviaController::safeAspect = 1280.0f / 720.0f;
        driver.world.GetScreen().width = 1280;
        driver.world.GetScreen().height = 720;
        engine::Object& cameraObject = driver.world.CreateObject("Main Camera");
        cameraObject.SetLocalPosition({0.0f, 0.0f, -1000.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        // Half the height of the view: 2 x 360 units on 720 pixels gives the one unit per pixel
        // that TapAt counts on.
        camera.orthographicSize = 360.0f;
        PelluviaController::mainCamera = camera;
        objects = &driver.world.CreateObject("Objects");
        PelluviaController::objectsTrf = *objects;
        driver.Step();
    }
    void TearDown() override { ::test::ResetAppState(); }

    // One question for level 0: "2+3=?5".
    static void OneQuestion()
    {
        ASSERT_TRUE(Localization::InitByLg({}, Tsv({"captcha_adult_d0_0\t2+3=?5\t2+3=?5"})));
    }

    // Opens the gate, records its callbacks and runs 30 frames so that it has arrived. It starts
    // at y = -792, where the top of the 576 high panel is at -504, below the screen's edge at
    // -360, and ends at y = 0. Load the texts before calling this, since the gate shows a question
    // as soon as it opens.
    Captcha& Open(std::string_view note = "Ask a grown-up")
    {
        Captcha* made =
            Captcha::CreateCaptcha("", objects, {0.0f, 0.0f, -200.0f}, {0.0f, -792.0f, -200.0f},
                                   {1152.0f, 576.0f}, "Grown-ups only", note, "OK", "123456789.0<");
        EXPECT_NE(made, nullptr);
        // The handle turns false once the gate is destroyed. Tests check it after the gate has
        // left, when the returned reference must no longer be used.
        gate = *made;
        // Each call also notes whether the gate was already on its way out when it came.
        made->SubscribeToOkButtonClick(*objects,
                                       [this](bool right)
                                       {
                                           okCalls.push_back(right);
                                           closingAtOk.push_back(gate && gate->IsClosing());
                                       });
        made->SubscribeToCancelButtonClick(*objects,
                                           [this]
                                           {
                                               ++backCalls;
                                               closingAtBack.push_back(gate && gate->IsClosing());
                                           });
        driver.Steps(30);
        return *made;
    }

    // Turns a world point into a pixel, so (0, 0) becomes (640, 360), and clicks there. Press and
    // release fall in separate frames, so that the input sees a button go down and then up; the
    // last step lets the result of the click settle.
    void TapAt(engine::Vec3 world)
    {
        const engine::Vec2 pixel{world.x + 640.0f, world.y + 360.0f};
        driver.world.GetInput().InjectMouseMove(pixel);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step();
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step();
        driver.Step();
    }
    // Looks the key up by its label among the active keys and taps its centre. A label without a
    // visible key fails the test but does not stop it.
    void Tap(Captcha& captcha, std::u16string_view label)
    {
        for (engine::Object* key : captcha.customKeyboard->GetButtonsObjs())
            if (key && key->ActiveInHierarchy() && CustomKeyboard::KeyLetter(*key) == label)
                return TapAt(key->Position());
        ADD_FAILURE() << "no key " << engine::Utf::ToUtf8(label);
    }
    // Widens each char to one UTF-16 unit, so it is good for ASCII labels only. An empty string
    // taps nothing.
    void Type(Captcha& captcha, std::string_view keys)
    {
        for (char c : keys)
            Tap(captcha, std::u16string(1, static_cast<char16_t>(c)));
    }
    // The erase key is reached through its own accessor, because the key made for the last label
    // is hidden and Tap skips inactive keys.
    void Erase(Captcha& captcha) { TapAt(captcha.customKeyboard->BackspaceButton()->Position()); }
    static std::string Line() { return engine::Utf::ToUtf8(Captcha::QuestionText()->Text()); }

    ::test::FrameDriver driver;
    engine::Object* objects = nullptr;
    engine::Handle<Captcha> gate;
    std::vector<bool> okCalls;
    std::vector<bool> closingAtOk;
    int backCalls = 0;
    std::vector<bool> closingAtBack;
};

// The cut comes after the last mark, so "Who? 3x4=?12" keeps its earlier mark in the question.
// Without a mark the whole text is the answer, and with nothing behind the mark the answer is
// empty.
TEST(CaptchaQuestionTest, TheAnswerIsWhatFollowsTheLastQuestionMark)
{
    struct Case
    {
        const char* text;
        const char* question;
        const char* answer;
    };
    const Case cases[] = {
        {"64+73=?137", "64+73=?", "137"},
        {"Who? 3x4=?12", "Who? 3x4=?", "12"},
        {"12", "", "12"},
        {"7-7=?", "7-7=?", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Both strings start filled, which shows that the split overwrites them even where the
        // result is empty.
        std::string question = "old";
        std::string answer = "old";
        Captcha::SplitQuestion(c.text, question, answer);
        EXPECT_EQ(question, c.question);
        EXPECT_EQ(answer, c.answer);
    }
}

// Draws questions through the static functions alone: no world, no gate and no frames.
class CaptchaLevelTest : public ::testing::Test
{
protected:
    void SetUp() override { ::test::ResetAppState(); }
    void TearDown() override { ::test::ResetAppState(); }

    // How often each answer comes in `draws` new questions.
    static std::map<std::string, int> Draw(int draws)
    {
        std::map<std::string, int> seen;
        for (int i = 0; i < draws; ++i)
        {
            Captcha::GetNewAnswerQuestion();
            ++seen[Captcha::Answer()];
        }
        return seen;
    }
};

TEST_F(CaptchaLevelTest, WithoutTextsTheFallbackSumIsAsked)
{
    // Level 1 has only an empty text, level 0 none at all: both fall back.
    ASSERT_TRUE(
        Localization::InitByLg({}, Tsv({"captcha_adult_d1_0\t\t", "captcha_adult_d2_0\t1+1=?2\t1+1=?2"})));
    // The one usable row belongs to level 2. A draw that strayed to it would give "1+1=?2", six
    // characters instead of the ten expected below.
    for (int level : {0, 1})
    {
        SCOPED_TRACE(level);
        Features::numbers["CaptchaDifficultLevel"] = level;
        for (int i = 0; i < 50; ++i)
        {
            Captcha::GetNewAnswerQuestion();
            const std::string text = Captcha::Question() + Captcha::Answer();
            // Two digits, a plus, two digits, "=?" and a three-digit sum, as in "64+73=?137". The
            // length therefore also says that the sum is at least 100.
            ASSERT_EQ(text.size(), 10u) << text;
            const int a = std::stoi(text.substr(0, 2));
            const int b = std::stoi(text.substr(3, 2));
            EXPECT_EQ(text.substr(2, 1), "+");
            EXPECT_EQ(Captcha::Question().substr(5), "=?");
            EXPECT_EQ(Captcha::Answer(), std::to_string(a + b));
            EXPECT_GE(a, 10);
            EXPECT_GE(b, 10);
        }
    }
}

// Index 5 is missing, so the search ends at 4 and the row with index 6 is never drawn; the level 0
// row must not come up either. The Russian column has "x" for the answer in the level 2 rows, so
// with the language set to Russian an "x" would betray that the wrong column was read.
TEST_F(CaptchaLevelTest, TheLevelsEnglishTextsArePickedEvenlyUpToTheFirstGap)
{
    ASSERT_TRUE(
        Localization::InitByLg({}, Tsv({"captcha_adult_d2_0\ta=?0\tа=?x", "captcha_adult_d2_1\tb=?1\tб=?x",
                                        "captcha_adult_d2_2\tc=?2\tв=?x", "captcha_adult_d2_3\td=?3\tг=?x",
                                        "captcha_adult_d2_4\te=?4\tд=?x", "captcha_adult_d2_6\tg=?6\tж=?x",
                                        "captcha_adult_d0_0\tz=?9\tz=?9"})));
    Settings::SetLanguage("ru");
    Features::numbers["CaptchaDifficultLevel"] = 2;
    // Each answer has a mean of 200 and a standard deviation of sqrt(1000 x 0.2 x 0.8), about
    // 12.6, so the allowed 80 either way is more than six deviations.
    const std::map<std::string, int> seen = Draw(1000);
    ASSERT_EQ(seen.size(), 5u);
    for (const char* answer : {"0", "1", "2", "3", "4"})
    {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(seen.count(answer));
        // 200 expected; the bounds are many standard deviations wide.
        EXPECT_GT(seen.at(answer), 120);
        EXPECT_LT(seen.at(answer), 280);
    }
}

TEST_F(CaptchaTest, TheKeypadTypesDigitsWithOnePointNeverFirst)
{
    OneQuestion();
    Captcha& captcha = Open();
    EXPECT_EQ(Line(), "2+3=?");
    // The first point is refused because nothing is typed yet, and the last one because "1.2"
    // already has a point.
    Type(captcha, ".1.2.");
    EXPECT_EQ(Captcha::UserAnswer(), "1.2");
    // The typed text takes the place of the question mark.
    EXPECT_EQ(Line(), "2+3=1.2");
    Erase(captcha);
    EXPECT_EQ(Captcha::UserAnswer(), "1.");
    Erase(captcha);
    Erase(captcha);
    EXPECT_EQ(Captcha::UserAnswer(), "");
    // The line keeps its question without the mark once something was typed.
    EXPECT_EQ(Line(), "2+3=");
    // Erasing with nothing typed changes neither the answer nor the line.
    Erase(captcha);
    EXPECT_EQ(Line(), "2+3=");

    // Twelve digits are tapped and eleven are kept: the final 2 is dropped.
    Type(captcha, "123456789012");
    EXPECT_EQ(Captcha::UserAnswer(), "12345678901");
    // The hidden last label's key is the erase key, and a label ending in it types nothing.
    captcha.OnMouseUpButton(u"<", 11);
    captcha.OnMouseUpButton(u"", 0);
    EXPECT_EQ(Captcha::UserAnswer(), "12345678901");
}

// One frame after the click the callback has run, with the gate already closing. The 40 frames
// after that cover the way out, at whose end the gate and the overlay are destroyed.
TEST_F(CaptchaTest, ARightAnswerReportsOnceAndTheGateLeaves)
{
    OneQuestion();
    Captcha& captcha = Open();
    ASSERT_TRUE(captcha.buttonOk);
    EXPECT_TRUE(captcha.buttonOk->GetObject().ActiveSelf());
    ASSERT_TRUE(captcha.captchaOverlay);
    Type(captcha, "5");
    captcha.buttonOk->Click();
    driver.Step();
    EXPECT_EQ(okCalls, std::vector<bool>{true});
    EXPECT_EQ(closingAtOk, std::vector<bool>{true}) << "a right answer is told once the gate closes";
    EXPECT_TRUE(captcha.IsClosing());
    // A second click while the gate is leaving must not report again.
    captcha.buttonOk->Click();
    driver.Steps(40);
    EXPECT_EQ(okCalls, std::vector<bool>{true});
    EXPECT_EQ(backCalls, 0);
    EXPECT_FALSE(gate);
    // The dimming overlay hangs under "Objects" and not under the panel, so its removal is checked
    // separately.
    EXPECT_EQ(objects->FindChild("Overlay"), nullptr);
}

// A wrong answer is reported as false, clears the typed text and turns the line red; within the
// next 25 frames a new question appears in blue. Only one question is loaded, so the new one reads
// the same. An empty answer counts as wrong too.
TEST_F(CaptchaTest, AWrongAnswerShowsANewQuestionAndTheGateStays)
{
    OneQuestion();
    Captcha& captcha = Open();
    const engine::Color blue = ColorUtils::pelluviaColors.at(PelluviaColors::Blue);
    const engine::Color red = ColorUtils::pelluviaColors.at(PelluviaColors::Red);
    // The comparison is exact: a leading zero or a trailing point is no right answer.
    for (const char* typed : {"05", "5.", "6", ""})
    {
        SCOPED_TRACE(typed);
        // Each pass checks exactly one report, so the one from the previous pass has to go.
        okCalls.clear();
        Type(captcha, typed);
        captcha.buttonOk->Click();
        driver.Step();
        EXPECT_EQ(okCalls, std::vector<bool>{false});
        EXPECT_EQ(Captcha::UserAnswer(), "");
        EXPECT_EQ(Captcha::QuestionText()->Color(), red);
        driver.Steps(25);
        EXPECT_EQ(Line(), "2+3=?");
        EXPECT_EQ(Captcha::QuestionText()->Color(), blue);
        EXPECT_FALSE(captcha.IsClosing());
        // The panel must be back at the place where it opened, so no leftover offset adds up over
        // several wrong answers.
        EXPECT_EQ(captcha.GetObject().LocalPosition(), engine::Vec3(0.0f, 0.0f, -200.0f));
    }
    EXPECT_TRUE(gate);
}

// The right answer is typed first, so the later OK click would succeed if the closing gate still
// took it. The order differs from a right answer: here the callback runs before IsClosing turns
// true, there after it.
TEST_F(CaptchaTest, ClosingCallsBackButNeverOk)
{
    OneQuestion();
    Captcha& captcha = Open();
    Type(captcha, "5");
    ASSERT_TRUE(captcha.buttonBack);
    captcha.buttonBack->Click();
    driver.Step();
    EXPECT_EQ(backCalls, 1);
    EXPECT_EQ(closingAtBack, std::vector<bool>{false}) << "the close tap is told before the gate closes";
    captcha.buttonOk->Click();
    driver.Steps(40);
    EXPECT_TRUE(okCalls.empty());
    EXPECT_EQ(backCalls, 1);
    EXPECT_FALSE(gate);
}

TEST_F(CaptchaTest, TheLayoutFollowsTheNoteAndTheClampedHeight)
{
    struct Case
    {
        const char* note;
        float noteHeight;
    };
    // A note of 20 characters gets the low box and one of 21 the high one.
    const Case cases[] = {{"12345678901234567890", 40.0f}, {"123456789012345678901", 160.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.note);
        Captcha* made =
            Captcha::CreateCaptcha("Gate", objects, {0.0f, 0.0f, -200.0f}, {0.0f, -792.0f, -200.0f},
                                   {800.0f, 300.0f}, "Header", c.note, "OK", "123456789.0<");
        ASSERT_NE(made, nullptr);
        engine::Object& panel = made->GetObject();
        // The requested height of 300 is raised to 550, while the width stays as asked. Half of
        // 550 is the 275 used for the question's place below.
        EXPECT_EQ(panel.GetComponent<PelSprite>()->Size(), engine::Vec2(800.0f, 550.0f));
        engine::Object* note = panel.FindChild("Note");
        engine::Object* question = panel.FindChild("Question");
        ASSERT_TRUE(note && question);
        EXPECT_FLOAT_EQ(note->GetComponent<IPelText>()->TextContainerSize().y, c.noteHeight);
        // Measured down from the panel's upper edge: 275 - 40 - 120 - 9 = 106 with the low note,
        // and 275 - 160 - 120 - 9 = -14 with the high one.
        EXPECT_FLOAT_EQ(question->LocalPosition().y, 275.0f - c.noteHeight - 120.0f - 9.0f);
        // No frame has run since the gate was made, so it still stands at its starting place.
        EXPECT_EQ(panel.LocalPosition(), engine::Vec3(0.0f, -792.0f, -200.0f));
        driver.world.DestroyImmediate(panel);
    }
}

// The keys (the erase key among them) lie between the question line and the OK button, inside
// the panel's width and apart from each other; in the app's wide gate they keep a parent's
// finger size, in a tall panel they keep the keypad's three keys a row.
TEST_F(CaptchaTest, TheKeysFillTheBandBetweenTheQuestionAndTheOkButton)
{
    struct Case
    {
        const char* name;
        engine::Vec2 size;
        float minKey;   // the smallest key side, scene units
        int keysPerRow; // 0: any
    };
    const Case cases[] = {{"the app's wide gate", {1152.0f, 576.0f}, 0.1f * 720.0f, 0},
                          {"a tall panel", {648.0f, 1024.0f}, 0.1f * 720.0f, 3}};
    const float p = PelluviaController::padding;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Start and end places are equal here, so the panel does not travel and the boxes are
        // measured around the centre of the screen.
        Captcha* made = Captcha::CreateCaptcha(
            "Gate", objects, {0.0f, 0.0f, -200.0f}, {0.0f, 0.0f, -200.0f}, c.size, "Grown-ups only",
            "Solve the example to continue: this page is for grown-ups.", "OK", "123456789.0<");
        ASSERT_NE(made, nullptr);
        driver.Steps(30);
        engine::Object& panel = made->GetObject();
        const float h = c.size.y;
        const float questionBottom = panel.FindChild("Question")->Position().y - 40.0f;
        // The OK button is 57 high and sits two paddings above the lower edge. For the wide gate
        // that makes -288 + 57 + 18 = -213, the lowest a key may reach.
        const float okTop = panel.Position().y - h / 2.0f + 57.0f + 2.0f * p;
        std::vector<engine::Object*> keys;
        for (engine::Object* key : made->customKeyboard->GetButtonsObjs())
            if (key && key->ActiveInHierarchy()) keys.push_back(key);
        // The key of the last label is hidden and was filtered out above, which leaves eleven; the
        // real erase key makes twelve.
        keys.push_back(made->customKeyboard->BackspaceButton());
        ASSERT_EQ(keys.size(), 12u);
        std::vector<float> rows;
        for (std::size_t k = 0; k < keys.size(); ++k)
        {
            SCOPED_TRACE(k);
            // x and y are the lower left corner of the box, z its width and w its height.
            const engine::Vec4 a = ::test::WorldBox(*keys[k]);
            EXPECT_GE(std::min(a.z, a.w), c.minKey);
            EXPECT_LE(a.y + a.w, questionBottom);
            EXPECT_GE(a.y, okTop);
            EXPECT_GE(a.x, panel.Position().x - c.size.x / 2.0f);
            EXPECT_LE(a.x + a.z, panel.Position().x + c.size.x / 2.0f);
            for (std::size_t j = 0; j < k; ++j)
            {
                const engine::Vec4 b = ::test::WorldBox(*keys[j]);
                // Two boxes overlap only if they do so on both axes; boxes that merely touch pass.
                // With j below k, each pair is compared once.
                EXPECT_FALSE(a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w) << j;
            }
            const float y = keys[k]->Position().y;
            // Keys whose centres differ by less than one unit in height count as one row, which
            // absorbs rounding.
            if (std::none_of(rows.begin(), rows.end(), [y](float r) { return std::abs(r - y) < 1.0f; }))
                rows.push_back(y);
        }
        if (c.keysPerRow > 0)
        {
            // Twelve keys at three a row have to give four rows.
            EXPECT_EQ(rows.size() * c.keysPerRow, keys.size());
        }
        driver.world.DestroyImmediate(panel);
    }
}

} // namespace
} // namespace pelluvia
