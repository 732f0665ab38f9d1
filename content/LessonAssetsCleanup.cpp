/*
 * Empties the media folders of downloaded lessons, measures them, and picks lessons by age.
 * ClearLessonAssets is the one place where a lesson is removed: it clears the folders, the
 * downloaded flag and the size entry together, and the bulk routine goes through it for each
 * lesson. The folder measurements read storage, while the two routines take lesson sizes from the
 * size table, so a size has to be read before the clearing drops its entry. The code works on the
 * shared Lesson::catalogue, which may change while a routine waits for a frame.
 */
#include "content/LessonAssetsCleanup.h"

#include "app/AppRoot.h"
#include "content/LessonResult.h"
#include "storage/Storage.h"

#include "engine/io/FileSystem.h"
#include "engine/text/Culture.h"

#include <algorithm>

namespace pelluvia
{
namespace
{
// Bulk deletion and the age list both filter through this. ClearLessonAssets does not, so a direct
// call clears whatever lesson number it is given.
bool IsRegularDownloaded(const Lesson& lesson)
{
    return lesson.WasDownloaded() && !lesson.isSystem && !lesson.isSynthetic;
}

std::string Megabytes(std::int64_t bytes)
{
    // A megabyte here is 1024 * 1024 bytes: 1572864 bytes come out as 1.5.
    return engine::Culture::FormatFixed(static_cast<double>(bytes) / 1048576.0, 2);
}

// Bytes of a stored file; 0 when missing or outside the data folder.
std::int64_t FileLength(std::string_view path)
{
    // Drops leading slashes to make the path relative to the data folder. For an empty or
    // all-slash path the search returns npos; min caps it at the length, since substr would throw
    // beyond that.
    const std::string_view relative = path.substr(std::min(path.find_first_not_of('/'), path.size()));
    const auto file = engine::FileSystem::ResolveInside(Storage::Directory(), relative);
    const auto size = file ? engine::FileSystem::FileSize(*file) : std::nullopt;
    return size ? static_cast<std::int64_t>(*size) : 0;
}

// A section's music is kept while any of its lessons is in progress (above 0, below 100).
bool IsSectionInProgress(const Lesson::TagProp& tag)
{
    // Dereferences lessonIds, so the caller must have ruled out null. An empty list counts as not
    // in progress.
    return std::any_of(tag.lessonIds->begin(), tag.lessonIds->end(),
                       [](int id)
                       {
                           const float progress = LessonResult::GetProgress(id);
                           return progress > 0.0f && progress < 100.0f;
                       });
}
} // namespace

std::array<std::string, 3> LessonAssetsCleanup::MediaFolders(int lessonNumber)
{
    const std::string n = std::to_string(lessonNumber);
    return {"/lessons/images/raster/" + n, "/lessons/images/vector/" + n, "/lessons/audios/" + n};
}

// Walks the folders on storage, so the result does not depend on the size table.
std::int64_t LessonAssetsCleanup::LessonAssetsSize(int lessonNumber)
{
    std::int64_t total = 0;
    for (const std::string& folder : MediaFolders(lessonNumber))
        total += Storage::GetDirectorySize(folder);
    return total;
}

void LessonAssetsCleanup::ClearLessonAssets(int lessonNumber)
{
    for (const std::string& folder : MediaFolders(lessonNumber))
        if (Storage::DirectoryExists(folder)) Storage::Clear(folder);
    // A number that is not in the catalogue still has its folders cleared and its size entry
    // dropped; only the flag is skipped.
    const auto it = std::find_if(Lesson::catalogue.lessons.begin(), Lesson::catalogue.lessons.end(),
                                 [lessonNumber](const auto& l) { return l->number == lessonNumber; });
    if (it != Lesson::catalogue.lessons.end() && (*it)->WasDownloaded()) (*it)->SetWasDownloaded(false);
    Lesson::RemoveLessonSizeFromDict(lessonNumber);
    // Saved on each call, so a bulk run that stops between frames leaves a table that matches the
    // lessons already deleted.
    Lesson::SaveLessonsSizesDict();
}

void LessonAssetsCleanup::ClearTagsMusicAssets()
{
    if (Storage::DirectoryExists(tagsMusicFolder)) Storage::Clear(tagsMusicFolder);
}

std::int64_t LessonAssetsCleanup::TagsMusicSize()
{
    return Storage::GetDirectorySize(tagsMusicFolder);
}

engine::Routine LessonAssetsCleanup::ClearAllLessonsAssetsIE(Lesson::ProgressCallback onIteration,
                                                             Lesson::ClearedCallback onEnd,
                                                             bool onlyCompleted, bool exceptCurrent)
{
    std::int64_t deletedBytes = 0;
    std::vector<std::int32_t> deletedNumbers;
    int deletedCount = 0;
    const std::int64_t freeSpaceBefore = Storage::FreeSpace();
    // Progress is deletions divided by the whole catalogue: with 40 lessons, ten deletions report
    // 0.25. An empty catalogue never divides by this, as the loop does not run.
    const float total = static_cast<float>(Lesson::catalogue.lessons.size());

    // A copy: deleting marks lessons not downloaded, and a rebuild may replace the list meanwhile.
    const std::vector<std::shared_ptr<Lesson>> candidates = Lesson::catalogue.lessons;
    for (const auto& lesson : candidates)
    {
        if (!IsRegularDownloaded(*lesson)) continue;
        if (exceptCurrent && lesson->number == Lesson::catalogue.currentNumber) continue;
        // Yields before the first deletion and again after every tenth, so a long run does not
        // hold up a single frame.
        if (deletedCount % 10 == 0)
        {
            co_await engine::NextFrame();
            if (onIteration) onIteration(static_cast<float>(deletedCount) / total);
        }
        if (onlyCompleted && LessonResult::GetProgress(lesson->number) < 100.0f) continue;
        // Must precede ClearLessonAssets, which removes this entry from the table.
        deletedBytes += Lesson::GetLessonSizeFromDict(lesson->number);
        deletedNumbers.push_back(lesson->number);
        ClearLessonAssets(lesson->number);
        ++deletedCount;
    }

    std::int64_t musicSize = 0;
    if (onlyCompleted)
    {
        if (Lesson::catalogue.tagsProp)
            for (const Lesson::TagProp& tag : *Lesson::catalogue.tagsProp)
            {
                // Without a lesson list the progress cannot be judged, so the section's music
                // stays.
                if (!tag.lessonIds) continue;
                const std::string music = Storage::GetPathWoTs(tag.bgMusicPath);
                // The existence test also keeps a file named by two sections from being counted
                // twice, since it is gone after the first deletion.
                if (music.empty() || !Storage::FileExists(music) || IsSectionInProgress(tag)) continue;
                // Measured before deletion; afterwards the length would read as 0.
                musicSize += FileLength(music);
                Storage::DeleteFile(music);
            }
    }
    else
    {
        musicSize = TagsMusicSize();
        if (musicSize > 0) ClearTagsMusicAssets();
    }

    co_await engine::EndOfFrame();
    // The callback gets the lesson bytes alone, while the event below adds the music: 30 MB of
    // lessons and 5 MB of music give 30 here and 35 there.
    if (onEnd) onEnd(deletedBytes);

    co_await engine::NextFrame();
    std::string ids;
    for (const int number : deletedNumbers)
        ids += (ids.empty() ? "" : ",") + std::to_string(number);
    if (musicSize > 0) ids += ",TagsMusic";
    AppRoot::SendEvent("assetsCleared", {{"count", std::to_string(deletedCount)},
                                         {"lessonIDs", ids},
                                         {"erased_MB", Megabytes(musicSize + deletedBytes)},
                                         {"freeSpaceBefore_MB", Megabytes(freeSpaceBefore)},
                                         {"freeSpaceAfter_MB", Megabytes(Storage::FreeSpace())}});
    co_await engine::NextFrame();
}

engine::Routine LessonAssetsCleanup::GetLessonsAssetsSizesIE(Lesson::ProgressCallback onIteration,
                                                             Lesson::SizesCallback onEnd)
{
    std::int64_t total = 0;
    std::int64_t completed = 0;
    // A local list, so entries added or dropped while the routine waits do not disturb the loop.
    const std::vector<LessonSizes::Entry> entries = Lesson::catalogue.lessonsSizes.Entries();
    const float count = static_cast<float>(entries.size());
    int step = 0;
    for (const auto& [lessonNumber, size] : entries)
    {
        if (step % 10 == 0) co_await engine::NextFrame();
        // Reported for each entry before it is added: four entries give 0, 0.25, 0.5 and 0.75.
        if (onIteration) onIteration(static_cast<float>(step) / count);
        total += size;
        if (LessonResult::GetProgress(lessonNumber) >= 100.0f) completed += size;
        ++step;
    }
    // Music enters the total only; the completed sum covers lessons alone.
    total += TagsMusicSize();
    co_await engine::EndOfFrame();
    if (onEnd) onEnd(total, completed);
    co_await engine::NextFrame();
}

std::chrono::system_clock::duration LessonAssetsCleanup::GetLessonAge(int lessonNumber)
{
    const auto written = Storage::GetFileLastWriteTime(LessonResult::GetLessonFilePath(lessonNumber));
    // With no write date the age is zero, so GetOldLessons leaves the lesson out for any threshold
    // of 0 or more.
    if (written == Storage::ZeroDate) return {};
    return std::chrono::system_clock::now() - written;
}

std::vector<std::int32_t> LessonAssetsCleanup::GetOldLessons(float hoursTreshold, int exceptLessonNumber,
                                                             bool sort)
{
    // Each age is computed once and kept, because GetLessonAge reads the clock anew and the sort
    // needs fixed values.
    struct Aged
    {
        std::int32_t number;
        double hours;
    };
    std::vector<Aged> kept;
    for (const auto& lesson : Lesson::catalogue.lessons)
    {
        if (!IsRegularDownloaded(*lesson) || lesson->number == exceptLessonNumber) continue;
        // Fractional hours: 90 minutes is 1.5 and passes a threshold of 1, where whole hours would
        // cut it to 1 and fail.
        const double hours =
            std::chrono::duration<double, std::ratio<3600>>(GetLessonAge(lesson->number)).count();
        if (hours > hoursTreshold) kept.push_back({lesson->number, hours});
    }
    // Oldest first; stable, so equal ages keep catalogue order.
    if (sort)
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Aged& a, const Aged& b) { return a.hours > b.hours; });
    std::vector<std::int32_t> numbers;
    for (const Aged& aged : kept)
        numbers.push_back(aged.number);
    return numbers;
}

} // namespace pelluvia
