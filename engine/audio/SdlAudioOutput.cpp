/*
 * Plays the mixer through an SDL device whose audio thread calls Fill. Open gets the subsystem and
 * a paused device, Start attaches the mixer and lets the device run, and the destructor undoes
 * both. Open can run ahead of Start, which reopens the device if the mixer's rate differs.
 */
#include "engine/audio/SdlAudioOutput.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <span>
#include <string>

namespace engine
{

SdlAudioOutput::~SdlAudioOutput()
{
    // Closing waits for a running callback, so the mixer is not touched afterwards.
    if (device != 0) SDL_CloseAudioDevice(device);
    // Only after the device is closed, and only if this object started the subsystem.
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open(std::string& error)
{
    // Makes a second call harmless: Start calls Open even when the device was opened ahead.
    if (device != 0) return true;
    if (!subsystem)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            error = std::string("SDL audio is not available: ") + SDL_GetError();
            return false;
        }
        subsystem = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // SDL opens a device paused: nothing is pulled before Start.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0)
    {
        error = std::string("cannot open the sound device: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool SdlAudioOutput::Start(AudioMixer& target)
{
    if (device != 0 && sampleRate != target.SampleRate())
    {
        // Opened ahead for another rate than this mixer's.
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    // Set before Open, which asks for the device at this rate.
    sampleRate = target.SampleRate();
    std::string error;
    if (!Open(error))
    {
        Log::Warning("Audio: " + error);
        return false;
    }
    // The lock keeps Fill from running while the pointer changes.
    SDL_LockAudioDevice(device);
    mixer = &target;
    SDL_UnlockAudioDevice(device);
    // Applies a pause that was requested before the device existed.
    SDL_PauseAudioDevice(device, paused ? 1 : 0);
    return true;
}

void SdlAudioOutput::SetPaused(bool value)
{
    paused = value;
    if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void SdlAudioOutput::Fill(void* self, std::uint8_t* stream, int length)
{
    auto* output = static_cast<SdlAudioOutput*>(self);
    // Zero bytes are silence in float samples.
    if (!output->mixer)
    {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    // `length` is in bytes: 1024 stereo frames are 8192 bytes, or 2048 floats.
    output->mixer->Render(
        {reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)});
}

} // namespace engine
