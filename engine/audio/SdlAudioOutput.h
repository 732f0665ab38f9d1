#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>

namespace engine
{

// The sound device through SDL2: SDL's audio thread calls the mixer for every buffer
// (1024 frames, about 21 ms at 48 kHz). Opens its own SDL audio subsystem, so it works
// whether or not the app initialised SDL. SDL converts to the device's own format when it
// differs.
class SdlAudioOutput final : public AudioOutput
{
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool Start(AudioMixer& mixer) override;
    void SetPaused(bool paused) override;
    std::string_view Name() const override { return "SDL"; }

private:
    static void Fill(void* self, std::uint8_t* stream, int length);

    AudioMixer* mixer = nullptr;
    std::uint32_t device = 0; // SDL_AudioDeviceID; 0 while closed
    bool subsystem = false;
    bool paused = false;
};

} // namespace engine
