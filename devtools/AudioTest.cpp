#include "devtools/AudioTest.h"

#include "app/Dbg.h"
#include "app/DeveloperBuild.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"

#include <cmath>
#include <cstdio>

namespace pelluvia
{
namespace
{
std::string MinutesSeconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds) / 60,
                  static_cast<int>(seconds) % 60);
    return text;
}
} // namespace

AudioTest::~AudioTest() = default;

engine::AudioSource* AudioTest::Source() const
{
    return GetObject().GetComponent<engine::AudioSource>();
}

void AudioTest::Start()
{
    if constexpr (!kDeveloperBuild) return;
    engine::AudioSource* source = Source();
    if (!source) source = &GetObject().AddComponent<engine::AudioSource>();
    if (source->Clip()) return;
    Dbg::Log("Path         " + sourcePath, Dbg::Magenta, false);
    StartRoutine(Download(sourcePath));
}

engine::Routine AudioTest::Download(std::string path)
{
    engine::HttpRequest request = GetWorld().GetOrAddSystem<engine::HttpSystem>().Client().Get(path);
    while (!request.IsDone())
    {
        Dbg::Log("Загружено байтов: " + std::to_string(request.ReceivedBytes()));
        co_await engine::NextFrame();
    }
    if (!request.Succeeded())
    {
        Dbg::LogWarning("Exception: " + request.Error());
        co_return;
    }
    const bool ogg = path.size() >= 3 && path.compare(path.size() - 3, 3, "ogg") == 0;
    const auto bytes = request.Bytes();
    clip = GetWorld().GetOrAddSystem<engine::AudioSystem>().LoadClip(
        std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "AudioTest",
        ogg ? engine::AudioFormat::OggVorbis : engine::AudioFormat::Mpeg);
    while (clip && clip->LoadState() == engine::AudioLoadState::Loading)
        co_await engine::NextFrame();
    if (!clip || clip->LoadState() != engine::AudioLoadState::Loaded)
    {
        Dbg::LogWarning("Exception: the clip could not be decoded");
        co_return;
    }
    if (engine::AudioSource* source = Source()) source->SetClip(clip.get());
    Play();
}

void AudioTest::Play()
{
    engine::AudioSource* source = Source();
    if (!source || !clip) return;
    Dbg::Log("---- duration : " + MinutesSeconds(clip->Length()));
    const double fromSamples =
        clip->Frequency() > 0 ? static_cast<double>(clip->Samples()) / clip->Frequency() : 0.0;
    Dbg::Log("--- duration from samples: " + MinutesSeconds(fromSamples));
    Dbg::Log("channels " + std::to_string(clip->Channels()));
    Dbg::Log("frequency " + std::to_string(clip->Frequency()));
    Dbg::Log("duration " + std::to_string(clip->Length()));
    Dbg::Log("loadState " + std::to_string(static_cast<int>(clip->LoadState())));
    Dbg::Log("samples " + std::to_string(clip->Samples()));
    source->Play();
}

void AudioTest::OnMouseUpAsButton()
{
    engine::AudioSource* source = Source();
    if (!source || !source->Clip()) return;
    if (source->IsPlaying())
        source->Stop();
    else
        source->Play();
}

} // namespace pelluvia
