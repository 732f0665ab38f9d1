#pragma once

namespace engine
{
class Instance;
}

namespace pelluvia
{

// Connects the lesson results to the score store and the achievements: the per-level records
// and level text a result computes and saves are kept by the current language's scores, the
// progress queries read those records, and replaying a completed lesson earns the
// repeat-lesson achievement. Without a score store of the current language the records are
// not kept and every lesson reads as never played. ScoresWiring::Connect calls Connect; the
// subscriptions end when `owner` is destroyed.
class LessonResultScores final
{
public:
    LessonResultScores() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
