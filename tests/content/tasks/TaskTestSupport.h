#pragma once

#include "app/AppConfig.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/tasks/Task.h"
#include "content/TaskScreens.h"
#include "platform/AnalyticsClient.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"

#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia::test
{

// A private data folder and preferences store, a media lesson with its three folders, and
// every process-wide state the task models touch reset around each test. Reads task JSON
// the way the lesson's task list reader does: resolve the type, make the model, set the
// identity fields, run the three readers.
class TaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder(root / "data");
        ASSERT_TRUE(Settings::OpenStore(root / "prefs.sqlite"));
        lesson = std::make_shared<Lesson>();
        lesson->number = 12;
        lesson->language = "en";
        lesson->level = 1;
        lesson->rasterImagesPath = "/lessons/images/raster/12/320/";
        lesson->vectorImagesPath = "/lessons/images/vector/12/";
        lesson->audiosPath = "/lessons/audios/12/";
    }

    void TearDown() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    static std::string FixtureText(std::string_view name) { return ::test::FixtureText("tasks", name); }

    static engine::Json Fixture(std::string_view name)
    {
        std::optional<engine::Json> parsed = engine::JsonUtil::Parse(FixtureText(name));
        EXPECT_TRUE(parsed.has_value()) << name;
        return parsed ? std::move(*parsed) : engine::Json::object();
    }

    // One named task object of a fixture file of cases.
    static engine::Json Case(std::string_view file, std::string_view name)
    {
        const engine::Json cases = Fixture(file);
        const engine::Json* found = engine::JsonUtil::Find(cases, name);
        EXPECT_NE(found, nullptr) << file << ": no case " << name;
        return found ? *found : engine::Json::object();
    }

    // The model of a task object, read in full; nullptr when its type has no model class or
    // a reader failed (`failure` then says why).
    std::unique_ptr<Task> Read(const engine::Json& node)
    {
        failure.clear();
        const std::string type = Task::ResolveType(node);
        std::unique_ptr<Task> model = Task::CreateForType(type, &failure);
        if (!model) return nullptr;
        model->lesson = lesson;
        model->syLesson = lesson;
        model->mediaLesson = {
            lesson->rasterImagesPath, lesson->vectorImagesPath, lesson->audiosPath,         lesson->number,
            lesson->isSystem,         lesson->published,        !lesson->bibleTexts.empty()};
        model->taskId = engine::JsonUtil::GetInt(node, "id");
        model->type = type;
        model->forceDisableBiblePanel = type == "video";
        const bool read = model->ReadAllFromJson(node);
        if (model->isLessonPart) lesson->isPart = true;
        if (!read)
        {
            failure = model->ReadFailure();
            return nullptr;
        }
        return model;
    }

    std::unique_ptr<Task> ReadCase(std::string_view file, std::string_view name)
    {
        return Read(Case(file, name));
    }

    // The case read as its model class; fails the test when it is not that class.
    template <class T>
    std::unique_ptr<T> ReadAs(std::string_view file, std::string_view name)
    {
        std::unique_ptr<Task> model = ReadCase(file, name);
        EXPECT_NE(model, nullptr) << name << ": " << failure;
        T* typed = dynamic_cast<T*>(model.get());
        EXPECT_NE(typed, nullptr) << name << " is not the expected model";
        if (!typed) return nullptr;
        model.release();
        return std::unique_ptr<T>(typed);
    }

    static std::string Raster(std::string_view name)
    {
        return "/lessons/images/raster/12/320/" + std::string(name);
    }

    engine::LogCapture log;
    engine::ScopedTempFolder tempFolder{"pelluvia-task-test"};
    const std::filesystem::path root = tempFolder.Path();
    std::shared_ptr<Lesson> lesson;
    std::string failure;
};

} // namespace pelluvia::test
