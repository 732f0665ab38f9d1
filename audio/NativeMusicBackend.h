#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/FrameSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace engine
{
class AudioClip;
class AudioOutput;
class World;
} // namespace engine

namespace pelluvia
{

// The platform's native background-music player, stood in on the desktop: files of the data
// folder played by id on a mixer and an output of their own, so they go on while the app is
// in the background and its engine audio stands still. The output is the same kind as the
// world's (a sound device, or the null output that follows the engine clock in tests).
//
// Loading is asynchronous: Load returns the id at once and calls back with it on the main
// thread once the file is decoded. Positions are milliseconds. Unknown or released ids are
// ignored (reads give false and 0). A file that is missing, outside the data folder or
// undecodable is logged and never calls back. Added to the world on first use
// (World::GetOrAddSystem); pumped in FramePhase::PreUpdate. Main thread only.
class NativeMusicBackend final : public engine::FrameSystem
{
public:
    using LoadedCallback = std::function<void(int playerId)>;

    explicit NativeMusicBackend(engine::World& world);
    ~NativeMusicBackend() override;
    NativeMusicBackend(const NativeMusicBackend&) = delete;
    NativeMusicBackend& operator=(const NativeMusicBackend&) = delete;

    // `path` is relative to the data folder. -1 (logged) when the file is missing or escapes it.
    int Load(std::string_view path, LoadedCallback onLoaded);
    void Play(int playerId);
    void SetLooping(int playerId, bool looping);
    void SeekTo(int playerId, int milliseconds);
    void Pause(int playerId);
    bool IsPlaying(int playerId) const;
    int GetCurrentPosition(int playerId) const;
    void Release(int playerId);

    // Players not yet released.
    int PlayerCount() const { return static_cast<int>(players.size()); }

    void OnPhase(engine::FramePhase phase) override;

private:
    struct Player
    {
        std::unique_ptr<engine::AudioClip> clip;
        engine::AudioMixer::ChannelId channel;
        LoadedCallback onLoaded;
        bool loaded = false;
    };

    const Player* Find(int playerId) const;
    void StartOutput();

    engine::World& world;
    engine::AudioMixer mixer;
    std::unique_ptr<engine::AudioOutput> output; // after the mixer: stops pulling before it goes
    std::map<int, Player> players;
    int nextId = 1;
};

} // namespace pelluvia
