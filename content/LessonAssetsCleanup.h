#pragma once

#include "content/Lesson.h"

#include "engine/core/Routine.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Deleting and measuring the media of downloaded lessons, for the cache-clearing dialog and
// the automatic clean-up. A lesson's media lie in three folders under the data folder; the
// section music in one more. The routines spread their work over frames; the caller runs them
// on one of its components. Storage errors are logged there and never raised.
class LessonAssetsCleanup final
{
public:
    LessonAssetsCleanup() = delete;

    static constexpr std::string_view tagsMusicFolder = "/lessons/lesson_tags/audios";

    // The raster, vector and audio folders of a lesson.
    static std::array<std::string, 3> MediaFolders(int lessonNumber);
    static std::int64_t LessonAssetsSize(int lessonNumber);
    // Deletes the files of the three folders (the folders stay), marks the lesson not
    // downloaded and drops its size entry (the sizes file is saved).
    static void ClearLessonAssets(int lessonNumber);
    static void ClearTagsMusicAssets();
    static std::int64_t TagsMusicSize();
    // Deletes the downloaded regular lessons (with onlyCompleted only those at 100 %, and the
    // section music whose lessons are all untouched or complete), then sends "assetsCleared".
    static engine::Routine ClearAllLessonsAssetsIE(Lesson::ProgressCallback onIteration,
                                                   Lesson::ClearedCallback onEnd, bool onlyCompleted,
                                                   bool exceptCurrent);
    // Sums the size table (and the section music) into (total, completed) bytes.
    static engine::Routine GetLessonsAssetsSizesIE(Lesson::ProgressCallback onIteration,
                                                   Lesson::SizesCallback onEnd);
    static std::chrono::system_clock::duration GetLessonAge(int lessonNumber);
    // Downloaded regular lessons other than exceptLessonNumber whose result file is older than
    // the threshold; with sort, oldest first (equal ages keep catalogue order).
    static std::vector<std::int32_t> GetOldLessons(float hoursTreshold, int exceptLessonNumber, bool sort);
};

} // namespace pelluvia
