#include "tasks/framework/DoneButton.h"

#include "app/AppRoot.h"
#include "tasks/toolkit/AnswerItems.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia::test
{
namespace
{

// The root component as the done button sees it: whether the loading indicator shows.
class LoadingRoot final : public AppRoot
{
public:
    bool IsLoadingBarActive() const override { return loading; }
    bool loading = false;
};

// The new navigation's done button as the navigation bar would place it: under the objects
// root, hidden left of the screen, shown at its right end.
class DoneButtonTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        root = &driver.world.CreateObject("Root").AddComponent<LoadingRoot>();
        PelluviaController::mainScript = root;
        owner = &driver.world.CreateObject("TaskScreen");
    }

    DoneButton* Make(bool isTick)
    {
        DoneButton* button = DoneButton::CreateNewObj("DoneButton", PelluviaController::objectsTrf.Get(),
                                                      size, shown, hidden, isTick);
        if (button) button->SubscribeToDoneButtonEvent(*owner, [this](bool done) { clicks.push_back(done); });
        return button;
    }

    static int Rows(const DoneButton& button)
    {
        int rows = 0;
        for (const auto& child : button.GetObject().Children())
            if (child->Name() == "AnswItemsArea") ++rows;
        return rows;
    }

    const engine::Vec2 size{400.0f, 64.0f};
    const engine::Vec3 shown{400.0f, -300.0f, -610.0f};
    const engine::Vec3 hidden{900.0f, -300.0f, -610.0f};
    LoadingRoot* root = nullptr;
    engine::Object* owner = nullptr;
    std::vector<bool> clicks;
};

TEST_F(DoneButtonTest, WithATickTheStarsTakeSeventyPercentWithoutTheWholeWidth)
{
    struct Case
    {
        bool isTick;
        float share;
    };
    for (const Case c : {Case{true, 0.7f}, Case{false, 1.0f}})
    {
        SCOPED_TRACE(c.isTick ? "tick" : "no tick");
        DoneButton* button = Make(c.isTick);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetObject().Name(), "DoneButton");
        EXPECT_EQ(button->GetObject().LocalPosition(), hidden) << "made at its hidden place";
        EXPECT_EQ(button->Size(), size);
        EXPECT_FLOAT_EQ(button->StarsWidthShare(), c.share);
        EXPECT_EQ(button->GetObject().FindChild("TickObj") != nullptr, c.isTick);
        button->SetAnswerCount(3, 1, -1, true);
        ASSERT_NE(button->AnswerItemsRow(), nullptr);
        const float width = button->AnswerItemsRow()->pointsAreaSize.x;
        EXPECT_FLOAT_EQ(width, c.share * size.x);
        // Left-aligned half a padding unit in from the button's left edge.
        EXPECT_FLOAT_EQ(button->AnswerItemsRow()->GetObject().LocalPosition().x - 0.5f * width,
                        -0.5f * size.x + 0.5f * PelluviaController::padding);
        driver.world.DestroyImmediate(button->GetObject());
    }
}

TEST_F(DoneButtonTest, SettingTheCountTwiceLeavesOneRowOfTheNewCount)
{
    DoneButton* button = Make(true);
    ASSERT_NE(button, nullptr);
    button->SetAnswerCount(3, 0, -1, true);
    button->SetAnswerCount(5, 2, -1, true);
    Run(0.1);
    EXPECT_EQ(Rows(*button), 1);
    ASSERT_NE(button->AnswerItemsRow(), nullptr);
    EXPECT_EQ(button->AnswerItemsRow()->StarObjects().size(), 5u);
    button->DestroyAnswItems();
    Run(0.1);
    ASSERT_NE(button->AnswerItemsRow(), nullptr) << "the row stays";
    EXPECT_TRUE(button->AnswerItemsRow()->StarObjects().empty());
    button->DestroyAnswrItems();
    EXPECT_EQ(button->AnswerItemsRow(), nullptr);
    EXPECT_EQ(Rows(*button), 0);
}

// One done event per click until the navigation bar clears the record; none while the loading
// indicator shows; none after the subscriber left.
TEST_F(DoneButtonTest, AClickIsReportedOnceUntilTheRecordIsCleared)
{
    DoneButton* button = Make(false);
    ASSERT_NE(button, nullptr);
    const auto click = [&]
    {
        button->ButtonScrt()->Click();
        Run(0.1);
    };
    click();
    EXPECT_EQ(clicks, (std::vector<bool>{true}));
    EXPECT_TRUE(button->isDoneButtonClick);
    click();
    EXPECT_EQ(clicks.size(), 1u) << "a second click before the record is cleared";

    button->isDoneButtonClick = false;
    root->loading = true;
    click();
    EXPECT_EQ(clicks.size(), 1u) << "a click while the loading indicator shows";
    EXPECT_FALSE(button->isDoneButtonClick);

    root->loading = false;
    click();
    EXPECT_EQ(clicks, (std::vector<bool>{true, true}));

    button->isDoneButtonClick = false;
    button->UnSubscribeToDoneButtonEvent();
    click();
    EXPECT_EQ(clicks.size(), 2u);
}

// The stars fly to the thumbnail's places under the new parent; the flight ends even when its
// last tween never does (its star destroyed on the way), within the frame limit.
TEST_F(DoneButtonTest, TheStarsFlyToTheirPlacesAndTheFlightAlwaysEnds)
{
    DoneButton* button = Make(true);
    ASSERT_NE(button, nullptr);
    button->SetAnswerCount(2, 2, -1, true);
    Run(0.5);
    engine::Object& thumbnail = driver.world.CreateObject("Thumbnail", PelluviaController::objectsTrf.Get());
    const std::vector<engine::Vec3> places{{-100.0f, 200.0f, -5.0f}, {-60.0f, 200.0f, -5.0f}};
    const std::vector<engine::Vec2> sizes{{20.0f, 20.0f}, {20.0f, 20.0f}};
    const engine::RoutineHandle flight =
        button->StartRoutine(button->AnimAnswItemsIe(places, sizes, &thumbnail));
    Run(1.0);
    EXPECT_FALSE(flight.IsRunning());
    const std::vector<engine::Object*> stars = button->AnswerItemsRow()->StarObjects();
    ASSERT_EQ(stars.size(), 2u);
    for (std::size_t i = 0; i < stars.size(); ++i)
    {
        EXPECT_EQ(stars[i]->Parent(), &thumbnail);
        EXPECT_NEAR(stars[i]->Position().x, places[i].x, 0.01f);
        EXPECT_NEAR(stars[i]->Position().y, places[i].y, 0.01f);
    }

    // Too few stars for the places: nothing flies.
    const std::vector<engine::Vec3> three{places[0], places[1], places[1]};
    const engine::RoutineHandle none =
        button->StartRoutine(button->AnimAnswItemsIe(three, {sizes[0], sizes[1], sizes[1]}, owner));
    EXPECT_FALSE(none.IsRunning());
    EXPECT_EQ(stars[0]->Parent(), &thumbnail);

    // The last star goes while it flies: the wait gives up after its frames.
    button->SetAnswerCount(1, 1, -1, true);
    Run(0.5);
    const engine::RoutineHandle cut =
        button->StartRoutine(button->AnimAnswItemsIe({places[0]}, {sizes[0]}, &thumbnail));
    Run(0.05);
    if (button->AnswerItemsRow()) driver.world.DestroyImmediate(thumbnail);
    driver.Steps(DoneButton::maxFlightFrames + 5, frame);
    EXPECT_FALSE(cut.IsRunning());
}

} // namespace
} // namespace pelluvia::test
