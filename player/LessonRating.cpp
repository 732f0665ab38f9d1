/*
 * Collects the child's star ratings and written feedback for a lesson, stores them in the lesson
 * result, sends them on, and builds the column of bonus task buttons. Events from the lesson
 * screen reach the component sitting on the shown screen's object, which is added at first need.
 * The aspects to rate decide the dialog's rows; a press of its buttons comes back with an id, and
 * the submit path reads the rows, works out a mean, saves locally, then posts. A low rating leads
 * on to the text dialog. On a result screen the bonus menu can follow, and its buttons appear once
 * their thumbnails have arrived.
 */
#include "player/LessonRating.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/tasks/Task.h"
#include "platform/AnalyticsClient.h"
#include "player/DisplayLessonScreen.h"
#include "player/LessonFeedback.h"
#include "player/Rating.h"
#include "player/LessonScene.h"
#include "player/LessonScreenEvents.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/InputDialog.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace pelluvia
{

namespace
{

// Fallback for the lessonRatings setting, written in the form SplitAspects takes apart: three
// names, so three rating rows.
constexpr std::string_view defaultAspects = "Graphics,Voiceover,Interesting";

// Gives null when there is no lesson scene, no screen, or a screen of another type, so callers
// have to test the result.
DisplayLessonScreen* ShownScreen()
{
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    return scene ? dynamic_cast<DisplayLessonScreen*>(scene->LessonScreen().Get()) : nullptr;
}

} // namespace

// The handlers look the screen up when the event fires instead of capturing it, since the shown
// screen changes while the subscriptions last as long as the owner.
void LessonRating::Connect(const engine::Instance& owner)
{
    LessonScreenEvents::rateLessonRequested.Subscribe(owner,
                                                      []
                                                      {
                                                          if (DisplayLessonScreen* screen = ShownScreen())
                                                              For(*screen).OnRateButton(0);
                                                      });
    LessonScreenEvents::bonusMenuRequested.Subscribe(owner,
                                                     []
                                                     {
                                                         if (DisplayLessonScreen* screen = ShownScreen())
                                                             For(*screen).ShowBonusTaskScreen();
                                                     });
    // Feedback records left over from an earlier failed post get another try as soon as the wiring
    // is done.
    LessonFeedback::SendPending();
}

// Get-or-add: a second call for the same screen returns the same component, so the open rows and
// the feedback flag survive between events.
LessonRating& LessonRating::For(DisplayLessonScreen& screen)
{
    engine::Object& object = screen.GetObject();
    if (LessonRating* existing = object.GetComponent<LessonRating>()) return *existing;
    return object.AddComponent<LessonRating>();
}

// Relies on the component sharing its object with the screen, as For arranges; callers still
// handle null.
DisplayLessonScreen* LessonRating::Screen() const
{
    return GetObject().GetComponent<DisplayLessonScreen>();
}

// ---- the rules ----

std::vector<std::string> LessonRating::SplitAspects(std::string_view text)
{
    // Runs of separators give no empty names, because a part is stored only when it has
    // characters: "Graphics, Voiceover||Fun" yields three parts. A name cannot contain a space, as
    // it would become two aspects.
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text)
    {
        if (c == ',' || c == '|' || c == ' ')
        {
            if (!part.empty()) parts.push_back(std::move(part));
            // A moved-from string has an unspecified value, so it is cleared before the next name
            // is gathered.
            part.clear();
            continue;
        }
        part += c;
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// Without detailed rating there is a single row, Overall; its value is then also the mean.
std::vector<std::string> LessonRating::Aspects()
{
    if (!AppConfig::detailedLessonRating) return {"Overall"};
    return SplitAspects(Features::GetString("lessonRatings", defaultAspects));
}

// The mean covers rated aspects only, while the low flag looks at the unrated ones too. Values
// 1.0, 0 and 0.6 with a limit of 0.8 give a sum of 1.6 over two rated aspects, so a mean of 0.8,
// and low is set.
LessonRating::Outcome LessonRating::Evaluate(const std::vector<float>& values, float lowLimit)
{
    Outcome outcome;
    float sum = 0.0f;
    int rated = 0;
    for (const float v : values)
    {
        sum += v;
        if (v > 0.0f) ++rated;
        // An aspect left unrated counts as low too.
        if (v < lowLimit) outcome.low = true;
    }
    // With nothing rated the mean is 0, which avoids a division by zero and tells OnRateDialogBtn
    // not to send.
    outcome.mean = rated >= 1 ? sum / static_cast<float>(rated) : 0.0f;
    return outcome;
}

std::string LessonRating::RatingsJson(const std::vector<std::string>& aspects,
                                      const std::vector<float>& values)
{
    std::string json = "{";
    const std::size_t count = std::min(aspects.size(), values.size());
    bool first = true;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (values[i] <= 0.0f) continue;
        char number[32];
        // Seven significant digits hide the noise of widening a float, so 0.8 prints as 0.8. The C
        // locale may print a decimal comma, which JSON does not accept, hence the replacement
        // below.
        std::snprintf(number, sizeof number, "%.7g", static_cast<double>(values[i]));
        std::string text = number;
        std::replace(text.begin(), text.end(), ',', '.');
        if (!first) json += ",";
        first = false;
        json += "\"lessonRating_" + aspects[i] + "\":" + text;
    }
    return json + "}";
}

// Shares the height left after the navigation bar and ten paddings among the buttons, one padding
// going with each. Height 1000, bar 100, padding 10 and four buttons give (1000 - 100 - 100 - 40)
// / 4 = 190. The result stays within 120 to 220, and a count below 1 returns early to avoid
// dividing by zero.
float LessonRating::BonusButtonSide(int count)
{
    if (count < 1) return 220.0f;
    const float p = PelluviaController::padding;
    const float side = (PelluviaController::ScreenHeight - PelluviaController::NaviBarHeight() - 10.0f * p -
                        static_cast<float>(count) * p) /
                       static_cast<float>(count);
    return std::clamp(side, 120.0f, 220.0f);
}

// Needs at least nine UTF-16 units, one blank or line break from the list, and no word above 19.
// "Too hard" has eight units and is refused; "Too hard!" passes.
bool LessonRating::ReportTextAccepted(std::u16string_view text)
{
    if (text.size() <= 8) return false;
    const bool spaced = text.find_first_of(u" \u200A\u200B\u2009\n") != std::u16string_view::npos;
    return spaced && TextUtils::GetLongestWordFromString(text).size() <= 19;
}

// ---- the rating dialog ----

void LessonRating::DestroyRows()
{
    // Rows are held by handle, so one that has already gone with its dialog is skipped.
    for (const auto& row : r)
        if (Rating* made = row.Get()) GetWorld().Destroy(made->GetObject());
    r.clear();
}

void LessonRating::OnRateButton(int)
{
    ratings = Aspects();
    DestroyRows();
    std::vector<engine::Object*> rows;
    std::vector<std::string> titles;
    for (std::string& aspect : ratings)
    {
        // The loop variable is a reference, so the trimmed name is also what OnRateDialogBtn later
        // finds in ratings. SplitAspects cuts at spaces but not at other white space such as tabs.
        aspect = engine::Utf::ToUtf8(TextUtils::Trim(engine::Utf::ToUtf16(aspect)));
        Rating* row =
            Rating::Create(&GetObject(), {270.0f, 49.0f}, ColorUtils::Theme(PelluviaColors::Brown), 5);
        if (!row) continue;
        // The row starts from the stored rating, so reopening the dialog shows what was given
        // before.
        row->RatingValue(LessonResult::GetRating(LessonResult::GetRatingType(aspect)).value);
        r.emplace_back(*row);
        rows.push_back(&row->GetObject());
        titles.push_back(Localization::Translate(aspect));
    }
    const bool shown =
        DialogM::CreateRating(&GetObject(), rows, titles, Localization::Translate("RateLesson"),
                              Features::HasFlag("lessonRatingWithoutFeedbackBtn"),
                              PelluviaController::inputDialogPosZ + 2.0f * PelluviaController::padding);
    if (shown)
    {
        // The click handler holds a handle, not a bare pointer, because the component may be
        // destroyed with its screen while the dialog is still open.
        const engine::Handle<LessonRating> self(this);
        DialogM::SubscribeToButtonClick(
            [self](int buttonId)
            {
                if (LessonRating* rating = self.Get()) rating->OnRateDialogBtn(buttonId);
            });
    }
    else
        DestroyRows();
    if (LessonResult* current = LessonResult::currentLessonResult.get()) ++current->ratingAskedCount;
}

// Id 1 opens the text dialog and leaves the rating dialog up, id 2 submits the rows, and other ids
// just close it.
void LessonRating::OnRateDialogBtn(int id)
{
    DisplayLessonScreen* screen = Screen();
    const std::shared_ptr<Lesson> lesson = screen ? screen->ShownLesson() : nullptr;
    if (id == 1)
    {
        feedbackBtnWasPressed = true;
        ShowFeedbackDialog();
    }
    else if (id == 2 && !r.empty())
    {
        // The setting is a percentage while rows hold fractions: 80 becomes 0.8, so a row at 0.6
        // counts as low.
        const float lowLimit = static_cast<float>(Features::GetInt("lowRatingValue", 80)) / 100.0f;
        std::vector<float> values;
        std::vector<std::string> aspects;
        for (std::size_t i = 0; i < r.size(); ++i)
        {
            const Rating* row = r[i].Get();
            // A row that no longer exists counts as unrated.
            const float v = row ? row->RatingValue() : 0.0f;
            const std::string& aspect = i < ratings.size() ? ratings[i] : std::string();
            values.push_back(v);
            aspects.push_back(aspect);
            LessonResult::SetRating(LessonResult::GetRatingType(aspect), v);
        }
        const Outcome outcome = Evaluate(values, lowLimit);
        // Written after the loop so that the mean is the value that remains for Overall, and
        // before the save so that it is included.
        LessonResult::SetRating(LessonResult::Ratings::Overall, outcome.mean);
        LessonResult::SaveTaskResultToLocal();
        // Ratings are saved locally in either case; posting and the analytics event need at least
        // one rated aspect and a known lesson.
        if (outcome.mean > 0.0f && lesson)
        {
            const LessonResult* current = LessonResult::currentLessonResult.get();
            LessonScreenEvents::Player player;
            LessonScreenEvents::playerAsked.Raise(player);
            const double timeOnLesson = GetWorld().GetTime().time - player.lessonStartTime;
            AnalyticsClient::Properties properties{
                {"lessonID", std::to_string(lesson->number)},
                {"language", lesson->language},
                {"totalTimeOnLesson", engine::Culture::FormatFixedAsPrintf(timeOnLesson, 1)},
                {"progress", engine::Culture::FormatFixedAsPrintf(current ? current->progress : 0.0f, 0)},
                {"lessonScore", current ? current->score : 0},
                {"additionalScore", current ? current->additionalScore : 0},
            };
            if (const std::string mrId = lesson->GetMRIdString(); !mrId.empty())
                properties.emplace_back("mrLessonID", mrId);
            for (std::size_t i = 0; i < values.size(); ++i)
                if (values[i] > 0.0f)
                    properties.emplace_back("lessonRating_" + aspects[i], static_cast<double>(values[i]));
            if (Settings::HasFlag("cant_read")) properties.emplace_back("cantReadMode", std::string("true"));
            // Records kept from a failed post go first.
            LessonFeedback::SendPending();
            LessonFeedback::SendFeedback({engine::Utf::ToUtf8(LessonResult::Feedback()), lesson->number, -1,
                                          RatingsJson(aspects, values)});
            AppRoot::SendEvent("lessonRatings", std::move(properties));
            // Someone who already opened the text dialog with button 1 is not asked for text a
            // second time.
            if (outcome.low && !feedbackBtnWasPressed) ShowFeedbackDialog();
        }
    }
    if (id != 1) DialogM::Destroy();
    if (screen && screen->IsResultScreen() && AppConfig::bonusTasks)
    {
        if (ButtonS_UI* heart = screen->RateButton()) GetWorld().Destroy(heart->GetObject());
        ShowBonusTaskScreen();
    }
}

void LessonRating::ShowFeedbackDialog()
{
    const std::string title = Localization::Translate("LessonFeedback");
    const std::string okText = Localization::Translate("Send");
    // An input dialog that is already open is left alone, so text being typed is not replaced.
    if (InputDialog::isInstance()) return;
    DisplayLessonScreen* screen = Screen();
    const std::shared_ptr<Lesson> lesson = screen ? screen->ShownLesson() : nullptr;
    InputDialog* dialog = InputDialog::Instance();
    if (!dialog || !lesson) return;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    dialog->CreateObj(nullptr, {0.9f * W, 0.7f * H}, {0.0f, 0.0f, PelluviaController::inputDialogPosZ}, title,
                      okText, "", false, 30.0f, PelInputText::Multiline | PelInputText::Insert);
    dialog->SetText(LessonResult::Feedback());
    const std::string reportType = "Lesson #" + std::to_string(lesson->number) + " feedback:";
    const int lessonNumber = lesson->number;
    // Captures only copies of the text and number, so sending works even if the rating component
    // is gone by then; the dialog is looked up afresh.
    dialog->SubscribeToOkButtonClick(
        [reportType, lessonNumber]
        {
            InputDialog* open = InputDialog::Instance();
            if (!open) return;
            const std::u16string text = open->Text();
            if (ReportTextAccepted(text))
                LessonFeedback::SendFeedback(
                    {reportType + "\n" + engine::Utf::ToUtf8(text), lessonNumber, -1, ""});
            // Text that was refused for sending is still kept in the result, refills the dialog
            // next time and goes along with a later rating record.
            LessonResult::SetFeedback(text);
            LessonResult::SaveTaskResultToLocal();
            open->HideAndDestroy(0.3f);
        });
}

// ---- the bonus menu ----

void LessonRating::ShowBonusTaskScreen()
{
    DisplayLessonScreen* screen = Screen();
    const std::shared_ptr<Lesson> lesson = screen ? screen->ShownLesson() : nullptr;
    std::vector<int> taskIdxs;
    // Walks the tasks backwards, so the last bonus task gets the lowest place in the column. Ids
    // are turned into list indexes, which the buttons pass on when clicked.
    if (lesson && lesson->tasks)
        for (auto task = lesson->tasks->rbegin(); task != lesson->tasks->rend(); ++task)
            if (*task && (*task)->isBouns) taskIdxs.push_back(lesson->GetIndexByTaskNum((*task)->taskId));
    AddBonusTasksButtons(taskIdxs);
}

void LessonRating::AddBonusTasksButtons(const std::vector<int>& taskIdxs)
{
    DisplayLessonScreen* screen = Screen();
    const std::shared_ptr<Lesson> lesson = screen ? screen->ShownLesson() : nullptr;
    const int count = static_cast<int>(taskIdxs.size());
    engine::Object& menu = GetWorld().CreateObject("Bonus Menu", &GetObject());
    menu.SetLocalPosition({0.0f, 0.0f, 0.0f});
    bonusButtons = menu;
    const float p = PelluviaController::padding;
    const float s = BonusButtonSide(count);
    std::vector<std::string> paths;
    for (const int idx : taskIdxs)
    {
        const Task* task = lesson ? lesson->GetTaskByIndex(idx) : nullptr;
        // A missing task still adds an empty path, keeping paths and taskIdxs in step for the
        // lookup by position in the callback.
        paths.push_back(task ? task->thumbnailPath : std::string());
    }
    // The textures come through a callback; if the menu has been destroyed by then, the handle is
    // empty and nothing is built.
    const engine::Handle<engine::Object> target = menu;
    Storage::GetTextures(
        paths,
        [target, taskIdxs, lesson, s, p, count](std::vector<std::shared_ptr<engine::Texture>> textures)
        {
            engine::Object* holder = target.Get();
            if (!holder) return;
            // If the counts differ, pictures cannot be matched to tasks by position, so the whole
            // column uses the stock icon.
            const bool withTextures = textures.size() == taskIdxs.size();
            float y = 0.0f;
            for (int i = 0; i < count; ++i)
            {
                const int taskIdx = taskIdxs[static_cast<std::size_t>(i)];
                if (!lesson || !lesson->GetTaskByIndex(taskIdx)) continue;
                const std::string name = "Button_" + std::to_string(i);
                PelSprite* sprite =
                    withTextures
                        ? PelSprite::CreateSpriteFromTexture(name, holder, {s, s},
                                                             textures[static_cast<std::size_t>(i)], true)
                        : PelSprite::CreateSpriteFromCollection(name, holder, {s, s}, "ButtonIconCollection",
                                                                "square16x16", true);
                if (!sprite) continue;
                engine::Object& object = sprite->GetObject();
                ButtonS& button = object.AddComponent<ButtonS>();
                button.SetId(taskIdx);
                object.SetLocalPosition({0.0f, y, 0.0f});
                // Advances only after a button was made, so skipped tasks leave no gap.
                y += s + 1.5f * p;
                button.SubscribeOnButtonClick(button, ButtonS::IdHandler(
                                                          [](int idx) {
                                                              LessonScreenEvents::goToTaskRequested.Raise(
                                                                  idx, true, true, TransitionMode::Norm,
                                                                  true);
                                                          }));
            }
            // Integer division towards zero: the column stands around the middle of the screen.
            const int q = -count / 2;
            // Five buttons give q = -2: with a bar of 100, side 200 and padding 10 the holder
            // lands at 100 - 420 + 50 = -270. The buttons are its children and move with it.
            holder->SetLocalPosition(
                {0.0f, PelluviaController::NaviBarHeight() + (s + p) * static_cast<float>(q) + 0.25f * s,
                 -10.0f});
        });
}

} // namespace pelluvia
