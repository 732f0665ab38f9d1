#pragma once

#include "tasks/letters/LetterRowDrag.h"
#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Texture;
} // namespace engine

namespace pelluvia
{

class TaskUnjumble;
class WordRowScript2;

// The letters (and images) view of an unjumble task: each line of the text is a row of words
// whose letters are shuffled; the child drags letters sideways within a word until it reads
// right. Text in braces is shown solved. A word that becomes right turns its tiles; the task is
// done when every shuffled word is right. In the images view a word the model pictures shows
// its picture on a white card beside its row, or above it in a tall work area; a picture that
// does not load leaves its word without a card. The stored result holds every word's letters as
// they stand. Sizes are scene units.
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
    // The room each row keeps for the pictures of its words: `perRow` square cards `side` tiles
    // high, `above` the row's tiles (a tall work area) or before them in reading order, a half
    // tile apart; no pictures without a side.
    struct PictureRoom
    {
        // The space between a card and the next card or the row's tiles, in tiles.
        static constexpr float gap = 0.5f;
        float side = 0.0f;
        int perRow = 0;
        bool above = false;
        // The width of a row whose tiles take `tiles`, and the distance from a row to the next,
        // for tiles `letter` high with `spacingY` between rows.
        float Width(float tiles, float letter) const;
        float Pitch(float letter, float spacingY) const;
    };
    // The side of a word's picture card in tiles.
    static constexpr float pictureSide = 1.5f;
    static RowLayout LayOutRows(const std::vector<WordInfo>& infos, std::size_t lineCount, float width,
                                float height, float letter, engine::Vec2 spacing, float minLetter,
                                const PictureRoom& cardRoom);
    // The same for rows without pictures.
    static RowLayout LayOutRows(const std::vector<WordInfo>& infos, std::size_t lineCount, float width,
                                float height, float letter, engine::Vec2 spacing, float minLetter)
    {
        return LayOutRows(infos, lineCount, width, height, letter, spacing, minLetter, PictureRoom());
    }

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
    // The picture cards of the pictured words (the images view), owned by the work area.
    std::vector<engine::Object*> pictures;

protected:
    void CreateScreen() override;

private:
    void LoadResult();
    void SetAreas(std::vector<Task::Area>& areas);
    // Per word, the path of its picture in the model's images; empty for a word without one.
    std::vector<std::string> PicturePaths() const;
    // Builds the rows in the work area, with a card for each word whose `textures` entry (in
    // word order) is a loaded picture, then sets the task.
    void BuildRows(std::vector<std::shared_ptr<engine::Texture>> textures);
    void Check(WordRowScript2& row);
    engine::Routine EffectWordCorrect();

    // Word indices that were built shuffled (counted by CheckAllCorrect).
    std::vector<bool> shuffled;
    engine::Object* workArea = nullptr;
    engine::RoutineHandle effectCo;
};

} // namespace pelluvia
