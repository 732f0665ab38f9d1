/*
 * Drives a WelcomeScene through simulated time and checks which replies it publishes when nobody
 * taps the box. The fixture plays a one-image story, subscribes to SystemScene::replied and
 * collects each reply as text, while Run moves the clock forward. The tests then read the scene's
 * own fields and that list between runs, so the seconds passed to Run add up within a test, on top
 * of the 0.2 spent in SetUp.
 */
#include "shell/WelcomeScene.h"

#include "content/tasks/TaskAnimatedStory.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "tests/tasks/stories/SystemStoryFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "app/ColorUtils.h"
#include "player/LessonScene.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The welcome scene of a welcome lesson whose characters are not loaded: the replies it gives
// without a tap on the box.
class WelcomeSceneTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        MakeSystemStory(story, lesson);
        story.storyImages = {StoryText("hint", "HINT", u"Tap the box")};
        PlayStory(story, *taskObject);
        listener = &driver.world.CreateObject("Listener");
        SystemScene::replied.Subscribe(
            *listener,
            [this](std::string_view sceneName, bool helping, std::string_view response, std::string_view) {
                // A reply becomes scene:helping:response, so a timeout without help reads
                // "welcome:0:timeout". The fourth argument is dropped.
                replies.push_back(std::string(sceneName) + ":" + (helping ? "1" : "0") + ":" +
                                  std::string(response));
            });
        lessonScene = &driver.world.CreateObject("LessonScene").AddComponent<LessonScene>();
        // Set before the WelcomeScene component is added, so the scene finds this lesson scene
        // from its first frame on.
        PelluviaController::_LessonScene = lessonScene;
        welcome = &driver.world.CreateObject("WelcomeScene", taskObject).AddComponent<WelcomeScene>();
        Run(0.2);
    }

    TaskAnimatedStory story;
    LessonScene* lessonScene = nullptr;
    engine::Object* listener = nullptr;
    WelcomeScene* welcome = nullptr;
    std::vector<std::string> replies;
};

// The screen-wide blocker on the lesson scene is a 2D box; the title is the theme's white.
TEST_F(WelcomeSceneTest, TheSceneBlocksTapsBehindItAndTitlesInWhite)
{
    const auto* blocker = lessonScene->GetObject().GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->size, engine::Vec2(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight));
    EXPECT_EQ(lessonScene->GetObject().GetComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(welcome->TitleText(), nullptr);
    EXPECT_EQ(welcome->TitleText()->Color(), ColorUtils::pelluviaColors.at(PelluviaColors::White));
}

TEST_F(WelcomeSceneTest, WithoutATapTheCountDownEndsInATimeout)
{
    ASSERT_TRUE(welcome->btn_back_script);
    EXPECT_FALSE(welcome->btn_back_script->GetObject().ActiveSelf());
    Run(2.0);
    EXPECT_TRUE(welcome->btn_back_script->GetObject().ActiveSelf());
    // With the 0.2 of SetUp and the 2.0 above, about 12.2 seconds have passed: the count down is
    // running but has not replied yet.
    Run(10.0);
    EXPECT_TRUE(welcome->countDownStarted);
    EXPECT_EQ(welcome->helpTxt, "TAP THE BOX");
    EXPECT_TRUE(replies.empty());
    Run(6.0);
    EXPECT_EQ(replies, (std::vector<std::string>{"welcome:0:timeout"}));
    // Twelve more idle seconds must not produce a second timeout.
    Run(12.0);
    EXPECT_EQ(replies.size(), 1u);
}

TEST_F(WelcomeSceneTest, TheCloseButtonRepliesBackWithoutTheReward)
{
    Run(2.5);
    welcome->btn_back_script->Click();
    Run(0.1);
    EXPECT_EQ(replies, (std::vector<std::string>{"welcome:0:back"}));
    EXPECT_FALSE(welcome->isAdded);
}

// Back from the background the idle time counts from 0 again; a close button already shown stays.
TEST_F(WelcomeSceneTest, ComingBackFromTheBackgroundRestartsTheIdleTime)
{
    Run(5.0);
    welcome->OnAppStateChange(true);
    // Longer than the idle time that starts the count down, so the flag staying false shows that
    // background time is not counted.
    Run(20.0);
    EXPECT_FALSE(welcome->countDownStarted);
    welcome->OnAppStateChange(false);
    EXPECT_FLOAT_EQ(welcome->idle_time, 0.0f);
    EXPECT_TRUE(welcome->btn_back_script->GetObject().ActiveSelf());
    // Together with the next run this brackets the start of the count down: not yet at 11 seconds,
    // begun by 12.5.
    Run(11.0);
    EXPECT_FALSE(welcome->countDownStarted);
    Run(1.5);
    EXPECT_TRUE(welcome->countDownStarted);
}

} // namespace
} // namespace pelluvia::test
