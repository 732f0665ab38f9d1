#include "tests/shell/ShellFixture.h"

#include "devtools/ConsoleScene.h"
#include "engagement/DeepLinkCtrl.h"

#include <optional>

namespace pelluvia::test
{
namespace
{

// A known user's start on the fake clock with the whole app wiring; the content host is the
// loopback server, which answers nothing.
class DeepLinkShellWiringTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        KnownUser();
        ASSERT_TRUE(StartApp());
    }
};

// The root component tells the handler where the start-up is and whether its refresh runs; a
// refresh the handler asks for becomes the root's running refresh and calls back once.
TEST_F(DeepLinkShellWiringTest, TheRootComponentAnswersTheDeepLinksAndCallsBackItsRefresh)
{
    DeepLinkCtrl::AppProgress progress;
    DeepLinkCtrl::appProgressAsked.Raise(progress);
    EXPECT_TRUE(progress.startedWithHome);
    EXPECT_EQ(progress.catalogueRefreshRunning, main->TryToUpdateLessonsJsonCo.IsRunning());

    main->StopRoutine(main->TryToUpdateLessonsJsonCo);
    main->TryToUpdateLessonsJsonCo = {};
    int calls = 0;
    DeepLinkCtrl::catalogueRefreshAsked.Raise(true, true, Settings::Language(), 0,
                                              [&calls](bool) { ++calls; });
    DeepLinkCtrl::appProgressAsked.Raise(progress);
    EXPECT_TRUE(progress.catalogueRefreshRunning) << "the handler's refresh is the root's refresh";
    EXPECT_TRUE(RunUntil([&] { return calls > 0; }, 0.1));
    driver.Steps(10);
    EXPECT_EQ(calls, 1);
}

// The developer screen's server switch: its refresh's callback comes from the root component.
TEST_F(DeepLinkShellWiringTest, TheServerSwitchRefreshCallsBack)
{
    main->StopRoutine(main->TryToUpdateLessonsJsonCo);
    main->TryToUpdateLessonsJsonCo = {};
    std::optional<bool> outcome;
    ConsoleScene::catalogueRefreshAsked.Raise(true, true, [&outcome](bool ok) { outcome = ok; });
    EXPECT_TRUE(main->TryToUpdateLessonsJsonCo.IsRunning());
    EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }, 0.1));
}

// A link for the current place, once the start-up is through, goes home, which completes it.
TEST_F(DeepLinkShellWiringTest, ALinkToTheCurrentPlaceGoesHomeThroughTheLoaders)
{
    DeepLinkCtrl* links = Main::deepLinkCtrl.Get();
    ASSERT_NE(links, nullptr);
    links->Goto("#/" + Settings::Language());
    EXPECT_TRUE(RunUntil([&] { return !links->IsBusy() && links->isGotoComplete; }, 0.1));
    EXPECT_EQ(AppRoot::LastActiveScene(), "HomeScene");
}

} // namespace
} // namespace pelluvia::test
