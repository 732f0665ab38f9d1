#pragma once

#include "tests/app/AppTestFixture.h"
#include "tests/support/SourceDir.h"

#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "scores/LessonResultScores.h"
#include "scores/Scores.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/core/Component.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pelluvia::test
{

// The fixtures of tests/fixtures/scores copied into the results folders and the stored
// catalogues of a test's private data folder (Base: a fixture with `root`, such as AppTest).
template <class Base>
class WithScoreFiles : public Base
{
protected:
    static std::filesystem::path Fixture(std::string_view name)
    {
        return ::test::FixturePath("scores", name);
    }

    // The absolute results folder of a language.
    std::filesystem::path Results(std::string_view language) const
    {
        return this->root / "data" / LessonResult::GetStoragePathByLanguage(language).substr(1);
    }
    std::filesystem::path ResultFile(std::string_view language, std::string_view name) const
    {
        return Results(language) / name;
    }

    // Copies every file of fixtures/scores/<folder>/<language>/ into that language's results.
    void CopyResults(std::string_view folder, std::string_view language)
    {
        const auto files = engine::FileSystem::ListFiles(Fixture(folder) / language);
        ASSERT_TRUE(files);
        for (const auto& file : *files)
            ASSERT_TRUE(engine::FileSystem::CopyFile(file, Results(language) / file.filename()));
    }
    void CopyFixture(std::string_view name, std::string_view language, std::string_view as)
    {
        ASSERT_TRUE(engine::FileSystem::CopyFile(Fixture(name), Results(language) / as));
    }

    // The language's stored catalogue and its lesson documents.
    void InstallCatalogue(std::string_view language)
    {
        const std::string path = Storage::GetLessonsJsonPath(language, Settings::Level());
        ASSERT_TRUE(engine::FileSystem::CopyFile(Fixture("catalogue-" + std::string(language) + ".json"),
                                                 this->root / "data" / path.substr(1)));
        const auto documents = engine::FileSystem::ListFiles(Fixture("lessons/json") / language);
        ASSERT_TRUE(documents);
        for (const auto& file : *documents)
            ASSERT_TRUE(engine::FileSystem::CopyFile(file, this->root / "data" / "lessons" / "json" /
                                                               language / file.filename()));
    }
    // Builds the catalogue of the language from its fixture.
    void LoadCatalogue(std::string_view language)
    {
        const std::string text =
            ::test::FixtureText("scores", "catalogue-" + std::string(language) + ".json");
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(text, true));
    }

    std::string Text(const std::filesystem::path& file) const
    {
        return engine::FileSystem::ReadText(file).value_or("<missing>");
    }
    static engine::Json Json(std::string_view text)
    {
        return engine::JsonUtil::Parse(text).value_or(engine::Json("<not JSON>"));
    }

    // Every file of fixtures/scores/<folder>/<language>/ has its counterpart in the results
    // folder: JSON compared as JSON, the totals as text.
    void ExpectResultsAsIn(std::string_view folder, std::string_view language)
    {
        const auto files = engine::FileSystem::ListFiles(Fixture(folder) / language);
        ASSERT_TRUE(files);
        for (const auto& expected : *files)
        {
            SCOPED_TRACE(expected.string());
            const std::string want = Text(expected);
            const std::string got = Text(Results(language) / expected.filename());
            if (expected.filename() == "scores.json")
                EXPECT_EQ(Json(got), Json(want));
            else
                EXPECT_EQ(got, want);
        }
    }
};

// The score store on a private data folder: languages "en" (current) and "ru" installed, the
// fixture files at hand, and the lesson results wired to the store.
class ScoresTest : public WithScoreFiles<AppTest>
{
protected:
    class Owner final : public engine::Component
    {
    };

    void SetUp() override
    {
        AppTest::SetUp();
        InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
        Settings::SetLanguage("en");
        owner = &driver.world.CreateObject("Owner").AddComponent<Owner>();
        LessonResultScores::Connect(owner->GetObject());
    }

    Owner* owner = nullptr;
};

} // namespace pelluvia::test
