#pragma once

namespace pelluvia
{

class Lesson;
class LessonResult;

// The analytics report of the answers selected in a lesson, sent by the result screen at the
// end of a lesson: at most one event per task result ("classifyResults", "inputTextResults",
// "chooseAnyAnswerResults"), through AppRoot::SendEvent.
class LessonResultReport final
{
public:
    LessonResultReport() = delete;

    // Nothing without a lesson, a result or task results. A choose-answers result whose task
    // is not in the lesson stops the report (logged), and so does a result that is not of the
    // result class its type reports from (warned "Unable ReportResultsToAnalytics  ...").
    static void Send(const Lesson* lesson, LessonResult* result);
};

} // namespace pelluvia
