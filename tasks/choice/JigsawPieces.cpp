#include "tasks/choice/JigsawPieces.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "storage/TextureUtils.h"
#include "tasks/toolkit/CustomMaskShape.h"
#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>

namespace pelluvia
{

namespace
{

constexpr const char* dirNames[] = {"West", "East", "North", "South"};

// The index of the piece across side d (West, East, North, South) of piece index on a board of
// columns x rows, or -1 on the board's border.
int NeighbourOf(int index, int d, int columns, int rows)
{
    const int column = index % columns;
    const int row = index / columns;
    if (d == 0 && column > 0) return index - 1;
    if (d == 1 && column + 1 < columns) return index + 1;
    if (d == 2 && row > 0) return column + columns * (row - 1);
    if (d == 3 && row + 1 < rows) return column + columns * (row + 1);
    return -1;
}

} // namespace

engine::Vec2 JigsawPieces::EdgeOffset(Dir dir, engine::Vec2 size)
{
    switch (dir)
    {
    case Dir::West:
        return {-size.x / 2.0f, 0.0f};
    case Dir::East:
        return {size.x / 2.0f, 0.0f};
    case Dir::North:
        return {0.0f, size.y / 2.0f};
    case Dir::South:
        break;
    }
    return {0.0f, -size.y / 2.0f};
}

std::string JigsawPieces::EdgeCode(int index, int colCount, int rowCount, std::map<std::string, bool>& edges,
                                   const std::function<int()>& draw)
{
    std::string code;
    for (int d = 0; d < 4; ++d)
    {
        const int neighbour = NeighbourOf(index, d, colCount, rowCount);
        if (neighbour < 0)
        {
            code += '-';
            continue;
        }
        const std::string key = d == 0 || d == 2 ? std::to_string(index) + "," + std::to_string(neighbour)
                                                 : std::to_string(neighbour) + "," + std::to_string(index);
        bool lip = false;
        if (const auto seen = edges.find(key); seen != edges.end())
            lip = !seen->second;
        else
            edges[key] = lip = draw() < 501;
        Dbg::Log(std::string("dir = ") + dirNames[d] + "  lip = " + (lip ? "True" : "False"),
                 {1.0f, 1.0f, 1.0f, 1.0f}, false);
        code += lip ? '1' : '0';
    }
    return code;
}

std::vector<std::string> JigsawPieces::MakeEdgeCodes(int colCount, int rowCount,
                                                     const std::function<int()>& draw)
{
    std::vector<std::string> codes;
    std::map<std::string, bool> edges;
    for (int index = 0; index < colCount * rowCount; ++index)
        codes.push_back(EdgeCode(index, colCount, rowCount, edges, draw));
    return codes;
}

std::shared_ptr<engine::Texture> JigsawPieces::LipPicture(const std::shared_ptr<engine::Texture>& texture,
                                                          engine::Vec2 pieceSize, engine::Vec2 lpos,
                                                          engine::Vec2 lipSize)
{
    if (!texture || texture->Width() < 1 || texture->Height() < 1 || pieceSize.x <= 0.0f ||
        pieceSize.y <= 0.0f)
        return texture;
    // The piece shows the centred block of the picture in its own proportions. The tab covers
    // the part of the picture at that edge: beyond the block where the picture goes on there,
    // else moved inwards to lie inside it, so that the tab goes on with the picture instead of
    // showing all of it in small.
    const auto width = static_cast<float>(texture->Width());
    const auto height = static_cast<float>(texture->Height());
    const float scale = std::min(width / pieceSize.x, height / pieceSize.y);
    const float x0 = (width - pieceSize.x * scale) / 2.0f;
    const float y0 = (height - pieceSize.y * scale) / 2.0f;
    const int w = std::clamp(static_cast<int>(std::lround(lipSize.x * scale)), 1, texture->Width());
    const int h = std::clamp(static_cast<int>(std::lround(lipSize.y * scale)), 1, texture->Height());
    const int x = std::clamp(
        static_cast<int>(std::lround(x0 + (lpos.x - lipSize.x / 2.0f + pieceSize.x / 2.0f) * scale)), 0,
        texture->Width() - w);
    const int y = std::clamp(
        static_cast<int>(std::lround(y0 + (lpos.y - lipSize.y / 2.0f + pieceSize.y / 2.0f) * scale)), 0,
        texture->Height() - h);
    const std::shared_ptr<engine::Texture> part = texture->Cropped({x, y, w, h});
    return part ? part : texture;
}

std::shared_ptr<engine::Texture>
JigsawPieces::TabPicture(const std::vector<std::shared_ptr<engine::Texture>>& pictures, int index,
                         int boardColumns, Dir dir, engine::Vec2 pieceSize, engine::Vec2 lipSize)
{
    const auto at = [&pictures](int i)
    { return i >= 0 && static_cast<std::size_t>(i) < pictures.size() ? pictures[i] : nullptr; };
    const std::shared_ptr<engine::Texture> own = at(index);
    if (!own || own->Width() < 1 || own->Height() < 1) return own;
    const int columns = std::max(1, boardColumns);
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    const int d = static_cast<int>(dir);
    const engine::Vec2 lpos = EdgeOffset(dir, pieceSize);
    const std::shared_ptr<engine::Texture> other = at(NeighbourOf(index, d, columns, rows));
    if (!other || other == own || other->Width() < 1 || other->Height() < 1)
        return LipPicture(own, pieceSize, lpos, lipSize);
    // Both pieces' blocks at the same resolution, side by side as they lie on the board.
    const std::shared_ptr<engine::Texture> mine = TextureUtils::CropTexture(*own, pieceSize);
    std::shared_ptr<engine::Texture> theirs = TextureUtils::CropTexture(*other, pieceSize);
    if (!mine || !theirs) return LipPicture(own, pieceSize, lpos, lipSize);
    const int W = mine->Width();
    const int H = mine->Height();
    if (theirs->Width() != W || theirs->Height() != H) theirs = theirs->Scaled(W, H);
    if (!theirs) return LipPicture(own, pieceSize, lpos, lipSize);
    const float scale = static_cast<float>(W) / pieceSize.x;
    const int w = std::max(1, static_cast<int>(std::lround(lipSize.x * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(lipSize.y * scale)));
    // The tab's lower left corner in the piece's block pixels (rows bottom-up); beyond the
    // block lies the neighbour, one block further that way.
    const int x0 = static_cast<int>(std::lround((lpos.x - lipSize.x / 2.0f + pieceSize.x / 2.0f) * scale));
    const int y0 = static_cast<int>(std::lround((lpos.y - lipSize.y / 2.0f + pieceSize.y / 2.0f) * scale));
    const std::vector<engine::Color32> inside = mine->GetPixels32();
    const std::vector<engine::Color32> beyond = theirs->GetPixels32();
    std::vector<engine::Color32> tab(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int bx = x0 + x;
            int by = y0 + y;
            const bool mineHere = bx >= 0 && bx < W && by >= 0 && by < H;
            if (!mineHere)
            {
                bx += dir == Dir::West ? W : dir == Dir::East ? -W : 0;
                by += dir == Dir::South ? H : dir == Dir::North ? -H : 0;
            }
            bx = std::clamp(bx, 0, W - 1);
            by = std::clamp(by, 0, H - 1);
            const std::size_t from =
                static_cast<std::size_t>(by) * static_cast<std::size_t>(W) + static_cast<std::size_t>(bx);
            tab[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                mineHere ? inside[from] : beyond[from];
        }
    auto picture = std::make_shared<engine::Texture>(w, h);
    picture->SetPixels32(tab);
    picture->Apply();
    return picture;
}

void JigsawPieces::CreateLip(std::shared_ptr<engine::Texture> texture, engine::Object& piece,
                             engine::Vec2 lpos, engine::Vec2 lipSize)
{
    engine::Object* lip = TaskUtils::CreateSpriteQuadRounded(std::move(texture), lipSize, nullptr, {}, 0.9f);
    if (!lip) return;
    lip->SetName("lip");
    lip->SetParent(&piece, false);
    lip->SetLocalPosition({lpos.x, lpos.y, PelluviaController::padding * 0.01f});
}

void JigsawPieces::CreateALip(engine::Object& piece, engine::Vec2 lpos, engine::Vec2 lipSize, bool isVert)
{
    const float depth = PelluviaController::padding * 0.09f;
    CustomMaskShape* mask = TaskUtils::CreateQuadRoundedMask(lipSize, 0.9f, depth);
    if (!mask) return;
    mask->isVertical = isVert;
    // Drawn in its place among the pieces, the notch hides only its own piece: the neighbour's
    // tab and the screen's background behind it still show through.
    if (engine::MeshRenderer* renderer = mask->ThisMeshFilter(); renderer && renderer->material)
        renderer->material->inSceneOrder = true;
    engine::Object& object = mask->GetObject();
    object.SetName("socket");
    object.SetParent(&piece, false);
    object.SetLocalPosition({lpos.x, lpos.y, depth / 2.0f});
}

JigsawPieces::Layout JigsawPieces::LayLoose(int count, engine::Vec2 pieceSize, float labelBand,
                                            engine::Vec2 area, float margin, float gap, float maxScale)
{
    Layout best;
    if (count < 1 || pieceSize.x <= 0.0f || pieceSize.y <= 0.0f) return best;
    const float reach = tabReach * pieceSize.x;
    // A piece's outline: its tabs on every side and its label band under the lower ones.
    const engine::Vec2 cell{pieceSize.x + 2.0f * reach, pieceSize.y + 2.0f * reach + labelBand};
    for (int columns = 1; columns <= count; ++columns)
    {
        const int rows = (count + columns - 1) / columns;
        const float byWidth = (area.x - 2.0f * margin - gap * static_cast<float>(columns - 1)) /
                              (cell.x * static_cast<float>(columns));
        const float byHeight = (area.y - 2.0f * margin - gap * static_cast<float>(rows - 1)) /
                               (cell.y * static_cast<float>(rows));
        const float scale = std::min({byWidth, byHeight, maxScale});
        if (scale > best.scale + 1e-4f) best = {columns, rows, scale, {}};
    }
    if (best.scale <= 0.0f) return {};
    const engine::Vec2 pitch = cell * best.scale + engine::Vec2(gap);
    // The label band lies below the piece: the piece's centre stands above its cell's.
    const float lift = 0.5f * labelBand * best.scale;
    for (int i = 0; i < count; ++i)
    {
        const int row = i / best.columns;
        const int inRow = std::min(best.columns, count - row * best.columns);
        const float x =
            (static_cast<float>(i % best.columns) - 0.5f * static_cast<float>(inRow - 1)) * pitch.x;
        const float y = (0.5f * static_cast<float>(best.rows - 1) - static_cast<float>(row)) * pitch.y + lift;
        best.positions.emplace_back(x, y);
    }
    return best;
}

float JigsawPieces::FrameScale(int colCount, int rowCount, engine::Vec2 pieceSize, engine::Vec2 area,
                               float margin)
{
    if (colCount < 1 || rowCount < 1 || pieceSize.x <= 0.0f || pieceSize.y <= 0.0f) return 0.0f;
    return std::max(0.0f, std::min((area.x - 2.0f * margin) / (pieceSize.x * static_cast<float>(colCount)),
                                   (area.y - 2.0f * margin) / (pieceSize.y * static_cast<float>(rowCount))));
}

void JigsawPieces::AddGhost(const std::vector<std::shared_ptr<engine::Texture>>& pictures, int index,
                            int boardColumns, engine::Object& piece, engine::Vec2 pieceSize, float alpha)
{
    const std::shared_ptr<engine::Texture> picture =
        index >= 0 && static_cast<std::size_t>(index) < pictures.size() ? pictures[index] : nullptr;
    if (!picture || picture->Width() < 1 || picture->Height() < 1) return;
    std::shared_ptr<engine::Texture> block = TextureUtils::CropTexture(*picture, pieceSize);
    engine::Object* ghost = TaskUtils::CreateSpriteQuad(block ? block : picture, pieceSize);
    if (!ghost) return;
    ghost->SetName("ghost");
    ghost->SetParent(&piece, false);
    // Between the face and the sockets' surface (half their depth in front), so the notches
    // cut it as they cut the face.
    ghost->SetLocalPosition({0.0f, 0.0f, -PelluviaController::padding * 0.02f});
    const auto fade = [alpha](engine::Object& quad)
    {
        if (auto* box = quad.GetComponent<engine::BoxCollider>()) quad.GetWorld().DestroyImmediate(*box);
        if (auto* renderer = quad.GetComponent<engine::MeshRenderer>())
            renderer->SetColor({1.0f, 1.0f, 1.0f, alpha});
    };
    fade(*ghost);
    // The tabs show the same picture beyond the piece's sides, between the tab and the face, so
    // that inside the piece the face hides them and the picture is not shown twice over.
    const engine::Vec2 lipSize{0.3f * pieceSize.x, 0.3f * pieceSize.x};
    std::vector<engine::Object*> lips;
    for (const auto& child : piece.Children())
        if (child->Name() == "lip") lips.push_back(child.get());
    for (engine::Object* lip : lips)
    {
        const engine::Vec3 at = lip->LocalPosition();
        const Dir side = std::abs(at.x) > std::abs(at.y) ? (at.x < 0.0f ? Dir::West : Dir::East)
                                                         : (at.y > 0.0f ? Dir::North : Dir::South);
        engine::Object* shown = TaskUtils::CreateSpriteQuadRounded(
            TabPicture(pictures, index, boardColumns, side, pieceSize, lipSize), lipSize, nullptr, {}, 0.9f);
        if (!shown) continue;
        shown->SetName("ghost");
        shown->SetParent(&piece, false);
        shown->SetLocalPosition({at.x, at.y, 0.5f * at.z});
        fade(*shown);
    }
}

std::vector<engine::Object*>
JigsawPieces::CreatePuzzles(const std::vector<std::shared_ptr<engine::Texture>>& textures,
                            engine::Vec2 puzzleSize, int colCount, int rowCount, int puzzleCount,
                            std::vector<std::string>& codes, engine::Object* parent, int boardColumns)
{
    const int count = std::max(0, colCount * rowCount);
    const int board = boardColumns > 0 ? boardColumns : std::max(1, colCount);
    const bool given = !codes.empty() && static_cast<int>(codes.size()) == puzzleCount;
    const auto draw = [] { return std::uniform_int_distribution<int>(0, 999)(TaskUtils::rnd()); };
    std::map<std::string, bool> edges;
    std::vector<std::string> drawn;
    std::vector<engine::Object*> pieces(count, nullptr);
    const engine::Vec2 lipSize{0.3f * puzzleSize.x, 0.3f * puzzleSize.x};
    // Each picture is shown as the centred block of the piece's proportions, not squeezed into
    // it; pieces of one picture share one block.
    std::map<const engine::Texture*, std::shared_ptr<engine::Texture>> blocks;
    const auto block = [&blocks, puzzleSize](const std::shared_ptr<engine::Texture>& picture)
    {
        if (!picture || picture->Width() < 1 || picture->Height() < 1) return picture;
        auto& kept = blocks[picture.get()];
        if (!kept) kept = TextureUtils::CropTexture(*picture, puzzleSize);
        return kept ? kept : picture;
    };
    for (int index = 0; index < count; ++index)
    {
        Dbg::Log("-----------------puzzleIdx = " + std::to_string(index) + " ---------------------",
                 {0.0f, 1.0f, 0.0f, 1.0f}, false);
        const auto picture = static_cast<std::size_t>(index) < textures.size() ? textures[index] : nullptr;
        const auto texture = block(picture);
        engine::Object* piece = TaskUtils::CreateSpriteQuad(texture, puzzleSize);
        std::string code;
        if (!given)
            drawn.push_back(code = EdgeCode(index, std::max(1, colCount), rowCount, edges, draw));
        else if (static_cast<std::size_t>(index) < codes.size())
            code = codes[index];
        if (!piece) continue;
        piece->SetName("puzzleTexture_" + std::to_string(index));
        if (parent) piece->SetParent(parent, false);
        piece->SetLocalPosition({0.0f, 0.0f, -2.0f * static_cast<float>(index)});
        if (!piece->GetComponent<engine::BoxCollider>())
            piece->AddComponent<engine::BoxCollider>().size = {puzzleSize.x, puzzleSize.y, 1.0f};
        for (int d = 0; d < 4 && d < static_cast<int>(code.size()); ++d)
        {
            if (code[d] == '-') continue;
            const engine::Vec2 at = EdgeOffset(static_cast<Dir>(d), puzzleSize);
            if (code[d] != '0')
                CreateLip(picture
                              ? TabPicture(textures, index, board, static_cast<Dir>(d), puzzleSize, lipSize)
                              : texture,
                          *piece, at, lipSize);
            else
                CreateALip(*piece, at, lipSize, d < 2);
        }
        pieces[index] = piece;
    }
    codes = given ? std::vector<std::string>(count) : std::move(drawn);
    return pieces;
}

} // namespace pelluvia
