/*
 * Drives the speech bubble through its two uses: the exit question that the follow camera raises,
 * and a plain text bubble shown near a screen edge. SetUp builds the scene and publishes the
 * player, controller and screen sizes through MCtrl::state. Answers are given by calling OnClick
 * on the buttons, and the end of the game is observed through MainController's exit subscription.
 */
#include "games/minigame/BubbleText.h"

#include "games/minigame/BtnHelper.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/FollowCamera.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using pelluvia::Korvel2d::BtnHelper;
using pelluvia::Korvel2d::BubbleText;
using pelluvia::Korvel2d::MCtrl;

// The game camera with a 16:9 view at the origin, the player, and the bubble built like its
// template: a sliced sprite with "YesNoBtns" holding the three buttons.
class BubbleTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetAppState();
        BtnHelper::btnsList.clear();
        engine::Object& cameraObject = world.CreateObject("GameCamera");
        cameraObject.AddComponent<engine::Camera>().SetAspect(16.0f / 9.0f);
        follow = &cameraObject.AddComponent<pelluvia::Korvel2d::FollowCamera>();
        cameraObject.SetPosition({0.0f, 0.0f, -50.0f});
        // The view is 26 units high and about 46.2 wide, so its side edges lie at about -23.1 and
        // 23.1 around the origin.
        MCtrl::state.ScreenHeight = 26.0f;
        MCtrl::state.ScreenWidth = 26.0f * 16.0f / 9.0f;
        MCtrl::state.padding = 0.26f;
        engine::Object& playerObject = world.CreateObject("AnimatedPlayer");
        MCtrl::state.playerChSet = playerObject.AddComponent<pelluvia::Korvel2d::CharacterSettings>();
        engine::Object& bubbleObject = world.CreateObject("Bubble");
        bubbleObject.AddComponent<engine::SpriteRenderer>();
        engine::Object& group = world.CreateObject("YesNoBtns", &bubbleObject);
        for (const char* name : {"btnPic", "btnYes", "btnNo"})
            world.CreateObject(name, &group);
        // The three named buttons are put under the group before the component that works with
        // them is added.
        bubble = &bubbleObject.AddComponent<BubbleText>();
        MCtrl::state.mainController =
            world.CreateObject("Controller").AddComponent<pelluvia::Korvel2d::MainController>();
    }
    void TearDown() override { test::ResetAppState(); }

    // Must stay above world, because members are initialised in declaration order and world refers
    // into the driver.
    test::FrameDriver driver;
    engine::World& world = driver.world;
    pelluvia::Korvel2d::FollowCamera* follow = nullptr;
    BubbleText* bubble = nullptr;
};

// The exit question: Yes and No over the player, hidden after 7 s when nobody answers; Yes
// ends the game, No only hides it.
TEST_F(BubbleTextTest, TheExitQuestionHidesAfterSevenSecondsAndYesEndsTheGame)
{
    // Collects every notification, so the test can tell no exit from one and see the value passed.
    std::vector<bool> exits;
    pelluvia::Korvel2d::MainController::SubscribeOnExit([&](bool finished) { exits.push_back(finished); });
    ASSERT_EQ(BtnHelper::btnsList.size(), 3u) << "the bubble's buttons answer touches";
    follow->ShowExitMenu();
    EXPECT_TRUE(bubble->IsShown());
    EXPECT_TRUE(bubble->btnYesScrt->GetObject().ActiveSelf());
    EXPECT_TRUE(bubble->btnNoScrt->GetObject().ActiveSelf());
    EXPECT_FALSE(bubble->btnPicUpScrt->GetObject().ActiveSelf());
    driver.Steps(6 * 60);
    EXPECT_TRUE(bubble->IsShown());
    // 360 + 70 = 430 steps at 60 per second are about 7.2 s, just past the limit.
    driver.Steps(70);
    EXPECT_FALSE(bubble->IsShown());
    EXPECT_TRUE(bubble->yesNoBntsTrf->ActiveSelf()) << "the buttons stay until the next bubble";

    follow->ShowExitMenu();
    bubble->btnNoScrt->OnClick();
    EXPECT_FALSE(bubble->IsShown());
    // An empty list shows that No hides the question without raising the exit event.
    EXPECT_TRUE(exits.empty());
    follow->ShowExitMenu();
    bubble->btnYesScrt->OnClick();
    // One entry, false: the game ended once and unfinished, and the earlier timeout and No added
    // nothing.
    EXPECT_EQ(exits, std::vector<bool>{false});
}

// A bubble that would leave the view at a side is pushed back inside it.
TEST_F(BubbleTextTest, ABubbleNearAnEdgeStaysInsideTheView)
{
    const float half = MCtrl::state.ScreenWidth / 2.0f;
    for (float x : {-half, half})
    {
        SCOPED_TRACE(x);
        MCtrl::state.playerChSet->GetObject().SetPosition({x, -5.0f, 0.0f});
        bubble->ShowBubble(nullptr, true, "Привет", {}, -1.0f, false);
        const float w = bubble->Size().x;
        // With zero width, a bubble left exactly on the edge would pass both checks below without
        // having been moved.
        ASSERT_GT(w, 0.0f);
        const float at = bubble->GetObject().Position().x;
        // The position is the bubble's centre. A width of 10, for example, would limit it to about
        // -18.1 to 18.1.
        EXPECT_GE(at - w / 2.0f, -half - 1e-3f);
        EXPECT_LE(at + w / 2.0f, half + 1e-3f);
        EXPECT_FALSE(bubble->yesNoBntsTrf->ActiveSelf()) << "no buttons without a callback";
    }
}

} // namespace
