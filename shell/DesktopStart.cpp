/*
 * Runs the start-up as one coroutine: it waits for three documents in turn, then settles
 * migrations, preloaded content and the catalogue, and sets done at the end. Later steps read what
 * earlier ones leave in Settings and Storage, so their order matters. A migration runs as a
 * routine of Main's component, and the coroutine waits for its outcome before it goes on.
 */
#include "shell/DesktopStart.h"

#include "app/AppConfig.h"
#include "app/CoroutineUtils.h"
#include "app/Dbg.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "scores/PlayGamesScript.h"
#include "scores/Scores.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "shell/PelluviaStartup.h"
#include "storage/Storage.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace pelluvia
{

void DesktopStart::Start()
{
    StartRoutine(Run());
}

engine::Routine DesktopStart::Run()
{
    Main* main = GetObject().GetComponent<Main>();
    if (!main)
    {
        Dbg::LogWarning("DesktopStart: no Main on " + GetObject().Name());
        // Set on this early exit too, so that code polling IsDone does not wait for ever.
        done = true;
        co_return;
    }
    // Before the first download can start a writer of its own: what is left now was interrupted.
    if (const auto removed = engine::FileSystem::RemoveLeftoverTemporaries(Storage::GetAbsolutePath("")))
        Dbg::Log("Start-up: removed " + std::to_string(removed) + " leftover temporary files.");
    co_await main->GetAdditionalDataJsonIe();
    co_await main->GetLanguagesJsonIe();
    co_await main->GetAppTextsAndInitIe();
    PelluviaStartup::Init();

    // At most one migration pass runs per start: the full one while the scores mark is unset,
    // otherwise the level repair while its own mark is unset. A fresh install sets both marks
    // without a pass, so a later start finds nothing to migrate.
    if (main->isFreshAppInstall)
    {
        // Nothing older to migrate: what the results folder holds is not this install's.
        LessonResult::RemoveAllFromLocal();
        Settings::SetIsScoresMigrated(true);
        Settings::SetIsLvlBugMigrated(true);
    }
    else if (AppConfig::flavor == AppConfig::Flavor::Pelluvia)
    {
        // The branded editions never had the older score files.
        if (!Settings::IsScoresMigrated())
            co_await MigrateScores(*main, true);
        else if (!Settings::IsLvlBugMigrated())
            co_await MigrateScores(*main, false);
    }

    // Comes before the catalogue is read below, so that whatever is unpacked into the local
    // storage is there for this same start.
    if (!Settings::PreloadedAssetsUnpacked())
    {
        Dbg::Log("Copying preloaded assets to the local storage.");
        Storage::UnpackPreloaded();
    }

    const std::string language = Settings::Language();
    const int level = Settings::Level();
    const auto catalogue = Storage::GetStringFromStorage(Storage::GetLessonsJsonPath(language, level));
    // A missing document and one that fails to parse take the same path: a warning, after which
    // the start still goes on to its end.
    if (catalogue && Lesson::InitializeLessonsFromJson(*catalogue, true))
    {
        int downloaded = 0;
        for (int i = 0; i < Lesson::Count(); ++i)
            if (const auto lesson = Lesson::GetLessonByIndex(i); lesson && lesson->IsDownloaded())
                ++downloaded;
        Dbg::Log("Start-up: " + std::to_string(Lesson::Count()) + " lessons of level " +
                     std::to_string(level) + " in " + language + ", " + std::to_string(downloaded) +
                     " downloaded.",
                 Dbg::Green, false);
    }
    else
    {
        Dbg::LogWarning("Start-up: no catalogue of level " + std::to_string(level) + " in " + language + ".");
    }
    GetObject().AddComponent<PlayGamesScript>().Init();
    done = true;
}

engine::Routine DesktopStart::MigrateScores(engine::Component& root, bool isScoresMigrate)
{
    // Shared with the callback, which runs on the root's routine and may outlive this frame.
    const auto outcome = std::make_shared<std::optional<std::exception_ptr>>();
    // The outer optional tells whether the pass has ended, the inner pointer how: no value means
    // still running, a null pointer success, a non-null one failure.
    CoroutineUtils::StartThrowingCoroutine(root, Scores::MigrateAllFromLessons(isScoresMigrate),
                                           [outcome](std::exception_ptr error) { *outcome = error; });
    co_await engine::WaitUntil([outcome] { return outcome->has_value(); });
    if (const std::exception_ptr error = **outcome)
    {
        std::string text = "unknown error";
        // An exception_ptr cannot be read directly, so it is rethrown to reach what(); anything
        // not derived from std::exception keeps "unknown error".
        try
        {
            std::rethrow_exception(error);
        }
        catch (const std::exception& e)
        {
            text = e.what();
        }
        catch (...)
        {
        }
        Dbg::LogWarning(
            (isScoresMigrate ? "Scores migration threw exception: " : "LvlBug migration  threw exception: ") +
            text);
        co_return;
    }
    // A successful full pass sets both marks, so the level repair does not follow at the next
    // start; the repair sets only its own.
    if (isScoresMigrate) Settings::SetIsScoresMigrated(true);
    Settings::SetIsLvlBugMigrated(true);
}

} // namespace pelluvia
