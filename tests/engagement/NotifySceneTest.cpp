#include "engagement/NotifyScene.h"

#include "app/ColorUtils.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "settings/Settings.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "tests/tasks/stories/SystemStoryFixture.h"
#include "scores/AchievementsHandler.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

TEST(NotifySceneRulesTest, TheWheelStartsOnTheStoredTime)
{
    struct Case
    {
        int minute;
        int index;
    };
    // Never chosen and never remind; 21:30 rounds down, 21:31 up; the night hours start on
    // "at this time".
    const Case cases[] = {{-1, 16},  {-2, 17},  {1290, 1},  {1291, 0}, {390, 16},
                          {391, 15}, {1320, 0}, {1380, 16}, {0, 16},   {420, 15}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.minute);
        EXPECT_EQ(NotifyScene::InitialIndex(c.minute), c.index);
    }
    EXPECT_EQ(NotifyScene::HourText(22, "en"), "10:00 PM");
    EXPECT_EQ(NotifyScene::HourText(22, "de"), "22:00");
    EXPECT_EQ(NotifyScene::HourText(7, "gb"), "7:00 AM");
    EXPECT_EQ(NotifyScene::HourText(12, "en"), "12:00 PM");
    EXPECT_EQ(NotifyScene::TimeParam(9, 5), "9.05");
    EXPECT_EQ(NotifyScene::TimeParam(22, 0), "22.00");
}

// The reminder prompt of a notify lesson without pictures or characters.
class NotifySceneTest : public FrameworkTest
{
protected:
    void Open()
    {
        MakeSystemStory(story, lesson);
        story.storyImages = {StoryText("never", "NEVER", u"Never")};
        PlayStory(story, *taskObject);
        listener = &driver.world.CreateObject("Listener");
        SystemScene::replied.Subscribe(*listener,
                                       [this](std::string_view sceneName, bool helping,
                                              std::string_view response, std::string_view param)
                                       {
                                           replies.push_back(
                                               std::string(sceneName) + ":" + (helping ? "1" : "0") + ":" +
                                               std::string(response) + ":" + std::string(param));
                                       });
        notify = &driver.world.CreateObject("NotifyScene", taskObject).AddComponent<NotifyScene>();
        Run(1.5);
    }
    // Turns the wheel to an entry by its text, as a child's turn ends on it.
    void TurnTo(int index)
    {
        const std::string text =
            index < NotifyScene::anyTimeIndex
                ? NotifyScene::HourText(NotifyScene::WheelIndexToHour(index), Settings::Language())
            : index == NotifyScene::anyTimeIndex ? notify->anytimetxt
                                                 : notify->nevertxt;
        Run(1.0);
        notify->wheel3d->SetPoint(engine::Utf::ToUtf16(text));
        Run(1.0);
    }

    TaskAnimatedStory story;
    engine::Object* listener = nullptr;
    NotifyScene* notify = nullptr;
    std::vector<std::string> replies;
};

// The confirm button's caption reads on its plate, yellow or the older look's blue, at 4.5 : 1
// or more without a rim (a white caption on the yellow needed a heavy dark rim).
TEST_F(NotifySceneTest, TheConfirmCaptionReadsOnItsPlateWithoutARim)
{
    const bool wasNew = PelluviaController::IsNewNavi;
    PelluviaController::IsNewNavi = true;
    ColorUtils::UpdateColorTheme();
    Open();
    for (const bool isNew : {true, false})
    {
        SCOPED_TRACE(isNew ? "new style" : "old style");
        PelluviaController::IsNewNavi = isNew;
        ColorUtils::UpdateColorTheme();
        if (!notify)
        {
            notify = &driver.world.CreateObject("NotifyScene", taskObject).AddComponent<NotifyScene>();
            Run(1.5);
        }
        ASSERT_TRUE(notify->confirmBtn);
        IPelText* caption = notify->confirmBtn->ButtonTextObj();
        ASSERT_NE(caption, nullptr);
        const engine::Color plate = ColorUtils::buttonColors.at(notify->confirmBtn->ButtonColor());
        const engine::Color letters = caption->Color();
        EXPECT_GE(ColorUtils::ContrastRatio({letters.r, letters.g, letters.b, 1.0f}, plate), 4.5f);
        const auto* drawn = caption->Object().GetComponent<engine::Text>();
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(!drawn->settings.outline.enabled || drawn->settings.outline.color.a == 0.0f);
        driver.world.DestroyImmediate(notify->GetObject());
        notify = nullptr;
    }
    PelluviaController::IsNewNavi = wasNew;
    ColorUtils::UpdateColorTheme();
}

TEST_F(NotifySceneTest, NeverChosenStartsOnAnyTimeAndNoThanksStoresNever)
{
    Settings::SetUserNotifyMinute(-1);
    Open();
    ASSERT_TRUE(notify->wheel3d);
    EXPECT_TRUE(notify->isButtonNoThanks);
    EXPECT_EQ(notify->wheel3d->SelectedItemIndex(), NotifyScene::anyTimeIndex);
    EXPECT_EQ(engine::Utf::ToUtf8(notify->cancelBtn->ButtonCaptionText()), "No, thanks!");
    notify->cancelBtn->Click();
    Run(0.5);
    EXPECT_EQ(Settings::UserNotifyMinute(), -2);
    EXPECT_EQ(replies, (std::vector<std::string>{"notify:0:nothanks:"}));
}

TEST_F(NotifySceneTest, TheConfirmedEntryDecidesWhatIsStoredAndReported)
{
    struct Case
    {
        int storedBefore;
        int index;
        int storedAfter;
        std::string reply;
    };
    const Case cases[] = {
        {1290, 0, 22 * 60, "notify:1:timeSet:22.00"},
        {-1, 15, 7 * 60, "notify:1:timeSet:7.00"},
        {-1, NotifyScene::anyTimeIndex, 9 * 60 + 5, "notify:1:timeSet:9.05"},
        {600, NotifyScene::neverIndex, -2, "notify:1:timeSet:NEVER"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply);
        replies.clear();
        Settings::SetUserNotifyMinute(c.storedBefore);
        Open();
        TurnTo(c.index);
        if (c.index == NotifyScene::neverIndex)
        {
            EXPECT_EQ(engine::Utf::ToUtf8(notify->confirmBtn->ButtonCaptionText()), notify->denytxt);
        }
        notify->Confirm(9, 5);
        Run(0.5);
        EXPECT_EQ(Settings::UserNotifyMinute(), c.storedAfter);
        EXPECT_EQ(replies, (std::vector<std::string>{c.reply}));
        driver.world.DestroyImmediate(notify->GetObject());
        driver.world.DestroyImmediate(*listener);
    }
}

// A chosen reminder time earns the alarm-clock achievement; choosing never does not.
TEST_F(NotifySceneTest, AChosenTimeUnlocksTheAlarmClockAndNeverDoesNot)
{
    for (const int index : {int(NotifyScene::neverIndex), 3})
    {
        SCOPED_TRACE(index);
        auto& achievements = driver.world.CreateObject("achievements").AddComponent<AchievementsHandler>();
        PelluviaController::achievementHandler = achievements;
        Settings::SetUserNotifyMinute(600);
        Open();
        TurnTo(index);
        notify->Confirm(9, 5);
        Run(0.5);
        EXPECT_EQ(achievements.IsUnlocked(AchievementsIds::AlarmClock), index != NotifyScene::neverIndex);
        driver.world.DestroyImmediate(notify->GetObject());
        driver.world.DestroyImmediate(*listener);
        driver.world.DestroyImmediate(achievements.GetObject());
    }
}

// With the lesson's confirm icon, confirming grows the icon while it fades, and the scene answers
// once the fade has ended.
TEST_F(NotifySceneTest, TheConfirmIconFadesOutBeforeTheAnswer)
{
    Settings::SetUserNotifyMinute(600);
    Open();
    notify->SetImage(TaskUtils::CreateTexture2x2({1.0f, 1.0f, 1.0f, 1.0f}), storyImage{}, 1);
    ASSERT_TRUE(notify->confirmIcon);
    EXPECT_EQ(notify->confirmIcon->LocalScale(), engine::Vec3(0.0f));
    TurnTo(3);
    notify->Confirm(9, 5);
    Run(0.75);
    EXPECT_NEAR(notify->confirmIcon->LocalScale().x, 1.0f, 0.01f) << "grown in 0.7 s";
    const auto* quad = notify->confirmIcon->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(quad, nullptr);
    EXPECT_GT(quad->GetColor().a, 0.0f);
    EXPECT_LT(quad->GetColor().a, 0.3f) << "fading out over 0.85 s";
    EXPECT_TRUE(replies.empty()) << "the icon still fades";
    Run(0.2);
    EXPECT_EQ(replies, (std::vector<std::string>{"notify:1:timeSet:19.00"}));
}

TEST_F(NotifySceneTest, CancelAfterAChosenTimeKeepsIt)
{
    Settings::SetUserNotifyMinute(600);
    Open();
    EXPECT_FALSE(notify->isButtonNoThanks);
    EXPECT_EQ(notify->wheel3d->SelectedItemIndex(), 12);
    notify->cancelBtn->Click();
    Run(0.5);
    EXPECT_EQ(Settings::UserNotifyMinute(), 600);
    EXPECT_EQ(replies, (std::vector<std::string>{"notify:0:cancel:"}));
}

} // namespace
} // namespace pelluvia::test
