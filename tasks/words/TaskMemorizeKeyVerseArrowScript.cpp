#include "tasks/words/TaskMemorizeKeyVerseArrowScript.h"

#include "tasks/framework/HandHelper.h"
#include "tasks/words/WordPalette.h"
#include "tasks/words/WordTiles.h"
#include "ui/ClickSounds.h"
#include "ui/InputS.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

std::vector<int> TaskMemorizeKeyVerseArrowScript::SnakePath(int length, int cols, int rows)
{
    std::vector<int> path(static_cast<std::size_t>(cols * rows), -1);
    for (int k = 0; k < length && k < cols * rows; ++k)
    {
        const int c = k / rows;
        const int s = k % rows;
        path[static_cast<std::size_t>(k)] = c + cols * (c % 2 == 0 ? s : rows - 1 - s);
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
        wordStarts.push_back(static_cast<int>(path.size()));
        path += word.text;
    }
    const int n = std::max<int>(1, static_cast<int>(path.size()));
    engine::Object* area = work2 ? work2 : work;
    const engine::Vec2 size = SizeOf(area) * 0.92f;
    // The rows and columns that give the largest square cells.
    int bestRows = 1;
    float bestCell = 0.0f;
    for (int r = 1; r <= n; ++r)
    {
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
    arrowIndxs = SnakePath(n, cols, rows);
    std::u16string letters(static_cast<std::size_t>(rows * cols), u' ');
    for (int k = 0; k < static_cast<int>(path.size()); ++k)
        letters[static_cast<std::size_t>(arrowIndxs[static_cast<std::size_t>(k)])] =
            path[static_cast<std::size_t>(k)];
    grid.Build(*area, size, rows, cols, letters, WordPalette::Neutral(), playAreaElementTextColor, true);
    cellFound.assign(letters.size(), false);
    // The arrow: a thin bar between each pair of path neighbours, behind the cells.
    const float width = grid.CellSize() * 0.18f;
    for (int k = 0; k + 1 < static_cast<int>(path.size()); ++k)
    {
        const engine::Vec3 a = grid.GridObject()->InverseTransformPoint(
            grid.CellPosition(arrowIndxs[static_cast<std::size_t>(k)]));
        const engine::Vec3 b = grid.GridObject()->InverseTransformPoint(
            grid.CellPosition(arrowIndxs[static_cast<std::size_t>(k + 1)]));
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

std::vector<int> TaskMemorizeKeyVerseArrowScript::WordCells(int word) const
{
    std::vector<int> cells;
    if (word < 0 || word >= static_cast<int>(wordStarts.size())) return cells;
    const int length = static_cast<int>(VerseWords()[static_cast<std::size_t>(word)].text.size());
    for (int k = 0; k < length; ++k)
        cells.push_back(arrowIndxs[static_cast<std::size_t>(wordStarts[static_cast<std::size_t>(word)] + k)]);
    return cells;
}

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

bool TaskMemorizeKeyVerseArrowScript::CheckStroke(bool released)
{
    const int next = NextWord();
    const std::vector<int> stroke = grid.Selection();
    if (next >= 0 && stroke == WordCells(next))
    {
        // Accepted: the stroke ends with its word, so a later release cannot undo it.
        grid.Clear();
        for (int cell : stroke)
            cellFound[static_cast<std::size_t>(cell)] = true;
        ClickSounds::Play(ClickSound::XylophoneNote);
        MarkWordFound(next, true);
        Recolour();
        CheckAllWords(false);
        SaveResult();
        return true;
    }
    if (released)
    {
        if (stroke.size() > 1) ClickSounds::Play(ClickSound::Failure);
        grid.Clear();
        Recolour();
    }
    return false;
}

void TaskMemorizeKeyVerseArrowScript::OnFrame()
{
    const FindWordsLetterGrid::Stroke stroke =
        grid.Track(PointerWorld(), InputS::GetMouseButtonDown(0), InputS::GetMouseButton(0),
                   InputS::GetMouseButtonUp(0));
    if (stroke == FindWordsLetterGrid::Stroke::None) return;
    // A stroke may not start on a word already found.
    if (grid.Selection().size() == 1 && cellFound[static_cast<std::size_t>(grid.Selection().front())])
        grid.Clear();
    const bool released = stroke == FindWordsLetterGrid::Stroke::Released;
    if (!released) Recolour();
    CheckStroke(released);
}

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
