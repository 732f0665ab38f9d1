#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class DisplayLessonScreen;
class Rating;

// The rating, feedback and bonus-task menu of the lesson information and result screens: a
// component on the screen's object (DisplayLessonScreen), added when the heart button is tapped
// or the result screen offers its bonus tasks. The rating dialog holds one row of stars per
// rating aspect; its check mark stores the ratings (0..1) and their mean as Overall in the
// current lesson result, and, when anything was rated, reports them to analytics
// ("lessonRatings") and sends them with the stored feedback text to the back end
// (LessonFeedback); a rating below the low limit opens the feedback dialog unless its button was
// used. The bonus menu "Bonus Menu" is a column of the lesson's bonus tasks' thumbnails that
// lead to them. Sizes are scene units. Main thread only.
class LessonRating final : public PelluviaBehaviour
{
public:
    // Answers LessonScreenEvents::rateLessonRequested and bonusMenuRequested for the screen the
    // lesson scene shows, and posts the feedback kept by failed posts, for as long as owner lives.
    static void Connect(const engine::Instance& owner);
    // The screen's component, added on first use.
    static LessonRating& For(DisplayLessonScreen& screen);

    // ---- state (the screen's fields of the rating) ----
    std::vector<engine::Handle<Rating>> r;
    std::vector<std::string> ratings;
    bool feedbackBtnWasPressed = false;
    engine::Handle<engine::Object> bonusButtons;

    // The heart button: the rating dialog opens (the argument is not used).
    void OnRateButton(int id);
    // The rating dialog's buttons: 1 feedback, 2 check mark, any other closes.
    void OnRateDialogBtn(int id);
    void ShowFeedbackDialog();
    void ShowBonusTaskScreen();
    void AddBonusTasksButtons(const std::vector<int>& taskIdxs);

    // ---- the rules ----
    // The aspects to rate: with detailed rating the server string "lessonRatings" (default
    // "Graphics,Voiceover,Interesting") split at ",", "|" and " ", else "Overall".
    static std::vector<std::string> Aspects();
    static std::vector<std::string> SplitAspects(std::string_view text);
    // The check mark's reading of the rows: the mean of the rated values (0 when none) and
    // whether any value, an unrated one included, is below lowLimit.
    struct Outcome
    {
        float mean = 0.0f;
        bool low = false;
    };
    static Outcome Evaluate(const std::vector<float>& values, float lowLimit);
    // {"lessonRating_<aspect>":<value>,...} for the aspects rated above 0, in order; values
    // in the general decimal form of a float with "." as the separator.
    static std::string RatingsJson(const std::vector<std::string>& aspects, const std::vector<float>& values);
    // The side of a bonus button for count buttons (120 to 220).
    static float BonusButtonSide(int count);
    // A report text worth sending: more than 8 characters, at least one space or line feed, and
    // no word longer than 19 characters.
    static bool ReportTextAccepted(std::u16string_view text);

private:
    DisplayLessonScreen* Screen() const;
    void DestroyRows();
};

} // namespace pelluvia
