#pragma once

#include "tasks/letters/CodeLock.h"
#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/Handle.h"
#include "engine/core/RoutineHandle.h"

#include <string>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class BestResult;
class IPelText;
class PelSprite;
class ScrollingHelper;
class TaskUnjumble;

// The code-lock view of an unjumble task: each line of the text is a phrase cut into blocks
// ("[God] [is] [love]"); wheel k of the lock carries block k of every line, shuffled. The child
// turns the wheels until they spell an answer line; the phrase then flies from the lock into the
// answers list. Lines with braces are decoys: their blocks are on the wheels but never answers.
// Done when every answer is found, or the task's minimum. In game mode a counter shows a growing
// bonus, which the task's diamonds receive. The stored result is the found answers' indexes.
// Sizes are scene units.
class TaskUnjumbleCodelockScript final : public LetterTaskScreen
{
public:
    // The blocks of one line: the pieces between "]" and "}", each what follows its "[" (a piece
    // without one, its text without the decoy's brace).
    static std::vector<std::u16string> Blocks(std::u16string_view line);
    // A line's answer: its blocks each followed by the connector, soft hyphens removed, trailing
    // white space trimmed.
    static std::u16string AnswerOf(const std::vector<std::u16string>& blocks, std::u16string_view connector);

    // How much larger than its default the answers list's font may grow to fill its area.
    static constexpr float listFontGrowth = 2.6f;
    // A tall window's own split of the default areas, percent of the height: the title's band,
    // the lock's share (the defaults' own) and how far down the two areas and the room between
    // them reach, a little above the bar.
    static constexpr float tallBubblePercent = 14.0f;
    static constexpr float tallLockPercent = 30.0f;
    static constexpr float tallFilledPercent = 88.0f;
    // The largest share of the screen's width the lock takes.
    static constexpr float lockWidthShare = 0.9f;
    // A found phrase rises this share of the lock's height above the lock's middle and hangs
    // there at this scale before it flies into the answers list.
    static constexpr float flightRise = 0.6f;
    static constexpr float flightHoldScale = 1.05f;
    // The game-mode bonus for k answers found in this visit.
    static constexpr int bonusTable[] = {0, 1, 2, 4, 6, 8, 12, 16, 20, 25, 30};

    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    void SaveResult() override;

    bool CheckAllCorrect(bool isLoad);
    // The selection compared with the answers: the first equal one not yet found flies in.
    void CheckSelection();

    TaskUnjumble* task = nullptr;
    CodeLock* codeLock = nullptr;
    std::u16string codeLockSelection;
    // The answers in line order; an entry is emptied when found.
    std::vector<std::u16string> answersTextList;
    std::vector<std::u16string> givenAnswersList;
    // Per wheel, per answer: its block.
    std::vector<std::vector<std::u16string>> answerBlocks;
    int diamondsReward = 0;
    // Hidden (near zero) until the first bonus, then at brScale.
    BestResult* counter = nullptr;
    float brScale = 0.65f;
    IPelText* answersTextContainer = nullptr;
    // The vertical scroll view of the answers list; its content holds answersTextContainer.
    engine::Handle<ScrollingHelper> scroller;
    // Height of the "work" area: the list scrolls once its text is taller.
    float workAreaHeight = 0.0f;
    // The card the answers list stands on, as wide as its widest line and as tall as its lines
    // (at most the area); hidden while the list is empty. Owned by the "work" area.
    engine::Handle<PelSprite> answersPlate;
    // With the answers' kept order, one blank slot per numbered line after its number, as wide
    // as its answer, shown
    // while the line waits for its answer. Owned by the list's scroll content.
    std::vector<engine::Handle<engine::Object>> answerSlots;
    bool animateAnswer = false;

protected:
    void CreateScreen() override;

private:
    void SetAreas(std::vector<Task::Area>& areas);
    // The game-mode counter above the work area, hidden until the first bonus.
    void CreateCounter(const engine::Color& frame, const engine::Color& lockText);
    void CreateAnswersTextContainer(engine::Object& area, const engine::Color& color, int alignment,
                                    float fontSize);
    bool CreateUnjumble(engine::Object& area, const engine::Color& textColor,
                        const engine::Color& frameColor);
    void LoadResult();
    void ShowAnswerText(const std::u16string& answer, bool isLoad);
    // Fits the answers list's card to its lines, as wide as the widest it will hold.
    void FitAnswersPlate();
    // Shows a blank slot after the number of each line still waiting for its answer.
    void FitAnswerSlots();
    // The list's text for these entries, one per answer line in order (an empty entry waits
    // for its answer): with several answers, numbered lines ending with ";" and the last with
    // ".", an empty one with its number alone; with one answer, its entry alone. Numbered lines
    // of answers read right to left start with a right-to-left mark.
    std::u16string ListText(const std::vector<std::u16string>& entries) const;
    // A numbered line's number with its colon, "1:".
    static std::u16string LineNumber(std::size_t number);
    // The widest line the answers list can show (scene units, at most its box's width).
    float AnswerLinesWidth();
    // The side the list's lines start from: -1 left, 1 right, 0 round the middle.
    float LinesSide() const;
    // Shifts the list's text so that its block of lines stands in the middle of the view.
    void CentreAnswerLines();
    // Without a font size of the task's, the list's 30 grows, up to listFontGrowth times, as far
    // as all its answered lines still fit the "work" area; run once the answers are known.
    void GrowDefaultListFont();
    engine::Routine AnimateOnGivenAnswer(std::u16string answer);
    engine::Routine CheckDelayed(float delay);
    // Raises the flying phrase in its holder so that, hanging over the lock, its ink and shadow
    // stay above the lock's frame and off its top row (lockHeight in scene units).
    static void RaiseAboveLock(engine::Object& holder, float lockHeight);

    std::vector<std::u16string> allAnswers;
    std::u16string connector;
    bool keepAnswersOrder = false;
    // The task gave the answers list's font size.
    bool listFontGiven = false;
    engine::Object* workArea = nullptr;
    int answersCountAtStart = 0;
    bool hitToTarget = false;
    int itemIdx = -1;
    int answerIdx = -1;
    engine::RoutineHandle delayCo;
    engine::RoutineHandle answerCo;
};

} // namespace pelluvia
