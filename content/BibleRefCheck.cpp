/*
 * Walks the lesson catalogue one lesson at a time, asks for each visible non-system lesson's JSON
 * and collects the task titles and subtitles whose verse reference stands outside braces. The
 * found lines gather in one static state, which a new run clears first, so Reports() shows the
 * current or last run. Listeners hear of each line as it is found and of the whole list at the
 * end.
 */
#include "content/BibleRefCheck.h"

#include "app/Dbg.h"
#include "content/Lesson.h"

#include "engine/text/Utf.h"

#include <memory>

namespace pelluvia
{

BibleRefCheck::State BibleRefCheck::state;

bool BibleRefCheck::IsBrokenBibleRef(std::u16string_view text)
{
    if (text.empty()) return false;
    const std::size_t colon = text.find(u':');
    if (colon == std::u16string_view::npos || colon < 1) return false;
    // Only the first colon counts: in "John 3:16" it is at 6 and the character before it is "3",
    // so the text goes on to the brace test, while "Note: 3" stops here.
    const char16_t before = text[colon - 1];
    if (before < u'0' || before > u'9') return false;
    const bool isLink =
        text.find(u'{') != std::u16string_view::npos && text.find(u'}') != std::u16string_view::npos;
    return !isLink;
}

const std::vector<std::u16string>& BibleRefCheck::Reports()
{
    return state.reports;
}

void BibleRefCheck::ResetForTests()
{
    state = State{};
}

engine::Routine BibleRefCheck::FindBrokenBiblRefIe()
{
    std::vector<std::u16string>& reports = state.reports;
    reports.clear();
    for (int i = 0; i < Lesson::Count(); ++i)
    {
        const std::shared_ptr<Lesson> lesson = Lesson::GetLessonByIndex(i);
        if (!lesson || !lesson->IsVisibleAlways() || lesson->isSystem) continue;
        auto done = std::make_shared<bool>(false);
        lesson->GetLessonJson(
            [lesson, done, &reports](std::string text)
            {
                *done = true;
                // The flag is already set, so an empty or damaged document skips this lesson
                // without stalling the walk.
                if (text.empty()) return;
                if (!lesson->UpdateFromJson(text, Lesson::TaskParsing::PartialTaskParsing))
                {
                    Dbg::LogWarning("Damaged lesson JSON!!");
                    return;
                }
                for (const Lesson::SomeTaskProperties& task : lesson->SomePropertiesOfTasks())
                {
                    if (task.taskId <= 0) continue;
                    for (const std::u16string* field : {&task.subtitle, &task.title})
                        if (IsBrokenBibleRef(*field))
                        {
                            reports.push_back(*field + u"   taskId = " +
                                              engine::Utf::ToUtf16(std::to_string(task.taskId)));
                            reportFound.Raise(reports.back());
                        }
                }
            });
        // `done` stays in this frame while the wait reads it.
        const bool* finished = done.get();
        // The callback may have run inside GetLessonJson already; then no frame is spent waiting.
        if (!*finished) co_await engine::WaitUntil([finished] { return *finished; });
    }
    checkFinished.Raise(reports);
}

} // namespace pelluvia
