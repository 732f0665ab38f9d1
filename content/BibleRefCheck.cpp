#include "content/BibleRefCheck.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "tasks/toolkit/ColorUtils.h"
#include "ui/DialogM.h"
#include "ui/IPelText.h"
#include "ui/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <memory>

namespace pelluvia
{
namespace
{
std::vector<std::u16string>& ReportList()
{
    static std::vector<std::u16string> reports;
    return reports;
}

// One report line, sized to the screen, in the theme's text colour.
void CreateReportText(std::u16string_view text)
{
    IPelText* report = UTextCreate::CreateUiTextGO(PelluviaController::oObjects.Get(), "Sub", false);
    if (!report) return;
    report->SetTextContainerSize(
        {PelluviaController::ScreenWidth * 0.85f, PelluviaController::padding * 3.0f});
    report->FontSize(30.0f, 10.0f);
    const auto color = ColorUtils::pelluviaColors.find(PelluviaController::PelluviaColors::TextDefault);
    if (color != ColorUtils::pelluviaColors.end()) report->SetColor(color->second);
    report->SetText(text);
}
} // namespace

bool BibleRefCheck::IsBrokenBibleRef(std::u16string_view text)
{
    if (text.empty()) return false;
    const std::size_t colon = text.find(u':');
    if (colon == std::u16string_view::npos || colon < 1) return false;
    const char16_t before = text[colon - 1];
    if (before < u'0' || before > u'9') return false;
    const bool isLink =
        text.find(u'{') != std::u16string_view::npos && text.find(u'}') != std::u16string_view::npos;
    return !isLink;
}

const std::vector<std::u16string>& BibleRefCheck::Reports()
{
    return ReportList();
}

engine::Routine BibleRefCheck::FindBrokenBiblRefIe()
{
    std::vector<std::u16string>& reports = ReportList();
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
                            CreateReportText(reports.back());
                        }
                }
            });
        if (!*done) co_await engine::WaitUntil([done] { return *done; });
    }
    if (reports.empty())
        DialogM::Show("info", "", "Wrong bibleRef in title, subtitle not found!", {"OK"}, false);
    else
        DialogM::Show("", "", "Wrong ref in title, subtitles", {"OK"}, false, 0, true);
}

} // namespace pelluvia
