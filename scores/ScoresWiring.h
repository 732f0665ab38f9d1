#pragma once

namespace engine
{
class Instance;
}

namespace pelluvia
{

// Connects the scores and achievements to the events of the layers below: the lesson results'
// score records (LessonResultScores); a track counted as
// listened earns its listening achievement; a task left done counts for the achievements; a
// language switch saves the scores of the language left and, when asked, reads the totals of
// the new one. The layer that knows both (the start-up, or a test's fixture) calls Connect
// once; the subscriptions end when `owner` is destroyed.
class ScoresWiring final
{
public:
    ScoresWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
