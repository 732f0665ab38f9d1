#include "tests/home/IconWorld.h"

#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"

#include <gtest/gtest.h>

namespace
{

using pelluvia::LessonIconController;
using pelluvia::LessonsGroup;
using Status = LessonIconController::Status;

void Click(pelluvia::ButtonS& button)
{
    button.OnMouseDownS();
    button.OnMouseUpS();
    button.OnMouseUpAsButtonS();
}

// A group lesson on the home grid whose own lesson and three grouped lessons are known; the
// first grouped lesson is on the content server.
class LessonsGroupTest : public test::IconWorld
{
protected:
    void SetUp() override
    {
        IconWorld::SetUp();
        // The home screen, built before the lessons are known, has an empty grid: the group's
        // lessons show their downloads on the panel's icons.
        pelluvia::HomeScene::Instance();
        group = Stub(51);
        group->groupedLessons = std::vector<std::int32_t>{7, 52, 53};
        served = Publish(test::LessonSpec{});
        Stub(52);
        Stub(53);
        gridIcon = &MakeIcon(group);
        gridIcon->GetObject().SetLocalPosition({300.0f, -200.0f, -3.0f});
    }

    LessonsGroup& Open()
    {
        gridIcon->IconClicked(false);
        EXPECT_TRUE(LessonsGroup::IsInstance());
        return *LessonsGroup::InstanceOrNull();
    }

    LessonIconController* PanelIcon(int number)
    {
        for (const auto& icon : LessonsGroup::InstanceOrNull()->IconCtrls())
            if (icon && icon->lesson->number == number) return icon.Get();
        return nullptr;
    }

    std::shared_ptr<pelluvia::Lesson> group;
    std::shared_ptr<pelluvia::Lesson> served;
    LessonIconController* gridIcon = nullptr;
};

TEST_F(LessonsGroupTest, TheGroupsOwnLessonComesFirstAndAllFitThePanel)
{
    LessonsGroup& panel = Open();
    ASSERT_EQ(panel.IconCtrls().size(), 4u);
    EXPECT_EQ(panel.IconCtrls()[0]->lesson->number, 51);
    EXPECT_EQ(panel.IconCtrls()[0]->GetStatus(), Status::NeedDownload) << "its own status inside the panel";
    driver->Steps(40);
    const float halfWidth = (1280.0f - 10.0f) / 2.0f;
    for (const auto& icon : panel.IconCtrls())
    {
        EXPECT_EQ(icon->GetObject().Parent(), panel.Area());
        EXPECT_LE(std::abs(icon->GetObject().Position().x) + 100.0f * icon->GetObject().LossyScale().x,
                  halfWidth + 1.0f);
    }
}

TEST_F(LessonsGroupTest, TapsWaitForTheOpeningThenDownloadOnTheirIcon)
{
    LessonsGroup& panel = Open();
    LessonIconController* icon = PanelIcon(7);
    ASSERT_NE(icon, nullptr);
    EXPECT_LT(panel.Area()->LocalScale().x, 0.5f) << "it grows out of the tapped icon";
    Click(*icon->ButtonScrt());
    driver->Step();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(Controller::IsDownloading(*served)) << "a tap while opening is ignored";

    ASSERT_TRUE(RunUntil([&] { return panel.IsShown(); }));
    driver->Step();
    EXPECT_FALSE(Controller::IsDownloading(*served)) << "the early tap is not kept for later";
    EXPECT_FLOAT_EQ(panel.Area()->LocalScale().x, 1.0f);
    Click(*icon->ButtonScrt());
    driver->Step();
    EXPECT_TRUE(Controller::IsDownloading(*served));
    EXPECT_EQ(icon->GetStatus(), Status::BeingDownloaded);
    EXPECT_EQ(panel.GetLessonIconController(*served), icon);
    ASSERT_TRUE(RunToEnd(*served));
    EXPECT_EQ(icon->GetStatus(), Status::Available);
}

TEST_F(LessonsGroupTest, OnlyTheCloseButtonClosesItBackIntoTheTappedIcon)
{
    LessonsGroup& panel = Open();
    ASSERT_TRUE(RunUntil([&] { return panel.IsShown(); }));
    driver->Steps(10);
    EXPECT_TRUE(LessonsGroup::IsInstance()) << "nothing closes it by itself";
    Click(*panel.CloseButton());
    driver->Step();
    EXPECT_FALSE(panel.IsShown());
    driver->Steps(20);
    ASSERT_TRUE(LessonsGroup::IsInstance()) << "shrinking";
    EXPECT_LT(panel.Area()->LocalScale().x, 1.0f);
    ASSERT_TRUE(RunUntil([] { return !LessonsGroup::IsInstance(); }));
}

} // namespace
