#include "tasks/stories/TEventManager.h"

#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/tasks/TEventObjectAudio.h"
#include "content/tasks/TEventObjectSpine.h"
#include "tests/support/SourceDir.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace pelluvia::test
{
namespace
{

// The task's "task_started" handlers: one naming no object, then the bell, on the shared
// sound-effect player with its own source.
class TEventManagerTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        engine::Object& audio = driver.world.CreateObject("AudioControl");
        sound = &audio.AddComponent<AudioSoundControl>();
        sound->SetAudioSource(std::make_shared<StreamingAudioSourceInterop>("", audio, false));
        PelluviaController::soundControl = *sound;
        std::ifstream in(::test::FixturePath("audio", "stream-4s.ogg"), std::ios::binary);
        WriteData(lesson->audiosPath + "bell.ogg",
                  std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        bell.type = "audio";
        bell.audioPath = lesson->audiosPath + "bell.ogg";
    }

    void Handlers(const std::string& parameters)
    {
        TEventHandler missing;
        TEventHandler ring;
        ring.tObject = &bell;
        ring.parameters = parameters;
        task->eventHandlers["task_started"].handlers = {missing, ring};
    }

    bool Playing() const
    {
        const StreamingAudioSourceInterop* source = sound->audioSource().get();
        return source && source->clip() && source->isPlaying();
    }

    AudioSoundControl* sound = nullptr;
    TEventObjectAudio bell;
};

// The handler after one without an object still runs: its clip plays on the sound-effect
// player at volume 0.8, looping exactly for "looped".
TEST_F(TEventManagerTest, AnAudioHandlerPlaysItsClipOnTheSoundPlayer)
{
    for (const std::string parameters : {"looped", "Looped"})
    {
        SCOPED_TRACE(parameters);
        sound->audioSource()->Stop();
        Handlers(parameters);
        TEventManager::InvokeEvent(*task, "task_started");
        ASSERT_TRUE(driver.StepUntil([&] { return Playing(); }, frame, std::chrono::microseconds(500),
                                     std::chrono::seconds(5)));
        EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.8f);
        EXPECT_EQ(sound->audioSource()->loop(), parameters == "looped");
    }
    TEventManager::InvokeEvent(*task, "task_finished");
}

// Without handlers an event only warns; a handler without an object warns and one of a
// skeleton only says so, and neither stops the next handler.
TEST_F(TEventManagerTest, HandlersWithoutAPlayableObjectAreLoggedAndSkipped)
{
    task->eventHandlers.clear();
    TEventManager::InvokeEvent(*task, "task_started");
    EXPECT_EQ(log.Containing("No task handlers found.").size(), 1u);
    TEventObjectSpine figure;
    figure.type = "spine";
    TEventHandler missing;
    TEventHandler dancing;
    dancing.tObject = &figure;
    TEventHandler ring;
    ring.tObject = &bell;
    task->eventHandlers["task_started"].handlers = {missing, dancing, ring};
    TEventManager::InvokeEvent(*task, "task_before_leave");
    EXPECT_TRUE(log.Containing("TObject not found.").empty()) << "an event without an entry does nothing";
    TEventManager::InvokeEvent(*task, "task_started");
    EXPECT_EQ(log.Containing("TObject not found.").size(), 1u);
    EXPECT_EQ(log.Containing("Spine objects will be supported soon.").size(), 1u);
    EXPECT_TRUE(driver.StepUntil([&] { return Playing(); }, frame, std::chrono::microseconds(500),
                                 std::chrono::seconds(5)));
    EXPECT_EQ(log.Containing("No task handlers found.").size(), 1u);
}

} // namespace
} // namespace pelluvia::test
