#pragma once

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ZipArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pelluvia::test
{

// A task of the built sample lesson 120 (or another) in English ("en-us") or Russian ("ru-ru"), its
// pictures and the language's alphabet pictures unpacked into the data folder, on its screen,
// shot under a private display (the shot and the screen as the choice fixture makes them).
class LettersPixelTest : public SampleTaskPixelTest
{
protected:
    void TearDown() override
    {
        Alphabet::ResetForTests();
        Localization::ResetForTests();
        SampleTaskPixelTest::TearDown();
    }

    void OpenSampleTask(const std::string& language, int taskId, int lessonNumber = 120)
    {
        const std::filesystem::path server = ::test::SourceDir() / "content-build" / "server";
        const std::string shortCode = language.substr(0, 2);
        // The app language picks the alphabet, so it must be one the app accepts.
        Localization::availableLangShortCodes = {"en", "ru"};
        Localization::availableLangFullCodes = {"en-us", "ru-ru"};
        Settings::SetLanguage(shortCode);
        ASSERT_EQ(Settings::Language(), shortCode);
        // The app's own texts, as start-up loads its built-in copies.
        Localization::SafeInit(language, "");
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(lessonNumber, root / "data", lesson, language));
        // The alphabet with its pictures, as the lesson download leaves it.
        const std::string backend = shortCode == "ru" ? "ru" : "en";
        if (const auto alphabet =
                engine::FileSystem::ReadText(server / ("api/v6/alphabets/alphabet-" + backend + ".json")))
            Alphabet::GetByLanguage(shortCode).UpdateFromJson(*alphabet);
        if (auto pictures = engine::ZipArchive::OpenFile(server / ("lessons/alphabets/images/raster/" +
                                                                   Settings::BestResolution() + "/alphabet-" +
                                                                   backend + ".zip")))
            pictures->ExtractAll(root / "data");
        ASSERT_NO_FATAL_FAILURE(PlayTask(taskId));
    }
};

} // namespace pelluvia::test
