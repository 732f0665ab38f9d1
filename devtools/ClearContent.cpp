/*
 * Resets the app's content in one synchronous run, with ClearDataFolder doing the part on disk.
 * Work that could still use the old content is stopped first, then records and files are dropped,
 * and the built-in lessons are unpacked last but for the views and the mark.
 */
#include "devtools/ClearContent.h"

#include "app/BackController.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/BackgrdMusicController.h"
#include "content/DownloadLessonAssetsController.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "devtools/LogConsoleLocal.h"
#include "scores/Scores.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "storage/Storage.h"

#include "engine/io/FileSystem.h"

#include <string>

namespace pelluvia
{

void ClearContent::ClearAllAssets(bool resetEverything)
{
    // Comes before the folder is emptied, as a download still running could write files into it
    // again.
    DownloadLessonAssetsController::CancelAllDownloads(false);
    if (BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get())
    {
        music->ResetPlayList();
        music->ResetBackgroundMusic();
    }
    if (resetEverything)
    {
        Scores::InitTotalScores(true, false);
        Scores::InitLessonsScores(true);
    }
    // Starts true, so having no subscriber counts as success and logs no warning.
    bool cacheCleared = true;
    assetCacheClearRequested.Raise(cacheCleared);
    if (!cacheCleared) Dbg::LogWarning("Was unable to clean cache.");
    Lesson::ClearLessonsSizesInfo();
    Lesson::ClearAllCachedTimestamps();
    Lesson::Clear();
    ClearDataFolder(resetEverything);
    Localization::ResetTextsFilesLocalTs();
    Alphabet::ResetAllAlphabets();
    Settings::ClearSavedLessonVersions();
    Settings::ClearDownloadedAssetsInfo();
    Settings::ClearIconsDownloadedVersion();
    Settings::SetIconsDownloaded(false);
    notificationsResetRequested.Raise();
    catalogueUpdateCancelRequested.Raise();
    state.isHomeSceneNeedRefresh = true;
    BackController::Clear();
    BackController::Push(BackController::SceneType::Settings);
    if (LogConsoleLocal* log = LogConsoleLocal::state.instance.Get()) log->Clear();
    // Has to follow ClearDataFolder, which would otherwise delete what is unpacked here.
    Storage::UnpackPreloaded();
    Task::ClearTasksViews();
    Storage::SaveMagicFileToSandbox();
}

void ClearContent::ClearDataFolder(bool resetEverything)
{
    if (resetEverything)
    {
        Storage::Clear();
        return;
    }
    Dbg::Log("Deleting all cached files but the results.");
    const engine::FileSystem::Path root(Storage::Directory());
    // Files directly in the root go one by one, because the preferences store may lie among them
    // and must stay. A listing that fails counts as empty.
    for (const std::string& file : Storage::GetFileList("/").value_or(std::vector<std::string>{}))
        if (!Storage::IsPreferencesStoreFile(Storage::GetAbsolutePath(file))) Storage::DeleteFile(file);
    // Folder names are compared without a slash, so "/results" becomes "results".
    const std::string kept(resultsFolder.substr(1));
    for (const auto& folder :
         engine::FileSystem::ListFolders(root).value_or(std::vector<engine::FileSystem::Path>{}))
        if (folder.filename() != kept) Storage::Clear("/" + folder.filename().string());
}

} // namespace pelluvia
