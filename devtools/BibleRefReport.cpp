/*
 * Gathers one text object per finding while a Bible reference check runs and hands them all to a
 * dialog when it ends. Connect creates the list that both signal handlers share; CreateReportText
 * fills it and ShowReportDialog empties it, ready for the next check.
 */
#include "devtools/BibleRefReport.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/BibleRefCheck.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/font/TextSettings.h"

#include <memory>
#include <vector>

namespace pelluvia
{
namespace
{
// The report lines of the check under way; the dialog at its end takes them as its list.
using ReportLines = std::vector<engine::Handle<engine::Object>>;

void CreateReportText(ReportLines& lines, std::u16string_view text)
{
    // Without a text object the finding gets no line, but it still counts in the reports passed at
    // the end.
    IPelText* report = UTextCreate::CreateUiTextGO(PelluviaController::oObjects.Get(), "Sub", false);
    if (!report) return;
    report->SetTextContainerSize(
        {PelluviaController::ScreenWidth * 0.85f, PelluviaController::padding * 3.0f});
    report->FontSize(30.0f, 10.0f);
    const auto color = ColorUtils::pelluviaColors.find(PelluviaController::PelluviaColors::TextDefault);
    if (color != ColorUtils::pelluviaColors.end()) report->SetColor(color->second);
    report->SetAlignment(static_cast<int>(engine::TextAlignment::MiddleCenter));
    report->SetPivot({0.5f, 1.0f});
    report->SetText(text);
    report->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
    // The dialog spaces its list by the lines' colliders.
    report->AddBoxCollider();
    lines.emplace_back(&report->Object());
}

void ShowReportDialog(ReportLines& lines, const std::vector<std::u16string>& reports)
{
    // The handles may have outlived their objects, so a line destroyed during the check is left
    // out instead of reaching the dialog as a null pointer.
    std::vector<engine::Object*> list;
    for (const auto& line : lines)
        if (engine::Object* object = line.Get()) list.push_back(object);
    lines.clear();
    // The choice rests on the reports, not on the lines that could be created.
    if (reports.empty())
        DialogM::Show("info", "", "Wrong bibleRef in title, subtitle not found!", {"OK"}, false);
    else
        DialogM::Show(list, "", "Wrong ref in title, subtitles", {"OK"}, false, 0, true);
}
} // namespace

void BibleRefReport::Connect(const engine::Instance& owner)
{
    // Both lambdas hold the shared pointer, so the list outlives this call and lasts as long as
    // either subscription.
    auto lines = std::make_shared<ReportLines>();
    BibleRefCheck::reportFound.Subscribe(owner, [lines](const std::u16string& line)
                                         { CreateReportText(*lines, line); });
    BibleRefCheck::checkFinished.Subscribe(owner, [lines](const std::vector<std::u16string>& reports)
                                           { ShowReportDialog(*lines, reports); });
}

} // namespace pelluvia
