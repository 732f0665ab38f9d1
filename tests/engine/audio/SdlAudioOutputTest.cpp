#include "engine/audio/SdlAudioOutput.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine
{
namespace
{

// Waits (bounded) for SDL's audio thread to pull from the mixer.
bool ClockMovesWithin(const AudioMixer& mixer, std::chrono::milliseconds limit)
{
    const std::int64_t start = mixer.DspFrames();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (mixer.DspFrames() > start) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(SdlAudioOutputTest, SdlsAudioThreadPullsFromTheMixerUntilPaused)
{
    // SDL's dummy driver consumes audio in real time without a sound card, as on CI.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer(48000);
    SdlAudioOutput output;
    ASSERT_TRUE(output.Start(mixer));
    EXPECT_TRUE(ClockMovesWithin(mixer, std::chrono::seconds(2)));

    output.SetPaused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));           // a callback under way may finish
    EXPECT_FALSE(ClockMovesWithin(mixer, std::chrono::milliseconds(60))); // three device periods
    output.SetPaused(false);
    EXPECT_TRUE(ClockMovesWithin(mixer, std::chrono::seconds(2)));
}

} // namespace
} // namespace engine
