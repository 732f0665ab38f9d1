#include "tests/home/HomeSceneFixture.h"

#include "app/AppRoot.h"
#include "home/RadialProgress.h"
#include "ui/widgets/ButtonS.h"

#include <string>

namespace
{

using pelluvia::HomeScene;
using Status = pelluvia::LessonIconController::Status;

// The home screen against the loopback content server: a tap downloads the lesson with the
// real download job while the ring follows it, and a second tap opens it.
class HomeSceneEndToEndTest : public test::HomeSceneFixture
{
};

TEST_F(HomeSceneEndToEndTest, ATapDownloadsWithTheRingAndTheNextTapOpensTheLesson)
{
    test::LessonSpec spec;
    const auto lesson = Publish(spec);
    WriteCatalogue(Catalogue({}, {{spec.number, true, {}}}));
    HomeScene& home = Home();
    ASSERT_EQ(Numbers(home), (std::vector<int>{spec.number}));
    pelluvia::LessonIconController* icon = home.IconCtrls()[0].Get();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(RunUntil([icon] { return icon->ButtonScrt() != nullptr; })) << "the visible icon is built";
    EXPECT_EQ(icon->GetStatus(), Status::NeedDownload);

    // The archives arrive half, then stall: the ring shows while the job runs.
    server->Script(spec.ImagesZip(), Fault::HalfThenStall);
    icon->ButtonScrt()->SetMouseUpAsButton();
    ASSERT_TRUE(RunUntil([icon] { return icon->GetStatus() == Status::BeingDownloaded; }));
    ASSERT_TRUE(icon->radialProgress);
    EXPECT_TRUE(icon->radialProgress->IsShown());
    server->Release();
    ASSERT_TRUE(RunUntil([icon] { return icon->GetStatus() == Status::Available; }));
    EXPECT_TRUE(lesson->IsDownloaded());

    icon->ButtonScrt()->SetMouseUpAsButton();
    ASSERT_TRUE(RunUntil([this] { return !root->opened.empty(); }));
    EXPECT_EQ(root->opened, (std::vector<int>{spec.number}));
}

} // namespace
