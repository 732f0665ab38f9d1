/*
 * Gives the mini-game's components a capped frame time, sound and music playback through the
 * shared handles in state, and colour conversion. The playback helpers skip a source or control
 * whose handle is empty. The coloured log helpers go through Wrap, which writes the colour with
 * ColorToHex.
 */
#include "games/minigame/MCtrl.h"

#include "app/Dbg.h"
#include "games/minigame/AudioControl.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>

namespace pelluvia::Korvel2d
{

float MCtrl::FrameTime() const
{
    // A stall of 0.2 s counts as 0.05 s, so game time falls behind real time and movement takes no
    // huge step.
    return std::min(GetWorld().GetTime().deltaTime, maxFrameTime);
}

void MCtrl::PlayOneShot(engine::AudioClip* clip, engine::AudioClip* clipCustom)
{
    engine::AudioSource* source = state.soundControl.Get();
    // A custom clip that is not loaded plays nothing; there is no return to clip.
    engine::AudioClip* chosen = clipCustom ? clipCustom : clip;
    if (!source || !chosen || chosen->LoadState() != engine::AudioLoadState::Loaded) return;
    source->PlayOneShot(*chosen);
}

void MCtrl::PlayMusic(engine::AudioClip* clip, float volume)
{
    if (!clip) return;
    if (engine::AudioSource* music = state.musicControl.Get())
    {
        music->SetClip(clip);
        music->SetLoop(true);
        music->SetVolume(std::clamp(volume, 0.0f, 1.0f));
        music->Play();
    }
    // Recorded even when there is no music source. A null clip returned earlier, leaving the
    // current music and this record unchanged.
    if (AudioControl* control = state.audCrl.Get()) control->lastAudioClip = clip;
}

namespace
{

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads s[at] and s[at + 1], so the caller must check the length first. "1A" gives 1 * 16 + 10 =
// 26; one bad digit makes the whole pair 0.
std::uint8_t Pair(std::string_view s, std::size_t at)
{
    const int hi = HexDigit(s[at]);
    const int lo = HexDigit(s[at + 1]);
    return hi < 0 || lo < 0 ? 0 : static_cast<std::uint8_t>(hi * 16 + lo);
}

} // namespace

engine::Color32 MCtrl::HexToColor32(std::string_view hex)
{
    std::string clean;
    for (char c : hex)
        if (c != '#') clean += c;
    if (clean.size() < 6)
    {
        Dbg::LogWarning("HexToColor32 : hex string is null or too short! = " + clean);
        return engine::Color32{0, 0, 0, 0};
    }
    // "#FF8000" gives 255, 128, 0 and an opaque alpha of 255. Alpha is read only from eight
    // characters on, so a lone seventh is ignored.
    return engine::Color32{Pair(clean, 0), Pair(clean, 2), Pair(clean, 4),
                           clean.size() >= 8 ? Pair(clean, 6) : std::uint8_t{255}};
}

engine::Color MCtrl::HexToColor(std::string_view hex)
{
    return HexToColor32(hex).ToColor();
}

std::string MCtrl::ColorToHex(engine::Color32 c)
{
    char buffer[16];
    // Two padded digits per channel keep the length at nine characters, which fits the buffer and
    // reads back through HexToColor32 unchanged.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buffer;
}

namespace
{
std::string Wrap(engine::Color32 c, std::string_view message)
{
    return "<color=" + MCtrl::ColorToHex(c) + ">" + std::string(message) + "</color>";
}
} // namespace

std::string MCtrl::yGreen(std::string_view m)
{
    return Wrap({0, 255, 0, 255}, m);
}
std::string MCtrl::yYellow(std::string_view m)
{
    return Wrap({255, 235, 4, 255}, m);
}
std::string MCtrl::yCyan(std::string_view m)
{
    return Wrap({0, 255, 255, 255}, m);
}
std::string MCtrl::yWhite(std::string_view m)
{
    return Wrap({255, 255, 255, 255}, m);
}
std::string MCtrl::yRed(std::string_view m)
{
    return Wrap({255, 0, 0, 255}, m);
}
std::string MCtrl::yMagenta(std::string_view m)
{
    return Wrap({255, 0, 255, 255}, m);
}

} // namespace pelluvia::Korvel2d
