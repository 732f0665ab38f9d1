#include "games/minigame/BtnHelper.h"

#include "games/minigame/MCtrl.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

namespace
{

using pelluvia::Korvel2d::BtnHelper;

// Two touch-list buttons side by side, each counting its clicks.
class BtnHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetAppState();
        // The touch list is process-wide: start from an empty one.
        BtnHelper::btnsList.clear();
        left = Make("Left", -10.0f, leftClicks);
        right = Make("Right", 10.0f, rightClicks);
    }
    void TearDown() override { test::ResetAppState(); }

    BtnHelper* Make(const char* name, float x, int& clicks)
    {
        BtnHelper* button = BtnHelper::CreateBtn(&root, name, x, 0.0f, 0.0f, true);
        EXPECT_TRUE(button);
        if (!button) return nullptr;
        button->SetText("Старт");
        button->SubscriberOnMouse({}, [&clicks] { ++clicks; });
        return button;
    }

    test::FrameDriver driver;
    engine::World& world = driver.world;
    engine::Object& root = world.CreateObject("Menu");
    BtnHelper* left = nullptr;
    BtnHelper* right = nullptr;
    int leftClicks = 0;
    int rightClicks = 0;
};

TEST_F(BtnHelperTest, ATouchClicksOnlyTheButtonItBeganAndEndedOn)
{
    ASSERT_TRUE(left && right);
    ASSERT_TRUE(left->GetObject().GetComponent<engine::BoxCollider>()->size.x > 0.0f);
    EXPECT_EQ(BtnHelper::btnsList.size(), 2u);

    left->CheckTouchBegin(-10.0f, 0.0f, 0.0f, 0);
    left->CheckTouchEnd(-10.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(left->touchId, -1);

    // Begun on one, ended on the other: neither.
    for (BtnHelper* button : {left, right})
        button->CheckTouchBegin(-10.0f, 0.0f, 0.0f, 1);
    for (BtnHelper* button : {left, right})
        button->CheckTouchEnd(10.0f, 0.0f, 0.0f, 1);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);

    // The same touch number used again, begun off the first button and ended on it: the touch
    // that left it before does not count.
    for (BtnHelper* button : {left, right})
        button->CheckTouchBegin(0.0f, 50.0f, 0.0f, 1);
    for (BtnHelper* button : {left, right})
        button->CheckTouchEnd(-10.0f, 0.0f, 0.0f, 1);
    EXPECT_EQ(leftClicks, 1);

    // Another finger's end on the button does not end the recorded touch.
    left->CheckTouchBegin(-10.0f, 0.0f, 0.0f, 2);
    left->CheckTouchEnd(-10.0f, 0.0f, 0.0f, 3);
    EXPECT_EQ(leftClicks, 1);
    left->CheckTouchEnd(-10.0f, 0.0f, 0.0f, 2);
    EXPECT_EQ(leftClicks, 2);
}

TEST_F(BtnHelperTest, PointerEventsColourAndClickOnlyButtonsOffTheTouchList)
{
    ASSERT_TRUE(left);
    left->OnMouseDown();
    EXPECT_FALSE(left->isClick);
    left->OnMouseUp();
    left->OnMouseUpAsButton();
    EXPECT_EQ(leftClicks, 0) << "a touch-list button answers the joystick's touch checks only";

    int clicks = 0;
    BtnHelper* pointer = BtnHelper::CreateBtn(&root, "Pointer", 0.0f, 10.0f, 0.0f, false);
    ASSERT_TRUE(pointer);
    pointer->SubscriberOnMouse({}, [&clicks] { ++clicks; });
    auto& shared = pelluvia::Korvel2d::MCtrl::state;
    shared.defColor = {0.5f, 0.5f, 1.0f, 1.0f};
    shared.overColor = {1.0f, 0.5f, 0.0f, 1.0f};
    pointer->OnMouseDown();
    EXPECT_TRUE(pointer->isClick);
    EXPECT_EQ(pointer->Color(), shared.overColor);
    pointer->OnMouseUp();
    EXPECT_FALSE(pointer->isClick);
    EXPECT_EQ(pointer->Color(), shared.defColor);
    pointer->OnMouseUpAsButton();
    EXPECT_EQ(clicks, 1);
}

} // namespace
