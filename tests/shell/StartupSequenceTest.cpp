#include "tests/shell/ShellFixture.h"

#include "content/Lesson.h"

namespace pelluvia::test
{
namespace
{

// A first start on a fresh data folder with the shipped built-in resources and no server.
class StartupSequenceTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ServerHosts::staging = server->AddRefusingHost();
    }
};

TEST_F(StartupSequenceTest, AFirstStartWithoutNetworkHasThePreloadedLessonsToPlay)
{
    ASSERT_TRUE(StartApp());
    EXPECT_TRUE(Settings::PreloadedAssetsUnpacked());
    ASSERT_EQ(Lesson::Count(), 5);
    for (int number : {101, 102, 103, 104})
    {
        SCOPED_TRACE(number);
        const auto lesson = Lesson::GetLessonByNumber(number);
        ASSERT_TRUE(lesson);
        EXPECT_TRUE(lesson->IsDownloaded())
            << "document, pictures and voice-over on disk, at the listed version";
    }
    EXPECT_FALSE(Localization::Translate("NoInternet").empty());
}

TEST_F(StartupSequenceTest, TheSecondStartDoesNotUnpackAgain)
{
    ASSERT_TRUE(StartApp());
    log.Clear();
    Lesson::Clear();
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "UnpackPreloaded: started."), 0);
    EXPECT_EQ(Lesson::Count(), 5);
}

} // namespace
} // namespace pelluvia::test
