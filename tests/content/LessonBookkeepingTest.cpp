/*
 * Covers what is recorded about lessons besides their content: the stored list of downloaded ones
 * per language, the table of asset sizes, the age of result files, and the cleanup that depends on
 * these. SetUp builds the catalogue first, because the helpers and tests look lessons up in it by
 * number. Long operations are routines: a test starts one on the runner, steps the driver to
 * advance it, and then reads what the callbacks stored.
 */
#include "content/Lesson.h"

#include "content/LessonAssetsCleanup.h"
#include "storage/Storage.h"
#include "tests/content/ContentTest.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <chrono>

namespace pelluvia::test
{
namespace
{

// Adds nothing to Component; it is there so that a test has something to start routines on.
class Runner final : public engine::Component
{
};

class LessonBookkeepingTest : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        BuildCatalogue("catalogue-full.json");
        runner = &driver.world.CreateObject("runner").AddComponent<Runner>();
    }

    // Fakes a finished download with the flag and one audio file of exactly `bytes` bytes. The
    // number must be in the catalogue, since the lookup result is used without a null check.
    void Download(int number, int bytes)
    {
        Lesson::GetLessonByNumber(number)->SetWasDownloaded(true);
        WriteData("/lessons/audios/" + std::to_string(number) + "/a.ogg",
                  std::string(static_cast<std::size_t>(bytes), 'a'));
    }

    // Progress goes only into the record of the current difficulty level; the other four keep
    // their defaults. The level must be 0 to 4, as operator[] does not check the index.
    void SetProgress(int number, int progress)
    {
        std::vector<ScoreAndIsDone> records(5);
        records[static_cast<std::size_t>(Settings::LevelOfDifficulty())].progress = progress;
        Scores::currLangScores->SaveScoresAndIsDoneByLevel(number, records);
    }

    void WriteResultAged(int number, std::chrono::hours age)
    {
        const std::string path = LessonResult::GetLessonFilePath(number);
        WriteData(path, "{}");
        // The leading slash has to go: appending an absolute path to a std::filesystem::path would
        // replace the root instead of extending it.
        std::filesystem::last_write_time(root / "data" / path.substr(1),
                                         std::filesystem::file_time_type::clock::now() - age);
    }

    Runner* runner = nullptr;
};

TEST_F(LessonBookkeepingTest, DownloadedListsAreStoredPerLanguage)
{
    const auto lesson = Lesson::GetLessonByNumber(1);
    EXPECT_FALSE(lesson->WasDownloaded());
    lesson->SetWasDownloaded(true);
    EXPECT_TRUE(lesson->WasDownloaded());
    EXPECT_TRUE(DataExists("/results/default/en/AssetsDownloadedList.bytes"));

    // Emptying the list in memory first proves that the 1 comes back from storage.
    Lesson::catalogue.assetsDownloadedForLessonList.clear();
    Lesson::InitAssetsDownloadedForLessonList();
    EXPECT_EQ(Lesson::catalogue.assetsDownloadedForLessonList, std::vector<std::int32_t>{1});

    // Another language is changed only when it has a stored list, and only a known language.
    Localization::availableLangShortCodes = {"en", "ru"};
    Lesson::SetAndSaveAssetsDownloadedForLang(2, "ru", true);
    EXPECT_FALSE(DataExists("/results/default/ru/AssetsDownloadedList.bytes"));
    // The stored list starts as {7}; adding 2 and removing 7 must leave exactly {2}.
    Storage::SerealizeObj("AssetsDownloadedList", "ru", std::vector<std::int32_t>{7});
    Lesson::SetAndSaveAssetsDownloadedForLang(2, "ru", true);
    Lesson::SetAndSaveAssetsDownloadedForLang(7, "ru", false);
    EXPECT_EQ(*Storage::DeSerealizeObj("AssetsDownloadedList", "ru"), std::vector<std::int32_t>{2});
    Lesson::SetAndSaveAssetsDownloadedForLang(2, "xx", true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "unknown language"), 1);
    // The list in memory belongs to the current language, so the edits for "ru" and "xx" must not
    // reach it.
    EXPECT_EQ(Lesson::catalogue.assetsDownloadedForLessonList, std::vector<std::int32_t>{1});

    // Lesson 2 was never marked, yet with this setting it counts as downloaded.
    Settings::SetLoadAllFromWeb(true);
    EXPECT_TRUE(Lesson::GetLessonByNumber(2)->WasDownloaded());
}

TEST_F(LessonBookkeepingTest, ClearingALessonDeletesItsMediaAndBookkeeping)
{
    Download(1, 10);
    WriteData("/lessons/images/raster/1/320/p.png", "pp");
    // Audio and raster images both count: 10 + 2 = 12 bytes.
    EXPECT_EQ(Lesson::GetLessonSizeFromDict(1), 12);
    Lesson::ClearLessonAssets(1);
    EXPECT_FALSE(DataExists("/lessons/audios/1/a.ogg"));
    EXPECT_FALSE(DataExists("/lessons/images/raster/1/320/p.png"));
    EXPECT_TRUE(DataExists("/lessons/audios/1")); // folders stay
    EXPECT_FALSE(Lesson::GetLessonByNumber(1)->WasDownloaded());
    EXPECT_FALSE(Lesson::catalogue.lessonsSizes.Get(1));
    EXPECT_TRUE(DataExists("/lessonsSizes.byte"));
}

TEST_F(LessonBookkeepingTest, ClearingOnlyCompletedLessonsWaitsPerCandidateAndReports)
{
    Download(1, 100);
    Download(2, 200);
    Download(3, 300);
    // Only lesson 2 is complete; lesson 1 has no progress and lesson 3 stops at 40, so both must
    // keep their assets.
    SetProgress(2, 100);
    SetProgress(3, 40);
    WriteData("/lessons/lesson_tags/audios/regular.ogg", std::string(50, 'm')); // section 1-3: 3 in progress
    WriteData("/lessons/lesson_tags/audios/other.ogg", "o");

    std::vector<float> progress;
    // Starts at -1 so that a callback that never ran cannot be mistaken for zero bytes cleared.
    std::int64_t cleared = -1;
    runner->StartRoutine(Lesson::ClearAllLessonsAssetsIE(
        [&](float f) { progress.push_back(f); }, [&](std::int64_t bytes) { cleared = bytes; }, true, false));
    driver.Steps(10);
    // This is lesson 2's audio alone, without the 50 bytes of section music or the single byte of
    // other.ogg.
    EXPECT_EQ(cleared, 200);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.0f})); // before lesson 1 and lesson 2 (count still 0)
    EXPECT_TRUE(Lesson::GetLessonByNumber(1)->WasDownloaded());
    EXPECT_FALSE(Lesson::GetLessonByNumber(2)->WasDownloaded());
    EXPECT_TRUE(DataExists("/lessons/lesson_tags/audios/regular.ogg"));

    const auto* report = LastEvent("assetsCleared");
    ASSERT_TRUE(report);
    const auto& event = *report;
    EXPECT_EQ(EventProperty(event, "count"), "1");
    EXPECT_EQ(EventProperty(event, "lessonIDs"), "2");
    // 200 bytes round to 0.00 at two decimals.
    EXPECT_EQ(EventProperty(event, "erased_MB"), "0.00");
}

TEST_F(LessonBookkeepingTest, ClearingEverythingAlsoClearsTheSectionMusic)
{
    Download(1, 100);
    Download(2, 100);
    Lesson::catalogue.currentNumber = 2;
    WriteData("/lessons/lesson_tags/audios/regular.ogg", "mm");
    // Both callbacks are null, so the routine has to cope without them.
    runner->StartRoutine(Lesson::ClearAllLessonsAssetsIE(nullptr, nullptr, false, true));
    driver.Steps(10);
    EXPECT_FALSE(Lesson::GetLessonByNumber(1)->WasDownloaded());
    EXPECT_TRUE(Lesson::GetLessonByNumber(2)->WasDownloaded()); // the current lesson
    EXPECT_FALSE(DataExists("/lessons/lesson_tags/audios/regular.ogg"));
    ASSERT_TRUE(LastEvent("assetsCleared"));
    EXPECT_EQ(EventProperty(*LastEvent("assetsCleared"), "lessonIDs"), "1,TagsMusic");
}

TEST_F(LessonBookkeepingTest, SummingSizesSpreadsOverFrames)
{
    // Sizes are entered straight into the table, so no files are needed: 25 lessons of 10 bytes
    // make 250, and lesson 4, the completed one, accounts for 10.
    for (int n = 1; n <= 25; ++n)
        Lesson::SetLessonSizeToDict(n, 10);
    SetProgress(4, 100);
    int calls = 0;
    std::int64_t total = 0;
    std::int64_t completed = 0;
    // The callbacks hold references to locals, so the routine must not be stepped after the test
    // body returns.
    runner->StartRoutine(Lesson::GetLessonsAssetsSizesIE([&](float) { ++calls; },
                                                         [&](std::int64_t t, std::int64_t c)
                                                         {
                                                             total = t;
                                                             completed = c;
                                                         }));
    // Waits before entries 0, 10 and 20: three frames to reach the end.
    driver.Steps(2);
    // Two steps handle entries 0 to 9 and 10 to 19; the last five follow in the third.
    EXPECT_EQ(calls, 20);
    driver.Steps(2);
    EXPECT_EQ(calls, 25);
    EXPECT_EQ(total, 250);
    EXPECT_EQ(completed, 10);
}

TEST_F(LessonBookkeepingTest, OldLessonsAreTheDownloadedOnesNotPlayedForLong)
{
    Download(1, 1);
    Download(2, 1);
    Download(3, 1);
    Download(8, 1);
    WriteResultAged(1, std::chrono::hours(50));
    WriteResultAged(2, std::chrono::hours(100));
    WriteResultAged(8, std::chrono::hours(10));
    // 3 has no result file: age zero.
    EXPECT_EQ(Lesson::GetOldLessons(48, 7, false), (std::vector<std::int32_t>{1, 2}));
    // With the last argument true the oldest comes first: 100 hours before 50. Lesson 8, at 10
    // hours, is under the limit of 48.
    EXPECT_EQ(Lesson::GetOldLessons(48, 7, true), (std::vector<std::int32_t>{2, 1}));
    // The second argument names a lesson to leave out, here 2. The 7 above changes nothing, as it
    // was not downloaded.
    EXPECT_EQ(Lesson::GetOldLessons(48, 2, true), std::vector<std::int32_t>{1});
    EXPECT_EQ(Lesson::GetLessonAge(3).count(), 0);
}

} // namespace
} // namespace pelluvia::test
