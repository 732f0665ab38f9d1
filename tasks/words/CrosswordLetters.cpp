/*
 * Draws a CrosswordGrid as tiles and turns points in the world back into cell indices. Colours
 * come first: UseAreaColors has to run before Build, which bakes them into the tiles and decides
 * by `rotating` whether each gets a back face. Build leaves one handle per grid cell, in the
 * grid's own order, and Paint, ClipTo and TurnDone reach the tiles through these. Nothing here
 * follows the grid by itself, so after a change the words concerned have to be painted again.
 * CellAt reverses the placing done in Build and relies on the same cell size, rows and columns.
 */
#include "tasks/words/CrosswordLetters.h"

#include "app/ColorUtils.h"
#include "app/LetterForms.h"
#include "app/PelluviaController.h"
#include "tasks/words/CrosswordGrid.h"
#include "tasks/words/WordTiles.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{

namespace
{

// A word's number stands on its plate in the letters' colour, which the tile's right and selected
// colours may match: the plate turns black or white where that colour reads poorly on the tile,
// and the digits take white or black, whichever reads on the plate, on a rim of the plate's shade
// wide enough to carry them where the plate's round edge comes close.
void ColorNumbers(engine::Object& letter, const engine::Color& text, const engine::Color& tile)
{
    const engine::Color plate = ColorUtils::ReadableOn(text, tile);
    const engine::Color digits = ColorUtils::ReadableOn(ColorUtils::white, plate, 4.5f);
    // The children are found by the names AddNumber gives them. A tile without a number has
    // neither, so Paint may call this for every cell.
    for (const auto& child : letter.Children())
        if (child->Name() == "numPlate")
        {
            if (auto* sprite = child->GetComponent<PelSprite>()) sprite->SetColor(plate);
        }
        else if (child->Name() == "numLetterMesh")
            if (IPelText* label = child->GetComponent<IPelText>())
            {
                label->SetColor(digits);
                label->SetOutline(ColorUtils::RimOf(digits, plate),
                                  IPelText::ReadableRimShare(label->GetFontSize()));
            }
}

} // namespace

engine::Color CrosswordLetters::RimColor(const engine::Color& tile)
{
    constexpr float minContrast = 3.0f;
    const engine::Color dark = ColorUtils::DarkOutlineOf(tile, rimKeep);
    if (ColorUtils::ContrastRatio(dark, tile) >= minContrast) return dark;
    constexpr float towardWhite = 0.7f;
    // Each channel goes 70 percent of the way to white: 0.2 becomes 0.2 + 0.8 x 0.7 = 0.76. This
    // light rim is used only if it stands out more than the dark one, as on tiles too dark for a
    // darker rim to show.
    const engine::Color light{tile.r + (1.0f - tile.r) * towardWhite, tile.g + (1.0f - tile.g) * towardWhite,
                              tile.b + (1.0f - tile.b) * towardWhite, 1.0f};
    return ColorUtils::ContrastRatio(light, tile) > ColorUtils::ContrastRatio(dark, tile) ? light : dark;
}

void CrosswordLetters::UseAreaColors(const engine::Color& itemsBg, const engine::Color& itemsFont,
                                     const engine::Color& selectedBg, const engine::Color& selectedFont)
{
    const Colors defaults;
    // An item background with all four channels exactly 0 counts as not given and switches to
    // turning tiles with the default letter and tile colours. In both modes selectedFont colours
    // the tiles of right letters, not any text.
    rotating = itemsBg.r == 0.0f && itemsBg.g == 0.0f && itemsBg.b == 0.0f && itemsBg.a == 0.0f;
    if (rotating)
    {
        colors.letter = defaults.letter;
        colors.tile = defaults.tile;
        colors.selected = WordTiles::Or(selectedBg, defaults.selected);
        colors.correct = WordTiles::Or(selectedFont, defaults.correct);
        return;
    }
    colors.letter = itemsFont;
    colors.tile = itemsBg;
    colors.selected = selectedBg;
    colors.correct = selectedFont;
}

void CrosswordLetters::TurnDone(float seconds)
{
    if (!rotating) return;
    for (const engine::Handle<engine::Object>& handle : letters)
    {
        engine::Object* letter = handle.Get();
        if (!letter) continue;
        // Without a duration the tiles take their final angle at once and no tween is started.
        if (seconds <= 0.0f)
            letter->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        else
            letter->GetWorld().GetOrAddSystem<engine::TweenManager>().LocalRotate(
                *letter, {-90.0f, 0.0f, 0.0f}, seconds);
    }
}

// The tightest of three limits wins: with 600 usable units for 10 columns and 480 for 6 rows, the
// limits are 60 and 80, so a cell is 60 unless maxCell is smaller. Margins wider than the area
// give 0 and not a negative size.
float CrosswordLetters::FitCell(engine::Vec2 areaSize, int rows, int cols)
{
    if (rows <= 0 || cols <= 0) return maxCell;
    const float width =
        std::min(areaSize.x * widthShare, areaSize.x - 2.0f * sideMargins * PelluviaController::padding);
    return std::min({std::max(width, 0.0f) / static_cast<float>(cols),
                     areaSize.y * heightShare / static_cast<float>(rows), maxCell});
}

void CrosswordLetters::Build(engine::Object& area, engine::Vec2 areaSize, const CrosswordGrid& grid)
{
    rows = grid.Rows();
    cols = grid.Cols();
    cellSize = FitCell(areaSize, rows, cols);
    engine::Object& gridObj = area.GetWorld().CreateObject("GridArea", &area);
    gridObj.SetLocalPosition({0.0f, 0.0f, -1.0f});
    gridArea = engine::Handle<engine::Object>(&gridObj);
    // Cells no word crosses keep an empty handle, so that a grid index can be used here unchanged.
    letters.assign(grid.Cells().size(), {});
    const float tile = cellSize * tileShare;
    for (int at = 0; at < static_cast<int>(grid.Cells().size()); ++at)
    {
        if (grid.At(at).word < 0) continue;
        engine::Object* letter =
            WordTiles::Tile(gridObj, "ltr", {tile, tile}, u" ", colors.tile, colors.letter, 0.0f);
        if (!letter) continue;
        // Centres the grid on the area: of 5 columns, column 0 stands 2 cells left of the middle,
        // or 2 cells right of it when the words run right to left. Rows count downwards while y
        // rises, so row 0 is on top.
        const float x =
            (static_cast<float>(grid.ScreenColumn(at % cols)) - static_cast<float>(cols - 1) / 2.0f) *
            cellSize;
        const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(at / cols)) * cellSize;
        letter->SetLocalPosition({x, y, -1.0f});
        letters[static_cast<std::size_t>(at)] = engine::Handle<engine::Object>(letter);
        MakeRoomForNumbers(*letter, tile);
        // A cell's colour may be as pale as the picture behind it, or of its lightness: each
        // cell stands on a rim of its colour's deep shade, so the empty grid reads as boxes to
        // fill.
        const float rim = cellSize * rimShare;
        if (PelSprite* frame = PelSprite::CreateSpriteFromCollection(
                "cellRim", letter, {tile + 2.0f * rim, tile + 2.0f * rim}, "FrameCollection",
                "texture_stroke", false, false, 0.5f))
        {
            frame->SetColor(RimColor(colors.tile));
            // Behind the tile, which covers all of the larger frame but its edge.
            frame->GetObject().SetLocalPosition({0.0f, 0.0f, 0.5f});
        }
        if (!rotating) continue;
        // Turned -90 degrees about x with its tile, the back face comes to face the child.
        if (engine::Object* back = WordTiles::Tile(*letter, "letterSprC", {tile, tile},
                                                   LetterForms::Isolated(grid.At(at).letter), colors.correct,
                                                   colors.letter, 0.0f))
        {
            // The back's 90 degrees and the tile's later -90 cancel out, so its letter ends
            // upright. The same turn carries the offset of half a tile up to half a tile towards
            // negative z, in front of the tile's centre.
            back->SetLocalPosition({0.0f, tile / 2.0f, 0.0f});
            back->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        }
    }
    for (const CrosswordGrid::Number& number : grid.Numbers())
    {
        const CrosswordGrid::Word& word = grid.Words()[static_cast<std::size_t>(number.word)];
        engine::Object* letter = LetterObj(word.cells.front());
        if (!letter) continue;
        // A down word starting in a cell that an across word also uses puts its number in the
        // opposite upper corner, so two numbers on one tile do not collide. For words running
        // right to left the corners are swapped.
        const bool second = !word.across && grid.At(word.cells.front()).word2 == number.word;
        AddNumber(*letter, number.number, second != grid.RightToLeft(), tile);
        ColorNumbers(*letter, colors.letter, colors.tile);
    }
}

void CrosswordLetters::AddNumber(engine::Object& letter, int number, bool right, float tile) const
{
    const std::string digits = std::to_string(number);
    const float height = tile * numberPlateShare;
    const float font = tile * numberFontShare;
    // A digit is a little over half its font size wide.
    constexpr float digitShare = 0.6f;
    // One digit gives a plate as wide as it is high; each further digit adds 0.6 of the font size.
    // With height 20 and font 15, "12" needs 20 + 9 = 29.
    const float width =
        std::max(height, height + (static_cast<float>(digits.size()) - 1.0f) * font * digitShare);
    const float side = right ? 1.0f : -1.0f;
    // The plate's outer edge stays the same distance past the tile's edge whatever its width, so
    // longer numbers grow inwards over the tile.
    const float x = side * (tile * (0.5f + numberOverhang) - width / 2.0f);
    const float y = tile * (0.5f + numberOverhang) - height / 2.0f;
    if (PelSprite* plate = PelSprite::CreateSpriteFromTexture(
            "numPlate", &letter, {width, height}, std::shared_ptr<engine::Texture>{}, false, false, 1.0f))
        plate->GetObject().SetLocalPosition({x, y, -1.5f});
    IPelText* label = UTextCreate::CreateUiTextGO(&letter, "numLetterMesh", false);
    if (!label) return;
    label->SetTextContainerSize({width, height});
    label->FontSize(font);
    label->SetFontStyle(engine::FontStyle::Bold);
    label->SetText(digits);
    label->SetAlignment(IPelText::alignMiddleCenter);
    // In front of the plate at -1.5, which in turn stands in front of the tile.
    label->Object().SetLocalPosition({x, y, -2.0f});
}

void CrosswordLetters::MakeRoomForNumbers(engine::Object& letter, float tile)
{
    engine::Object* text = letter.FindChild("letterT");
    IPelText* label = text ? text->GetComponent<IPelText>() : nullptr;
    if (!label) return;
    // The numbers take the tiles' upper corners: the letters are set smaller and lower, so that
    // a wide letter (M, Ж) keeps clear of a number once typed, and every letter of a word stands
    // on one line whether its tile carries a number or not.
    label->FontSize(tile * numberedLetterShare);
    const engine::Vec3 at = text->LocalPosition();
    text->SetLocalPosition({at.x, -tile * numberedLetterDrop, at.z});
}

engine::Object* CrosswordLetters::LetterObj(int cell) const
{
    if (cell < 0 || cell >= static_cast<int>(letters.size())) return nullptr;
    // May still be null for a cell inside the grid, namely one without a tile, so callers check
    // the result.
    return letters[static_cast<std::size_t>(cell)].Get();
}

// A shared cell takes the colour of the word painted last, so the selected word has to be painted
// after the others or its crossings lose the selected colour.
void CrosswordLetters::Paint(const CrosswordGrid& grid, int word, int selectedWord, int cursorPlace)
{
    if (word < 0 || word >= static_cast<int>(grid.Words().size())) return;
    const CrosswordGrid::Word& w = grid.Words()[static_cast<std::size_t>(word)];
    for (std::size_t k = 0; k < w.cells.size(); ++k)
    {
        const int at = w.cells[k];
        engine::Object* letter = LetterObj(at);
        if (!letter) continue;
        // The blink keeps writing the tile's colour and would override the one set below. It is
        // ended only when its own cell is painted, so the word the cursor leaves must be painted
        // before a new blink replaces `blink` and blinkCell.
        if (at == blinkCell)
        {
            blink.Kill();
            blinkCell = -1;
        }
        const CrosswordGrid::Cell& cell = grid.At(at);
        // A letter alone in its cell is drawn in its isolated form.
        const std::u16string shown = cell.input ? LetterForms::Isolated(cell.input) : u" ";
        if (WordTiles::Text(*letter) != shown) WordTiles::SetText(*letter, shown);
        letter->SetName(cell.right ? "lt_" : "ltr");
        // Being right outranks being selected: a solved letter keeps its colour inside the
        // selected word.
        engine::Color color = cell.right             ? colors.correct
                              : word == selectedWord ? colors.selected
                                                     : colors.tile;
        WordTiles::SetColor(*letter, color);
        // A lesson's right colour may be as dark as its letters' colour.
        WordTiles::SetTextColor(*letter, ColorUtils::ReadableOn(colors.letter, color));
        ColorNumbers(*letter, colors.letter, color);
        // Only an open cell under the cursor of the selected word blinks; on a right letter no
        // cursor is shown.
        if (word != selectedWord || static_cast<int>(k) != cursorPlace || cell.right) continue;
        if (auto* sprite = letter->GetComponent<PelSprite>())
        {
            // Started after the tile has its new colour, because the blink swings between that
            // colour and the cursor's.
            blink = letter->GetWorld()
                        .GetOrAddSystem<engine::TweenManager>()
                        .To<engine::Color>(
                            *sprite, [sprite] { return sprite->Color(); },
                            [sprite](engine::Color c) { sprite->SetColor(c); }, colors.cursor, blinkSeconds)
                        .SetEase(engine::Ease::InOutQuad)
                        .SetLoops(blinkLoops, engine::LoopType::Yoyo);
            blinkCell = at;
        }
    }
}

void CrosswordLetters::ClipTo(engine::Vec2 low, engine::Vec2 high)
{
    for (const engine::Handle<engine::Object>& handle : letters)
    {
        engine::Object* letter = handle.Get();
        if (!letter) continue;
        const engine::Vec3 at = letter->Position();
        const engine::Vec3 scale = letter->LossyScale();
        // The world scale is included so that the test holds when the grid is enlarged or shrunk.
        // Only the tile is measured, not its rim or an overhanging number.
        const float halfX = cellSize * tileShare * std::abs(scale.x) / 2.0f;
        const float halfY = cellSize * tileShare * std::abs(scale.y) / 2.0f;
        // A tile must fit completely: one centred at x 170 with a half width of 40 reaches 210 and
        // is hidden when high.x is 200.
        const bool inside = at.x - halfX >= low.x && at.x + halfX <= high.x && at.y - halfY >= low.y &&
                            at.y + halfY <= high.y;
        if (letter->ActiveSelf() != inside) letter->SetActive(inside);
    }
}

int CrosswordLetters::CellAt(const CrosswordGrid& grid, engine::Vec3 world) const
{
    const engine::Object* area = gridArea.Get();
    // A cell size of 0, as FitCell gives for an area too narrow, would otherwise be divided by
    // below.
    if (!area || cellSize <= 0.0f) return -1;
    const engine::Vec3 local = area->InverseTransformPoint(world);
    // With 5 columns and cells of 80, a local x of 85 gives 85 / 80 + 2 = 3.06, which rounds to
    // screen column 3.
    const float fc = local.x / cellSize + static_cast<float>(cols - 1) / 2.0f;
    const float fr = static_cast<float>(rows - 1) / 2.0f - local.y / cellSize;
    const int c = static_cast<int>(std::lround(fc));
    const int r = static_cast<int>(std::lround(fr));
    if (c < 0 || r < 0 || c >= cols || r >= rows) return -1;
    // A point further from the cell's centre than half a tile lies in the gap between tiles and
    // hits nothing.
    if (std::abs(fc - static_cast<float>(c)) > tileShare / 2.0f ||
        std::abs(fr - static_cast<float>(r)) > tileShare / 2.0f)
        return -1;
    // The screen column is turned back into the grid's: of 5 columns running right to left, 3
    // becomes 1. The cell may be one no word crosses, for which WordForTap answers -1.
    return r * cols + grid.ScreenColumn(c);
}

} // namespace pelluvia
