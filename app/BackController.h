#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The back list: the last screens the child came through (newest first, at most 3), each with
// the lesson it belonged to, and whether the next back press leaves the app. The screens push
// their entries here; the shell's back key reads the list. Process-wide, main thread only.
class BackController final : public PelluviaController
{
public:
    enum class SceneType
    {
        None = 0,
        Home = 1,
        About = 2,
        HowToPlay = 3,
        Info = 4,
        TextStory = 5,
        Settings = 6,
        DevSettings = 7,
        Language = 8,
        Lesson = 9,
        LessonInfo = 10,
        LessonResult = 11,
        UserInfo = 12,
        Music = 13,
        Rate = 14,
        Share = 15,
        Paper = 16,
        // Only decides isNextExit for a screen of a system lesson; no entry carries it.
        Dummy = 18,
        Avatars = 19,
        Chat = 20,
    };

    struct SceneProp
    {
        SceneType type = SceneType::None;
        // Lesson number, or 0.
        int lessonId = 0;
        // -1 for the info and result entries of a known lesson, else 0.
        int taskId = 0;
        std::vector<std::string> tags;
        friend bool operator==(const SceneProp&, const SceneProp&) = default;
    };

    // What the catalogue knows of a lesson number, for Push.
    enum class LessonKind
    {
        Unknown,
        Regular,
        System,
    };

    // A pending jump task id at or above this opens the lesson's result screen.
    static constexpr int taskIdForResultScreen = 7777777;
    static constexpr std::size_t maxEntries = 3;

    // Asked by Push: the catalogue answers whether a lesson number is known and a system lesson.
    static inline engine::Signal<int, LessonKind&> lessonKindQuery;

    // The next back press leaves the app.
    static bool& isNextExit;
    // Set at every back press; screens clear it when they have finished opening.
    static bool& isBackPrevent;

    // Adds an entry for a screen; the task id and tags of callers are not stored (see the
    // rules in the source). An entry equal to the newest is not added twice.
    static void Push(SceneType st, int lessonId = -1, int taskId = -1, std::vector<std::string> tags = {});
    // Removes the newest entry and returns the one below it; with fewer than 2 entries returns
    // a None entry and changes nothing.
    static SceneProp Pop();
    static void Clear();
    // At least 2 entries and the newest is a lesson result.
    static bool isLastResultScene();
    // Newest first.
    static const std::vector<SceneProp>& Entries();

    static void ResetForTests();
};

} // namespace pelluvia
