#pragma once

namespace pelluvia
{

// One difficulty level of one lesson's score: a lesson has one record per level plus a last
// record that holds the lesson's diamonds. The lesson result computes them; the score store
// keeps them per language.
struct ScoreAndIsDone
{
    bool isDone = false;
    int score = 0;
    int taskCount = 0;
    int doneTaskCount = 0;
    int progress = 0; // percent
};

} // namespace pelluvia
