#pragma once

#include "tasks/words/CrosswordGrid.h"
#include "tasks/words/CrosswordLetters.h"
#include "tasks/words/WordsTaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/RoutineHandle.h"

#include <string>
#include <vector>

namespace pelluvia
{

class CustomParticles;
class IPelText;
class TaskCrossword;

// The crossword screen: the letter grid of the task's words in the "work" area, the clue of the
// selected word and the find button in a description panel and, unless the task asks for the
// system keyboard, an on-screen keyboard of the words' letters resting on the navigation bar
// (a second work area stays hidden). Panel and keyboard wait out of view; a selection brings
// the typing layout (the title slides out above the screen, panel and keyboard slide in, the
// work area shrinks to the room left, 0.3 s), and the default layout returns with the grid's
// reset. A tap on a letter selects one of its words (the
// selection rules of CrosswordGrid::WordForTap); keys come from the on-screen keyboard, from
// the characters typed this frame (the system keyboard on the desktop, the pointing hand's
// strings) and from the find button, each judged at once, several of one frame one by one. A
// completed word selects the next unfinished one (by number or by nearness). Diamonds: +1 a
// right letter before a word's last place, +5 a completed word; the find button types the
// cursor's letter for 5 diamonds (3 with the on-screen keyboard), is offered only while the
// language's diamonds can pay for it and refuses a second use for 1 s (2.1 s). A key on a letter
// whose words are all right moves on to the next unfinished word, as a completed word does.
// A task whose words run outside the grid is refused.
// Letter objects are named "ltr" until right, then "lt_". Sizes are scene units. A work area
// whose items background is clear gets rotating tiles, which turn to their back faces when the
// crossword is finished; any other area gets simple tiles in its own colours.
// Zoom: with the system keyboard, or in the task's zoom mode, a newly selected word is scaled
// (at most 2.5 times) to fill 95 % of the work area along its longer side and brought to the
// area's centre in 0.3 s; a tap on the work area outside the letters, a completed word and the
// end of the task bring the grid back in 0.4 s. Effects: a tap that selects clicks, backspace
// swipes, a right letter rings a note, a wrong one the failure clip; a word completed by the
// child (not by a locked cell) sends up stars at its cell and, 0.35 s later, the success clip.
class TaskCrosswordScript final : public WordsTaskScript
{
public:
    static constexpr int findPriceSystemKeyboard = 5;
    static constexpr int findPriceOnScreenKeyboard = 3;
    // How long a find use refuses the next one, in seconds.
    static constexpr float findLockSystemKeyboard = 1.0f;
    static constexpr float findLockOnScreenKeyboard = 0.1f + 0.49f + 1.5f;

    void SaveResult() override;
    void OnInterruptHelper() override;
    // The letters hint: the first letters of the words not yet right show for 5 s.
    void StartTaskHintsEffect(float delay = 0.0f) override;
    bool IsFirstLettersShown() const { return firstLettersShown; }

    // ---- the child's actions (also what the per-frame step calls) ----
    // Selects a word by a tap on the cell: `given` when it runs through the cell (the pointing
    // hand's word), else the word the tap rules choose; false when the cell holds no letter.
    bool TapCell(int cell, int given = -1);
    // Types one key (u'\b' backspace) into the selected word at the cursor.
    void TypeKey(char16_t key);
    // The find button: reveals the cursor's letter and types it; false when not offered.
    bool OnClickFindBtn();
    // The find button can be paid for.
    bool FindOffered() const;

    const CrosswordGrid& Grid() const { return grid; }
    int SelectedWord() const { return selectedWord; }
    int CursorPlace() const { return cursorPlace; }
    bool IsCustomKeyboard() const { return isCustomKeyboard; }
    // The letter object of a cell (null for a cell without a letter).
    engine::Object* LetterObj(int cell) const;
    engine::Object* FindButton() const { return findButton.Get(); }
    engine::Object* KeyboardObject() const { return keyboardObj.Get(); }
    // The panel of the clue and the find button, active while the typing layout is in place.
    engine::Object* DescriptionPanel() const { return descriptionPanel.Get(); }
    static constexpr float moveDuration = 0.3f;
    // The on-screen keyboard's height in a landscape window, a share of the screen's height.
    static constexpr float landscapeKeyboardShare = 0.21f;
    static constexpr engine::Color customKeybBgColor{0.3f, 0.3f, 0.3f, 0.7f};
    const std::u16string& ClueShown() const { return clueShown; }
    // The cell whose tile blinks as the cursor, or -1.
    int BlinkingCell() const { return letterObjs.BlinkingCell(); }
    // The grid is zoomed on the selected word (or on its way there).
    bool IsZoomed() const { return isAreasOnTop; }
    // The star emitter of completed words, null until the first one.
    CustomParticles* StarEmitter() const;
    static constexpr float zoomSeconds = 0.3f;
    static constexpr float zoomResetSeconds = 0.4f;
    static constexpr float maxZoom = 2.5f;
    static constexpr float starsSeconds = 0.35f;
    // How long the rotating tiles of a finished crossword take to turn (seconds).
    static constexpr float doneTurnSeconds = 1.0f;
    // The letters hint: its first letters fade in, stay and fade out (seconds).
    static constexpr float firstLetterFadeInSeconds = 0.5f;
    static constexpr float firstLetterShowSeconds = 5.0f;
    static constexpr float firstLetterFadeOutSeconds = 1.0f;

protected:
    bool Bind(Task& model) override;
    bool Build(std::vector<Task::Area>& areas) override;
    void LoadResult() override;
    void OnFrame() override;
    bool HandStep() override;
    bool IsIdle() const override { return !isIgnoringInput; }

private:
    void Paint(int word);
    void PaintAll();
    void ShowClue(int word);
    void CheckAllCorrect(bool loading);
    engine::Routine AutoSelectIe(int completed);
    // A new selection: the zoom on it when the keyboard or the task asks for one.
    void SelectingNewWord();
    // The world point lies on the object's rectangle (its collider size).
    static bool Inside(const engine::Object* object, engine::Vec3 at);
    // The work area's background and collider take `height` (width kept).
    void ResizeWork(float height);
    // The typing layout, the keyboard's top at keybTop: the title slides out above the screen,
    // the description panel (and the on-screen keyboard) slide in, the work area shrinks to
    // the room left, all in moveDuration.
    void SetAreasToTopPos(float keybTop);
    // The default layout back; the panel is deactivated once it is out of view.
    void SetAreasToDefPos();
    void SetZoomAnim();
    void WordsScaleReset();
    engine::Routine StarsEffect(engine::Vec3 at);
    engine::Routine ShowWordsFirstLetters();
    // The letter's text from alpha `from` to `to` (of the letter colour) in `seconds`.
    void FadeLetterText(engine::Object& letter, float from, float to, float seconds);
    engine::Routine FindLock(float seconds);
    // The find on the on-screen keyboard: after 0.1 s the hand comes from the find button and
    // presses the letter's key, 3 diamonds are paid 0.49 s later and the button accepts again
    // 1.5 s after that.
    engine::Routine AnimHelperLetter(char16_t letter);
    // Puts the demonstrated word back as the child left it and checks and saves the task again.
    void TakeBackDemonstration();
    engine::Routine HideWordLettersIe(int word);
    void InterruptHideWordLetters(int word);

    TaskCrossword* task = nullptr;
    CrosswordGrid grid;
    bool isCustomKeyboard = false;
    int selectedWord = -1;
    int cursorPlace = 0;
    int lastTapCell = -1;
    // The word the pointing hand shows, -1 before the first.
    int wordIdxForAnimHelper = -1;
    // The word the hand is showing outside the automatic test, and its letters before, to be
    // put back when the demonstration ends or is interrupted; -1 when none.
    int demoWord = -1;
    std::u16string demoBefore;
    bool isIgnoringInput = false;
    std::u16string pendingKeys;
    std::u16string clueShown;
    CrosswordLetters letterObjs;
    engine::Handle<engine::Object> findButton;
    engine::Handle<engine::Object> keyboardObj;
    IPelText* clueText = nullptr;
    engine::RoutineHandle autoSelectCo;
    engine::RoutineHandle firstLettersCo;
    bool firstLettersShown = false;
    bool isZoomMode = false;
    bool isAreasOnTop = false;
    // The typing layout (scene units, local to the screen): the title's and the work area's
    // default places and sizes, the description panel's hidden y, the on-screen keyboard's
    // height and its hidden and shown y, the top bar's lower edge and the keyboard's top.
    engine::Handle<engine::Object> descriptionPanel;
    float titleAreaDefPosY = 0.0f;
    // The title was sent out of view and has not been called back.
    bool titleLeaving = false;
    float titleAreaHeight = 0.0f;
    float workAreaDefHeight = 0.0f;
    float workAreaDefPosY = 0.0f;
    // With the on-screen keyboard: the work area's height in the typing layout, and the grid's
    // scale there (1 when the grid fits as built).
    float typingWorkHeight = 0.0f;
    float typingGridScale = 1.0f;
    float descrHiddenPozY = 0.0f;
    float customKeybHeight = 0.0f;
    float custKeybHiddenPosY = 0.0f;
    float custKeybShownPosY = 0.0f;
    float topBarPosBottom = 0.0f;
    float keybPosY_top = 0.0f;
    engine::Vec3 wordsPosStart{0.0f};
    engine::Vec3 wordsScaleStart{1.0f};
    engine::Handle<CustomParticles> pEmitter;
    engine::RoutineHandle starsCo;
    engine::RoutineHandle findLockCo;
    engine::RoutineHandle hideLettersCo;
};

} // namespace pelluvia
