#pragma once

#include <optional>
#include <string_view>

namespace engine
{

// The mixer's output groups. Every source feeds one group; every group feeds Master, so the
// volume and mute of Master are the master volume and the global mute. A source routed to
// Master passes through the master stage only.
enum class AudioGroup
{
    Master,
    Music,
    Voiceover,
    Voiceover2,
};

inline constexpr int AudioGroupCount = 4;

// "Master", "Music", "Voiceover", "Voiceover2".
std::string_view AudioGroupName(AudioGroup group);
// The group with exactly this name, or nullopt.
std::optional<AudioGroup> FindAudioGroup(std::string_view name);

} // namespace engine
