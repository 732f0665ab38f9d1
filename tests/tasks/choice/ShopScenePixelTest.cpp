/*
 * Shows a music menu while a song from one of its lists plays, and saves the picture with the
 * progress ring partly filled. The sample lesson is parsed, its tasks are swapped for a small menu
 * and two song lists, and the music objects are registered with the controller. The screen is
 * built after that, since it looks up the playing track to decide where the ring goes. A sound
 * source is attached last, and its progress moves the ring.
 */
#include "tasks/choice/ShopScene.h"

#include "audio/AudioControlBase.h"
#include "audio/BackgrdMusicController.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/widgets/CircleTimerScript.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// A menu of three pictures of sample lesson 104 (the lesson's tasks replaced): the sea leads to
// the songs of the sea, one of which plays, the desert to another list, the sky to nothing. The
// column of tiles is longer than the work area, so the area scrolls, as a long menu's does.
constexpr const char* kMenuTasks = R"([
  {"id": 1, "type": "choose_answers", "points": 0, "additional_data": {"type": "shop_scene"},
   "data": {"title": "Choose your music", "view": "images", "answer_shape": "square",
            "areas": [{"name": "bubble", "height": 14, "bg_color": "255,255,255,217"},
                      {"name": "work", "height": 76, "items_font_color": "74,52,28,255",
                       "items_font_effect_color": "255,255,255,200",
                       "items_size": "26", "items_spacing": "3", "items_padding": "3",
                       "items_scrollable": true}],
            "answers": [{"id": 1, "text": "Light", "short_text": "Light", "image": {"raster": "sun.png"}, "goto_task_id": 2},
                        {"id": 2, "text": "Desert", "short_text": "Desert", "image": {"raster": "camel.png"}, "goto_task_id": 3},
                        {"id": 3, "text": "Sky", "short_text": "Sky", "image": {"raster": "bird.png"}, "goto_task_id": 3}]}},
  {"id": 2, "type": "choose_answers", "points": 0,
   "data": {"title": "Songs of the sea", "view": "images", "answer_shape": "square",
            "answers": [{"id": 1, "text": "Waves", "image": {"raster": "fish.png"}},
                        {"id": 2, "text": "Deep", "image": {"raster": "dolphin.png"}}]}},
  {"id": 3, "type": "choose_answers", "points": 0,
   "data": {"title": "Songs of the land", "view": "images", "answer_shape": "square",
            "answers": [{"id": 1, "text": "Sand", "image": {"raster": "stones.png"}}]}}
])";

class ShopScenePixelTest : public SampleTaskPixelTest
{
};

// The menu with the sea's ring a third filled by the playing song.
TEST_F(ShopScenePixelTest, TheMenuRingsTheItemOfThePlayingSong)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    // The lesson is opened without choosing a task, because its tasks are about to be replaced.
    ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(104, root / "data", lesson));
    const auto document = engine::FileSystem::ReadText(::test::SourceDir() / "content-build" / "server" /
                                                       "lessons/json/en-us/lesson-104.json");
    ASSERT_TRUE(document);
    // Just the tasks are exchanged; the rest of the lesson document stays, so the pictures already
    // unpacked still belong to it.
    engine::Json json = engine::Json::parse(*document);
    json["tasks"] = engine::Json::parse(kMenuTasks);
    ASSERT_TRUE(lesson->UpdateFromJson(json.dump(), Lesson::TaskParsing::FullTaskParsing));
    auto* sea = dynamic_cast<TaskChooseAnswers*>(lesson->GetTaskById(2));
    ASSERT_NE(sea, nullptr);
    // The sound is set on the parsed answer. It has to name the same file as the controller's path
    // below, or no menu item would get the ring.
    sea->answers[1].imageSoundPath = "deep.ogg";
    task = lesson->GetTaskById(1);
    ASSERT_NE(task, nullptr);
    // The new tasks are given their lesson here, before the screen that relies on them is built.
    for (const auto& each : *lesson->tasks)
        each->lesson = lesson;
    // Neither the hint panel nor the hand should appear in the saved picture.
    task->isBibleHintPanel = false;
    task->isShowHandHelper = false;
    // The current task is kept in two places, the static one and the component on the task object,
    // and both must name the menu.
    Task::SetCurrentTask(task);
    taskObject->GetComponent<CurrentTask>()->task = task;

    engine::Object& audio = driver.world.CreateObject("Audio");
    auto& music = audio.AddComponent<AudioControlBase>();
    music.audioKind = AudioControlBase::AudioKind::Music;
    PelluviaController::backgroundAudio = music;
    auto& controller = audio.AddComponent<BackgrdMusicController>();
    PelluviaController::backgrdMusicController = controller;
    // The track's path is the lesson's audio folder followed by the file name, while the answer
    // holds the bare name.
    controller.backgrdAudioPath = lesson->audiosPath + "deep.ogg";

    auto& screen = StartIn<ShopScene>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    ASSERT_TRUE(screen.musicCircleTimer);
    // The first item leads to task 2, which holds the song, so the ring sits on that item's
    // picture.
    EXPECT_EQ(&screen.musicCircleTimer->GetObject(), screen.answerObjects[0]->FindChild("Image"));

    // Three seconds of quiet mono tone: at 0.05 radians a sample and 44100 samples a second it
    // sounds at about 351 Hz.
    std::vector<float> samples(44100 * 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    auto clip = engine::AudioClip::FromSamples("deep", samples, 1, 44100);
    auto source = std::make_shared<StreamingAudioSourceInterop>("", audio, true);
    source->SetClip(clip.get());
    music.SetAudioSource(source);
    music.PlayAudio(false);
    // Sixty steps are about one second of the three-second clip, so progress should be near 33;
    // the bound of 10 leaves room for a slow start.
    shot.Steps(60);
    EXPECT_GT(screen.musicCircleTimer->Progress(), 10.0f);
    EXPECT_FALSE(shot.Save("choose-music").empty());
    // Playing ends here, while the clip and the source held by this test still exist.
    music.StopAudio();
}

} // namespace
} // namespace pelluvia::test
