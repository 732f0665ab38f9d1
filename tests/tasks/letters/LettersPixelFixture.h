#pragma once

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/letters/LettersFixture.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ZipArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pelluvia::test
{

// A task of the built sample lesson 120 in English ("en-us") or Russian ("ru-ru"), its
// pictures and the language's alphabet pictures unpacked into the data folder, on its screen,
// shot under a private display.
class LettersPixelTest : public LettersTest
{
protected:
    void TearDown() override
    {
        Alphabet::ResetForTests();
        LettersTest::TearDown();
    }

    void OpenSampleTask(const std::string& language, int taskId)
    {
        const std::filesystem::path server = ::test::SourceDir() / "content-build" / "server";
        const std::string shortCode = language.substr(0, 2);
        Settings::SetLanguage(shortCode);
        const auto catalogue =
            engine::FileSystem::ReadText(server / ("api/v6/lessons/" + language + "/level1.json"));
        ASSERT_TRUE(catalogue);
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(*catalogue, true));
        lesson = Lesson::GetLessonByNumber(120);
        ASSERT_NE(lesson, nullptr);
        const auto document =
            engine::FileSystem::ReadText(server / ("lessons/json/" + language + "/lesson-120.json"));
        ASSERT_TRUE(document);
        ASSERT_TRUE(lesson->UpdateFromJson(*document, Lesson::TaskParsing::FullTaskParsing));
        auto archive =
            engine::ZipArchive::OpenFile(server / lesson->rasterImagesPath.substr(1) / "images.zip");
        ASSERT_NE(archive, nullptr);
        ASSERT_TRUE(archive->ExtractAll(root / "data"));
        // The alphabet with its pictures, as the lesson download leaves it.
        const std::string backend = shortCode == "ru" ? "ru" : "en";
        if (const auto alphabet =
                engine::FileSystem::ReadText(server / ("api/v6/alphabets/alphabet-" + backend + ".json")))
            Alphabet::GetByLanguage(shortCode).UpdateFromJson(*alphabet);
        if (auto pictures = engine::ZipArchive::OpenFile(server / ("lessons/alphabets/images/raster/" +
                                                                   Settings::BestResolution() + "/alphabet-" +
                                                                   backend + ".zip")))
            pictures->ExtractAll(root / "data");
        LessonInPlay::Set(lesson);
        LessonResult::CreateNewLessonResult(120, nullptr, nullptr, u"");
        ASSERT_NO_FATAL_FAILURE(PlayTask(taskId));
    }

    bool OpenShot(::test::PixelShot& shot)
    {
        if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
        if (!shot.Open()) return false;
        PelluviaController::mainCamera = &shot.Camera();
        PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
        ColorUtils::UpdateColorTheme();
        return true;
    }

    template <class Screen>
    Screen& StartIn(::test::PixelShot& shot)
    {
        engine::Object& obj = driver.world.CreateObject("TaskScreen", taskObject);
        auto& screen = obj.AddComponent<Screen>();
        shot.Steps(60);
        screen.RunTaskSafe();
        shot.Steps(30);
        return screen;
    }
};

} // namespace pelluvia::test
