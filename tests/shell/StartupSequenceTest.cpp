#include "tests/shell/ShellFixture.h"

#include "tests/support/SampleLessons.h"

#include "content/Lesson.h"

#include <algorithm>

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
    // The catalogue lists the lessons that come only from the server too.
    ASSERT_EQ(Lesson::Count(), static_cast<int>(::test::SampleLessonNumbers().size()));
    for (int number : ::test::PreloadedSampleLessonNumbers())
    {
        SCOPED_TRACE(number);
        const auto lesson = Lesson::GetLessonByNumber(number);
        ASSERT_TRUE(lesson);
        EXPECT_TRUE(lesson->IsDownloaded())
            << "document, pictures and voice-over on disk, at the listed version";
    }
    EXPECT_FALSE(Localization::Translate("NoInternet").empty());
}

// The first start unpacks in the language of that moment; a child who then picks another one
// (the wizard's language step) finds the same lessons ready in it, not downloading.
TEST_F(StartupSequenceTest, ALanguageChosenAfterTheFirstStartGetsThePreloadedLessonsToo)
{
    ASSERT_TRUE(StartApp());
    ASSERT_EQ(Settings::Language(), "en");
    log.Clear();
    Settings::switchToLanguage("ru", true);
    ASSERT_EQ(Settings::Language(), "ru");
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "Unzipping localized (ru-ru) audios for lesson #101."), 1);
    EXPECT_TRUE(Storage::FileExists("/lessons/audios/101/ru-101-1.ogg"));
    const auto stored = Storage::DeSerealizeObj("AssetsDownloadedList", "ru");
    ASSERT_TRUE(stored);
    for (int number : ::test::PreloadedSampleLessonNumbers())
    {
        SCOPED_TRACE(number);
        EXPECT_NE(std::find(stored->begin(), stored->end(), number), stored->end())
            << "marked downloaded in Russian";
        EXPECT_TRUE(Settings::SavedVersionForLesson(number).has_value())
            << "at the Russian catalogue's version";
    }
    // Switching back and forth unpacks nothing again.
    log.Clear();
    Settings::switchToLanguage("en", true);
    Settings::switchToLanguage("ru", true);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "Unzipping localized"), 0);
}

// The lessons a language switch unpacked stay ready when the app is started again. The next
// process finds this version on record, so it is no fresh install and keeps the results folder.
TEST_F(StartupSequenceTest, TheLessonsALanguageSwitchUnpackedAreStillReadyAfterARestart)
{
    ASSERT_TRUE(StartApp());
    Settings::switchToLanguage("ru", true);
    ASSERT_EQ(Settings::GetString("app_version", ""), Settings::APP_VERSION());
    main->isFreshAppInstall = false;
    Lesson::Clear();
    log.Clear();
    ASSERT_TRUE(StartApp());
    ASSERT_EQ(Settings::Language(), "ru");
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "Unzipping"), 0);
    for (int number : ::test::PreloadedSampleLessonNumbers())
    {
        SCOPED_TRACE(number);
        const auto lesson = Lesson::GetLessonByNumber(number);
        ASSERT_TRUE(lesson);
        EXPECT_EQ(lesson->language, "ru");
        EXPECT_TRUE(lesson->IsDownloaded()) << "still marked downloaded, at the listed version";
    }
}

TEST_F(StartupSequenceTest, TheSecondStartDoesNotUnpackAgain)
{
    ASSERT_TRUE(StartApp());
    log.Clear();
    Lesson::Clear();
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "UnpackPreloaded: started."), 0);
    EXPECT_EQ(Lesson::Count(), static_cast<int>(::test::SampleLessonNumbers().size()));
}

} // namespace
} // namespace pelluvia::test
