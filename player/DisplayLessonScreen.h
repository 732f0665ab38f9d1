#pragma once

#include "platform/AnalyticsClient.h"
#include "player/LessonResultMail.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Object;
class ParticleEmitter;
class SlicedSprite;
class Texture;
} // namespace engine

namespace pelluvia
{

class BubbleUI_Script;
class ButtonS_UI;
class CustomParticles;
class IPelText;
class Lesson;
class LessonScoreStars;
class ResultStar;

// The screen the lesson scene shows before the first task of a lesson (the information side)
// and after the last one (the result side); a flag given at creation chooses the side. The
// lesson scene treats it like a task screen: it is started through RunTaskSafe and destroyed
// when another screen or task is shown.
//
// Information side: the lesson picture (the shared background; a tap on it starts the lesson),
// the title bubble with the subtitle, the row of the lesson's task stars, the note about tasks
// hidden in can't-read mode with its button that rebuilds the scene, the rating button above
// 75 % progress, and the lesson voice-over. Result side: the "endLesson" analytics event, the
// e-mail of the result (LessonResultMail), the result star filling with the stars of the row
// and leaving, the glow and star particles, and the hand pointing at the way on.
//
// The screen owns everything under its object "LessonScreen"; in the new navigation style the
// star row belongs to the transition screen and only hangs under this screen while it shows.
// Sizes are scene units of PelluviaController::ScreenWidth/ScreenHeight (W, H); p the padding
// unit. Main thread only.
class DisplayLessonScreen final : public TaskScript
{
public:
    // The lesson's progress above which the rating button is offered.
    static constexpr float ratingProgressLimit = 75.0f;
    // Least drawn side of the task markers on both sides, scene units: each takes a finger's tap,
    // and once the result star has gone they are what the result page shows of the lesson.
    static constexpr float markerSide = 80.0f;
    // Largest sizes of the information side's title and sub-title (size units): they fill the
    // title's area as a cover's title does, over a picture that tells nothing else of the lesson.
    static constexpr int infoTitleMaxSize = 72;
    static constexpr int infoSubtitleMaxSize = 38;
    // Largest side of the plate that shows the lesson's icon on an information side whose
    // picture is plain in its middle, scene units (less where the free height is smaller), and
    // the side in pixels of the icon asked for it.
    static constexpr float iconPlateMaxSide = 440.0f;
    static constexpr int iconPlateResolution = 512;
    // Height of the heart button, and its width but in the wide edition, scene units.
    static constexpr float rateButtonSide = 70.0f;
    // The task index that stands for the result screen in the lesson's task cursor.
    static constexpr int resultScreenTaskIdx = 100000;
    // Progress from which a finish counts as "finishedNow".
    static constexpr float finishedProgress = 67.0f;

    // Builds the information or result screen when the lesson scene asks for it
    // (LessonPlayerEvents::lessonScreenBuildAsked), for as long as `owner` lives.
    static void Connect(const engine::Instance& owner);
    // A new "LessonScreen" under parentTrf at local zero with this component, set up for the
    // side; null without a world.
    static DisplayLessonScreen* CreateInstance(engine::Object* parentTrf, bool isResultScreen);

    // The common set-up of both sides.
    void Init(bool isResultScreen);
    // Builds or re-places the star row and returns the y of its top edge (0 without a scene).
    float ShowLessonScoreStars();
    void InitInfo(float lessonProgress);
    void InitResultScreen(float lessonProgress);
    // The heart button that opens the rating (wide in the Tovenka edition's result screen).
    void AddRatingButton(bool isResultScreen);
    // New style: the star row grows until its markers are drawn markerSide across, as far as it
    // keeps clear of the heart button or the bar below it (not where the clean result hides it).
    void GrowMarkers();
    void StartEffects();

    // The star row the screen shows: in the new navigation style the transition screen's row
    // (kept here when the screen has none), in the old style the screen's own.
    LessonScoreStars* GetLessonScoreStars() const;

    // The title bubble's text and the title area's height (percent of H) for a side.
    struct TitleText
    {
        std::u16string text;
        float heightPc = 14.0f;
    };
    // `partNotOpened`: an undone task of the lesson could not be opened, which the result's
    // title then gives as the reason the lesson is not finished.
    static TitleText TitleFor(const Lesson& lesson, bool isResultScreen, bool isDone, bool askRating,
                              bool partNotOpened = false);
    // The first catalogue lesson, in list order, that is an earlier version of `lesson`,
    // downloaded (or any in developer mode) and scored at least 1 in the current language.
    static std::shared_ptr<Lesson> PreviousVersionOf(const Lesson& lesson);
    // The title plate's colour for letters of `letters`: a dark veil under light letters, a pale
    // one under dark letters, so the title reads at 4.5:1 over a white or a black picture.
    static engine::Color TitleVeil(engine::Color letters);
    // Whether a lesson picture leaves the middle of the information side plain (a sky, a soft
    // gradient): no row of its middle three fifths across, from 0.3 to 0.75 of its height (y up),
    // spreads a channel by more than a tenth. False for a picture without pixels.
    static bool IsPlainMiddle(const engine::Texture& picture);
    // The "endLesson" properties, in order.
    static AnalyticsClient::Properties EndLessonProperties(const Lesson& lesson, float timeOnLesson,
                                                           int score, bool isDone, bool finishedNow,
                                                           bool doneNow, float progress, int additionalScore);

    // ---- state read by the player and tests ----
    bool IsResultScreen() const { return isResultScreen; }
    bool IsDone() const { return isDone; }
    bool AskRating() const { return askRaring; }
    const std::shared_ptr<Lesson>& ShownLesson() const { return lesson; }
    BubbleUI_Script* TitleBubble() const;
    engine::Object* TitleArea() const;
    // Top edge of the title area, scene units.
    float HeaderAreaPosY() const { return headerAreaPosY; }
    ButtonS_UI* RateButton() const;
    engine::Object* NotePanel() const;
    // The plate with the lesson's icon between the title and the star row; null while the
    // lesson's picture shows something there or before the icon arrived.
    engine::Object* IconPlate() const;
    ResultStar* ResultStarWidget() const;
    engine::Object* LightBoom() const;
    CustomParticles* Emitter() const;
    // Top edge of the star row where it rests (also once it made room for the rating button),
    // local y of the screen.
    float StarsAreaTopYpos() const { return starsAreaTopYpos; }
    LessonResultMail::Outcome MailOutcome() const { return mailOutcome; }
    bool IsMailDone() const { return mailDone; }
    bool AreEffectsRunning() const { return effectsCo.IsRunning(); }
    bool IsStarHelperRunning() const { return starAnimHelperCo.IsRunning(); }
    // True on the result side until its effects have counted the row's stars into the result star
    // and its fill is at rest (also before the screen runs them): it shows the lesson's whole score
    // only after. False on the information side and where the edition shows no effects.
    bool IsResultStarCounting() const;
    // True on the new look's result side from the moment the counted result star stands whole in
    // the middle until it shrinks away or leaves to the right (1.5 s): the screen's full view.
    bool IsResultStarStanding() const;

    // ---- TaskScript ----
    void OnLowMemory() override;
    void RunTask(bool isNavigationEnable = true) override;
    void RunAnimOnStart() override;
    bool AnimHelper() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildTemplate();
    void BuildHiddenTasksNote(int visibleCount);
    void OnShowHiddenTasks();
    // Asks for the lesson's icon and, when it comes, puts it on a plate in the free height
    // between the title's plate and the star row (or the hidden-tasks note above it).
    void ShowIconPlate();
    void PlaceIconPlate(std::shared_ptr<engine::Texture> icon);
    void PollPictureTap();
    // The older look's counters come down over the top corners whenever a score changes here:
    // a title whose ink reaches under one moves down to start below them.
    void KeepTitleBelowCornerCounters();
    // A script whose marks rise above its line (Arabic) may reach out of the title's area: the
    // area moves down until the title's plate keeps a padding below the window's top edge.
    void KeepTitleInsideTheWindow();
    // Moves the title's area down by worldDrop window units and the header's top with it.
    void DropTitleArea(float worldDrop);
    // The title's and subtitle's ink together, window units; none without a drawn title.
    std::optional<engine::Rect> TitleInk() const;
    // The result title stands on a soft plate of its own that hugs its ink.
    void PlaceTitlePlate();
    // The result star counts centred in the free height between the title's plate and the star
    // row (where the row rests once it made room for the rating button), before it leaves; the
    // new look's star shrinks only where that height is less than the star and its margins.
    void PlaceResultStar();
    engine::Routine SetImage();
    engine::Routine SetImageResult();
    engine::Routine SendLessonResult();
    engine::Routine IeStartEffects(bool done);
    // The old navigation style's result star: fades, its filling by the row's stars and the glow.
    engine::Routine FadeInOutStar(float ftime, bool isFadeIn);
    engine::Routine StarFillingEffect();
    engine::Routine FadeInOutEffect(float ftime, bool isFadeIn);
    void ApplyStarColours();
    IPelText* StarText() const;
    engine::Routine StarAnimHelper();
    engine::Routine WaitForBackground();

    std::shared_ptr<Lesson> lesson;
    bool isResultScreen = false;
    bool isDone = false;
    bool askRaring = false;
    bool isDown = false;
    float headerAreaPosY = 0.0f;
    float starsAreaTopYpos = 0.0f;
    engine::Color color1{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Handle<engine::Object> pLightBoom;
    engine::Handle<engine::ParticleEmitter> pGlow;
    engine::Handle<CustomParticles> pEmitter;
    engine::Handle<BubbleUI_Script> oBubble;
    engine::Handle<engine::Object> starBg;
    engine::Handle<engine::Object> starTrf;
    engine::Handle<engine::SlicedSprite> starSprite;
    engine::Handle<engine::SlicedSprite> starBgSprite;
    engine::Handle<engine::Object> starTextObj;
    engine::Color starColorDef{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color starBgColorDef{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color textColorDef{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color starColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color starBgColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
    float starScaleDef = 0.4f;
    float stepFillingTime = 0.36f;
    engine::Handle<ResultStar> rs;
    engine::Handle<engine::Object> titleArea;
    engine::Handle<engine::Object> titlePlate;
    engine::Handle<engine::Object> notePanel;
    engine::Handle<engine::Object> iconPlate;
    engine::Handle<engine::Object> prefTitleSpr;
    engine::Handle<ButtonS_UI> rateButton;
    engine::Handle<LessonScoreStars> lessonScoreStars;
    std::vector<engine::Handle<engine::Object>> lstStarsWithScore;
    int countStarsWithScore = 0;
    LessonResultMail::Outcome mailOutcome = LessonResultMail::Outcome::NotSent;
    bool mailDone = false;
    engine::RoutineHandle effectsCo;
    bool effectsStarted = false;
    bool resultStarCounted = false;
    bool resultStarStanding = false;
    engine::RoutineHandle starAnimHelperCo;
};

} // namespace pelluvia
