#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>

namespace engine
{

// The sound device through SDL2: SDL's audio thread calls the mixer for every buffer
// (1024 frames, about 21 ms at 48 kHz). Opens its own SDL audio subsystem, so it works
// whether or not the app initialised SDL. SDL converts to the device's own format when it
// differs. Opening may take a tenth of a second or more (a sound server that does not answer,
// devices probed): AudioSystem::OpenOutputInBackground does it on a worker thread.
class SdlAudioOutput final : public AudioOutput
{
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // SDL's audio subsystem and the device, opened paused; on any one thread at a time.
    bool Open(std::string& error) override;
    bool Start(AudioMixer& mixer) override;
    void SetPaused(bool paused) override;
    std::string_view Name() const override { return "SDL"; }

private:
    static void Fill(void* self, std::uint8_t* stream, int length);

    AudioMixer* mixer = nullptr;
    std::uint32_t device = 0; // SDL_AudioDeviceID; 0 while closed
    int sampleRate = 48000;   // frames per second the device is opened for: the mixer's
    bool subsystem = false;
    bool paused = false;
};

} // namespace engine
