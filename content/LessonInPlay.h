#pragma once

#include <memory>

namespace pelluvia
{

class Lesson;

// The lesson the lesson scene is playing, for the classes below the player that act on it:
// the results (a lesson that is not in the catalogue still saves its result) and the
// encouragement. The lesson scene sets it when it opens a lesson and clears it when it
// closes one; null outside a lesson. Shared, so the lesson stays valid while it is played
// even after a catalogue rebuild. Main thread only.
class LessonInPlay final
{
public:
    LessonInPlay() = delete;

    static const std::shared_ptr<Lesson>& Get();
    static void Set(std::shared_ptr<Lesson> lesson);

    static void ResetForTests();

private:
    struct State
    {
        std::shared_ptr<Lesson> lesson;
    };
    static State state;
};

} // namespace pelluvia
