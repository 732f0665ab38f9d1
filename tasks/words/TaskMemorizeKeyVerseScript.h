#pragma once

#include "tasks/words/TaskMemorizeBaseScript.h"

#include <random>
#include <string>

namespace pelluvia
{

class BestResult;
class CustomKeyboard;

// Key-verse memorising with the coloured keyboard: the hidden letters of the verse are typed in
// reading order on round coloured keys of those letters (with decoys from the verse when the
// task asks). A right letter adds the pressed key's colour score plus one (1 to 8) to the
// counter, a wrong one takes one away (never below zero); when the last letter is right the
// counter is paid out as diamonds and saved as the run's best result. Unless the task or the
// "HideCounterMemorize" switch hides it, the round counter widget under the title shows the
// stored best, counts each gain up (1 s), grows while it counts (1.7 s) and at the end shows
// the new record or the best beside the total.
class TaskMemorizeKeyVerseScript final : public TaskMemorizeBaseScript
{
public:
    CustomKeyboard* Keyboard() const;
    static constexpr float brScale = 0.65f;
    static constexpr float countSeconds = 1.0f;
    static constexpr float showSeconds = 1.7f;
    static constexpr float scaleSeconds = 0.2f;

    int Counter() const { return diamondsReward; }
    // The counter widget, null when hidden.
    BestResult* CounterWidget() const;
    // The best stored for this task before this run.
    int BestResValue() const { return bestResValue; }
    // The first (or the last) key that shows that letter once its animation ends, or null.
    engine::Object* KeyFor(std::u16string_view letter, bool fromLast = false) const;
    // The letters of the keys: the missing letters (or, without any, every letter of the verse
    // once), then the verse's letters that non-empty `remaining` letters leave out, with decoys
    // drawn in front from the verse's other letters when `decoys` is on, so that there are 8
    // letters in all (none when 8 or more are to be typed).
    static std::u16string KeyLetters(std::u16string_view verse, std::u16string_view missing,
                                     std::u16string_view remaining, bool decoys, std::mt19937& random);

protected:
    int BoardView() const override { return 0; }
    std::vector<engine::Object*> SetColoredButtonArea(engine::Object& area, engine::Vec2 size) override;
    void OnCreateVerseLetters() override;
    void OnFrame() override;
    bool HandStep() override;
    int CurrentBestResult() const override { return diamondsReward; }
    // One answer per hidden letter: the letters typed right count.
    void CheckAllWords(bool loading) override;

private:
    // The visible verse cells the board hid to be typed; with `unfound`, only those not yet right.
    int HiddenLetters(bool unfound) const;
    void OnLetter(const std::u16string& letter, int index);
    void OnSetLetterSuccess(bool value);
    void CreateCounter();
    // The counter back at rest, a running count-up animation stopped.
    void StopCounterAnim();
    engine::Routine IncreaseCounter(float delay);

    engine::Handle<engine::Object> keyboardObj;
    // The key just released, whose colour scores the letter; null for other typing.
    engine::Handle<engine::Object> selColorObj;
    // The verse letters the child has to type (the answer stars).
    int notSetLetterDefCount = 0;
    int diamondsReward = 0;
    // The next hint searches the keys from the first (true) or from the last.
    bool isOdd = false;
    engine::Handle<BestResult> bestResult;
    // The counter's world heights at rest and while it grows to full size to count: it grows
    // from a lower centre, so that its full size stays clear of the title as its rest size does.
    float counterRestY = 0.0f;
    float counterShownY = 0.0f;
    // The counter's scales at rest and grown: brScale and 1 unless the room between the title
    // and the verse card is lower than the counter at that scale, which then fits the room.
    float restScale = brScale;
    float shownScale = 1.0f;
    int bestResValue = 0;
    engine::RoutineHandle incCo;
};

} // namespace pelluvia
