#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ResultStarBase;
class SpriteWithMask;

// One star of an answer-stars row: which picture it shows (its state) and how much of it (its
// display mode, on the star's masked sprite).
class AnswerItemPoint final
{
public:
    enum class State
    {
        Unknown = 0,
        Gold,
        Gray,
        Blank,
    };
    enum class Mode
    {
        Unknown = 0,
        Hidden,
        Half,
        Full,
    };

    // The star pictures; the new navigation style's flat ones end in "2".
    AnswerItemPoint();

    // A new state on a star with a sprite shows its picture (Gold also plays the gold animation).
    State ItemState() const { return _state; }
    void ItemState(State value);
    // A new mode on a visible star with a sprite sets its sprite's mode.
    Mode DisplayMode() const { return _mode; }
    void DisplayMode(Mode value);
    // The star turns gold: a bubble sound, a jump and a swell.
    void AnimGold();
    // The next star to earn pulses ten times, grey while it does.
    void AnimBlank();

    std::string spriteTextureBlank;
    std::string spriteTextureGray;
    std::string spriteTextureGold;
    engine::Handle<SpriteWithMask> sprite;
    bool selected = false;
    bool isInvisible = false;

private:
    State _state = State::Unknown;
    Mode _mode = Mode::Unknown;
};

// The row of answer stars under a task's score panel, on the done button and under the
// thumbnails: outlined stars that turn gold (or grey) as answers are given, a minimum number
// marked as those that count, and all gold when the task is done. One or two rows centred in
// the row's area; the stars are children of the row and its routines end with it.
class AnswerItems final : public PelluviaBehaviour
{
public:
    // The object "AnswItemsArea" under parentTrf at lPos with the row; isProgressAnim is not used.
    static AnswerItems* CreateNewObj(engine::Object* parentTrf, engine::Vec2 size, engine::Vec3 lPos,
                                     bool forceOneRow = false, bool isProgressAnim = false);
    // Gives the row its (disabled) box collider of size and remembers the size and forceOneRow.
    void CreatePrefab(engine::Vec2 size, bool forceOneRow, bool isProgressAnim = false);
    // Replaces the stars: answerCount of them (none below 1); minCount 0 or more marks the
    // stars up to it as counting; isInvisible keeps every star hidden for good.
    void SetAnswerCount(int answerCount, int minCount = -1, bool isInvisible = false);
    void AddAnswerPoints(int answerCount, int minCount, bool isInvisible = false);
    // Shows selectedAnswerCount answers given (gold, or grey when not correct) one by one,
    // 0.1 s apart, and lays out the rest; the next star pulses.
    void SetAnswerSelected(int selectedAnswerCount, int minCount = -1, bool isStarsAnswersCorrect = true);
    // Turns every star gold, 0.1 s apart, each swelling once. In the new navigation style a
    // result star appears first (asked of the lesson player) and the stars then fly into it one
    // by one over 1 s, filling it; it flies on to the star score panel, the panel counts, and the
    // lesson progress bar advances.
    void AnimToCorrectAnswer();
    // Fades every star to alpha value.
    void DoFade(float value, float duration = 0.2f);

    const std::vector<AnswerItemPoint>& Points() const { return answerItemPoints; }
    std::vector<engine::Object*> StarObjects() const;
    engine::Vec3 pointsAreaSize{0.0f};

protected:
    // A result star still shown goes with the row; the star score panel shows its total
    // without animation.
    void OnDestroy() override;

private:
    engine::Routine SetAnswerSelectedIe(int selectedAnswerCount, int minCount, bool isStarsAnswersCorrect);
    engine::Routine AnimToCorrectAnswerIe();
    void CreateResultStar();
    engine::Routine FlightIe();
    engine::Routine ResultStarFlightIe();
    engine::Routine ProgressUpdateIe();

    std::vector<AnswerItemPoint> answerItemPoints;
    std::vector<engine::Handle<engine::Object>> answerItemObjs;
    bool _forceOneRow = false;
    engine::Handle<ResultStarBase> rs;
    bool isFlightFinished = false;
};

} // namespace pelluvia
