/*
 * Lays a text out as a grid of letter tiles and turns finger strokes, stored cell lists or
 * searched words into marked runs of cells. Build must succeed first, since most other steps
 * divide by its column count. Cells are numbered row by row from the top left, and the texts,
 * compare letters and tiles share that index. Track feeds a stroke through Press and Drag into a
 * growing selection, whose tiles carry the count of stored words as their mark id. The stroke ends
 * when its owner either stores the selection as a word, which leaves the marks standing, or clears
 * it, which takes them off.
 */
#include "tasks/words/FindWordsLetterGrid.h"

#include "app/Dbg.h"
#include "app/LetterForms.h"
#include "tasks/words/LetterMark.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/LetterZoom.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pelluvia
{

// Splits the text into one string per tile: "a'b" gives "a'" and "b", so a tile may show more than
// one character. An apostrophe with nothing before it starts a cell of its own.
std::vector<std::u16string> FindWordsLetterGrid::Cells(std::u16string_view text)
{
    // An apostrophe after a character belongs to that character's cell.
    std::vector<std::u16string> cells;
    for (char16_t c : text)
        if (c == u'\'' && !cells.empty())
            cells.back().push_back(c);
        else
            cells.emplace_back(1, c);
    return cells;
}

// Rounds up, so that the last row may be short but no letter is lost: 10 cells in 3 rows give (10
// + 2) / 3 = 4 columns. A row count below 1 lays everything in one row, which also avoids dividing
// by zero.
int FindWordsLetterGrid::ColumnCount(std::u16string_view text, int rowCount)
{
    const int count = static_cast<int>(Cells(text).size());
    return rowCount < 1 ? count : (count + rowCount - 1) / rowCount;
}

// Every check comes before the first member is written, so a refused text or size leaves the
// previous grid as it was.
bool FindWordsLetterGrid::Build(engine::Object& area, engine::Vec2 size, int rowCount,
                                std::u16string_view text, const engine::Color& bg, const engine::Color& fg,
                                bool isAngled)
{
    std::vector<std::u16string> cells = Cells(text);
    if (rowCount < 1 || rowCount > maxSide || cells.empty()) return false;
    const int colCount = ColumnCount(text, rowCount);
    if (colCount > maxSide) return false;
    rows = rowCount;
    cols = colCount;
    // Counts the rows the text fills completely, so it must be taken before the cells are moved
    // away and padded: 10 cells in 4 columns give 2, although the grid has 3 rows.
    matrixRows = static_cast<int>(cells.size()) / cols;
    angled = isAngled;
    cellColor = bg;
    cellTexts = std::move(cells);
    // Pads the last row with blanks to a full rectangle, so that every row and column pair has an
    // entry in the texts and letters.
    cellTexts.resize(static_cast<std::size_t>(rows * cols), u" ");
    letters.clear();
    // A cell's letter is its first character in its base form, which the words are compared
    // with: a lone leading apostrophe stays its own letter, so cells and letters stay aligned.
    // The cell shows the letter in its isolated form.
    for (std::u16string& cell : cellTexts)
    {
        // The base letter is read before the next line overwrites the same character with its
        // display form. Apostrophes that follow it stay in the cell's text only.
        letters.push_back(LetterForms::BaseLetter(cell.front()));
        cell.replace(0, 1, LetterForms::Isolated(cell.front()));
    }
    selectedWords.clear();
    selection.clear();
    // The tighter direction decides, which keeps cells square: 400 x 600 with 4 columns and 3 rows
    // gives min(100, 200) = 100.
    cellSize = std::min(size.x / static_cast<float>(cols), size.y / static_cast<float>(rows));
    boxHeight = size.y;
    gridObj = &area.GetWorld().CreateObject("GridArea", &area);
    gridObj->SetLocalPosition({0.0f, 0.0f, -1.0f});
    tiles.assign(letters.size(), nullptr);
    const float side = cellSize * 0.9f;
    for (int cell = 0; cell < rows * cols; ++cell)
    {
        // Padding gets no tile and its entry stays null, so code using Tile must expect null even
        // for a cell inside the grid.
        if (letters[static_cast<std::size_t>(cell)] == u' ') continue;
        engine::Object* tile = WordTiles::Tile(*gridObj, "letter_" + std::to_string(cell), {side, side},
                                               cellTexts[static_cast<std::size_t>(cell)], bg, fg, 0.0f);
        if (!tile) continue;
        // Centres the grid on its object: 4 columns of 100 stand at -150, -50, 50 and 150. Rows
        // count downwards while y grows upwards, hence the reversed subtraction for y.
        // CellPosition and CellAt rely on the same formula, so the three must change together.
        const float x = (static_cast<float>(cell % cols) - static_cast<float>(cols - 1) / 2.0f) * cellSize;
        const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(cell / cols)) * cellSize;
        tile->SetLocalPosition({x, y, -1.0f});
        // A "*" is a hole in the grid.
        if (letters[static_cast<std::size_t>(cell)] == u'*') tile->SetActive(false);
        tiles[static_cast<std::size_t>(cell)] = tile;
    }
    return true;
}

// A clear second colour is replaced by the highlight at 70 % of its brightness with its alpha
// kept. The colours reach a tile when its mark component is first added, so call this before
// anything is marked: a tile that already has the component keeps its old ones.
void FindWordsLetterGrid::SetMarkColors(const engine::Color& highlight, const engine::Color& multiHighlight)
{
    cellHighlightColor = highlight;
    cellMultiHighlightColor =
        multiHighlight == engine::Color{0.0f, 0.0f, 0.0f, 0.0f}
            ? engine::Color{highlight.r * 0.7f, highlight.g * 0.7f, highlight.b * 0.7f, highlight.a}
            : multiHighlight;
    tinted = true;
}

const std::u16string& FindWordsLetterGrid::CellText(int cell) const
{
    // Static, so that the reference returned for a cell outside the grid stays valid after the
    // call.
    static const std::u16string none;
    if (cell < 0 || cell >= static_cast<int>(cellTexts.size())) return none;
    return cellTexts[static_cast<std::size_t>(cell)];
}

// Null for a tile that was never marked. A tile whose marks were all removed still has the
// component, with an empty id list, so a non-null result alone does not mean the tile is selected.
const LetterMark* FindWordsLetterGrid::Mark(int cell) const
{
    const engine::Object* tile = Tile(cell);
    return tile ? tile->GetComponent<LetterMark>() : nullptr;
}

engine::Object* FindWordsLetterGrid::Tile(int cell) const
{
    if (cell < 0 || cell >= static_cast<int>(tiles.size())) return nullptr;
    return tiles[static_cast<std::size_t>(cell)];
}

engine::Vec3 FindWordsLetterGrid::CellPosition(int cell) const
{
    // The column check guards the modulo before a grid is built. The cell itself is not range
    // checked, and a padding cell gets its position too, as no tile is needed.
    if (!gridObj || cols == 0) return engine::Vec3(0.0f);
    const float x = (static_cast<float>(cell % cols) - static_cast<float>(cols - 1) / 2.0f) * cellSize;
    const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(cell / cols)) * cellSize;
    return gridObj->TransformPoint({x, y, -1.0f});
}

// Inverts the layout in the grid object's own space, so a moved or scaled grid still answers
// correctly. The share is the part of the cell's side, around its centre, that counts as a hit.
// With 4 columns of 100, a local x of 95 gives 0.95 + 1.5 = 2.45, so column 2 with an offset of
// 0.45: a hit for share 1.0 (limit 0.5), none for 0.8 (limit 0.4).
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

// Returns both ends and the cells between, in order from the first, or nothing when the two are
// not in one row, column or diagonal. In 4 columns, 1 to 11 is two down and two right, giving 1,
// 6, 11. Equal ends give that one cell.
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
        return Stroke::Changed;
    }
    if (held && pressed)
    {
        // The whole selection is compared, not its length, because a stroke that swings to another
        // direction can swap tiles and keep the same count.
        const std::vector<int> before = selection;
        Drag(world);
        if (selection != before) return Stroke::Changed;
    }
    if (up)
    {
        LetterZoom::Deactivate();
        lastScelectedCell = -1;
    }
    // Reported only for a stroke that began on a letter. The pressed flag stays set here; Clear or
    // StoreLastSelectionAsWord resets it.
    if (up && pressed) return Stroke::Released;
    return Stroke::None;
}

// Puts the id on the tile and the cell at the end of the selection, together or not at all. A tile
// can hold the ids of several words that cross on it, but an id it already holds is not added
// again, so retracing a path creates no duplicates.
void FindWordsLetterGrid::CreateMark(int cell, int idMark)
{
    engine::Object* tile = Tile(cell);
    if (!tile) return;
    auto* mark = tile->GetComponent<LetterMark>();
    if (!mark)
    {
        mark = &tile->AddComponent<LetterMark>();
        mark->defColor = cellColor;
        mark->selectedColor = cellHighlightColor;
        mark->doubleSelectedColor = cellMultiHighlightColor;
        mark->tinted = tinted;
    }
    if (mark->Holds(idMark)) return;
    mark->idMarkList.push_back(idMark);
    selection.push_back(cell);
}

void FindWordsLetterGrid::CreateMarkWithLetterZoom(int cell, int idMark)
{
    CreateMark(cell, idMark);
    const engine::Object* tile = Tile(cell);
    // The mark is set before this test, so a hole crossed by a run still joins the selection; it
    // only shows no bubble. Staying on the same cell leaves the bubble where it is.
    if (!tile || cell == lastScelectedCell || letters[static_cast<std::size_t>(cell)] == u'*') return;
    const engine::Vec3 at = tile->Position();
    LetterZoom::Activate();
    const engine::Vec2 bubble = LetterZoom::size();
    // Puts the bubble's lower edge a third of a cell above the tile's centre: with a cell of 90
    // and a bubble 60 high, its centre stands 30 + 30 = 60 higher.
    engine::Vec3 place{at.x, at.y + cellSize / 3.0f + bubble.y / 2.0f, at.z - 200.0f};
    // Above the grid's box the bubble would cover the title: over a top row it stands beside the
    // tile instead, on the side of the grid's middle.
    const float top = gridObj->Position().y + boxHeight / 2.0f;
    if (place.y + bubble.y / 2.0f > top)
    {
        const float side = at.x > gridObj->Position().x ? -1.0f : 1.0f;
        place.x = at.x + side * (cellSize / 2.0f + bubble.x / 2.0f);
        place.y = std::min(at.y, top - bubble.y / 2.0f);
    }
    LetterZoom::SetPosition(place);
    LetterZoom::SetText(CellText(cell));
    lastScelectedCell = cell;
}

// Takes off this one id, so other words crossing the tile keep theirs. The selection is left
// alone, since callers walk or shorten it themselves.
void FindWordsLetterGrid::DestroyMark(int idMark, int cell)
{
    engine::Object* tile = Tile(cell);
    auto* mark = tile ? tile->GetComponent<LetterMark>() : nullptr;
    if (mark) std::erase(mark->idMarkList, idMark);
}

// Cuts the selection back from its end until the given cell is last. With 0, 1, 2, 3 selected,
// cell 1 leaves 0, 1; a cell that is not selected leaves only 0, the stroke's start.
void FindWordsLetterGrid::DestroyMarksButNoFirst(int idMark, int idLetter)
{
    while (selection.size() > 1 && selection.back() != idLetter)
    {
        DestroyMark(idMark, selection.back());
        selection.pop_back();
    }
}

void FindWordsLetterGrid::Clear()
{
    ClearLastSelection(SelectedWordsNum());
    pressed = false;
}

void FindWordsLetterGrid::ClearLastSelection(int idMark)
{
    for (int cell : selection)
        DestroyMark(idMark, cell);
    selection.clear();
    // Forgets the last target, or MakeSelection would ignore the next stroke's move if it reached
    // the same cell.
    lastCellIdx = -1;
    Dbg::Log("ClearLastSelection: selectedWords.Count=" + std::to_string(selectedWords.size()));
}

void FindWordsLetterGrid::StoreLastSelectionAsWord()
{
    // The text is built from the selection, so this must run before the selection is cleared. The
    // marks stay on the tiles under the id they were given during the stroke.
    selectedWords.push_back({SelectedText(), selection});
    selection.clear();
    lastCellIdx = -1;
    pressed = false;
}

void FindWordsLetterGrid::ClearSelection(int wordIdx)
{
    if (wordIdx < 0 || wordIdx >= SelectedWordsNum()) return;
    for (int cell : selectedWords[static_cast<std::size_t>(wordIdx)].cellIdxs)
        DestroyMark(wordIdx, cell);
    selectedWords.erase(selectedWords.begin() + wordIdx);
    Dbg::Log("ClearSelection: selectedWords.Count=" + std::to_string(selectedWords.size()));
}

// Reads a comma separated list and skips entries that are not whole numbers: "3, 4,x,5" gives 3,
// 4, 5. Numbers outside the grid are dropped by the overload this hands over to.
void FindWordsLetterGrid::SetSelection(std::string_view cellIdxsString)
{
    std::vector<int> cells;
    std::size_t from = 0;
    while (from <= cellIdxsString.size())
    {
        const std::size_t comma = std::min(cellIdxsString.find(',', from), cellIdxsString.size());
        std::string_view entry = cellIdxsString.substr(from, comma - from);
        // The cast matters because isspace is undefined for negative char values.
        while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.front())))
            entry.remove_prefix(1);
        while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back())))
            entry.remove_suffix(1);
        int cell = 0;
        const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), cell);
        if (!entry.empty() && error == std::errc() && end == entry.data() + entry.size())
            cells.push_back(cell);
        // After the last entry this lies one past the size, which ends the loop; an empty string
        // runs it once and adds nothing.
        from = comma + 1;
    }
    SetSelection(cells);
}

void FindWordsLetterGrid::SetSelection(const std::vector<int>& cellIdxs)
{
    fwWord w;
    for (int cell : cellIdxs)
    {
        if (cell < 0 || cell >= static_cast<int>(letters.size())) continue;
        w.word.push_back(letters[static_cast<std::size_t>(cell)]);
        w.cellIdxs.push_back(cell);
    }
    SetSelection(w);
}

// Adds to the current selection without clearing it, under the id of the next word to be stored.
// The cells become a word only with StoreLastSelectionAsWord.
void FindWordsLetterGrid::SetSelection(const fwWord& w)
{
    for (int cell : w.cellIdxs)
        CreateMark(cell, SelectedWordsNum());
}

bool FindWordsLetterGrid::SelectWord(std::u16string_view word)
{
    const std::vector<int> cells = Search(word);
    if (cells.empty()) return false;
    SetSelection(cells);
    return true;
}

void FindWordsLetterGrid::Press(engine::Vec3 world)
{
    // Drops what an unfinished stroke left behind, even when the new press then hits no letter.
    Clear();
    const int cell = CellAt(world, 1.0f);
    // A padding tile and a hole ("*") take no touch.
    pressed = cell >= 0 && letters[static_cast<std::size_t>(cell)] != u' ' &&
              letters[static_cast<std::size_t>(cell)] != u'*';
    if (!pressed) return;
    posMouseWorldLast = world;
    CreateMarkWithLetterZoom(cell, SelectedWordsNum());
}

void FindWordsLetterGrid::Drag(engine::Vec3 world)
{
    if (!pressed || selection.empty()) return;
    // Measured from the press for the whole drag: a finger that only trembles selects nothing.
    if (std::hypot(world.x - posMouseWorldLast.x, world.y - posMouseWorldLast.y) <= dragThreshold) return;
    // Narrower than the whole cell a press accepts, so a finger passing near the border between
    // two tiles picks neither; angled paths, which turn from tile to tile, get the wider gap.
    const int cell = CellAt(world, angled ? 0.8f : 0.9f);
    // Over a padding tile or a hole the finger reaches no tile.
    if (cell < 0 || letters[static_cast<std::size_t>(cell)] == u' ' ||
        letters[static_cast<std::size_t>(cell)] == u'*')
        return;
    if (angled && straightRuns)
    {
        if (cell != selection.back()) DragStraight(cell);
        return;
    }
    MakeSelection(selection.front(), cell, SelectedWordsNum());
}

void FindWordsLetterGrid::MakeSelection(int first, int target, int idMark)
{
    if (target == lastCellIdx || first < 0 || first >= rows * cols || target < 0 || target >= rows * cols)
        return;
    lastCellIdx = target;
    // Must come before new tiles are added. Moving back along the line keeps the part up to the
    // target, while a change of direction keeps only the start; otherwise the old direction's
    // tiles would stay selected.
    if (!angled) DestroyMarksButNoFirst(idMark, target);
    Dbg::LogDebug("MakeSelection: lastLetterIdx=" + std::to_string(target));
    // Angled, the path goes on from the last tile reached; a diagonal target waits until the
    // finger is in line again, and tiles already in the path are not marked twice, so the path
    // never shrinks during a drag.
    const int origin = angled && selection.size() >= 2 ? selection.back() : first;
    const int dr = target / cols - origin / cols;
    const int dc = target % cols - origin % cols;
    if (angled && dr != 0 && dc != 0) return;
    const std::vector<int> line = Line(origin, angled ? target : StraightEnd(origin, target));
    // From the origin outwards, so the bubble ends over the far end.
    for (std::size_t k = 1; k < line.size(); ++k)
        CreateMarkWithLetterZoom(line[k], idMark);
}

// Snaps a target off the eight directions to the end of a row, column or diagonal run. In a 10 x
// 10 grid from cell 0, a target at row 1, column 4 has the diagonal end at row 4: 1 < 3, so the
// row wins and 4 is returned. At row 2, column 4 it is 2 against 2, so the diagonal wins with 44.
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

// Walks tile by tile from the path's end to the finger, so a fast drag leaves no gaps. Running
// onto a tile already in the path cuts the path back to it: with 0, 1, 2, 3 selected, moving to 1
// removes 3, then 2. The cell must differ from the path's end, which Drag checks; otherwise the
// step would be -1 and the loop would never meet its target.
void FindWordsLetterGrid::DragStraight(int cell)
{
    const int last = selection.back();
    const int dr = cell / cols - last / cols;
    const int dc = cell % cols - last % cols;
    if (dr != 0 && dc != 0) return;
    const int idMark = SelectedWordsNum();
    const int step = dr != 0 ? (dr > 0 ? cols : -cols) : (dc > 0 ? 1 : -1);
    for (int at = last + step;; at += step)
    {
        // A padding tile takes no touch: the run ends before it.
        if (letters[static_cast<std::size_t>(at)] == u' ') return;
        if (std::find(selection.begin(), selection.end(), at) != selection.end())
            DestroyMarksButNoFirst(idMark, at);
        else
            CreateMarkWithLetterZoom(at, idMark);
        if (at == cell) return;
    }
}

// Joins the compare letters in the order they were selected, leaving out a cell that is only an
// apostrophe, so the text can match a word written without it.
std::u16string FindWordsLetterGrid::SelectedText() const
{
    std::u16string text;
    for (int cell : selection)
        if (const char16_t letter = letters[static_cast<std::size_t>(cell)]; letter != u'\'')
            text.push_back(letter);
    return text;
}

// Depth-first search for the word from letter k on, stepping left, right, up or down and using no
// cell twice. On success the path holds the whole word; on failure it is as the caller passed it,
// so the next neighbour can be tried. The index k must lie inside the word, which holds because
// Search refuses an empty one.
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
        if (nr < 0 || nc < 0 || nr >= matrixRows || nc >= cols) continue;
        if (SearchFrom(nr * cols + nc, word, k + 1, path)) return true;
    }
    // Takes this cell off again after a dead end, so another branch may still use it.
    path.pop_back();
    return false;
}

// Returns the first match in cell order, with the cells in the order of the word's letters. Angled
// grids allow bends between neighbours, others a straight run in one of eight directions.
std::vector<int> FindWordsLetterGrid::Search(std::u16string_view word) const
{
    // Only the complete rows are searched: a padded last row holds no word.
    if (word.empty() || matrixRows == 0) return {};
    for (int cell = 0; cell < matrixRows * cols; ++cell)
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
                    StraightRun(letters, matrixRows, cols, cell / cols, cell % cols, word, d[0], d[1]);
                !line.empty())
                return line;
    }
    return {};
}

// The cells of a word laid from a start in one direction, or nothing if it leaves the grid or a
// letter differs. Letters before index `from` are not compared but must still lie inside the grid.
// The bounds are tested first, which keeps the letter lookup in range.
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

// The letter is compared in searches exactly as passed, while the tile shows its isolated form; an
// apostrophe the cell carried is lost. Padding has no tile, so only the stored data changes there,
// and a hole stays hidden.
void FindWordsLetterGrid::SetLetter(int cell, char16_t letter)
{
    if (cell < 0 || cell >= static_cast<int>(letters.size())) return;
    letters[static_cast<std::size_t>(cell)] = letter;
    cellTexts[static_cast<std::size_t>(cell)] = LetterForms::Isolated(letter);
    if (engine::Object* tile = Tile(cell))
        WordTiles::SetText(*tile, cellTexts[static_cast<std::size_t>(cell)]);
}

// Recolours this tile only. Marks added later still take the grid's own cell colour as their
// default.
void FindWordsLetterGrid::SetColor(int cell, const engine::Color& color)
{
    if (engine::Object* tile = Tile(cell)) WordTiles::SetColor(*tile, color);
}

} // namespace pelluvia
