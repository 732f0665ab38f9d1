#pragma once

#include "tasks/words/FindWordsLetterGrid.h"
#include "tasks/words/StarTrail.h"
#include "tasks/words/TaskMemorizeBaseScript.h"
#include "tasks/words/WordPalette.h"

#include "engine/core/RoutineHandle.h"

#include <deque>
#include <random>
#include <set>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Key-verse memorising in the letter grid (also the key-phrase task): a grid of letter tiles in
// "work2" hides the next few words of the verse among tiles of every colour, each as a straight
// run from the first tile of a row or column, or such a run that turns once at a right angle, all
// its tiles in one colour. The
// child traces the current word of the verse along rows and columns (the tile under the finger
// grows and the enlarged-letter bubble shows its letter); when it matches, a copy of
// each tile flies into the verse in flySeconds (one diamond per letter at once), the used tiles
// take new letters, and once the letters have landed new words are written in. The words are
// written in verse order: three when the task runs (from the first not found), then one for
// each word moved into the verse; a word that finds no room waits for the next turn, and a
// current word that lost tiles to a trace is written anew. While letters fly the word after the
// current one is taken too, so words chain. A word of the verse still to find but not the one
// wanted shakes its tiles; a trace that is no such word plays the failure sound, blinks the
// current word and sends a trail of stars along its tiles. A current word that fits nowhere is
// written after the grid is cleared, so the task never stalls. Leaving sets the letters still on
// their way at once.
class TaskMemorizeKeyVersePhraseScript final : public TaskMemorizeBaseScript
{
public:
    static constexpr int wordsAtOnce = 3;
    static constexpr int maxGridSide = 12;
    static constexpr int minRows = 3;
    static constexpr int gridTiles = 30;
    static constexpr float flySeconds = 1.0f;
    // A launched tile goes back to its size this long after its copy leaves.
    static constexpr float scaleBackDelay = 0.3f;
    // The shake of a wrong word's tiles: seconds, and degrees about x, y and z.
    static constexpr float shakeSeconds = 1.0f;
    static constexpr engine::Vec3 shakeStrength{35.0f, 35.0f, 90.0f};
    // A found letter's "+1": its height and the height of a tile's letter, which the "+1" keeps
    // off, as shares of the tiles' pitch.
    static constexpr float diamondShare = 0.4f;
    static constexpr float glyphShare = 0.5f;
    // How much the tile under the finger grows.
    static constexpr float fingerScale = 1.35f;
    // The blink of the current word: blinks of 0.1 s in the resting colour, 0.1 s yellow.
    static constexpr int blinkCount = 4;
    static constexpr float blinkSeconds = 0.1f;
    // The hand's traces over a word without and with a turn: targets 1, 2 (and 3) are its first
    // tile, the corner or last tile (and the last tile). A word of one letter is traced as one
    // without a turn that ends where it starts.
    static constexpr std::string_view handTwoPoints =
        "move1(1.0);down(0.5);move2(1.0);upreal(0.5);pause(0.5);move1(1.0);pause(0.3);upfake(0.1);";
    static constexpr std::string_view handThreePoints =
        "move1(1.0);down(0.5);move2(0.5);move3(0.3);upreal(0.5);"
        "pause(0.5);move2(0.3);move1(0.5);pause(0.3);upfake(0.1);";

    void SaveResult() override;
    // The hand's demonstration, cut short, leaves no trace, no tile grown and no enlarged letter.
    void OnInterruptHelper() override;
    // Copies of the tiles fly into the verse.
    bool IsMovingLetters() const { return effectSetLetterCo.IsRunning(); }
    // The word the child is to trace now: the word taken last while letters fly, else the first
    // word not found.
    int CurrentWord() const;
    bool IsBlinking() const { return effectCoroutine.IsRunning(); }
    CustomParticles* Trail() const { return trail.Particles(); }
    // The tiles the hand and the star trail go through for word w: its first tile, the corner
    // when it turns, its last tile; empty when the word is not in the grid.
    std::vector<int> HelperPoints(int word) const;

    const FindWordsLetterGrid& LetterGrid() const { return grid; }
    // The next word to be written into the grid in verse order.
    int IdxFillWord() const { return idxFillWord; }
    // The placed tiles of verse word w in letter order (empty when not in the grid).
    std::vector<int> PlacedCells(int word) const;
    // A placement of `length` tiles on cols x rows whose free tiles are free[cell]: a run from the
    // first tile of a row or column, or such a run that, blocked, turns once at its last tile
    // into the crossing line (towards higher line numbers first). Four rounds: straight runs in
    // the direction isRowCheck names (true: rows), straight runs across, turning runs across,
    // turning runs in the first direction, each round from a random line on; up to cols + rows
    // + 1 searches. isRowCheck then names the direction across the found word's line, or is
    // switched when nothing was found (empty).
    // A right-to-left word (rightToLeft) is placed the same way on the grid mirrored left to
    // right: its rows run from their rightmost tile.
    static std::vector<int> FindPlacement(int length, int cols, int rows, const std::vector<bool>& free,
                                          bool& isRowCheck, std::mt19937& random, bool rightToLeft = false);
    // Columns and rows (x, y) of the grid: 5 rows and as many columns as the longest piece of the
    // verse has characters (5 to 8), both grown by one until that piece fits down a column and
    // along a row (columns + rows at least wordLengthMax + 2) or a side reaches maxGridSide (a
    // longer word is written after the grid is cleared).
    static engine::Vec2 GridSize(int wordLengthMax);
    // The grid's columns and rows (x, y) for a box (scene units): gridTiles tiles (the longest
    // piece's length when longer; GridSize's count when that is fewer, or when no shape of fewer
    // keeps columns + rows as GridSize ensures), in the shape that makes them largest (from
    // minRows rows on, more rows only when that makes the tiles over 5 % larger).
    static engine::Vec2 GridShape(int wordLengthMax, engine::Vec2 box);
    // Every tile free, the word along the rows back and forth from the top left (top right for
    // a right-to-left word).
    static std::vector<int> ForcedPlacement(int length, int cols, int rows, bool rightToLeft = false);

protected:
    int BoardView() const override { return 3; }
    bool IsIdle() const override { return !IsMovingLetters(); }
    std::vector<engine::Object*> SetColoredButtonArea(engine::Object& area, engine::Vec2 size) override;
    void OnCreateVerseLetters() override;
    // The fly-in, then three words written into the grid.
    void OnRunTask() override;
    // The verse cells of the current word take white (isDefColor) or yellow.
    void MarkCurrentItem(bool isDefColor) override;
    void OnFrame() override;
    bool HandStep() override;

private:
    // Writes word idxWordForce anew (forced: idxFillWord stays), or with -1 the next word in
    // order (idxFillWord moves on once it is written). Forcing the next word in order writes it
    // and the word after it in order.
    void FillNewWordInGrid(int idxWordForce);
    void WriteWord(int word, bool forced);
    // After the taken words are set: a current word short of tiles is written anew, then one
    // new word for each word set.
    void FillAfterMoving(int moved);
    void Place(int word, const std::vector<int>& cells);
    void Recolour();
    // Judges the released trace: the current word (or while letters fly the word after it) is
    // taken, another word still to find shakes, anything else is a miss.
    void CheckWord();
    engine::Routine EffectSetLetter();
    // One diamond for the letter of tile `cell`, its "+1" clear of the letters.
    void LetterDiamond(int cell);
    // The letters of a taken word stand in the verse.
    void SetWordLetters(int word);
    engine::Routine EffectBlinkColor();
    // The tile under the finger grows to fingerScale, the one before goes back in `steps` steps.
    void SetFingerTile(int cell, int steps);
    void FlyStarsToPath();
    char16_t RandomLetter();
    // One of the first `colours` colours drawn from the word palette (WordPalette::Drawn).
    int RandomColour(int colours = WordPalette::count);

    FindWordsLetterGrid grid;
    // Per tile the verse word written there (-1 none), and per word its tiles in letter order.
    std::vector<int> placedWord;
    std::vector<std::vector<int>> placedOrder;
    // Per tile its resting colour in the word palette.
    std::vector<int> tileColour;
    std::u16string alphabet;
    std::mt19937 random{std::random_device{}()};
    // The direction the next word tries first (true: along a row).
    bool isRowCheck = true;
    int idxFillWord = 0;
    // Taken words whose letters are still to fly into the verse (first the oldest), each with
    // its traced tiles; the words taken and not yet set.
    struct GroupCells
    {
        int word = -1;
        std::vector<int> tmpCells;
    };
    std::deque<GroupCells> groupCells;
    std::set<int> taken;
    // The word taken last, -1 when none waits for its letters.
    int takenWord = -1;
    engine::RoutineHandle effectSetLetterCo;
    engine::RoutineHandle effectCoroutine;
    StarTrail trail;
    // The tile under the finger, -1 for none.
    int fingerCell = -1;
};

} // namespace pelluvia
