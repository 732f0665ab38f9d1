#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

// The jigsaw pieces of the match-stickers puzzle: a grid of rectangular picture pieces whose
// shared edges get a tab on one side and a socket on the other, chosen at random. A piece's
// shape is its edge code, one character per side in the order West, East, North, South: "-" a
// straight edge, "1" a tab, "0" a socket; building again from the codes gives pieces of the
// same shapes. Piece i = row x columns + column, rows from the top. Sizes are scene units;
// the pieces belong to the caller. Main thread only.
class JigsawPieces final
{
public:
    enum class Dir
    {
        West = 0,
        East,
        North,
        South,
    };

    JigsawPieces() = delete;

    // A tab's and a socket's side, in piece widths.
    static constexpr float lipShare = 0.3f;
    // How far a tab sticks out beyond its piece's side, in piece widths.
    static constexpr float tabReach = 0.5f * lipShare;

    // Where loose pieces lie: their grid, the common scale of the pieces and each piece's centre
    // relative to the area's centre (scene units).
    struct Layout
    {
        int columns = 1;
        int rows = 1;
        float scale = 0.0f;
        std::vector<engine::Vec2> positions;
    };
    // count pieces of pieceSize (piece units) with their tabs, and a label band labelBand high
    // below each piece's lower tabs (piece units), fitted into area (scene units) with `margin`
    // to its edges and `gap` between neighbours' outlines, in the grid of columns that lets them
    // stand largest, never above maxScale; rows fill from the top, the last one centred. A zero
    // scale when they do not fit.
    static Layout LayLoose(int count, engine::Vec2 pieceSize, float labelBand, engine::Vec2 area,
                           float margin, float gap, float maxScale);
    // The scale at which a frame of colCount x rowCount pieces of pieceSize fills area (scene
    // units) to `margin` from its edges; its outer sides are straight, so nothing sticks out.
    static float FrameScale(int colCount, int rowCount, engine::Vec2 pieceSize, engine::Vec2 area,
                            float margin);
    // Piece index's picture (the centred block of its proportions, pictures[index]) over the whole
    // piece at `alpha`, just in front of its face and behind its sockets, its tabs showing what
    // lies there on a board of boardColumns columns (TabPicture; oneCut as CutFromOnePicture of
    // the pictures gives, worked out once for the board), so an empty frame piece shows faintly
    // what goes there. Takes no taps; owned by the piece. Nothing without a picture.
    static void AddGhost(const std::vector<std::shared_ptr<engine::Texture>>& pictures, int index,
                         int boardColumns, bool oneCut, engine::Object& piece, engine::Vec2 pieceSize,
                         float alpha);

    // A rim of `width` (piece units) and colour round the whole shape of piece (its face, its
    // tabs and its sockets as its children "lip" and "socket" stand now), with a soft shadow it
    // casts outside that shape: a child "outline" in front of the piece, taking no taps, owned by
    // the piece. Nothing for a size or width not above zero.
    static void AddOutline(engine::Object& piece, engine::Vec2 pieceSize, float width, engine::Color colour);

    // Fresh codes for a grid: neighbours always fit (one tab, one socket), outer edges are
    // straight. draw gives integers in 0..999; below 501 makes a tab.
    static std::vector<std::string> MakeEdgeCodes(int colCount, int rowCount,
                                                  const std::function<int()>& draw);

    // colCount x rowCount pieces "puzzleTexture_i" of puzzleSize (picture i each, at least that
    // many textures; missing ones show white) under parent at (0, 0, -2i), with a box collider.
    // With codes of exactly puzzleCount entries (the task's current piece count) piece i takes
    // the shape of code i, whatever this grid's shape, and codes comes back with empty entries;
    // otherwise new shapes are drawn and their codes returned in codes. Piece i's neighbours, whose
    // pictures its tabs show, lie on a board of boardColumns columns (0: this grid's).
    static std::vector<engine::Object*>
    CreatePuzzles(const std::vector<std::shared_ptr<engine::Texture>>& textures, engine::Vec2 puzzleSize,
                  int colCount, int rowCount, int puzzleCount, std::vector<std::string>& codes,
                  engine::Object* parent, int boardColumns = 0);
    // The code of piece index of a fresh grid, drawing the sides not in edges yet and
    // remembering them there (keys "higher,lower"); logs each side.
    static std::string EdgeCode(int index, int colCount, int rowCount, std::map<std::string, bool>& edges,
                                const std::function<int()>& draw);
    // The part of a piece's picture (texture whose centred block of pieceSize proportions is
    // shown over pieceSize) that a tab of lipSize at lpos (from the piece's centre) covers, taken
    // beyond the block where the picture goes on there, else moved inwards to lie inside the
    // picture; the texture itself when it cannot be cut. A new texture, owned by the caller.
    static std::shared_ptr<engine::Texture> LipPicture(const std::shared_ptr<engine::Texture>& texture,
                                                       engine::Vec2 pieceSize, engine::Vec2 lpos,
                                                       engine::Vec2 lipSize);
    // Whether the pictures of a board of boardColumns columns (piece i shows pictures[i]) are the
    // parts of one picture cut apart: across the sides that neighbours share, each picture runs
    // on into the next about as smoothly as it runs inside itself. False without two neighbours
    // of pictures of their own.
    static bool CutFromOnePicture(const std::vector<std::shared_ptr<engine::Texture>>& pictures,
                                  int boardColumns, engine::Vec2 pieceSize);
    // The picture of the tab on side dir of piece index of a board of boardColumns columns whose
    // piece i shows pictures[i]: on a board cut from one picture (oneCut) where the neighbour
    // across that side shows a picture of its own, the tab's part beyond the side is the
    // neighbour's picture there and the part inside it the piece's own, so the tab goes on with
    // the neighbour it fits into; beside a picture drawn apart the piece's own picture there,
    // its edge drawn on where it ends, so no part of the neighbour's shows on it; LipPicture
    // beside a copy of its own picture. Null without the piece's picture. A new texture, owned by
    // the caller.
    static std::shared_ptr<engine::Texture>
    TabPicture(const std::vector<std::shared_ptr<engine::Texture>>& pictures, int index, int boardColumns,
               Dir dir, engine::Vec2 pieceSize, engine::Vec2 lipSize, bool oneCut);
    // A tab showing the piece's picture at lpos, just behind the piece.
    static void CreateLip(std::shared_ptr<engine::Texture> texture, engine::Object& piece, engine::Vec2 lpos,
                          engine::Vec2 lipSize);
    // A socket: a rounded depth mask at lpos cutting a notch into the edge.
    static void CreateALip(engine::Object& piece, engine::Vec2 lpos, engine::Vec2 lipSize, bool isVert);
    // The offset of the middle of a piece's side from its centre.
    static engine::Vec2 EdgeOffset(Dir dir, engine::Vec2 size);
};

} // namespace pelluvia
