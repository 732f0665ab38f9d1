#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class LetterMark;

// The letter matrix of the word search and of the key-verse grids: tiles built from one string
// (row after row) in an area, and the child's drag over them. Each character is a cell, but an
// apostrophe after a character joins that character's cell (L' is one tile); the columns are
// the cells shared out over the rows, padding cells (no tile) filling the last row. A selection
// follows the finger only while it is more than a threshold (2 scene units unless set) away
// from where it pressed. In straight mode the selection is the line from the pressed tile
// towards the tile under the finger, along the nearest of the eight directions; in angled mode
// it is a path of runs along a row or column from the last tile reached (going back over the
// path adds nothing; with SetStraightRuns going back cuts the path back). A "*" letter is a hole
// (no tile shown) that takes no touch, though a straight line may cross it. The owner reads the
// selected text on release and keeps or clears the selection. While the finger selects, the
// enlarged-letter bubble (LetterZoom, when the owner made one) stands over the far end of the
// selection (beside it where the bubble would rise above the grid's box), and hides when the
// finger is lifted. Search finds a word's tiles. Tile index =
// cols x row + col. Scene units; the tiles belong to the grid object.
// Marks: every tile holds the ids of the selections it is part of (LetterMark). The pending
// selection uses the id SelectedWordsNum(); the owner keeps it (StoreLastSelectionAsWord: it
// stays marked under that id) or clears it (ClearLastSelection). With SetMarkColors the tiles
// take their colour by the number of their marks (none, one, two or more) in a 0.3 s tween.
class FindWordsLetterGrid final
{
public:
    // Rows or columns far above any real lesson: such a grid is not built.
    static constexpr int maxSide = 100;

    // A stored selection: its text and its tile indexes in selection order.
    struct fwWord
    {
        std::u16string word;
        std::vector<int> cellIdxs;
    };

    // The grid under `area`, filling `size` (centred), one tile per cell in `rows` rows; null
    // cells for a space. The tiles' colour is bg, the letters fg. False without cells or for a
    // side below 1 or above maxSide.
    bool Build(engine::Object& area, engine::Vec2 size, int rows, std::u16string_view letters,
               const engine::Color& bg, const engine::Color& fg, bool angled);
    // The cells `letters` make, each a character with the apostrophes that follow it.
    static std::vector<std::u16string> Cells(std::u16string_view letters);
    // The columns Build lays those cells out in over rowCount rows (the cells' count for fewer
    // than one row).
    static int ColumnCount(std::u16string_view letters, int rowCount);
    // Tiles take `highlight` with one mark and `multiHighlight` with more (highlight darkened to
    // 70 % when multiHighlight is fully clear), the build colour without marks.
    void SetMarkColors(const engine::Color& highlight, const engine::Color& multiHighlight);

    int Rows() const { return rows; }
    int Cols() const { return cols; }
    bool Angled() const { return angled; }
    // In angled mode: a tile already in the path cuts the path back to it (the key-verse grids).
    void SetStraightRuns(bool value) { straightRuns = value; }
    // How far the finger must be from where it pressed (scene units) for the selection to
    // follow it; 2 unless set.
    void SetDragThreshold(float units) { dragThreshold = units; }
    // One letter per cell, apostrophes left out (a space for a padding cell).
    const std::u16string& Letters() const { return letters; }
    // A cell's text as its tile shows it, apostrophes included.
    const std::u16string& CellText(int cell) const;
    // The complete rows: the search reads only these.
    int MatrixRows() const { return matrixRows; }
    engine::Object* Tile(int cell) const;
    // The marks of a tile; null before its first mark.
    const LetterMark* Mark(int cell) const;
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
    // The pending selection's cells in order; it stays until stored or cleared.
    const std::vector<int>& Selection() const { return selection; }
    bool Selecting() const { return pressed; }
    void EndDrag() { pressed = false; }
    // The pending selection's letters, apostrophes left out.
    std::u16string SelectedText() const;
    // Clears the pending selection (ClearLastSelection with its id) and ends the drag.
    void Clear();

    // ---- stored selections and marks ----
    int SelectedWordsNum() const { return static_cast<int>(selectedWords.size()); }
    const std::vector<fwWord>& SelectedWords() const { return selectedWords; }
    // Every tile of the pending selection loses the mark `idMark`; the pending selection empties.
    void ClearLastSelection(int idMark);
    // The pending selection becomes a stored one; its tiles keep their marks.
    void StoreLastSelectionAsWord();
    // Stored selection `wordIdx` loses its marks and leaves the list; other indexes: nothing.
    void ClearSelection(int wordIdx);
    // Marks the tiles as the pending selection: indexes joined by "," (entries trimmed, empty or
    // non-numeric ones and indexes off the grid skipped), a list, or a stored word's tiles.
    void SetSelection(std::string_view cellIdxsString);
    void SetSelection(const std::vector<int>& cellIdxs);
    void SetSelection(const fwWord& w);
    // Search, then the tiles found as the pending selection; false (nothing marked) when absent.
    bool SelectWord(std::u16string_view word);
    // One selection step from `first` towards `target` under the mark `idMark`: the straight line
    // (or, angled, the run from the last tile reached) marked from its origin outwards; a step to
    // the target of the step before does nothing.
    void MakeSelection(int first, int target, int idMark);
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
    // The tile holds `idMark`; a tile new to it joins the pending selection. A padding cell
    // (no tile) takes no mark.
    void CreateMark(int cell, int idMark);
    // CreateMark, then the bubble over the tile with its letter; not again over the same tile,
    // never over "*".
    void CreateMarkWithLetterZoom(int cell, int idMark);
    void DestroyMark(int idMark, int cell);
    // Walks the pending selection back from its end to its second cell, dropping each cell (and
    // its mark) until the cell `idLetter`, which stays with all before it.
    void DestroyMarksButNoFirst(int idMark, int idLetter);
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
    // The height of the box the grid was built in (scene units).
    float boxHeight = 0.0f;
    int matrixRows = 0;
    std::u16string letters;
    std::vector<std::u16string> cellTexts;
    std::vector<engine::Object*> tiles;
    engine::Color cellColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color cellHighlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color cellMultiHighlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool tinted = false;
    std::vector<fwWord> selectedWords;
    std::vector<int> selection;
    bool pressed = false;
    // Where the finger pressed (scene units).
    engine::Vec3 posMouseWorldLast{0.0f};
    float dragThreshold = 2.0f;
    int lastScelectedCell = -1;
    // The target tile of the last selection step, -1 before the first.
    int lastCellIdx = -1;
};

} // namespace pelluvia
