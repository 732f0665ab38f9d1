/*
 * Turns the stored task results of one lesson into analytics events, in a single pass in their
 * stored order. For each result the code builds the shared properties, settles its type and view,
 * and then the branch for that type adds the answer fields and hands everything to
 * AppRoot::SendEvent. Types without a branch, and chat views of input_text and choose_answers,
 * send nothing. Some conditions skip one result and others end the pass, in which case the events
 * already sent stand and later results go unreported.
 */
#include "content/LessonResultReport.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/TaskClassifyResult.h"
#include "content/TaskInputTextResult.h"
#include "content/tasks/TaskChooseAnswers.h"

#include "engine/text/Utf.h"

namespace pelluvia
{
namespace
{
// The type and view of a result, from its task while the result was not written yet.
std::pair<std::string, std::string> TypeAndView(const TaskResult& result, const Lesson& lesson)
{
    // A stored type is used together with the stored view, without a look-up of the task, so later
    // edits to the task do not change the branch taken.
    if (!result.taskType.empty()) return {result.taskType, result.taskViewType};
    const Task* task = Task::GetById(result.taskId, &lesson);
    // With neither a stored type nor a task the type is empty, which matches no branch in Send,
    // and the loop moves on.
    return task ? std::pair{task->type, task->viewStr} : std::pair{std::string(), result.taskViewType};
}

// The text of the last answer with that id, or the id itself when none has it.
std::string AnswerText(const TaskChooseAnswers& task, int answerId)
{
    // The optional tells an answer with empty text, reported as empty, from an id that no answer
    // has, reported as the number.
    std::optional<std::u16string> text;
    for (const auto& answer : task.answers)
        if (answer.id == answerId) text = answer.text;
    return text ? engine::Utf::ToUtf8(*text) : std::to_string(answerId);
}

// A result kept as a plain one (its task was left before it stored its own) has none of the
// answers its type reports: the report stops there.
void Unable(const TaskResult& result, std::string_view kind)
{
    Dbg::LogWarning("Unable ReportResultsToAnalytics  the result of task #" + std::to_string(result.taskId) +
                    " is not a " + std::string(kind) + " result.");
}

bool IsReportedChoice(const TaskChooseAnswers& task)
{
    const bool singleChoiceView =
        (task.view == TaskChooseAnswers::View::Default || task.view == TaskChooseAnswers::View::Images) &&
        task.choice == TaskChooseAnswers::Choice::Single;
    return singleChoiceView || task.answType == Task::AnswType::MultiAnyCorrect;
}
} // namespace

void LessonResultReport::Send(const Lesson* lesson, LessonResult* result)
{
    if (!lesson || !result || result->taskResults.empty()) return;
    for (const auto& taskResult : result->taskResults)
    {
        // Built afresh for each result, because the branches move the list into SendEvent.
        AnalyticsClient::Properties properties = {
            {"taskID", std::to_string(taskResult->taskId)},
            {"lessonID", std::to_string(lesson->number)},
            {"result", taskResult->ToJson()},
            {"language", lesson->language},
        };
        if (!lesson->mrCourse.empty()) properties.emplace_back("mrLessonID", lesson->GetMRIdString());

        const auto [type, view] = TypeAndView(*taskResult, *lesson);
        const bool isChat = view.find("chat") != std::string::npos;
        if (type == "classify")
        {
            const auto* classify = dynamic_cast<const TaskClassifyResult*>(taskResult.get());
            // Unable returns void, so this line logs and leaves Send altogether, not just this
            // result.
            if (!classify) return Unable(*taskResult, type);
            // Five or more answers skip only this result. Up to four become "answer0" to
            // "answer3", and an empty list still sends the event without such keys.
            if (classify->answers.size() > 4) continue;
            for (std::size_t i = 0; i < classify->answers.size(); ++i)
                properties.emplace_back("answer" + std::to_string(i),
                                        engine::Utf::ToUtf8(classify->answers[i]));
            AppRoot::SendEvent("classifyResults", std::move(properties));
        }
        else if (type == "input_text" && !isChat)
        {
            const auto* input = dynamic_cast<const TaskInputTextResult*>(taskResult.get());
            if (!input) return Unable(*taskResult, type);
            properties.emplace_back("answer", input->text ? engine::Utf::ToUtf8(*input->text) : "");
            AppRoot::SendEvent("inputTextResults", std::move(properties));
        }
        else if (type == "choose_answers" && !isChat)
        {
            const auto* task =
                dynamic_cast<const TaskChooseAnswers*>(Task::GetById(taskResult->taskId, lesson));
            if (!task)
            {
                Dbg::LogWarning("Task is NULL, returning.");
                return;
            }
            // Tested before the cast of the result, so a plain result of a choice task that is not
            // reported does not end the pass.
            if (!IsReportedChoice(*task)) continue;
            const auto* choice = dynamic_cast<const TaskChooseAnswersResult*>(taskResult.get());
            if (!choice) return Unable(*taskResult, type);
            // Both lists must have an entry, since only the first of each is sent: ids {7, 3} with
            // indexes {2, 0} report answerId 7 and answerInx 2.
            const bool hasAnswer = choice->answerIds && !choice->answerIds->empty() && choice->answerInxs &&
                                   !choice->answerInxs->empty();
            if (hasAnswer)
            {
                const int answerId = choice->answerIds->front();
                properties.emplace_back("answerId", std::to_string(answerId));
                properties.emplace_back("answerInx", std::to_string(choice->answerInxs->front()));
                properties.emplace_back("answer", AnswerText(*task, answerId));
            }
            else
            {
                // The same three keys are sent without an answer, so the event keeps one shape.
                properties.emplace_back("answerId", std::to_string(-1));
                properties.emplace_back("answerInx", std::to_string(-1));
                properties.emplace_back("answer", std::string("no answer"));
            }
            AppRoot::SendEvent("chooseAnyAnswerResults", std::move(properties));
        }
    }
}

} // namespace pelluvia
