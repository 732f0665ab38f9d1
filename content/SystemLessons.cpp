/*
 * Keeps the system lessons downloaded, registers their scenes and starts the download of upcoming
 * regular lessons. LoadSystemLessonsFromJson empties the scene tables and hands each lesson
 * already on disk to OnSystemLessonDownloadFinished, the same handler that finished downloads
 * reach. The handler reads the document, which registers the scenes again, and only then calls
 * PreloadSystemLessons, which looks the scenes up in those tables. The state is shared through
 * Lesson::catalogue, so the scene queries depend on this registration having run.
 */
#include "content/SystemLessons.h"

#include "app/Dbg.h"
#include "content/EncourageData.h"
#include "content/LessonResult.h"
#include "platform/TimeUtils.h"
#include "settings/Settings.h"
#include "content/DownloadLessonAssetsController.h"
#include "storage/Storage.h"

#include "engine/text/Culture.h"

#include <algorithm>
#include <vector>

namespace pelluvia
{

namespace
{

using Controller = DownloadLessonAssetsController;

// Searches linearly and skips empty entries; null means that no system lesson has the number.
std::shared_ptr<Lesson> SystemLessonByNumber(int number)
{
    for (const auto& lesson : Lesson::catalogue.systemLessonsMap)
        if (lesson && lesson->number == number) return lesson;
    return nullptr;
}

// The lesson registered for the scene, or null.
std::shared_ptr<Lesson> SceneLesson(SystemLessons::SystemLesson scene)
{
    const auto it = Lesson::catalogue.systemScene2LessonsMap.find(scene);
    return it != Lesson::catalogue.systemScene2LessonsMap.end() ? it->second : nullptr;
}

// The distance between the remote and cached timestamps in either direction. The smaller is taken
// from the larger because the values are unsigned and would wrap around: 100 and 112 give 12
// whichever is remote. A lesson without asset data gives 0 and so never counts as outdated.
std::uint64_t JsonTsDifference(const Lesson& lesson)
{
    if (lesson.assetsMeta.empty()) return 0;
    const Lesson::AssetsMeta& meta = lesson.assetsMeta[static_cast<std::size_t>(Lesson::AssetType::jsonFile)];
    return meta.remoteTs > meta.cachedTs ? meta.remoteTs - meta.cachedTs : meta.cachedTs - meta.remoteTs;
}

} // namespace

bool SystemLessons::LoadSystemLessonsFromJson(bool doDownload)
{
    const std::string language = Settings::Language();
    if (Controller::isSysLessonsDownloadInProgress)
    {
        // A running download in the same language is left alone, with the scene tables untouched;
        // one in another language is cancelled and the work starts over.
        if (Lesson::catalogue.sysLessonsLanguage == language) return false;
        Controller::CancelAllDownloads(true);
    }
    const float now = static_cast<float>(TimeUtils::RealtimeSinceStartup());
    // Must be worked out before the language is stored below, or the language comparison would
    // always hold and a switch of language could pass for a recent download. A negative stored
    // time never counts as recent.
    const bool recent = Lesson::catalogue.sysLessonsLanguage == language &&
                        Lesson::catalogue.lastTimeSysLessonsDownloaded >= 0.0f &&
                        now - Lesson::catalogue.lastTimeSysLessonsDownloaded < recentDownloadSeconds;
    Lesson::catalogue.sysLessonsLanguage = language;
    // Cleared before the check for an empty list, so scenes of the former language do not survive
    // a switch even when there are no lessons to register.
    Lesson::catalogue.systemTaskDic.clear();
    Lesson::catalogue.systemScene2LessonsMap.clear();
    if (Lesson::catalogue.systemLessonsMap.empty()) return false;

    std::vector<std::shared_ptr<Lesson>> downloadList;
    // A copy: the callbacks below may rebuild the map's lessons.
    const std::vector<std::shared_ptr<Lesson>> lessons = Lesson::catalogue.systemLessonsMap;
    for (const std::shared_ptr<Lesson>& lesson : lessons)
    {
        const std::uint64_t tsDiff = JsonTsDifference(*lesson);
        const bool downloaded = lesson->IsDownloaded();
        // A missing lesson always qualifies, an outdated one only when no recent batch was
        // started. A difference of 12 is still current; 13 qualifies, but not 100 seconds after a
        // batch in the same language.
        if (!downloaded || (!recent && tsDiff > outdatedTsDifference))
        {
            const std::string suffix = std::to_string(lesson->number) +
                                       ": wasDnld=" + (downloaded ? "True" : "False") +
                                       ", tsDiff=" + std::to_string(tsDiff);
            if (doDownload) Dbg::Log("Will dnld sys less " + suffix, Dbg::Yellow, false);
            // This branch does not look at doDownload. Its callback passes isUpdate as true so
            // that the new document is parsed even if an older one was already read.
            if (lesson->downloadPriority == defaultMusicPriority)
            {
                Dbg::Log("Download DefaultMusic less " + suffix, Dbg::Yellow, false);
                Controller::InitializeDownload(
                    lesson, true, true,
                    [](int number, std::string lessonLanguage, bool success)
                    { OnSystemLessonDownloadFinished(number, std::move(lessonLanguage), success, true); },
                    defaultMusicPriority, nullptr);
            }
            else
                downloadList.push_back(lesson);
        }
        // Uses the state sampled before any download was started. An outdated lesson therefore
        // serves its stored scenes at once and is registered again when its new document arrives.
        if (downloaded) OnSystemLessonDownloadFinished(lesson->number, lesson->language, true, false);
    }
    if (doDownload && !downloadList.empty())
    {
        Controller::StartDownloadingSystemLessons(
            std::move(downloadList), [](int number, std::string lessonLanguage, bool success, bool isUpdate)
            { OnSystemLessonDownloadFinished(number, std::move(lessonLanguage), success, isUpdate); });
        // Only a started batch sets the time; a default-music download alone, or a call without
        // doDownload, does not hold back the next batch.
        Lesson::catalogue.lastTimeSysLessonsDownloaded = now;
    }
    return true;
}

void SystemLessons::OnSystemLessonDownloadFinished(int lessonNumber, std::string lessonLanguage,
                                                   bool isSuccess, bool isUpdate)
{
    const std::shared_ptr<Lesson> lesson = SystemLessonByNumber(lessonNumber);
    // The language may have changed while the download ran, so the lesson is compared with the
    // present setting; lessonLanguage serves only the warning below.
    if (!lesson || lesson->language != Settings::Language() || !isSuccess) return;
    const std::string text = GetLocalLessonJson(*lesson);
    if (text.empty()) return;
    if (!lesson->ReadSystemLessonText(text, isUpdate))
    {
        Dbg::LogWarning("System lesson " + std::to_string(lessonNumber) + "_" + lessonLanguage +
                        " cannot be read.");
        return;
    }
    PreloadSystemLessons(lesson, isUpdate);
}

void SystemLessons::PreloadSystemLessons(const std::shared_ptr<Lesson>& lesson, bool isUpdate)
{
    if (!lesson) return;
    const std::shared_ptr<Lesson> encourage = SceneLesson(SystemLesson::EncourageScene);
    // The data is loaded once and afterwards only for an update, so registering the same lesson
    // repeatedly does not reload it.
    if ((!EncourageData::IsLoaded() || isUpdate) && encourage && encourage->number == lesson->number &&
        lesson->IsDownloaded())
    {
        // The task id is the part after the first slash: "12/345" gives 345. Without a slash or a
        // readable number the audio data is left as it is.
        const std::string& entry = Lesson::catalogue.systemTaskDic[SystemLesson::EncourageScene];
        const std::size_t slash = entry.find('/');
        const auto taskId =
            slash == std::string::npos ? std::nullopt : engine::Culture::ParseInt(entry.substr(slash + 1));
        if (taskId) EncourageData::SetAudioData(*lesson, *taskId);
    }
    const std::shared_ptr<Lesson> music = SceneLesson(SystemLesson::DefaultMusic);
    if (music && music->number == lesson->number)
        defaultMusicLoaded.Raise(lesson->audiosPath + lesson->backgroundMusicName, isUpdate);
}

std::string SystemLessons::GetLocalLessonJson(const Lesson& lesson)
{
    // Text held in memory wins over the stored file. A missing or unreadable file gives "", which
    // callers treat as having no document.
    if (!lesson.jsonString.empty()) return lesson.jsonString;
    if (lesson.jsonPath.empty() || !Storage::FileExists(lesson.jsonPath)) return {};
    return Storage::ReadString(lesson.jsonPath).value_or(std::string());
}

bool SystemLessons::IsSystemSceneExist(SystemLesson scene)
{
    return Lesson::catalogue.systemTaskDic.count(scene) > 0;
}

bool SystemLessons::IsSystemSceneDownloaded(SystemLesson scene)
{
    const std::shared_ptr<Lesson> lesson = SceneLesson(scene);
    return lesson && lesson->WasDownloaded();
}

bool SystemLessons::IsSystemSceneReady(SystemLesson scene)
{
    // Two tables are involved: the first test reads systemTaskDic, the second finds the lesson
    // through systemScene2LessonsMap. Both fail from the moment the tables are cleared until the
    // scene is registered again.
    return IsSystemSceneExist(scene) && IsSystemSceneDownloaded(scene);
}

bool SystemLessons::DownloadNextAvailableLesson(int lessonIdx, bool notDownloaded)
{
    // Returns before the system lessons are refreshed as well, so nothing is started here in this
    // mode.
    if (Settings::LoadAllFromWeb()) return true;
    bool started = false;
    const std::shared_ptr<Lesson> lesson = Lesson::GetNextAvailableLesson(lessonIdx, notDownloaded);
    if (lesson && ((!lesson->WasDownloaded() && !LessonResult::IsDoneOrEmpty(lesson->number)) ||
                   lesson->IsNeedDownloadForY7()))
    {
        // DownloadFirstAvailableLesson passes -1 and false, which makes this false; a pre-download
        // after index 4 makes it true.
        const bool background = notDownloaded || lessonIdx >= 0;
        Controller::InitializeDownload(lesson, background, true, OnFirstAvailableLessonDownloadFinished,
                                       Controller::LessonPriority, nullptr);
        started = true;
    }
    // Runs even when no next lesson was found or needed, and its result does not affect the return
    // value, which speaks only of the regular lesson.
    LoadSystemLessonsFromJson(true);
    return started;
}

void SystemLessons::DownloadFirstAvailableLesson()
{
    DownloadNextAvailableLesson(-1, false);
}

void SystemLessons::PredownloadNextLesson(const Lesson& lesson)
{
    DownloadNextAvailableLesson(lesson.index, false);
}

void SystemLessons::OnFirstAvailableLessonDownloadFinished(int, std::string, bool)
{
}

// Polls about once a second. cur is the index to search after and last the index of the latest
// search; they start at -1 and -2 so that the first pass searches. If that finds index 0, last
// becomes -1 and, once the lesson is handled, cur becomes 0, which triggers the next search.
engine::Routine SystemLessons::PredownloadAllAvailableLessonsIe()
{
    int cur = -1;
    int last = -2;
    std::shared_ptr<Lesson> lesson;
    while (true)
    {
        if (cur != last)
        {
            lesson = Lesson::GetNextAvailableLesson(cur, true);
            if (!lesson)
            {
                co_await engine::WaitRealSeconds(1.0f);
                if (!DownloadNextAvailableLesson(-1, true)) co_return;
                // Looked up afresh from the start, also when the last lookup began there.
                cur = -1;
                last = -2;
                continue;
            }
            lesson->SetCurrent(lesson->groupNameWhenLessonFoundAsNext);
            last = cur;
        }
        // While too many downloads are running cur stays equal to last, so the same lesson is
        // tried again on the next pass without a new search. An already downloaded lesson is
        // simply stepped over.
        if (lesson && Controller::TotalConcurrentDownloads(0) <= 3)
        {
            if (!lesson->WasDownloaded())
                Controller::InitializeDownload(lesson, true, true, nullptr, Controller::LessonPriority,
                                               nullptr);
            cur = lesson->index;
        }
        co_await engine::WaitRealSeconds(1.0f);
    }
}

} // namespace pelluvia
