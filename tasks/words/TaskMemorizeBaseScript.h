#pragma once

#include "tasks/words/WordsTaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/RoutineHandle.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

class MKVLetterScript;
class TaskMemorizeKeyVerse;
class TextByLetters;

// The base of the key-verse memorising screens: the verse board (TextByLetters) in "work", one
// cell per character with the letters to find hidden, and the subclass's play area (keys or a
// letter grid) in "work2". It keeps the class-wide colours of the areas, the board's events,
// the words of the verse (the cells of each word in reading order), the marking of found words
// (one diamond per letter when asked) and the saving and restoring of the verse as found so far
// ("_" for a cell not yet found). A key-phrase task plays its title as the verse. A verse too
// tall for its area at the board's start scale scrolls rather than shrinking further.
//
// The board fills the work area. When the task runs, the hidden letters fly from their verse
// cells to the play-area elements showing them; the task itself starts once that fly-in has
// begun, and the child's input is taken from then on. The verse colours are the work area's as
// given: a transparent one means the default named where it is used.
class TaskMemorizeBaseScript : public WordsTaskScript
{
public:
    struct VerseWord
    {
        std::u16string text;
        std::vector<int> cells;
    };

    void SaveResult() override;
    // Starts the board's letter fly-in (OnRunTask); the task's own start follows from it.
    void RunTask(bool isRunPlayVoiceover = true) override;
    // Holds the screen's step and the board's fly-in.
    void SetPause(bool value) override;
    // The per-frame gate: nothing while paused, not loaded or before the fly-in has begun; then
    // the board scrolls, and a task done when it was opened takes no further input.
    void Update() override;

    TextByLetters* Board() const;
    const std::vector<VerseWord>& VerseWords() const { return verseWords; }
    // The first verse word with a cell not found yet, or -1.
    int NextWord() const;
    bool WordFound(int word) const;
    const std::u16string& Verse() const { return verse; }
    int AdditionalPoints() const { return additionalPoints; }

    // Room kept above the work area for the counter (scene units): enough that the counter at
    // rest, hung under the title, leaves the board's letters clear and, grown and tilted to count,
    // stays a padding above the board.
    static constexpr float counterRoom = 125.0f;
    // The verse board's margin on each side of its area, across and up and down (padding units).
    static constexpr float boardMarginX = 2.0f;
    static constexpr float boardMarginY = 0.75f;
    // Above the first row and below the last of a board as high as its rows (padding units).
    static constexpr float rowsMargin = 1.5f;
    // The most height the board's area gives up for it (scene units).
    static constexpr float boardRoom = 40.0f;
    // The smallest scale of the board's letters; a verse that does not fit at it scrolls.
    static constexpr float startScale = 0.75f;
    // The largest scale the board's letters take when the verse fits at it.
    static constexpr float largestScale = 1.25f;

    // The card under the verse: a warm dark brown, so that a hidden cell's faint white shows on
    // it as an empty slot (on a white card the cells still to find vanished) and the found
    // letters' light tiles stand out from it at 3:1 or more.
    static engine::Color VerseBoardColor() { return {0.45f, 0.29f, 0.17f, 0.95f}; }
    // The verse as the board takes it: square brackets are markup, never letters to type. With
    // `givenInBrackets` (the coloured keyboard with no letters named, whose count of answers
    // leaves out what the brackets hold) their text is shown and each word around it becomes a
    // missing word in round brackets; otherwise the brackets are dropped and their text is typed
    // as the rest is.
    static std::u16string BoardVerse(std::u16string_view verse, bool givenInBrackets);

    // The work area's colours as given (transparent: the default of each place of use).
    engine::Color verseColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color verseBlankColor{1.0f, 1.0f, 1.0f, 0.33f};
    engine::Color verseHighlightedColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color verseTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color verseHighlightedTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The verse cell the child is at (-1 none) and its word id, as the board reports them.
    int currentLetterIndex = -1;
    int currMarkId = -1;
    engine::Color playAreaElementColor{0.3f, 0.6f, 0.9f, 1.0f};
    engine::Color playAreaElementTextColor{0.3f, 0.2f, 0.15f, 1.0f};

protected:
    bool Bind(Task& model) override;
    bool Build(std::vector<Task::Area>& areas) override;
    void LoadResult() override;

    // The board view of the screen (TextByLetters::view...).
    virtual int BoardView() const = 0;
    // Builds the play area in work2 and returns the objects the board's letters fly to.
    virtual std::vector<engine::Object*> SetColoredButtonArea(engine::Object& area, engine::Vec2 size) = 0;
    // After the verse cells exist and the stored answer is applied. A play area built here
    // fills coloredLettersObjs, the elements the hidden letters fly to.
    virtual void OnCreateVerseLetters() {}
    // Starts the board's letter fly-in.
    virtual void OnRunTask();
    // The board's current cell: its background takes the highlighted colour (white without one).
    virtual void MarkCurrentItem(bool isDefColor);
    // The colours of a found verse cell of word id `idMark`: the highlighted colour (else the
    // palette colour of the word, lit up when shown) behind the highlighted text colour (else
    // black, or white where it reads better on a dark word colour).
    engine::Color FoundCellColor(int idMark) const;
    engine::Color FoundTextColor(int idMark) const;
    engine::Color ShownFoundColor(const engine::Color& color) const;
    // Sets verse cell `index` found in its found colours, and shows the punctuation around it:
    // up to two marks right before it, and the marks after it up to the next letter.
    void SetLetterVerse(int index);
    // The value saved as the task's best result of this run.
    virtual int CurrentBestResult() const { return 0; }

    // Marks every cell of the word found (shown, verse colour), diamonds per letter when asked;
    // the task is done when every word is.
    void MarkWordFound(int word, bool withDiamonds);
    // Marks letter k of the word found; a letter new to it earns one diamond, from `flyFrom`
    // (world; its verse cell without one) with a "+1" flight when `fly`. False when there is no
    // such letter.
    bool MarkWordLetter(int word, std::size_t k, bool fly, std::optional<engine::Vec3> flyFrom = {});
    // The number of verse cells of the word.
    std::size_t WordLength(int word) const;
    // Counts the answers (words found) and reports them; the task is done when every word is.
    virtual void CheckAllWords(bool loading);
    engine::Object* Cell(int index) const;
    // The letter script of verse cell `index`; null outside the verse.
    MKVLetterScript* Letter(int index) const;

    TaskMemorizeKeyVerse* task = nullptr;
    std::u16string verse;
    std::u16string missingLetters;
    std::u16string remainingLetters;
    bool addRandomLetter = true;
    std::u16string storedText;
    int additionalPoints = 0;
    std::vector<VerseWord> verseWords;
    // The "bubble" area's height (scene units, 0 without one) and the work area's items font
    // effect colour (transparent when unset).
    float bubbleAreaHeight = 0.0f;
    // The scene height of the "bubble" area's lower edge; unset without one.
    std::optional<float> bubbleBottomWorld;
    // The best-result counter of the coloured keyboard is shown (the task's record counter on,
    // the "HideCounterMemorize" switch off).
    bool showCounter = true;
    engine::Color itemFontEffectColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The play-area elements whose letters the hidden verse letters fly to.
    std::vector<engine::Object*> coloredLettersObjs;

private:
    // A verse cell found: marked and shown; its background takes `color`, brightened when the
    // area gives no highlighted colour.
    void MarkLetterAsCorrect(engine::Object& cell, const engine::Color& color, bool isSetViewed);
    // A punctuation cell not yet shown is shown as found; false when it is no such cell.
    bool RevealPunctuation(int index);
    // Keeps `counterRoom` free between the title bubble and the work area for the counter
    // (default view only): the work area loses up to `boardRoom` of the missing height off its
    // top; the rest comes off the top of the keyboard area below it, into which the work area
    // moves down (or off the work area too, without such a keyboard area).
    void ExtendAreaForCounter(float diffAreas);
    // The coloured keyboard's area (default view), and the letter grid's (phrase view) under the
    // new navigation, reach down to a padding above the navigation bar: on a landscape window the
    // content's area ends far above it, and its keys or tiles would be too small to read.
    void ExtendKeyboardAreaToBar();

    engine::Handle<TextByLetters> board;
    engine::RoutineHandle animationCoroutine;
};

} // namespace pelluvia
