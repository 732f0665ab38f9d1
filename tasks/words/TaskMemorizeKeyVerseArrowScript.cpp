/*
 * Lays the verse's letters on a snake path through a grid and turns finger strokes over that grid
 * into words written on the verse board. OnCreateVerseLetters fills wordStarts and arrowIndxs, and
 * WordCells joins the two into the grid cells of a word, on which colouring, judging, stars and
 * hand all rest. OnFrame feeds the pointer to the grid and hands a released stroke to CheckWord,
 * which queues an accepted word in pendingWords. EffectSetLetter empties that queue letter by
 * letter over time, while SaveResult empties it at once; both share pendingLetter and end a word
 * through FinishWord.
 */
#include "tasks/words/TaskMemorizeKeyVerseArrowScript.h"

#include "ui/widgets/TextByLetters.h"

#include "ui/widgets/MKVLetterScript.h"

#include "tasks/toolkit/TaskUtils.h"

#include "ui/widgets/PelSprite.h"

#include "app/LetterForms.h"
#include "app/PelluviaController.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/words/WordPalette.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/TextDirection.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pelluvia
{

// Position k lies in column k / rows; odd columns run upwards, so consecutive positions are always
// neighbours in the grid, which the arrow bars and straight strokes depend on. With 5 letters on 2
// columns and 3 rows the result is 0, 2, 4, 5, 3, -1; from right to left it is 1, 3, 5, 4, 2, -1.
std::vector<int> TaskMemorizeKeyVerseArrowScript::SnakePath(int length, int cols, int rows, bool rightToLeft)
{
    std::vector<int> path(static_cast<std::size_t>(cols * rows), -1);
    for (int k = 0; k < length && k < cols * rows; ++k)
    {
        const int c = k / rows;
        const int s = k % rows;
        path[static_cast<std::size_t>(k)] =
            (rightToLeft ? cols - 1 - c : c) + cols * (c % 2 == 0 ? s : rows - 1 - s);
    }
    return path;
}

std::vector<engine::Object*> TaskMemorizeKeyVerseArrowScript::SetColoredButtonArea(engine::Object&,
                                                                                   engine::Vec2)
{
    return {};
}

void TaskMemorizeKeyVerseArrowScript::OnCreateVerseLetters()
{
    // The path letters: the verse words' letters in reading order.
    std::u16string path;
    wordStarts.clear();
    for (const VerseWord& word : VerseWords())
    {
        // The offset is taken before the word is appended: words of 3 and 4 letters start at 0 and
        // 3.
        wordStarts.push_back(static_cast<int>(path.size()));
        path += word.text;
    }
    // At least 1, so an empty verse still gets one blank cell and the column count below never
    // becomes zero.
    const int n = std::max<int>(1, static_cast<int>(path.size()));
    engine::Object* area = work2 ? work2 : work;
    const engine::Vec2 size = SizeOf(area) * 0.92f;
    // The rows and columns that give the largest square cells.
    int bestRows = 1;
    float bestCell = 0.0f;
    for (int r = 1; r <= n; ++r)
    {
        // Rounded up so that all n letters fit. For 10 letters in 400 x 200, one row gives cells
        // of 40, two rows 80 and three rows about 67, so two rows win. On a tie the smaller row
        // count stays, as only a larger cell replaces the best.
        const int c = (n + r - 1) / r;
        const float cell = std::min(size.x / static_cast<float>(c), size.y / static_cast<float>(r));
        if (cell > bestCell)
        {
            bestCell = cell;
            bestRows = r;
        }
    }
    const int rows = bestRows;
    const int cols = (n + rows - 1) / rows;
    // An Arabic verse runs from the right, so its path starts in the rightmost column.
    arrowIndxs = SnakePath(n, cols, rows, engine::TextDirection::IsRightToLeft(path));
    // Cells past the end of the path keep a space; they belong to no word.
    std::u16string letters(static_cast<std::size_t>(rows * cols), u' ');
    for (int k = 0; k < static_cast<int>(path.size()); ++k)
        letters[static_cast<std::size_t>(arrowIndxs[static_cast<std::size_t>(k)])] =
            path[static_cast<std::size_t>(k)];
    grid.Build(*area, size, rows, letters, WordPalette::Neutral(), playAreaElementTextColor, true);
    grid.SetStraightRuns(true);
    // Every move of the finger counts on this grid.
    grid.SetDragThreshold(0.0f);
    // Indexed by grid cell, not by path position, so path positions must go through arrowIndxs
    // first.
    cellFound.assign(letters.size(), false);
    coloredLettersObjs.clear();
    for (int cell = 0; cell < rows * cols; ++cell)
        coloredLettersObjs.push_back(grid.Tile(cell));
    // The verse is read, not tapped.
    if (TextByLetters* verseBoard = Board()) verseBoard->isClickable = false;
    // The arrow: a thin bar between each pair of path neighbours, behind the cells.
    const float width = grid.CellSize() * 0.18f;
    for (int k = 0; k + 1 < static_cast<int>(path.size()); ++k)
    {
        // Both centres are converted to the grid object's local space because the bar is its child
        // and is placed by local position.
        const engine::Vec3 a = grid.GridObject()->InverseTransformPoint(
            grid.CellPosition(arrowIndxs[static_cast<std::size_t>(k)]));
        const engine::Vec3 b = grid.GridObject()->InverseTransformPoint(
            grid.CellPosition(arrowIndxs[static_cast<std::size_t>(k + 1)]));
        // Path neighbours share either a column or a row; the half unit absorbs rounding. Each bar
        // is longer than the distance by one width, half a width past either centre, so two bars
        // meeting at a turn fill the corner: centres 50 apart with a width of 9 give a bar of 59.
        const bool vertical = std::abs(a.x - b.x) < 0.5f;
        const engine::Vec2 bar = vertical ? engine::Vec2{width, std::abs(a.y - b.y) + width}
                                          : engine::Vec2{std::abs(a.x - b.x) + width, width};
        if (engine::Object* piece = WordTiles::Tile(*grid.GridObject(), "Arrow_line", bar, u"",
                                                    playAreaElementColor, playAreaElementColor))
            piece->SetLocalPosition({(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, 1.0f});
    }
    // Words restored as found show in their colour.
    for (int w = 0; w < static_cast<int>(VerseWords().size()); ++w)
        if (WordFound(w))
            for (int cell : WordCells(w))
                cellFound[static_cast<std::size_t>(cell)] = true;
    Recolour();
}

// An index outside the verse gives an empty list, so callers can pass -1 from NextWord or
// WordOfCell without a test of their own.
std::vector<int> TaskMemorizeKeyVerseArrowScript::WordCells(int word) const
{
    std::vector<int> cells;
    if (word < 0 || word >= static_cast<int>(wordStarts.size())) return cells;
    const int length = static_cast<int>(VerseWords()[static_cast<std::size_t>(word)].text.size());
    for (int k = 0; k < length; ++k)
        cells.push_back(arrowIndxs[static_cast<std::size_t>(wordStarts[static_cast<std::size_t>(word)] + k)]);
    return cells;
}

// Repaints the whole grid from cellFound and the current selection and keeps no colour state
// itself. Undoing a stroke is therefore clearing the selection and calling this again.
void TaskMemorizeKeyVerseArrowScript::Recolour()
{
    std::vector<int> wordOf(cellFound.size(), -1);
    for (int w = 0; w < static_cast<int>(wordStarts.size()); ++w)
        for (int cell : WordCells(w))
            wordOf[static_cast<std::size_t>(cell)] = w;
    const std::vector<int>& stroke = grid.Selection();
    for (int cell = 0; cell < static_cast<int>(cellFound.size()); ++cell)
    {
        const bool lit = cellFound[static_cast<std::size_t>(cell)] ||
                         std::find(stroke.begin(), stroke.end(), cell) != stroke.end();
        grid.SetColor(cell, lit ? WordPalette::Word(wordOf[static_cast<std::size_t>(cell)])
                                : WordPalette::Neutral());
    }
}

// The path visits a cell at most once, so no cell belongs to two words and the first match is the
// answer.
int TaskMemorizeKeyVerseArrowScript::WordOfCell(int cell) const
{
    for (int w = 0; w < static_cast<int>(wordStarts.size()); ++w)
    {
        const std::vector<int> cells = WordCells(w);
        if (std::find(cells.begin(), cells.end(), cell) != cells.end()) return w;
    }
    return -1;
}

bool TaskMemorizeKeyVerseArrowScript::CheckWord()
{
    // A copy, because the selection is cleared on the next line while the judging still needs its
    // cells.
    const std::vector<int> stroke = grid.Selection();
    grid.Clear();
    if (stroke.empty()) return false;
    // The word of the stroke's first cell, traced by the leading cells that belong to it; cells
    // past its length are let go.
    const int word = WordOfCell(stroke.front());
    const std::vector<int> cells = WordCells(word);
    std::u16string traced;
    // Stops at the word's length or at the first cell of another word. If the next word is GOD,
    // tracing G, O, D and one cell more still gives GOD, while G, O alone is too short and fails.
    // Letters are compared, not cells, so a word such as NOON can also be traced from its last
    // letter.
    for (std::size_t k = 0; k < stroke.size() && k < cells.size() && WordOfCell(stroke[k]) == word; ++k)
        traced.push_back(grid.Letters()[static_cast<std::size_t>(stroke[k])]);
    // The grid holds base letters, the verse its letters as shaped.
    const bool accepted =
        word >= 0 && word == NextWord() && !queued.contains(word) &&
        LetterForms::Base(traced) == LetterForms::Base(VerseWords()[static_cast<std::size_t>(word)].text);
    if (!accepted)
    {
        ClickSounds::Play(ClickSound::Failure);
        Recolour();
        FlyStarsToNextWord();
        return false;
    }
    for (int cell : cells)
        cellFound[static_cast<std::size_t>(cell)] = true;
    ClickSounds::Play(ClickSound::XylophoneNote);
    Recolour();
    queued.insert(word);
    pendingWords.push_back(word);
    // A routine already running picks up the new word in its own loop. A second one would work on
    // the same queue and the same pendingLetter.
    if (!letterFlowCo.IsRunning()) letterFlowCo = StartRoutine(EffectSetLetter());
    return true;
}

// The word stays at the front of the queue, and its progress in a member, until all its letters
// are set, so that SaveResult can take over a word cut off halfway.
engine::Routine TaskMemorizeKeyVerseArrowScript::EffectSetLetter()
{
    while (!pendingWords.empty())
    {
        const int word = pendingWords.front();
        const std::vector<int> cells = WordCells(word);
        for (; pendingLetter < WordLength(word); ++pendingLetter)
        {
            // The "+1" rises from the letter's grid cell.
            std::optional<engine::Vec3> from;
            if (pendingLetter < cells.size()) from = grid.CellPosition(cells[pendingLetter]);
            MarkWordLetter(word, pendingLetter, true, from);
            co_await engine::WaitSeconds(letterSeconds);
        }
        FinishWord();
    }
    letterFlowCo = {};
}

void TaskMemorizeKeyVerseArrowScript::FinishWord()
{
    pendingWords.pop_front();
    // Must be back at zero before the next word is begun, or that word's first letters would be
    // skipped.
    pendingLetter = 0;
    CheckAllWords(false);
}

void TaskMemorizeKeyVerseArrowScript::SaveResult()
{
    // Letters still on their way are set at once, one diamond each, without flights.
    letterFlowCo.Stop();
    letterFlowCo = {};
    while (!pendingWords.empty())
    {
        const int word = pendingWords.front();
        for (; pendingLetter < WordLength(word); ++pendingLetter)
            MarkWordLetter(word, pendingLetter, false);
        FinishWord();
    }
    TaskMemorizeBaseScript::SaveResult();
}

void TaskMemorizeKeyVerseArrowScript::FlyStarsToNextWord()
{
    std::vector<engine::Vec3> points;
    for (int cell : WordCells(NextWord()))
        points.push_back(grid.CellPosition(cell));
    trail.Fly(*this, std::move(points));
}

void TaskMemorizeKeyVerseArrowScript::OnFrame()
{
    const FindWordsLetterGrid::Stroke stroke =
        grid.Track(PointerWorld(), InputS::GetMouseButtonDown(0), InputS::GetMouseButton(0),
                   InputS::GetMouseButtonUp(0));
    if (stroke == FindWordsLetterGrid::Stroke::None) return;
    // A stroke that starts on a word already found does nothing.
    if (stroke == FindWordsLetterGrid::Stroke::Changed && grid.Selection().size() == 1 &&
        cellFound[static_cast<std::size_t>(grid.Selection().front())])
    {
        // The finger is still down, so the drag is ended along with the selection. Just the first
        // cell is tested: a stroke begun elsewhere may run over found cells.
        grid.Clear();
        grid.EndDrag();
        return;
    }
    if (stroke == FindWordsLetterGrid::Stroke::Released)
    {
        // Put away before the judging, so the letters shown while tracing are hidden before an
        // accepted word starts to flow into the verse.
        Magnify(-1, 0);
        CheckWord();
    }
    else
    {
        Recolour();
        // The magnifier follows the stroke over the letters of the verse's next word.
        const std::vector<int>& cells = grid.Selection();
        const int next = NextWord();
        const std::vector<int> wordCells = WordCells(next);
        // Index within the next word of the cell the stroke reached last: with word cells 2, 5, 8
        // and a stroke over 2, 5 it is 1.
        int letter = -1;
        if (!cells.empty())
            for (std::size_t k = 0; k < wordCells.size(); ++k)
                if (wordCells[k] == cells.back()) letter = static_cast<int>(k);
        // Off the next word nothing is called and the magnifier stays on the last letter it
        // showed; an empty selection hides it. The max keeps -1 from turning into a huge unsigned
        // index.
        if (letter >= 0 || cells.empty())
            Magnify(letter >= 0 ? next : -1, static_cast<std::size_t>(std::max(letter, 0)));
    }
}

engine::Object* TaskMemorizeKeyVerseArrowScript::VerseLetter(int word, std::size_t k) const
{
    return word >= 0 && k < WordLength(word) ? Cell(VerseWords()[static_cast<std::size_t>(word)].cells[k])
                                             : nullptr;
}

void TaskMemorizeKeyVerseArrowScript::Magnify(int word, std::size_t k)
{
    engine::Object* target = VerseLetter(word, k);
    engine::Object* previous = magnified.Get();
    // The old letter gets its scale back before magnifiedRestScale is overwritten below. This also
    // covers hiding, where target is null.
    if (previous && previous != target) previous->SetLocalScale(magnifiedRestScale);
    engine::Object* lens = magnifierObj.Get();
    TextByLetters* verseBoard = Board();
    if (!target)
    {
        // The letters shown while tracing hide again; a found word's come back as they flow in.
        for (const engine::Handle<engine::Object>& handle : tracedLetters)
            if (engine::Object* letter = handle.Get())
                if (const auto* cell = letter->GetComponent<MKVLetterScript>();
                    cell && !cell->isMarked && verseBoard)
                    verseBoard->SetCharacterVisible(*letter, false, cell->text,
                                                    engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
        tracedLetters.clear();
        magnified = {};
        if (lens) lens->SetActive(false);
        return;
    }
    // The traced letter shows in black.
    if (const auto* cell = target->GetComponent<MKVLetterScript>(); cell && !cell->isMarked && verseBoard)
    {
        verseBoard->SetCharacterVisible(*target, true, cell->text, engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
        tracedLetters.emplace_back(target);
    }
    // Just on a change of letter: repeated calls on the same one would store the grown scale as
    // the resting one and enlarge it again, 1.3 and then 1.69 times.
    if (previous != target)
    {
        magnifiedRestScale = target->LocalScale();
        target->SetLocalScale(magnifiedRestScale * magnifyScale);
        magnified = engine::Handle<engine::Object>(target);
    }
    // Built once and then reused, so its size comes from the first letter traced. A letter 60 high
    // gives a sprite of 120, shown at half scale.
    if (!lens)
    {
        const float size = 2.0f * TaskUtils::AreaSize(*target).y;
        PelSprite* sprite =
            PelSprite::CreateSpriteFromTexture("Magnifier", &GetObject(), {size, size},
                                               std::shared_ptr<engine::Texture>{}, false, false, size / 2.0f);
        if (!sprite) return;
        sprite->SetColor(engine::Color{0.55f, 0.75f, 1.0f, 0.45f});
        sprite->GetObject().SetLocalScale(engine::Vec3{0.5f, 0.5f, 1.0f});
        magnifierObj = engine::Handle<engine::Object>(&sprite->GetObject());
        lens = &sprite->GetObject();
    }
    lens->SetActive(true);
    const engine::Vec3 at = target->Position();
    lens->SetPosition({at.x, at.y, at.z - 10.0f});
}

// The hand traces the same cells the child has to, centre by centre in path order; with no word
// left it is stopped.
bool TaskMemorizeKeyVerseArrowScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    const int next = NextWord();
    if (next < 0)
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    if (!hand) return true;
    std::vector<engine::Vec3> path;
    for (int cell : WordCells(next))
        path.push_back(grid.CellPosition(cell));
    hand->AnimHelperPath(path, true, HandHelper::LessIfTest(0.35f));
    return true;
}

} // namespace pelluvia
