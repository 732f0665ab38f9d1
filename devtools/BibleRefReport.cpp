#include "devtools/BibleRefReport.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/BibleRefCheck.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"

namespace pelluvia
{
namespace
{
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

void ShowReportDialog(const std::vector<std::u16string>& reports)
{
    if (reports.empty())
        DialogM::Show("info", "", "Wrong bibleRef in title, subtitle not found!", {"OK"}, false);
    else
        DialogM::Show("", "", "Wrong ref in title, subtitles", {"OK"}, false, 0, true);
}
} // namespace

void BibleRefReport::Connect(const engine::Instance& owner)
{
    BibleRefCheck::reportFound.Subscribe(owner, [](const std::u16string& line) { CreateReportText(line); });
    BibleRefCheck::checkFinished.Subscribe(owner, ShowReportDialog);
}

} // namespace pelluvia
