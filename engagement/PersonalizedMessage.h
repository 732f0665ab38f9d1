#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The text of a local reminder, chosen from numbered families of app texts ("<prefix><n>") by
// the child's progress and filled with lesson titles and task-type names. The general family
// is used in turn (the counter is the preference "universalNotifyNum"); the other families are
// picked at random. Every pick is bounded: a missing family falls back to the general texts
// and then to the built-in text; a lesson lookup that finds nothing fills in the empty text.
// Static, main thread only.
class PersonalizedMessage final
{
public:
    PersonalizedMessage() = delete;

    // The usage totals and catalogue facts the family choice reads.
    struct Progress
    {
        int lessonsStarted = 0;
        int lessonsFinished = 0;
        int lessonsDone = 0;
        int tasksStarted = 0;
        int tasksFinished = 0;
        int tasksDone = 0;
        int downloadsDone = 0;
        int publishedLessons = 0;
        bool listeningMusic = false;
        // Diamonds plus the welcome-back reward.
        int diamondsWithReward = 0;
    };
    // From the session totals, the catalogue and the scores.
    static Progress CurrentProgress();

    // The family prefix of reminder number daysOffset (0 for the first).
    static std::string Prefix(const Progress& progress, int daysOffset);
    // The text of reminder number daysOffset.
    static std::string Compose(int daysOffset);
    static std::string Compose(const Progress& progress, int daysOffset);

    // Fills a text's placeholders for the key's tag ("" without one): the lesson titles around
    // the last active lesson and the task-type names of its current task.
    static std::string FillPlaceholders(std::string text, std::string_view tag);

    // Uniform integer in [0, count) for count >= 1.
    using RandomPick = std::function<int(int count)>;
    // Tests fix the random picks; an empty function restores the default generator.
    static void SetRandomPick(RandomPick pick);

    static constexpr std::string_view universalPrefix = "pn_universal_";
    static constexpr std::string_view builtInText =
        "You've earned 100 new diamonds - use them for hints or songs! ";
    // Random catalogue picks for "<title_description_another>" before giving up.
    static constexpr int maxAnotherLessonPicks = 32;

    static void ResetForTests();

private:
    static int Pick(int count);
    // The next general text's key; advances the counter (wrapping).
    static std::string NextUniversalKey();
};

} // namespace pelluvia
