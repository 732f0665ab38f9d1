#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class CrosswordGrid;

// The letter objects of a crossword grid: one tile per letter cell, square, as large as the area
// allows, centred in it, with the word numbers at the top corners (the down number on the right
// of a cell where two words begin); a tile is named "ltr" until its letter is right, then "lt_".
// Paint shows a word's typed letters and its state colours. Scene units; the tiles belong to
// the grid object under the area.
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

    // The grid "GridArea" under area, in areaSize (scene units); letters blank.
    void Build(engine::Object& area, engine::Vec2 areaSize, const CrosswordGrid& grid);
    // The word's tiles: the letter typed (a space for none), right tiles correct, the selected
    // word's tiles selected and its cursor tile the cursor colour. -1 does nothing.
    void Paint(const CrosswordGrid& grid, int word, int selectedWord, int cursorPlace);
    // The cell under a world point, or -1 (a gap between tiles counts as none).
    int CellAt(engine::Vec3 world) const;
    engine::Object* LetterObj(int cell) const;

    Colors colors;

private:
    engine::Handle<engine::Object> gridArea;
    std::vector<engine::Handle<engine::Object>> letters;
    float cellSize = 0.0f;
    int rows = 0;
    int cols = 0;
};

} // namespace pelluvia
