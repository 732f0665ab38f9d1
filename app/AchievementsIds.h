/*
 * Numbers the achievements upwards from 0, so a name's place in the list is its value.
 */
#pragma once

namespace pelluvia
{

// The achievements.
enum class AchievementsIds
{
    // Counting on gives Progress 33, and Unknown's explicit 34 follows; one more name before
    // Unknown would make two names share 34.
    FirstHintUsed = 0,
    PieceOfCake,
    Rookie,
    Pro,
    Expert,
    AlarmClock,
    Diamonds3000,
    Stars500,
    ReadBible,
    Painter,
    SectionIntro,
    SectionEaster,
    SectionChristmas,
    ShareApp,
    View3AnimCams,
    View10AnimCams,
    CrosswordMaster,
    AnotherSong,
    GoodMusicList,
    MusicLover,
    AnotherStory,
    GoodListener,
    StoryCollection,
    Level1Done,
    Level2Done,
    Level3Done,
    Level4Done,
    TwoInRow,
    ThreeInRow,
    WeekInRow,
    RepeatLesson,
    ImproveTask,
    Lock,
    Progress,
    Unknown = 34,
};

} // namespace pelluvia
