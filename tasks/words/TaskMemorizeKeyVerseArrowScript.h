#pragma once

#include "tasks/words/FindWordsLetterGrid.h"
#include "tasks/words/TaskMemorizeBaseScript.h"

#include <vector>

namespace pelluvia
{

// Key-verse memorising by directions: every letter of the verse (no spaces, no punctuation)
// runs along a snake path through a letter grid in "work2" (down the first column, up the
// second, ...), drawn as an arrow behind the cells. The child traces the verse's words in
// order with horizontal and vertical strokes; a stroke that spells the next word is accepted
// at once (the stroke ends there), the word takes its colour and its letters appear in the
// verse, one diamond each; a wrong stroke is undone with the failure sound.
class TaskMemorizeKeyVerseArrowScript final : public TaskMemorizeBaseScript
{
public:
    const FindWordsLetterGrid& LetterGrid() const { return grid; }
    // Path position k -> grid cell.
    const std::vector<int>& ArrowIndexes() const { return arrowIndxs; }
    // The grid cells of verse word w along the path.
    std::vector<int> WordCells(int word) const;
    // The snake mapping of a path of `length` letters on cols x rows (-1 beyond the path).
    static std::vector<int> SnakePath(int length, int cols, int rows);

protected:
    int BoardView() const override { return 2; }
    std::vector<engine::Object*> SetColoredButtonArea(engine::Object& area, engine::Vec2 size) override;
    void OnCreateVerseLetters() override;
    void OnFrame() override;
    bool HandStep() override;

private:
    void Recolour();
    bool CheckStroke(bool released);

    FindWordsLetterGrid grid;
    std::vector<int> arrowIndxs;
    std::vector<int> wordStarts;
    std::vector<bool> cellFound;
};

} // namespace pelluvia
