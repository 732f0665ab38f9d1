#include "tests/player/AppLessonFixture.h"

#include "player/NaviBar.h"
#include "player/Navigationbar.h"
#include "player/PauseMenuScript.h"
#include "ui/widgets/ButtonS_UI.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// The bar of each navigation style leads a child through lesson 101 of the sample content: its
// taps, as a child makes them, move between the information screen, the tasks and home.
class LessonNaviStylesTest : public AppLessonTest, public ::testing::WithParamInterface<StyleCase>
{
protected:
    static INaviBar* Bar() { return PelluviaController::_NavigationBar.Get(); }

    static ButtonS_UI* Button(int index)
    {
        if (auto* bar = dynamic_cast<NaviBar*>(Bar())) return bar->Button(index);
        if (auto* bar = dynamic_cast<Navigationbar*>(Bar())) return bar->Button(index);
        return nullptr;
    }

    // Taps button `index` once it can be tapped, then plays until `done`.
    bool TapAndPlay(int index, const std::function<bool()>& done)
    {
        const bool ready = Play(
            [&]
            {
                const ButtonS_UI* button = Button(index);
                return button && button->Enabled() && !button->IsPaused() && Settled();
            },
            10.0f);
        if (!ready) return false;
        Button(index)->Click();
        return Play(done, 60.0f);
    }

    bool OnInfo() const { return Scene() && Scene()->ShowingLessonInfo() && Settled(); }
};

TEST_P(LessonNaviStylesTest, TheBarsTapsLeadFromTheInformationScreenToATaskBackAndHome)
{
    PelluviaController::SetNaviStyleForThisRun(GetParam().isNewNavi);
    ASSERT_TRUE(StartApp());
    std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(101);
    ASSERT_TRUE(lesson && lesson->IsDownloaded());
    lesson->SetCurrent("");
    PelluviaController::LoadLesson(false);
    ASSERT_TRUE(Play([&] { return OnInfo(); }, 30.0f)) << Problems();

    INaviBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(dynamic_cast<Navigationbar*>(bar) != nullptr, !GetParam().isNewNavi);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FALSE(Button(0)->Enabled()) << "nothing before the information screen";

    ASSERT_TRUE(TapAndPlay(4, [] { return RunningTask() != nullptr; })) << State() << Problems();
    const int first = lesson->currentTaskIdx;
    EXPECT_GE(first, 0);
    EXPECT_EQ(Button(4)->ButtonType(), ButtonTypes::Forward);

    ASSERT_TRUE(TapAndPlay(0, [&] { return OnInfo(); })) << State() << Problems();
    // The information screen sets the bar's mode when it runs, once the transition has gone.
    EXPECT_TRUE(Play([] { return Button(1)->ButtonType() == ButtonTypes::Home; }, 5.0f)) << State();

    ASSERT_TRUE(TapAndPlay(1, [] { return !Scene(); })) << State() << Problems();
    EXPECT_FALSE(PelluviaController::_NavigationBar.Get()) << "no bar outside a lesson";
}

// The old bar's middle button pauses the lesson into the pause menu and plays it out again.
TEST_F(LessonNaviStylesTest, TheOldBarsPauseAndPlayOpenAndCloseThePauseMenu)
{
    PelluviaController::SetNaviStyleForThisRun(false);
    ASSERT_TRUE(StartApp());
    std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(101);
    ASSERT_TRUE(lesson && lesson->IsDownloaded());
    lesson->SetCurrent("");
    PelluviaController::LoadLesson(false);
    ASSERT_TRUE(Play([&] { return OnInfo(); }, 30.0f)) << Problems();
    ASSERT_TRUE(PauseMenuScript::Exists());
    EXPECT_EQ(Button(2)->ButtonType(), ButtonTypes::Pause);

    ASSERT_TRUE(TapAndPlay(2, [] { return PauseMenuScript::IsShownForNavigation(); }))
        << State() << Problems();
    ASSERT_TRUE(Play([] { return Button(2)->ButtonType() == ButtonTypes::Play; }, 5.0f))
        << "the menu gives the bar its play button";
    ASSERT_TRUE(TapAndPlay(2, [] { return !PauseMenuScript::IsShownForNavigation(); }))
        << State() << Problems();
    EXPECT_TRUE(Play([] { return Button(2)->ButtonType() == ButtonTypes::Pause; }, 5.0f))
        << "back to the information screen's arrangement";
}

INSTANTIATE_TEST_SUITE_P(ByStyle, LessonNaviStylesTest, ::testing::ValuesIn(styleCases),
                         [](const ::testing::TestParamInfo<StyleCase>& row) { return row.param.name; });

} // namespace
} // namespace pelluvia::test
