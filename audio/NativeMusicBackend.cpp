/*
 * Plays files of the storage directory by integer id, with one clip and one mixer channel per id.
 * Load resolves the file, opens the output if needed, starts the clip and registers the entry; the
 * control calls look the id up and pass its channel to the mixer. OnPhase then pumps the output,
 * hands decoded samples to their channels and runs the load callbacks. The output is shared by the
 * players: the first Load that finds its file opens it, and releasing the last player closes it.
 */
#include "audio/NativeMusicBackend.h"

#include "app/Dbg.h"
#include "storage/Storage.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"

#include <cmath>
#include <string>
#include <vector>

namespace pelluvia
{

NativeMusicBackend::NativeMusicBackend(engine::World& owner)
    : world(owner), mixer(engine::AudioSystem::SampleRate)
{
}

NativeMusicBackend::~NativeMusicBackend()
{
    // Members are destroyed in reverse order of declaration, so without this the players and their
    // clips would go while the output still existed.
    output.reset();
}

void NativeMusicBackend::StartOutput()
{
    if (output) return;
    const engine::AudioSystem& audio = world.GetOrAddSystem<engine::AudioSystem>();
    if (audio.Output().Name() == "SDL")
    {
        output = std::make_unique<engine::SdlAudioOutput>();
        // If the sound device does not start, control falls through and the null output takes its
        // place.
        if (output->Start(mixer)) return;
    }
    output = std::make_unique<engine::NullAudioOutput>();
    output->Start(mixer);
}

int NativeMusicBackend::Load(std::string_view path, LoadedCallback onLoaded)
{
    const auto file = engine::FileSystem::ResolveInside(Storage::Directory(), path);
    if (!file || !engine::FileSystem::IsFile(*file))
    {
        Dbg::LogWarning("Native music player: cannot load '" + std::string(path) + "'");
        return -1;
    }
    StartOutput();
    // Ids start at 1 and are not reused, so an id kept after Release finds nothing instead of
    // reaching a newer player.
    const int id = nextId++;
    Player& player = players[id];
    player.clip = world.GetOrAddSystem<engine::AudioSystem>().LoadClip(*file);
    player.channel = mixer.CreateChannel();
    player.onLoaded = std::move(onLoaded);
    // onLoaded runs from a later OnPhase and not inside this call, so the caller can store the id
    // first.
    return id;
}

const NativeMusicBackend::Player* NativeMusicBackend::Find(int playerId) const
{
    const auto found = players.find(playerId);
    return found != players.end() ? &found->second : nullptr;
}

void NativeMusicBackend::Play(int playerId)
{
    if (const Player* player = Find(playerId)) mixer.Play(player->channel);
}

void NativeMusicBackend::SetLooping(int playerId, bool looping)
{
    if (const Player* player = Find(playerId)) mixer.SetLoop(player->channel, looping);
}

void NativeMusicBackend::SeekTo(int playerId, int milliseconds)
{
    if (const Player* player = Find(playerId)) mixer.Seek(player->channel, milliseconds / 1000.0);
}

void NativeMusicBackend::Pause(int playerId)
{
    if (const Player* player = Find(playerId)) mixer.SetPaused(player->channel, true);
}

bool NativeMusicBackend::IsPlaying(int playerId) const
{
    const Player* player = Find(playerId);
    if (!player) return false;
    const engine::AudioMixer::ChannelStatus status = mixer.Status(player->channel);
    return status.playing && !status.paused;
}

int NativeMusicBackend::GetCurrentPosition(int playerId) const
{
    const Player* player = Find(playerId);
    // Rounded to the nearest millisecond: 1.2346 s gives 1235, where plain truncation would give
    // 1234.
    return player ? static_cast<int>(std::lround(mixer.Status(player->channel).time * 1000.0)) : 0;
}

void NativeMusicBackend::Release(int playerId)
{
    const auto found = players.find(playerId);
    if (found == players.end()) return;
    mixer.DestroyChannel(found->second.channel);
    players.erase(found);
    // The device is held only while something may play on it.
    if (players.empty()) output.reset();
}

void NativeMusicBackend::OnPhase(engine::FramePhase phase)
{
    if (phase != engine::FramePhase::PreUpdate) return;
    // Pumped whatever the app's pause state: this player is the one that plays in the background.
    if (output) output->Pump(world.GetTime().RealtimeSinceStartup());

    // An earlier callback may release a player that comes later in this list, which is why the id
    // is looked up again before each call.
    std::vector<std::pair<int, LoadedCallback>> loadedNow;
    for (auto& [id, player] : players)
    {
        if (player.loaded || !player.clip) continue;
        const engine::AudioLoadState state = player.clip->LoadState();
        if (state == engine::AudioLoadState::Loaded)
        {
            mixer.SetSamples(player.channel, player.clip->SampleData());
            player.loaded = true;
            loadedNow.emplace_back(id, std::move(player.onLoaded));
        }
        else if (state == engine::AudioLoadState::Failed)
        {
            Dbg::LogWarning("Native music player: cannot decode '" + player.clip->Name() +
                            "': " + player.clip->Error());
            // Without a clip the entry is skipped by later walks, so the warning is logged once;
            // the id stays registered until Release.
            player.clip.reset();
        }
    }
    mixer.Collect();
    // Callbacks may release players: they run after the walk.
    for (auto& [id, callback] : loadedNow)
        if (callback && players.contains(id)) callback(id);
}

} // namespace pelluvia
