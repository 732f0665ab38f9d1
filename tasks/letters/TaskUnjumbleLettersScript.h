#pragma once

#include "tasks/letters/LetterRowDrag.h"
#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

class TaskUnjumble;
class WordRowScript2;

// The letters (and images) view of an unjumble task: each line of the text is a row of words
// whose letters are shuffled; the child drags letters sideways within a word until it reads
// right. Text in braces is shown solved. A word that becomes right turns its tiles; the task is
// done when every shuffled word is right. The stored result holds every word's letters as they
// stand. Sizes are scene units.
class TaskUnjumbleLettersScript final : public LetterTaskScreen
{
public:
    struct WordInfo
    {
        std::u16string word;
        int rowIdx = 0;
        // The current arrangement; empty for a word shown solved.
        std::optional<std::u16string> wordRes;
    };

    // The words of the lines: braces (which may span lines) give solved words, every other
    // space-separated piece a word to sort.
    static std::vector<WordInfo> ReadWords(const std::vector<std::u16string>& lines);

    // Where the words stand: the row of each word (in `infos` order), the rows, the widest
    // row's characters (a space between words counts as one) and the tile scale.
    struct RowLayout
    {
        std::vector<int> rowOfWord;
        int rows = 1;
        std::size_t columns = 1;
        float scale = 1.0f;
    };
    // Lays the words of `lineCount` lines out in `width` x `height` (scene units) for tiles of
    // `letter` at scale 1 with `spacing` (x between tiles, y between rows); the scale is at most
    // 2. Each line is one row while its tiles are at least `minLetter` high; a line too long for
    // that wraps at its words into the rows that give the biggest tiles.
    // The least tile height of a line kept in one row, as a share of the window's shorter
    // side: smaller tiles read as a strip of beads across a wide window, with only the gaps
    // to tell its words apart, so such a line wraps (a three-word line of twelve letters does).
    static constexpr float minTileShare = 0.13f;
    static RowLayout LayOutRows(const std::vector<WordInfo>& infos, std::size_t lineCount, float width,
                                float height, float letter, engine::Vec2 spacing, float minLetter);

    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    // The framework's pause (the task voice-over and the finish effects rest too).
    void SetPause(bool value) override { TaskScript::SetPause(value); }
    void SaveResult() override;

    // Counts the right words and reports them; true when every shuffled word is right.
    bool CheckAllCorrect(bool isLoad);

    TaskUnjumble* task = nullptr;
    std::vector<std::u16string> lines;
    std::vector<WordInfo> wordsInfo;
    std::vector<WordRowScript2*> wordObjs;
    LetterRowDrag drag;
    float letterHeight = 0.0f;

protected:
    void CreateScreen() override;

private:
    void LoadResult();
    void SetAreas(std::vector<Task::Area>& areas);
    void Check(WordRowScript2& row);
    engine::Routine EffectWordCorrect();

    // Word indices that were built shuffled (counted by CheckAllCorrect).
    std::vector<bool> shuffled;
    engine::RoutineHandle effectCo;
};

} // namespace pelluvia
