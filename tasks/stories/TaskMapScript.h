#pragma once

#include "tasks/stories/TaskAnimatedStoryScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <map>
#include <string>
#include <vector>

namespace pelluvia
{

class CustomKeyboard;
class TaskAnimatedStoryResult;
class TextByLetters;

// The screen of a map task: an animated story whose objects carry small sub-tasks in their
// data entries. "answ_<id>" objects are answers the child selects by tapping (id "c" is a
// right one); "insert_ltrs<n>_<group>" objects hold a text in a speech bubble (its tail at the
// object whose entry is "tail_ltrs<n>") whose letters the child types on the keyboard a
// "keyb_" object hosts ("_bottom": a strip at the bottom of the screen; "_circle": round keys).
// The story plays as usual; while it is paused or once it has ended, taps and keys answer;
// right answers (and each group of completed texts) make the stars fly and the story go on.
// The task is done when every answer is right and every text complete. Leaving saves the
// selected answers ("<id>," each) and every text's letters ("_" for an empty cell).
//
// Owns what it builds under its object, like the story; the task model is the lesson's.
// Main thread only.
class TaskMapScript final : public TaskAnimatedStoryScript
{
public:
    // Seconds in which a second tap on the map is dropped.
    static constexpr float clickGuard = 0.2f;
    // The height, screen units, to which a letter text's cells (TextByLetters::cellHeight at
    // scale 1) grow where the room allows: their letters stand at about 53 units.
    static constexpr float shownLetterCell = 76.0f;
    // The smallest side, screen units, of a key of the keyboard at the bottom where the strip's
    // width allows: a child's fingertip with a little to spare.
    static constexpr float minKeySide = 84.0f;
    // The margin between a letter text's letters and its bubble's sides, a share of the height of
    // the box the lesson gives the text.
    static constexpr float bubbleMargin = 0.2f;

    void Start() override;
    void Update() override;
    bool AnimHelper() override;
    void SaveResult() override;

    // Checks the answers and the texts, updates the answer count and the done state; true
    // when both are right.
    bool CheckAllCorrect(bool isLoad);

    bool IsAnswersCorrect() const { return isAnswersCorrect; }
    int NotAnswerSelectCount() const { return notAnswerSelectCount; }
    int NotInsertWordsCount() const { return notInsertWordsCount; }
    const std::string& SelectionRes() const { return selectionRes; }
    // While the answers are open and wrong: the story object whose tap brings them nearer to
    // right (a right answer not chosen, else a wrong one chosen); -1 otherwise. The automatic
    // test's hand taps it.
    int AnswerForTheHand() const;
    const std::vector<engine::Handle<TextByLetters>>& TextsByLetters() const { return allTextsByLetters; }
    int SelectedTextByLetter() const { return selectedTextByLetter; }
    CustomKeyboard* Keyboard() const;
    // A key of the keyboard was released (an empty text is ignored).
    void OnMouseUpButton(const std::u16string& btnText, int btnIdx);
    void OnMouseUpBackSpBtn();

protected:
    void CreateExObjs() override;
    void OnRunTask() override;
    bool OnClickVisibility(int itemIdx) override;
    // The map's figures (its objects but the backdrop that covers the canvas, as far as they lie
    // in the viewport) stand whole in the room between the header, the window's sides and the
    // keyboard at the bottom (or the bar without one), a padding off each: where the viewport's
    // framing would put one under them, the canvas shrinks just enough and moves the least.
    void FitFraming(engine::Vec2 viewSize, engine::Vec2 viewAt, float& scale,
                    engine::Vec3& lpos) const override;

private:
    TextByLetters* CreateTextByLettersObj(engine::Object& host, const storyImage& image, int textId,
                                          engine::Vec2 tail);
    // Scales a letter text laid out in its host's `size` box so that its cells reach
    // shownLetterCell, inside the window's sides, under the header and above LowestFreeY and
    // the figure its tail (host units) points at; re-aims the tail. Never shrinks it.
    void GrowLetterText(TextByLetters& text, const engine::Object& host, engine::Vec2 size,
                        engine::Vec3 tail) const;
    // The world x (left, right) a letter text on `host`, laid out in its `size` box, may take
    // as it grows: inside the window's sides by a padding and the viewport's side masks, and clear of
    // the middle of the gap to each other letter text's box beside it.
    engine::Vec2 LetterTextSpan(const engine::Object& host, engine::Vec2 size) const;
    // The object holds a letter text to complete.
    static bool IsLetterTextHost(const storyImage& image);
    // The screen's y (screen units) above which the map's figures and texts stand: the top of
    // the keyboard's plate at the bottom, else of the bar, or of the raised timeline.
    float LowestFreeY() const;
    // Some object's first keyboard entry puts its keyboard in the strip at the bottom, and there
    // are keys to type.
    bool HasBottomKeyboard() const;
    // The letter texts hold a letter to type: without one the map builds no keyboard, which
    // would be a backspace alone.
    bool HasKeysToType() const;
    // The upper-case letters of every letter text, in order: what the keyboard is made of.
    std::u16string KeyboardLetters() const;
    // The band at the bottom that the strip or its keys' rows take, whichever is taller: its
    // height and its centre's y, screen units.
    float BottomBandHeight() const;
    float BottomBandCentreY() const;
    // A plate behind the keys of the keyboard in the bottom strip, as wide as the keys need.
    void PlaceKeyboardPlate(engine::Object& strip);
    void CreateButtonsByLettersObj(engine::Object& host, const std::string& entry,
                                   const std::u16string& letters);
    void OnClickLetter(int idx, int id);
    void SelectNextText();
    void LoadAnswersResult();
    std::u16string LoadTextByLettersResult(int idx) const;
    bool CheckAnswersCorrect();
    bool CheckTextByLettersCorrect(bool isLoad);
    void OnAnswersCorrect(bool isLoad);
    engine::Routine OnClickVisibilityIe(int itemIdx);

    const TaskAnimatedStoryResult* result = nullptr;
    std::vector<engine::Handle<TextByLetters>> allTextsByLetters;
    std::map<std::string, std::vector<int>, std::less<>> textsByLetersGroups;
    int selectedTextByLetter = -1;
    std::map<std::string, engine::Vec2, std::less<>> tailList;
    // The box size (canvas units) of the object that marks each tail point.
    std::map<std::string, engine::Vec2, std::less<>> tailBoxes;
    engine::Handle<CustomKeyboard> customKeyboard;
    std::vector<std::string> answerGroup;
    engine::RoutineHandle OnClickVisibilityCo;
    std::vector<std::string> groupDoneList;
    bool isAnswersCorrect = true;
    int notAnswerSelectCount = 0;
    int notInsertWordsCount = 0;
    bool isResultWasLoaded = false;
    bool isOdd = false;
    std::string selectionRes;
};

} // namespace pelluvia
