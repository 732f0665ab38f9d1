#pragma once

#include "app/AppCamera.h"
#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ZipArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pelluvia::test
{

// Lesson `number` of the built sample content in `language` (content-build/server), fully parsed,
// its raster pictures unpacked into `dataFolder`, in play with a new result. A missing or broken
// file fails the test fatally and leaves `lesson` as far as it came.
inline void OpenSampleLesson(int number, const std::filesystem::path& dataFolder,
                             std::shared_ptr<Lesson>& lesson, const std::string& language = "en-us")
{
    const std::filesystem::path server = ::test::SourceDir() / "content-build" / "server";
    const auto catalogue =
        engine::FileSystem::ReadText(server / ("api/v6/lessons/" + language + "/level1.json"));
    ASSERT_TRUE(catalogue);
    ASSERT_TRUE(Lesson::InitializeLessonsFromJson(*catalogue, true));
    lesson = Lesson::GetLessonByNumber(number);
    ASSERT_NE(lesson, nullptr);
    const auto document = engine::FileSystem::ReadText(
        server / ("lessons/json/" + language + "/lesson-" + std::to_string(number) + ".json"));
    ASSERT_TRUE(document);
    ASSERT_TRUE(lesson->UpdateFromJson(*document, Lesson::TaskParsing::FullTaskParsing));
    auto archive = engine::ZipArchive::OpenFile(server / lesson->rasterImagesPath.substr(1) / "images.zip");
    ASSERT_NE(archive, nullptr);
    ASSERT_TRUE(archive->ExtractAll(dataFolder));
    LessonInPlay::Set(lesson);
    LessonResult::CreateNewLessonResult(number, nullptr, nullptr, u"");
}

// A language a sample lesson is shot in: its content code and the suffix of the shots' and the
// test cases' names.
struct ShotLanguage
{
    const char* language;
    const char* suffix;
};
inline constexpr ShotLanguage shotLanguages[] = {{"en-us", "en"}, {"ru-ru", "ru"}};

// "<family>-<screen>-<suffix>", the name of a shot in a language.
inline std::string ShotName(std::string_view family, std::string_view screen, const ShotLanguage& shot)
{
    return std::string(family) + "-" + std::string(screen) + "-" + shot.suffix;
}

// The test case's name for a language: its suffix.
inline std::string ShotLanguageSuffix(const ::testing::TestParamInfo<ShotLanguage>& param)
{
    return param.param.suffix;
}

// A task of a built sample lesson (104 unless told; English, its pictures unpacked into the data
// folder) on its screen, shot under a private display.
class SampleTaskPixelTest : public ChoiceTaskTest
{
protected:
    // The lesson's task `taskId` made the current one, on the fixture's task object.
    void OpenSampleTask(int taskId, int lessonNumber = 104)
    {
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(lessonNumber, root / "data", lesson));
        ASSERT_NO_FATAL_FAILURE(PlayTask(taskId));
    }

    // The shot's camera in place of the fixture's; false when no display could be opened.
    bool OpenShot(::test::PixelShot& shot)
    {
        return OpenShot(shot, ::test::PixelShot::designWidth, ::test::PixelShot::designHeight);
    }

    // The same in a window of that many pixels, the screen's scene size as the app's camera
    // makes it.
    bool OpenShot(::test::PixelShot& shot, int width, int height)
    {
        if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
        if (!shot.Open(width, height)) return false;
        PelluviaController::mainCamera = &shot.Camera();
        if (width != ::test::PixelShot::designWidth || height != ::test::PixelShot::designHeight)
        {
            PelluviaController::ScreenHeight = AppCamera::SceneHeight(width, height);
            PelluviaController::ScreenWidth =
                PelluviaController::ScreenHeight * static_cast<float>(width) / static_cast<float>(height);
            PelluviaController::padding = 0.0125f * PelluviaController::ScreenHeight;
        }
        // The scroll masks reach the unsafe screen's edges.
        PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
        ColorUtils::UpdateColorTheme();
        // The font's line spacing, as start-up sets it; two-line texts would overlap without it.
        PelluviaController::InitFontPref();
        return true;
    }

    // The screen on the task object, built and run as the lesson player does, a second on the
    // shot's clock before it runs and half a second after.
    template <class Screen>
    Screen& StartIn(::test::PixelShot& shot)
    {
        engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
        auto& screen = obj.AddComponent<Screen>();
        shot.Steps(60);
        screen.RunTaskSafe();
        shot.Steps(30);
        return screen;
    }
};

} // namespace pelluvia::test
