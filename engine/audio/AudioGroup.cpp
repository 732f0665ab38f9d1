/*
 * Converts between groups and their names through one table indexed by enum value, so the table
 * must keep the enum's order; lookup is a linear, case-sensitive search.
 */
#include "engine/audio/AudioGroup.h"

#include <array>

namespace engine
{

namespace
{

constexpr std::array<std::string_view, AudioGroupCount> names = {"Master", "Music", "Voiceover",
                                                                 "Voiceover2"};

} // namespace

std::string_view AudioGroupName(AudioGroup group)
{
    return names[static_cast<std::size_t>(group)];
}

std::optional<AudioGroup> FindAudioGroup(std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<AudioGroup>(i);
    return std::nullopt;
}

} // namespace engine
