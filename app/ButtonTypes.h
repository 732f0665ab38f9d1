/*
 * Pairs the icon enumeration with a compile-time table of its names. The enumerator's value is the
 * index into that table, so the two must keep the same order and length.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace pelluvia
{

// The icons of the standard buttons.
enum class ButtonTypes
{
    // Values run on from 0 without gaps. An enumerator inserted in the middle shifts every later
    // value, so its name must go into ButtonTypeName at the same place.
    Forward = 0,
    Backward,
    Bible,
    Bin,
    Bug,
    Chat,
    CheckMark,
    Clean,
    Close,
    CloseApp,
    Download,
    EditPen,
    Feedback,
    Flag,
    Gift,
    Group,
    GroupV,
    Hint,
    Home,
    Heart,
    Info,
    Key,
    Lock,
    Lock2,
    Music,
    MusicStore,
    Notify,
    Paper,
    Pause,
    Play,
    Question,
    Ru,
    Rate,
    Replay,
    Rewind,
    RewindBack,
    Send,
    Settings,
    ShareAndroid,
    StoryStore,
    ShareiOS,
    SoundOff,
    SoundOn,
    Up,
    UserBoy,
    UserGirl,
    BibleHint,
    NoIcon,
    CustomIcon,
    Achievement,
    Plus,
    Asterisk,
    Google,
    ForwardBigBlu,
    About,
    Rules,
    Shop,
    Donate,
    Loop,
    LoopOne,
    Shuffle,
    Next,
    Prev,
    Stop,
    PlusBold,
    Minus,
    Reply,
    UpArrow,
    FontSize,
    Stat,
    Star,
    // The explicit 71 equals the value that counting on from Star gives. It is the last index of
    // the 72 names.
    Zoom = 71,
};

// The share button's icon: the desktop plays the Android part of the platform bridge, so it
// shares the Android way.
inline constexpr ButtonTypes shareButtonType = ButtonTypes::ShareAndroid;

// The enumerator's name ("Forward"), or "" outside the table.
constexpr std::string_view ButtonTypeName(ButtonTypes type)
{
    // Heart has value 19 and its name stands at index 19. More than 72 names would not compile,
    // while fewer would leave empty names at the end. The views point to string literals, so a
    // returned name stays valid for the whole run.
    constexpr std::array<std::string_view, 72> names{
        "Forward",     "Backward", "Bible",    "Bin",          "Bug",           "Chat",     "CheckMark",
        "Clean",       "Close",    "CloseApp", "Download",     "EditPen",       "Feedback", "Flag",
        "Gift",        "Group",    "GroupV",   "Hint",         "Home",          "Heart",    "Info",
        "Key",         "Lock",     "Lock2",    "Music",        "MusicStore",    "Notify",   "Paper",
        "Pause",       "Play",     "Question", "Ru",           "Rate",          "Replay",   "Rewind",
        "RewindBack",  "Send",     "Settings", "ShareAndroid", "StoryStore",    "ShareiOS", "SoundOff",
        "SoundOn",     "Up",       "UserBoy",  "UserGirl",     "BibleHint",     "NoIcon",   "CustomIcon",
        "Achievement", "Plus",     "Asterisk", "Google",       "ForwardBigBlu", "About",    "Rules",
        "Shop",        "Donate",   "Loop",     "LoopOne",      "Shuffle",       "Next",     "Prev",
        "Stop",        "PlusBold", "Minus",    "Reply",        "UpArrow",       "FontSize", "Stat",
        "Star",        "Zoom",
    };
    // A negative value becomes a very large size_t here, so the single upper check covers both
    // ends.
    const auto index = static_cast<std::size_t>(type);
    return index < names.size() ? names[index] : std::string_view();
}

} // namespace pelluvia
