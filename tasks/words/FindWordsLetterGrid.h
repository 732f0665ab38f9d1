#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

// The letter matrix of the word search and of the key-verse grids: rows x cols tiles built from
// one string (row after row) in an area, and the child's drag over them. In straight mode the
// selection is the line from the pressed tile towards the tile under the finger, along the
// nearest of the eight directions; in angled mode it is a path of runs along a row or column from
// the last tile reached (going back over the path adds nothing; with SetStraightRuns going back
// cuts the path back). A "*" letter is a hole that takes no touch. The owner reads the selected
// text on release and keeps or clears the selection. While the finger selects, the
// enlarged-letter bubble (LetterZoom, when the owner made one) stands over the far end of the
// selection, and hides when the finger is lifted. Search finds a word's tiles. Tile index =
// cols x row + col. Scene units; the tiles belong to the grid object.
class FindWordsLetterGrid final
{
public:
    // Rows or columns far above any real lesson: such a grid is not built.
    static constexpr int maxSide = 100;

    // The grid under `area`, filling `size` (centred), one tile per letter; null cells for a
    // space. The first tile colour is bg, the letters fg. False for a side below 1 or above
    // maxSide.
    bool Build(engine::Object& area, engine::Vec2 size, int rows, int cols, std::u16string_view letters,
               const engine::Color& bg, const engine::Color& fg, bool angled);

    int Rows() const { return rows; }
    int Cols() const { return cols; }
    bool Angled() const { return angled; }
    // In angled mode: a tile already in the path cuts the path back to it (the key-verse grids).
    void SetStraightRuns(bool value) { straightRuns = value; }
    const std::u16string& Letters() const { return letters; }
    engine::Object* Tile(int cell) const;
    engine::Object* GridObject() const { return gridObj; }
    float CellSize() const { return cellSize; }
    // The tile under a world point, or -1 (a point near a tile's edge counts as outside).
    int CellAt(engine::Vec3 world, float share = 0.8f) const;
    engine::Vec3 CellPosition(int cell) const;

    // ---- selection ----
    enum class Stroke
    {
        None,
        // The selection began or changed.
        Changed,
        // The finger was lifted from a selection (still held for the owner to judge).
        Released,
    };
    // One frame of the finger at a world point: a press starts a selection, a held finger drags
    // it, a release ends it (and hides the bubble).
    Stroke Track(engine::Vec3 world, bool down, bool held, bool up);
    void Press(engine::Vec3 world);
    void Drag(engine::Vec3 world);
    // The straight-run step of Drag towards `cell`.
    void DragStraight(int cell);
    // The selected cells in order; the selection stays until Clear.
    const std::vector<int>& Selection() const { return selection; }
    bool Selecting() const { return pressed; }
    void EndDrag() { pressed = false; }
    std::u16string SelectedText() const;
    void Clear()
    {
        selection.clear();
        pressed = false;
        lastCellIdx = -1;
    }
    // The cells of the straight line from a to b when one of the eight directions joins them.
    std::vector<int> Line(int from, int to) const;

    // The first placement of word in the grid: straight (eight directions) or, in angled mode, a
    // path of neighbours found depth-first (left, right, up, down); empty when absent.
    std::vector<int> Search(std::u16string_view word) const;
    // The tile indices of `word` read from (row, col) one step (dRow, dCol) at a time in a grid of
    // `rows` x `cols` `letters`; empty when the word runs off the grid or a letter differs. The
    // letters before `from` are not compared: their places are given.
    static std::vector<int> StraightRun(std::u16string_view letters, int rows, int cols, int row, int col,
                                        std::u16string_view word, int dRow, int dCol, std::size_t from = 0);
    // Replaces a cell's letter.
    void SetLetter(int cell, char16_t letter);
    void SetColor(int cell, const engine::Color& color);

private:
    // The bubble over the tile, with its letter; not again over the same tile, never over "*".
    void CreateMarkWithLetterZoom(int cell);
    // The far end of a straight selection from `from` towards the tile `target`: the row or
    // column run while the target lies nearer to it than to the diagonal, else the diagonal as
    // long as the larger offset (cut at the edge).
    int StraightEnd(int from, int target) const;
    bool SearchFrom(int cell, std::u16string_view word, std::size_t k, std::vector<int>& path) const;

    engine::Object* gridObj = nullptr;
    int rows = 0;
    int cols = 0;
    bool angled = false;
    bool straightRuns = false;
    float cellSize = 0.0f;
    std::u16string letters;
    std::vector<engine::Object*> tiles;
    std::vector<int> selection;
    bool pressed = false;
    int lastScelectedCell = -1;
    // The target tile of the last selection step, -1 before the first.
    int lastCellIdx = -1;
};

} // namespace pelluvia
