#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class CrosswordGrid;

// The letter objects of a crossword grid: one tile per letter cell, square, as large as the area
// allows, centred in it, with the word numbers on plates in the top corners (the down number in
// the other corner of a cell where two words begin) and the letters below them; a tile is named
// "ltr" until its letter is right, then "lt_". Columns and the numbers' corners stand mirrored for
// right-to-left words. Paint shows a word's typed letters and
// its state colours; the selected word's cursor
// tile blinks between the selected and the cursor colour (0.3 s each way) until the word is painted again.
// Scene units; the tiles belong to the grid object under the area, the blink tween to the cursor tile's
// sprite.
class CrosswordLetters final
{
public:
    struct Colors
    {
        engine::Color letter{110.0f / 255.0f, 30.0f / 255.0f, 0.0f, 1.0f};
        engine::Color tile{0.9f, 0.7f, 0.9f, 1.0f};
        engine::Color selected{0.6f, 0.8f, 0.99f, 1.0f};
        engine::Color correct{1.0f, 1.0f, 1.0f, 1.0f};
        engine::Color cursor{0.0f, 1.0f, 1.0f, 1.0f};
    };
    static constexpr float tileShare = 0.92f;
    // The rim under every cell: its width as a share of the cell, and how much of the cell
    // colour's channels its deep shade keeps (a dark cell's rim is a light shade instead).
    static constexpr float rimShare = 0.05f;
    static constexpr float rimKeep = 0.45f;
    // A word's number stands on a round plate in a top corner of its first letter's tile: the
    // plate's height as a share of the tile, the digits' font size as a share of the tile, and
    // how far the plate reaches past the tile's side and top, over its rim, as a share of the
    // tile. A tile's first number takes the corner where its word begins (the left one, the
    // right one for right-to-left words), its second, the down one, the other corner, so that
    // two numbers of one tile read as two plates, not as one "21". A number of more digits
    // stretches its plate inwards.
    static constexpr float numberPlateShare = 0.4f;
    static constexpr float numberFontShare = 0.42f;
    static constexpr float numberOverhang = rimShare / tileShare;
    // A tile's letter, under the number its tile may carry: its font size as a share of the
    // tile, and how far below the tile's centre it stands, as a share of the tile.
    static constexpr float numberedLetterShare = 0.48f;
    static constexpr float numberedLetterDrop = 0.13f;
    // The largest distance between tile centres (scene units): a short word in a large window
    // gets tiles of a generous finger's size, not tiles filling the whole screen.
    static constexpr float maxCell = 150.0f;
    static constexpr float blinkSeconds = 0.3f;
    static constexpr int blinkLoops = 1000;

    // The rim under a cell of that colour: its deep shade, or a light shade for a colour so
    // dark that the deep one reads on it below 3:1; opaque.
    static engine::Color RimColor(const engine::Color& tile);

    // The colours and the tile kind a work area gives: an area whose items background is clear
    // (0, 0, 0, 0) gets the rotating tiles in the default letter and tile colours, and its
    // selected and right colours or, where those are clear, the defaults; any other area gets
    // the simple tiles, every colour from the area.
    void UseAreaColors(const engine::Color& itemsBg, const engine::Color& itemsFont,
                       const engine::Color& selectedBg, const engine::Color& selectedFont);
    // The distance between tile centres of a rows x cols grid fitted into areaSize (scene
    // units): the grid takes at most 95 % of the area's width and 88 % of its height, so that it
    // keeps clear of the title above it and the bar below it, and a cell at most maxCell. Each
    // side also keeps sideMargins paddings clear: in a narrow window a wide grid would otherwise
    // run to the screen's edges.
    static constexpr float widthShare = 0.95f;
    static constexpr float heightShare = 0.88f;
    static constexpr float sideMargins = 3.0f;
    static float FitCell(engine::Vec2 areaSize, int rows, int cols);
    // The grid "GridArea" under area, centred in areaSize (scene units); letters blank. A rotating tile
    // carries its right letter on a back face "letterSprC", standing edge-on along its top edge.
    void Build(engine::Object& area, engine::Vec2 areaSize, const CrosswordGrid& grid);
    // The done state of rotating tiles: every tile turns -90 degrees about x in `seconds` (at once
    // for 0), showing its back face; simple tiles stay.
    void TurnDone(float seconds);
    // The word's tiles: the letter typed (a space for none), right tiles correct, the selected
    // word's tiles selected and its cursor tile blinking towards the cursor colour; a blink on
    // one of the word's tiles stops first. -1 does nothing.
    void Paint(const CrosswordGrid& grid, int word, int selectedWord, int cursorPlace);
    // The cell of the grid Build laid under a world point, or -1 (a gap between tiles counts as
    // none).
    int CellAt(const CrosswordGrid& grid, engine::Vec3 world) const;
    engine::Object* LetterObj(int cell) const;
    // The object holding the tiles (moved and scaled by the zoom), null before Build.
    engine::Object* GridObject() const { return gridArea.Get(); }
    // The distance between two tile centres in the grid object's units.
    float CellSize() const { return cellSize; }
    // Shows only the tiles lying wholly inside the world rectangle [low, high] (x and y), so a
    // zoomed grid does not spill over the rest of the screen.
    void ClipTo(engine::Vec2 low, engine::Vec2 high);
    // The cell whose tile blinks, or -1.
    int BlinkingCell() const { return blink.IsActive() ? blinkCell : -1; }

    Colors colors;
    // The rotating tiles (the area's items background is clear), else the simple ones.
    bool rotating = true;

private:
    // Sets a tile's letter smaller and lower, under the numbers' corners (tile: the tile's side
    // in scene units).
    static void MakeRoomForNumbers(engine::Object& letter, float tile);
    // The number on its plate "numPlate" and its digits "numLetterMesh", both children of the
    // letter tile; `right`: the tile's right corner (tile: the tile's side in scene units).
    void AddNumber(engine::Object& letter, int number, bool right, float tile) const;

    engine::Handle<engine::Object> gridArea;
    std::vector<engine::Handle<engine::Object>> letters;
    engine::TweenHandle blink;
    int blinkCell = -1;
    float cellSize = 0.0f;
    int rows = 0;
    int cols = 0;
};

} // namespace pelluvia
