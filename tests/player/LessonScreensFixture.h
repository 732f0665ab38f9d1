#pragma once

#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "content/ScoreAndIsDone.h"
#include "scores/Scores.h"
#include "content/TaskSlideshowResult.h"
#include "content/tasks/Task.h"
#include "player/LessonScene.h"
#include "player/LessonScoreStars.h"
#include "player/LessonScreenEvents.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tests/content/ContentTest.h"
#include "tests/support/app/TestScreen.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace pelluvia::test
{

// One task of the fixture lesson: its points and whether it is shown only in can't-read mode.
struct FixtureTask
{
    int points = 1;
    bool cantReadOnly = false;
};

// The lesson player as the lesson screens see it: a lesson scene holding lesson 12 (its tasks
// built from a list of FixtureTask, ids 1, 2, ...), the app's main camera over a 1280 x 720
// screen, and the player's answers (`player`, filled into every question) with a record of
// every request the screens and the star row raise, in order ("goToTask(1)").
class LessonScreensTest : public ContentTest
{
protected:
    static constexpr double frame = 1.0 / 60.0;

    void SetUp() override
    {
        ContentTest::SetUp();
        HandHelper::ResetForTests();
        InputS::ResetForTests();
        LessonScoreStars::ResetForTests();
        PelluviaController::safeAspect = ::test::TestScreen::width / ::test::TestScreen::height;

        ::test::TestScreen::AddHeadlessCamera(driver.world, 9.0f);
        PelluviaController::oObjects = &driver.world.CreateObject("Objects");
        PelluviaController::objectsTrf = PelluviaController::oObjects;

        listener = &driver.world.CreateObject("Player");
        LessonScreenEvents::playerAsked.Subscribe(*listener,
                                                  [this](LessonScreenEvents::Player& p) { p = player; });
        LessonScreenEvents::goToTaskRequested.Subscribe(
            *listener, [this](int idx, bool, bool, TransitionMode, bool)
            { calls.push_back("goToTask(" + std::to_string(idx) + ")"); });
        LessonScreenEvents::pointAtHomeRequested.Subscribe(*listener,
                                                           [this](float) { calls.push_back("pointHome"); });
        LessonScreenEvents::lessonRebuildRequested.Subscribe(*listener,
                                                             [this] { calls.push_back("rebuild"); });
        LessonScreenEvents::naviModeRequested.Subscribe(
            *listener, [this](NaviMode mode)
            { calls.push_back("naviMode(" + std::to_string(static_cast<int>(mode)) + ")"); });
        TaskScreenEvents::goForwardRequested.Subscribe(*listener,
                                                       [this](bool) { calls.push_back("goForward"); });
        TaskScreenEvents::forwardTimerChanged.Subscribe(
            *listener,
            [this](float seconds, bool pulse)
            {
                calls.push_back("forwardTimer(" + std::to_string(static_cast<int>(seconds)) + "," +
                                (pulse ? "1" : "0") + ")");
            });
    }

    void TearDown() override
    {
        HandHelper::ResetForTests();
        InputS::ResetForTests();
        LessonScoreStars::ResetForTests();
        ContentTest::TearDown();
    }

    // Lesson 12 with these tasks (choose-answers tasks with thumbnails), in play, its result
    // made anew, held by a new lesson scene.
    // With withNextLesson, lesson 13 (published, not downloaded) follows it in one section.
    void MakeLesson(const std::vector<FixtureTask>& tasks, std::string_view extraFields = "",
                    bool withNextLesson = false)
    {
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
            withNextLesson
                ? R"({"lessons": [{"number": 12, "url": "/lessons/json/12.json", "published": true},)"
                  R"( {"number": 13, "url": "/lessons/json/13.json", "published": true}]})"
                : R"({"lessons": [{"number": 12, "url": "/lessons/json/12.json", "published": true}]})",
            true));
        if (withNextLesson)
        {
            Lesson::TagProp section;
            section.name = "regular";
            section.lessonIds = std::make_shared<std::vector<int>>(std::vector<int>{12, 13});
            section.lessonIdxs = std::make_shared<std::vector<int>>(
                std::vector<int>{Lesson::GetLessonByNumber(12)->index, Lesson::GetLessonByNumber(13)->index});
            Lesson::catalogue.tagsProp = std::vector<Lesson::TagProp>{section};
            Lesson::catalogue.currentTag = "regular";
        }
        std::string json =
            R"({"ts": "1700000000", "title": "Creation", )" + std::string(extraFields) + R"("tasks": [)";
        for (std::size_t i = 0; i < tasks.size(); ++i)
        {
            if (i > 0) json += ",";
            json +=
                R"({"id": )" + std::to_string(i + 1) + R"(, "type": "choose_answers", "points": )" +
                std::to_string(tasks[i].points) +
                R"(, "data": {"title": "Task", "view": "default", "choice": "single", "thumbnail": {"raster": "tn.png"},)"
                R"( "answers": [{"id": 1, "text": "God", "is_correct": true}]}})";
        }
        json += "]}";
        lesson = Lesson::GetLessonByNumber(12);
        ASSERT_TRUE(lesson->UpdateFromJson(json, Lesson::TaskParsing::FullTaskParsing));
        for (std::size_t i = 0; i < tasks.size(); ++i)
            if (tasks[i].cantReadOnly)
                if (Task* task = lesson->GetTaskByIndex(static_cast<int>(i)))
                {
                    task->isVisible = false;
                    task->isHiddenByCantRead = true;
                }
        LessonInPlay::Set(lesson);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        engine::Object& sceneObject =
            driver.world.CreateObject("LessonScene", PelluviaController::oObjects.Get());
        scene = &sceneObject.AddComponent<LessonScene>();
        scene->lesson = lesson;
        PelluviaController::_LessonScene = scene;
    }

    // Stores and saves a result for the task of index idx: done or only opened.
    void SetResult(int idx, bool done)
    {
        Task* task = lesson->GetTaskByIndex(idx);
        ASSERT_NE(task, nullptr);
        auto result = std::make_unique<TaskSlideshowResult>(task->taskId);
        result->taskType = task->type;
        result->lesson = lesson;
        result->SetStatus(done ? TaskResult::Status::Done : TaskResult::Status::Opened);
        LessonResult::AddTaskResult(task, std::move(result), true);
        // The scores (progress, done) follow the saved result.
        LessonResult::currentLessonResult->SaveToLocal();
    }

    // The score store's record of a lesson for every difficulty level (what progress, done
    // and the lesson's stars are read from).
    static void SetScores(int lessonNumber, int progress, bool done, int score = 1)
    {
        ScoreAndIsDone record;
        record.isDone = done;
        record.score = score;
        record.progress = progress;
        Scores::currLangScores->SaveScoresAndIsDoneByLevel(lessonNumber,
                                                           std::vector<ScoreAndIsDone>(8, record));
    }

    void Run(double seconds)
    {
        const int frames = static_cast<int>(seconds / frame + 0.5);
        driver.Steps(frames, frame);
    }

    bool Called(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }

    std::shared_ptr<Lesson> lesson;
    LessonScene* scene = nullptr;
    engine::Object* listener = nullptr;
    LessonScreenEvents::Player player;
    std::vector<std::string> calls;
};

} // namespace pelluvia::test
