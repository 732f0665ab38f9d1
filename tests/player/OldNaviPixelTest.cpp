#include "player/DoneBar.h"
#include "player/Navigationbar.h"

#include "app/ColorUtils.h"
#include "tests/player/NaviPixelFixture.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// The old navigation style's bars over a task screen of the fixture lesson.
class OldNaviPixelTest : public NaviPixelShotTest
{
protected:
    bool Open(::test::PixelShot& shot)
    {
        if (!OpenShot(shot)) return false;
        PelluviaController::IsNewNavi = false;
        ColorUtils::UpdateColorTheme();
        task->simpleTextHint = u"Look at the picture";
        return true;
    }

    Navigationbar& OldBar()
    {
        Navigationbar* bar = Navigationbar::Instance();
        EXPECT_NE(bar, nullptr);
        bar->CreateObj(lesson, &lessonScene->GetObject(),
                       {0.0f, -PelluviaController::ScreenHeight, PelluviaController::naviBarPosZ});
        PelluviaController::_NavigationBar = *bar;
        return *bar;
    }

    // The task screen under the old bar, which shows in its task arrangement.
    Navigationbar& TaskUnderBar()
    {
        BuildWorkArea(u"Colour the lost sheep");
        Navigationbar& bar = OldBar();
        bar.SetTaskMode();
        bar.ShowPanel(0.5f);
        return bar;
    }

    void TearDown() override
    {
        DoneBar::DestroyGO();
        Navigationbar::DestroyInstance();
        PlayerNaviTest::TearDown();
    }
};

// The bar in its task arrangement, then enlarged for the done panel.
TEST_F(OldNaviPixelTest, TheBarInTaskAndDonePanelArrangements)
{
    ::test::PixelShot shot(driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    Navigationbar& bar = TaskUnderBar();
    shot.Steps(40);
    const float bottom = -PelluviaController::ScreenHeight / 2.0f;
    for (int i = 0; i < 5; ++i)
    {
        const engine::Vec3 at = bar.Button(i)->GetObject().Position();
        EXPECT_GT(at.y, bottom) << i;
        EXPECT_LT(at.y, bottom + PelluviaController::NaviBarHeight()) << i;
    }
    shot.Save("player-old-navibar");

    bar.SetDonePanelMode(true);
    shot.Steps(20);
    shot.Save("player-old-navibar-done");
}

// A drawing task's done-question bar slid up over the navigation bar.
TEST_F(OldNaviPixelTest, TheDoneBarOverTheNavigationBar)
{
    ::test::PixelShot shot(driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    TaskUnderBar();
    DoneBar* doneBar = DoneBar::Instance();
    ASSERT_NE(doneBar, nullptr);
    doneBar->Show(0.0f);
    shot.Steps(60);
    EXPECT_TRUE(doneBar->isShown());
    shot.Save("player-old-donebar");
}

} // namespace
} // namespace pelluvia::test
