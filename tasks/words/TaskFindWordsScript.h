#pragma once

#include "tasks/words/FindWordsLetterGrid.h"
#include "tasks/words/TextWithMissingWords.h"
#include "tasks/words/WordsTaskScript.h"

#include <string>
#include <vector>

namespace pelluvia
{

class TaskFindWords;

// The word search screen (views FindWords and FindWordsAngled): the letter grid in "work" and,
// in "work2", the description whose bracketed words stand as letter boxes (TextWithMissingWords:
// a dash per letter, the first letter or the whole word as the task asks). A drag that spells a
// missing word, forwards or backwards, stays marked and fills every blank of that word; otherwise
// it is cleared. While the child drags, the enlarged-letter bubble stands over the last letter
// reached. A word found is typed into its boxes letter by letter (at once while a result is
// restored); the answer counts when the typing starts, and when it ends the description scrolls
// to a word still missing and the hints wait again. The description scrolls while the task runs.
// A straight-view word that no direction spells from its position refuses the task; a word of
// one letter keeps no cells (the letters hint passes it by, the hand shows a tile holding its
// letter) and is found by a tap.
// The found selections are saved ("first,last" per word, or the path's start, turns and end
// joined by "-" when angled, ";" between words) and restored.
class TaskFindWordsScript final : public WordsTaskScript
{
public:
    struct GridWord
    {
        // As the description gives it (shaped, upper case).
        std::u16string word;
        // As the grid spells it: base letters, upper case.
        std::u16string letters;
        std::vector<int> cells;
        bool found = false;
        // Found from the start: the angled stroke cannot draw it (Build).
        bool given = false;
    };

    void Update() override;
    void SaveResult() override;
    // The hand's demonstration drag, cut short, leaves no selection behind.
    void OnInterruptHelper() override;
    // The letters hint: the first letters of the words not yet found light up for 5 s.
    void StartTaskHintsEffect(float delay = 0.0f) override;
    bool IsFirstLettersShown() const { return firstLettersShown; }

    // The selection text is judged; true when it found a word.
    bool OnLetterGridSelection();
    const FindWordsLetterGrid& LetterGrid() const { return grid; }
    const std::vector<GridWord>& Words() const { return gridWords; }
    // The description with its letter boxes; null without a "work2" area.
    TextWithMissingWords* Description() const { return textWithMissingWords.Get(); }
    // A found word's letters are still being typed into its boxes.
    bool IsTyping() const;
    // The tiles of a straight-view word in `letters` (rows of cols letters) whose first letter
    // stands at (row, col), counted from 0 and not compared:
    // the first of the eight directions (along the row rising then falling, along the column
    // rising then falling, then the diagonals up-right, up-left, down-right, down-left) that
    // spells its other letters; empty for none or a word shorter than 2.
    static std::vector<int> CheckAllDirection(std::u16string_view letters, int rows, int cols, int row,
                                              int col, std::u16string_view word);
    // The light plate under the letter grid, half a padding beyond its cells: the lesson's picture
    // stays faintly seen without its shapes running between the letters.
    static constexpr engine::Color gridPlateColor{1.0f, 1.0f, 1.0f, 0.8f};
    // Room kept under the description of the default areas, in padding units.
    static constexpr float descriptionMargin = 3.0f;
    // The share of the grid's and the description's joint height that the description may take
    // to lay its lines larger than their least size, besides the room the grid's square cells
    // leave; its lines at their least size it always gets.
    static constexpr float descriptionShareMax = 0.25f;
    // How much narrower than its area the description is laid out, percent of the screen width:
    // the area's own padding across, 8 when it has none, at most 20.
    static float DescriptionPaddingX(const Task::Area& area);
    // At most this share of a wide window's width the description's lines run under the grid of
    // the default areas: across the whole window a sentence of a few words spread out thin, its
    // last word at the window's edge.
    static constexpr float descriptionMeasure = 0.66f;
    // DescriptionPaddingX, or under the grid of the default areas on a wide window the more that
    // keeps the lines to descriptionMeasure (percent of the screen width).
    float ShownDescriptionPaddingX(const Task::Area& area) const;
    // A found word's cells in the stored form.
    std::string SelectionCode(const std::vector<int>& cells) const;
    // The cells of a stored selection; empty when it does not fit the grid.
    std::vector<int> DecodeSelection(std::string_view code) const;

protected:
    bool Bind(Task& model) override;
    bool Build(std::vector<Task::Area>& areas) override;
    void LoadResult() override;
    void OnFrame() override;
    bool HandStep() override;

private:
    // The pending selection of the grid spells a word not found yet (forwards or backwards): it
    // is stored and the word found; otherwise it is cleared.
    bool Accept();
    // Types the word into its boxes (at once, or letter by letter); false without a blank for it.
    bool TypeWord(const GridWord& word, bool atOnce);
    void CheckAllCorrect(bool loading);
    void SetDescription(const Task::Area& area);
    void OnStartType();
    void OnEndType();
    engine::Routine ShowWordsFirstLetters();

    TaskFindWords* task = nullptr;
    FindWordsLetterGrid grid;
    // One entry per word to find: a word in several blanks is one word.
    std::vector<GridWord> gridWords;
    engine::Handle<TextWithMissingWords> textWithMissingWords;
    engine::RoutineHandle showWordsCoroutine;
    bool firstLettersShown = false;
    engine::Color letterItemColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color letterSelectItemColor{0.0f, 148.0f / 255.0f, 191.0f / 255.0f, 1.0f};
    engine::Color letterDoubleSelectItemColor{10.0f / 255.0f, 171.0f / 255.0f, 192.0f / 255.0f, 1.0f};
    engine::Color letterFontColor{0.1f, 0.1f, 0.1f, 1.0f};
    engine::Color letterHintColor{241.0f / 255.0f, 90.0f / 255.0f, 36.0f / 255.0f, 1.0f};
};

} // namespace pelluvia
