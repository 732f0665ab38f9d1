#pragma once

#include "tasks/words/FindWordsLetterGrid.h"
#include "tasks/words/TaskMemorizeBaseScript.h"

#include <random>
#include <vector>

namespace pelluvia
{

// Key-verse memorising in the letter grid (also the key-phrase task): a grid of letter tiles in
// "work2" hides the next few words of the verse, each as a straight run from the edge of a row
// or column, or such a run that turns once at a right angle, all its tiles in one colour. The
// child traces the next word of the verse along rows and columns; when it matches, its letters
// appear in the verse (one diamond each), its tiles take new letters and new words are written
// in. A word that fits nowhere is written after the grid is cleared, so the task never stalls.
class TaskMemorizeKeyVersePhraseScript final : public TaskMemorizeBaseScript
{
public:
    static constexpr int wordsAtOnce = 3;

    const FindWordsLetterGrid& LetterGrid() const { return grid; }
    // The placed tiles of verse word w in letter order (empty when not in the grid).
    std::vector<int> PlacedCells(int word) const;
    // A placement of `length` tiles on a free run of cols x rows (free[cell] true): a straight
    // run from an edge or one with one right-angle turn, or empty when none is found.
    static std::vector<int> FindPlacement(int length, int cols, int rows, const std::vector<bool>& free,
                                          std::mt19937& random);
    // Every tile free, the word along the rows back and forth from the top left.
    static std::vector<int> ForcedPlacement(int length, int cols, int rows);

protected:
    int BoardView() const override { return 3; }
    std::vector<engine::Object*> SetColoredButtonArea(engine::Object& area, engine::Vec2 size) override;
    void OnCreateVerseLetters() override;
    void OnFrame() override;
    bool HandStep() override;

private:
    void FillWords();
    void Place(int word, const std::vector<int>& cells);
    void Recolour();
    // Judges the released trace: the next word of the verse is found, anything else is cleared.
    void CheckStroke();
    char16_t RandomLetter();

    FindWordsLetterGrid grid;
    // Per tile the verse word written there (-1 none), and per word its tiles in letter order.
    std::vector<int> placedWord;
    std::vector<std::vector<int>> placedOrder;
    std::u16string alphabet;
    std::mt19937 random{std::random_device{}()};
};

} // namespace pelluvia
