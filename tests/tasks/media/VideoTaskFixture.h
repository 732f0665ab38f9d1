#pragma once

#include "app/PelluviaController.h"
#include "content/tasks/Task.h"
#include "tasks/media/VideoScreen.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/widgets/InputS.h"

#include "engine/io/JsonUtil.h"
#include "engine/video/FakeVideoSource.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{

// The framework fixture on a 1280 x 720 screen whose video screens play the fake back end:
// `video` frames at `rate` frames a second, failing as `video` says.
class VideoTaskTest : public ChoiceTaskTest
{
protected:
    void SetUp() override
    {
        ChoiceTaskTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::padding = 20.0f;
        VideoScreen::SetSourceFactory(
            [this](const std::string& url) -> std::unique_ptr<engine::VideoSource>
            {
                urls.push_back(url);
                return std::make_unique<engine::FakeVideoSource>(video);
            });
        video.frames = 100;
        video.frameRate = 10.0;
        video.width = 160;
        video.height = 90;
    }

    void TearDown() override
    {
        VideoScreen::ResetForTests();
        ChoiceTaskTest::TearDown();
    }

    // The lesson's only task becomes `taskJson`, made the current one.
    void UseTask(const std::string& taskJson)
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(taskJson)});
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        ASSERT_NO_FATAL_FAILURE(PlayTask(1));
    }

    engine::FakeVideoSource::Options video;
    std::vector<std::string> urls;
};

} // namespace pelluvia::test
