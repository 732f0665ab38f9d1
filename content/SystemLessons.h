#pragma once

#include "content/Lesson.h"

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <memory>
#include <string>

namespace pelluvia
{

// The system lessons (server-made scenes: music, share, rate, welcome, encouragement, default
// music and the others) kept downloaded and current in the background, the registration of
// their scenes, and the pre-download of the lesson after the one opened. The tables live in
// Lesson's static state; Lesson's operations of the same names forward here. Main thread only;
// downloads report back through the download job's callbacks.
class SystemLessons final
{
public:
    SystemLessons() = delete;

    using SystemLesson = Lesson::SystemLesson;

    // Seconds within which a started background download in the same language keeps an
    // outdated timestamp alone from starting another.
    static constexpr float recentDownloadSeconds = 300.0f;
    // Timestamp differences above this (raw server units) make a downloaded lesson outdated.
    static constexpr std::uint64_t outdatedTsDifference = 12;
    // The download priority that marks the default-music lesson, fetched at once.
    static constexpr int defaultMusicPriority = 5;

    // The default-music lesson was read: the path of its music (relative to the data folder)
    // and whether it replaces an older one; the background music takes it.
    static inline engine::Signal<const std::string&, bool> defaultMusicLoaded;

    // Registers the scenes of the downloaded system lessons; with doDownload also starts the
    // background download of those missing or outdated (the default-music lesson is fetched at
    // once either way). False when nothing was done.
    static bool LoadSystemLessonsFromJson(bool doDownload);
    // A system-lesson download ended (also called for lessons already on disk): reads the
    // document with its tasks, which registers its scenes, and loads the scene data. A document
    // already read is not parsed again unless isUpdate; its scenes are registered again.
    static void OnSystemLessonDownloadFinished(int lessonNumber, std::string lessonLanguage, bool isSuccess,
                                               bool isUpdate);
    // Loads the encouragement data or the default music when the lesson holds that scene.
    static void PreloadSystemLessons(const std::shared_ptr<Lesson>& lesson, bool isUpdate);
    // The held document text, else the stored file, else "".
    static std::string GetLocalLessonJson(const Lesson& lesson);

    static bool IsSystemSceneExist(SystemLesson scene);
    static bool IsSystemSceneDownloaded(SystemLesson scene);
    static bool IsSystemSceneReady(SystemLesson scene);

    // Pre-downloads the next available lesson after the catalogue index (in the background
    // unless it is the first-lesson download from -1), then refreshes the system lessons.
    // True when a download was started (always while everything loads from the web).
    static bool DownloadNextAvailableLesson(int lessonIdx, bool notDownloaded);
    static void DownloadFirstAvailableLesson();
    static void PredownloadNextLesson(const Lesson& lesson);
    static void OnFirstAvailableLessonDownloadFinished(int lessonNumber, std::string lessonLanguage,
                                                       bool isSuccess);
    // Developer tool: downloads every available lesson, at most 3 downloads at a time; ends when
    // no further lesson is found. Run it on a component.
    static engine::Routine PredownloadAllAvailableLessonsIe();
};

} // namespace pelluvia
