#include "shell/DesktopStart.h"

#include "app/Dbg.h"
#include "content/Lesson.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "storage/Storage.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"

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
        done = true;
        co_return;
    }
    // Before the first download can start a writer of its own: what is left now was interrupted.
    if (const auto removed = engine::FileSystem::RemoveLeftoverTemporaries(Storage::GetAbsolutePath("")))
        Dbg::Log("Start-up: removed " + std::to_string(removed) + " leftover temporary files.");
    co_await main->GetAdditionalDataJsonIe();
    co_await main->GetLanguagesJsonIe();
    co_await main->GetAppTextsAndInitIe();
    if (!Settings::PreloadedAssetsUnpacked())
    {
        Dbg::Log("Copying preloaded assets to the local storage.");
        Storage::UnpackPreloaded();
    }

    const std::string language = Settings::Language();
    const int level = Settings::Level();
    const auto catalogue = Storage::GetStringFromStorage(Storage::GetLessonsJsonPath(language, level));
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
    done = true;
}

} // namespace pelluvia
