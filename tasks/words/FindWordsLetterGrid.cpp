#include "tasks/words/FindWordsLetterGrid.h"

#include "tasks/words/WordTiles.h"
#include "ui/widgets/LetterZoom.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pelluvia
{

bool FindWordsLetterGrid::Build(engine::Object& area, engine::Vec2 size, int rowCount, int colCount,
                                std::u16string_view text, const engine::Color& bg, const engine::Color& fg,
                                bool isAngled)
{
    if (rowCount < 1 || colCount < 1 || rowCount > maxSide || colCount > maxSide) return false;
    rows = rowCount;
    cols = colCount;
    angled = isAngled;
    letters = std::u16string(text.substr(0, static_cast<std::size_t>(rows * cols)));
    letters.resize(static_cast<std::size_t>(rows * cols), u' ');
    cellSize = std::min(size.x / static_cast<float>(cols), size.y / static_cast<float>(rows));
    gridObj = &area.GetWorld().CreateObject("GridArea", &area);
    gridObj->SetLocalPosition({0.0f, 0.0f, -1.0f});
    tiles.assign(letters.size(), nullptr);
    const float side = cellSize * 0.9f;
    for (int cell = 0; cell < rows * cols; ++cell)
    {
        const char16_t letter = letters[static_cast<std::size_t>(cell)];
        if (letter == u' ') continue;
        engine::Object* tile = WordTiles::Tile(*gridObj, "letter_" + std::to_string(cell), {side, side},
                                               std::u16string(1, letter), bg, fg, 0.0f);
        if (!tile) continue;
        const float x = (static_cast<float>(cell % cols) - static_cast<float>(cols - 1) / 2.0f) * cellSize;
        const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(cell / cols)) * cellSize;
        tile->SetLocalPosition({x, y, -1.0f});
        tiles[static_cast<std::size_t>(cell)] = tile;
    }
    return true;
}

engine::Object* FindWordsLetterGrid::Tile(int cell) const
{
    if (cell < 0 || cell >= static_cast<int>(tiles.size())) return nullptr;
    return tiles[static_cast<std::size_t>(cell)];
}

engine::Vec3 FindWordsLetterGrid::CellPosition(int cell) const
{
    if (!gridObj || cols == 0) return engine::Vec3(0.0f);
    const float x = (static_cast<float>(cell % cols) - static_cast<float>(cols - 1) / 2.0f) * cellSize;
    const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(cell / cols)) * cellSize;
    return gridObj->TransformPoint({x, y, -1.0f});
}

int FindWordsLetterGrid::CellAt(engine::Vec3 world, float share) const
{
    if (!gridObj || cellSize <= 0.0f) return -1;
    const engine::Vec3 local = gridObj->InverseTransformPoint(world);
    const float fc = local.x / cellSize + static_cast<float>(cols - 1) / 2.0f;
    const float fr = static_cast<float>(rows - 1) / 2.0f - local.y / cellSize;
    const int c = static_cast<int>(std::lround(fc));
    const int r = static_cast<int>(std::lround(fr));
    if (c < 0 || r < 0 || c >= cols || r >= rows) return -1;
    if (std::abs(fc - static_cast<float>(c)) > share / 2.0f ||
        std::abs(fr - static_cast<float>(r)) > share / 2.0f)
        return -1;
    return r * cols + c;
}

std::vector<int> FindWordsLetterGrid::Line(int from, int to) const
{
    const int dr = to / cols - from / cols;
    const int dc = to % cols - from % cols;
    if (dr != 0 && dc != 0 && std::abs(dr) != std::abs(dc)) return {};
    const int steps = std::max(std::abs(dr), std::abs(dc));
    const int sr = dr == 0 ? 0 : dr / std::abs(dr);
    const int sc = dc == 0 ? 0 : dc / std::abs(dc);
    std::vector<int> line;
    for (int k = 0; k <= steps; ++k)
        line.push_back((from / cols + k * sr) * cols + from % cols + k * sc);
    return line;
}

FindWordsLetterGrid::Stroke FindWordsLetterGrid::Track(engine::Vec3 world, bool down, bool held, bool up)
{
    if (down)
    {
        Press(world);
        if (!selection.empty()) CreateMarkWithLetterZoom(selection.back());
        return Stroke::Changed;
    }
    if (held && pressed)
    {
        const std::vector<int> before = selection;
        Drag(world);
        if (selection != before)
        {
            if (!selection.empty()) CreateMarkWithLetterZoom(selection.back());
            return Stroke::Changed;
        }
    }
    if (up)
    {
        LetterZoom::Deactivate();
        lastScelectedCell = -1;
    }
    if (up && pressed) return Stroke::Released;
    return Stroke::None;
}

void FindWordsLetterGrid::CreateMarkWithLetterZoom(int cell)
{
    const engine::Object* tile = Tile(cell);
    if (!tile || cell == lastScelectedCell || letters[static_cast<std::size_t>(cell)] == u'*') return;
    const engine::Vec3 at = tile->Position();
    LetterZoom::Activate();
    LetterZoom::SetPosition({at.x, at.y + cellSize / 3.0f + LetterZoom::size().y / 2.0f, at.z - 200.0f});
    LetterZoom::SetText(std::u16string(1, letters[static_cast<std::size_t>(cell)]));
    lastScelectedCell = cell;
}

void FindWordsLetterGrid::Press(engine::Vec3 world)
{
    selection.clear();
    const int cell = CellAt(world, 1.0f);
    // A padding tile and a hole ("*") take no touch.
    pressed = cell >= 0 && letters[static_cast<std::size_t>(cell)] != u' ' &&
              letters[static_cast<std::size_t>(cell)] != u'*';
    lastCellIdx = -1;
    if (pressed) selection.push_back(cell);
}

void FindWordsLetterGrid::Drag(engine::Vec3 world)
{
    if (!pressed || selection.empty()) return;
    if (!angled)
    {
        const int cell = CellAt(world, 0.9f);
        if (cell < 0 || cell == lastCellIdx) return;
        lastCellIdx = cell;
        selection = Line(selection.front(), StraightEnd(selection.front(), cell));
        return;
    }
    const int cell = CellAt(world, 0.8f);
    if (cell < 0 || cell == selection.back() || letters[static_cast<std::size_t>(cell)] == u' ') return;
    if (straightRuns)
    {
        DragStraight(cell);
        return;
    }
    // A run along the row or the column of the last tile reached; a diagonal target waits until
    // the finger is in line again, and tiles already in the path are not added twice, so the path
    // never shrinks during a drag.
    if (cell == lastCellIdx) return;
    lastCellIdx = cell;
    const int last = selection.back();
    const int dr = cell / cols - last / cols;
    const int dc = cell % cols - last % cols;
    if (dr != 0 && dc != 0) return;
    for (int at : Line(last, cell))
        if (std::find(selection.begin(), selection.end(), at) == selection.end()) selection.push_back(at);
}

int FindWordsLetterGrid::StraightEnd(int from, int target) const
{
    const int r0 = from / cols;
    const int c0 = from % cols;
    const int dr = target / cols - r0;
    const int dc = target % cols - c0;
    const int n = std::abs(dc);
    const int m = std::abs(dr);
    if (n == 0 || m == 0) return target;
    const int sc = dc < 0 ? -1 : 1;
    const int sr = dr < 0 ? -1 : 1;
    // The diagonal as long as the larger offset, cut at the grid's edge.
    int k = 0;
    while (k < std::max(n, m) && r0 + (k + 1) * sr >= 0 && r0 + (k + 1) * sr < rows &&
           c0 + (k + 1) * sc >= 0 && c0 + (k + 1) * sc < cols)
        ++k;
    const int diagonal = (r0 + k * sr) * cols + c0 + k * sc;
    // The straight run wins only when the target is strictly nearer to its end than to the
    // diagonal's end across the run; ties go to the diagonal.
    if (n < m) return n < std::abs(n - k) ? (r0 + m * sr) * cols + c0 : diagonal;
    return m < std::abs(m - k) ? r0 * cols + c0 + n * sc : diagonal;
}

void FindWordsLetterGrid::DragStraight(int cell)
{
    const int last = selection.back();
    const int dr = cell / cols - last / cols;
    const int dc = cell % cols - last % cols;
    if (dr != 0 && dc != 0) return;
    const int step = dr != 0 ? (dr > 0 ? cols : -cols) : (dc > 0 ? 1 : -1);
    for (int at = last + step;; at += step)
    {
        // A padding tile takes no touch: the run ends before it.
        if (letters[static_cast<std::size_t>(at)] == u' ') return;
        const auto found = std::find(selection.begin(), selection.end(), at);
        if (found != selection.end())
            selection.erase(found + 1, selection.end());
        else
            selection.push_back(at);
        if (at == cell) return;
    }
}

std::u16string FindWordsLetterGrid::SelectedText() const
{
    std::u16string text;
    for (int cell : selection)
        text.push_back(letters[static_cast<std::size_t>(cell)]);
    return text;
}

bool FindWordsLetterGrid::SearchFrom(int cell, std::u16string_view word, std::size_t k,
                                     std::vector<int>& path) const
{
    if (letters[static_cast<std::size_t>(cell)] != word[k]) return false;
    if (std::find(path.begin(), path.end(), cell) != path.end()) return false;
    path.push_back(cell);
    if (k + 1 == word.size()) return true;
    const int r = cell / cols;
    const int c = cell % cols;
    constexpr int moves[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& m : moves)
    {
        const int nr = r + m[0];
        const int nc = c + m[1];
        if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
        if (SearchFrom(nr * cols + nc, word, k + 1, path)) return true;
    }
    path.pop_back();
    return false;
}

std::vector<int> FindWordsLetterGrid::Search(std::u16string_view word) const
{
    if (word.empty() || rows == 0) return {};
    for (int cell = 0; cell < rows * cols; ++cell)
    {
        if (angled)
        {
            std::vector<int> path;
            if (SearchFrom(cell, word, 0, path)) return path;
            continue;
        }
        constexpr int directions[8][2] = {{0, 1}, {1, 0},  {0, -1}, {-1, 0},
                                          {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (const auto& d : directions)
            if (std::vector<int> line =
                    StraightRun(letters, rows, cols, cell / cols, cell % cols, word, d[0], d[1]);
                !line.empty())
                return line;
    }
    return {};
}

std::vector<int> FindWordsLetterGrid::StraightRun(std::u16string_view letters, int rows, int cols, int row,
                                                  int col, std::u16string_view word, int dRow, int dCol,
                                                  std::size_t from)
{
    std::vector<int> line;
    for (std::size_t k = 0; k < word.size(); ++k)
    {
        const int r = row + static_cast<int>(k) * dRow;
        const int c = col + static_cast<int>(k) * dCol;
        if (r < 0 || c < 0 || r >= rows || c >= cols ||
            (k >= from && letters[static_cast<std::size_t>(r * cols + c)] != word[k]))
            return {};
        line.push_back(r * cols + c);
    }
    return line;
}

void FindWordsLetterGrid::SetLetter(int cell, char16_t letter)
{
    if (cell < 0 || cell >= static_cast<int>(letters.size())) return;
    letters[static_cast<std::size_t>(cell)] = letter;
    if (engine::Object* tile = Tile(cell)) WordTiles::SetText(*tile, std::u16string(1, letter));
}

void FindWordsLetterGrid::SetColor(int cell, const engine::Color& color)
{
    if (engine::Object* tile = Tile(cell)) WordTiles::SetColor(*tile, color);
}

} // namespace pelluvia
