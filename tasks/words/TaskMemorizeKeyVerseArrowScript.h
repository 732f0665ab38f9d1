#pragma once

#include "tasks/words/FindWordsLetterGrid.h"
#include "tasks/words/StarTrail.h"
#include "tasks/words/TaskMemorizeBaseScript.h"

#include "engine/core/Handle.h"
#include "engine/core/RoutineHandle.h"

#include <deque>
#include <set>
#include <vector>

namespace pelluvia
{

// Key-verse memorising by directions: every letter of the verse (no spaces, no punctuation)
// runs along a snake path through a letter grid in "work2" (down the first column, up the
// second, ...), drawn as an arrow behind the cells. The child traces the verse's words in
// order with horizontal and vertical strokes (a jump along a row or column takes the cells
// between; going back over the stroke cuts it back). On release a stroke whose leading cells
// spell the next word is accepted (cells past the word are let go): the word takes its colour
// and its letters move into the verse one by one, letterSeconds apart, one diamond each; any
// other stroke, one cell too, is undone with the failure sound and a trail of stars shows where
// the next word lies. Leaving sets the letters still on their way at once.
class TaskMemorizeKeyVerseArrowScript final : public TaskMemorizeBaseScript
{
public:
    static constexpr float letterSeconds = 0.1f;
    // How much the traced verse letter grows under the magnifier.
    static constexpr float magnifyScale = 1.3f;

    void SaveResult() override;
    // The star trail of a wrong stroke, null until the first.
    CustomParticles* Trail() const { return trail.Particles(); }
    // The magnifier over the traced verse letter (built at the first stroke, active during one).
    engine::Object* Magnifier() const { return magnifierObj.Get(); }
    // The verse board's object of letter k of verse word `word` (null beyond the words).
    engine::Object* VerseLetter(int word, std::size_t k) const;
    const FindWordsLetterGrid& LetterGrid() const { return grid; }
    // Path position k -> grid cell.
    const std::vector<int>& ArrowIndexes() const { return arrowIndxs; }
    // The grid cells of verse word w along the path.
    std::vector<int> WordCells(int word) const;
    // The snake mapping of a path of `length` letters on cols x rows (-1 beyond the path); a
    // right-to-left path starts in the rightmost column.
    static std::vector<int> SnakePath(int length, int cols, int rows, bool rightToLeft = false);

protected:
    int BoardView() const override { return 2; }
    std::vector<engine::Object*> SetColoredButtonArea(engine::Object& area, engine::Vec2 size) override;
    void OnCreateVerseLetters() override;
    void OnFrame() override;
    bool HandStep() override;

private:
    void Recolour();
    // The word whose path holds the cell, -1 for none.
    int WordOfCell(int cell) const;
    // Judges the released stroke; true when it found the next word.
    bool CheckWord();
    engine::Routine EffectSetLetter();
    // The word at the queue's front has all its letters: it leaves the queue.
    void FinishWord();
    void FlyStarsToNextWord();
    // The magnifier, 10 units in front, over letter k of the verse word (its letter shown in
    // black and grown magnifyScale times, the one before back to its resting scale); word -1
    // hides it and the letters shown during the stroke that are not found.
    void Magnify(int word, std::size_t k);

    FindWordsLetterGrid grid;
    std::vector<int> arrowIndxs;
    std::vector<int> wordStarts;
    std::vector<bool> cellFound;
    // Found words whose letters are still moving into the verse, oldest first; the next letter
    // of the first.
    std::deque<int> pendingWords;
    std::set<int> queued;
    std::size_t pendingLetter = 0;
    engine::RoutineHandle letterFlowCo;
    StarTrail trail;
    engine::Handle<engine::Object> magnifierObj;
    engine::Handle<engine::Object> magnified;
    engine::Vec3 magnifiedRestScale{1.0f};
    // Verse letters shown in black during the stroke.
    std::vector<engine::Handle<engine::Object>> tracedLetters;
};

} // namespace pelluvia
