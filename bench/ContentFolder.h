#pragma once

#include "app/DeviceInfo.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "settings/Settings.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace bench
{

// A private data folder and preferences store for one benchmark run, with the log quiet and
// the app version set; the catalogue, results and settings are reset and the folder removed
// at the end.
class ContentFolder final
{
public:
    ContentFolder()
    {
        engine::Log::SetEchoToStderr(false);
        engine::FileSystem::SetDataFolder(root / "data");
        pelluvia::Settings::OpenStore(root / "prefs.sqlite");
        pelluvia::DeviceInfo::applicationVersion = "2.0.300";
    }
    ~ContentFolder()
    {
        pelluvia::Lesson::ResetForTests();
        pelluvia::LessonResult::ResetForTests();
        pelluvia::Settings::ResetForTests();
        engine::FileSystem::SetDataFolder({});
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Path() const { return root.Path(); }

private:
    engine::ScopedTempFolder root{"pelluvia-bench"};
};

} // namespace bench
