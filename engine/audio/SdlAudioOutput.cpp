#include "engine/audio/SdlAudioOutput.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <span>
#include <string>

namespace engine
{

SdlAudioOutput::~SdlAudioOutput()
{
    // Closing waits for a running callback, so the mixer is not touched afterwards.
    if (device != 0) SDL_CloseAudioDevice(device);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Start(AudioMixer& target)
{
    if (device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::Warning(std::string("Audio: SDL audio is not available: ") + SDL_GetError());
        return false;
    }
    subsystem = true;
    mixer = &target;
    SDL_AudioSpec wanted{};
    wanted.freq = target.SampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0)
    {
        Log::Warning(std::string("Audio: cannot open the sound device: ") + SDL_GetError());
        return false;
    }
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
    output->mixer->Render(
        {reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)});
}

} // namespace engine
