#include "tasks/choice/JigsawPieces.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "storage/TextureUtils.h"
#include "tasks/toolkit/CustomMaskShape.h"
#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Color32.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// The part of a piece's picture (texture whose centred block of pieceSize proportions is shown
// over pieceSize) that a tab of lipSize at lpos (from the piece's centre) covers: beyond the
// block where the picture goes on there, else the picture's edge drawn on outwards, so that the
// tab runs on from the piece's face in its own colours. The texture itself when it cannot be read.
std::shared_ptr<engine::Texture> EdgeTab(const std::shared_ptr<engine::Texture>& texture,
                                         engine::Vec2 pieceSize, engine::Vec2 lpos, engine::Vec2 lipSize)
{
    if (!texture || texture->Width() < 1 || texture->Height() < 1 || pieceSize.x <= 0.0f ||
        pieceSize.y <= 0.0f)
        return texture;
    // The tab's lower left corner in the picture's pixels, the block centred in it.
    const int W = texture->Width();
    const int H = texture->Height();
    const auto width = static_cast<float>(W);
    const auto height = static_cast<float>(H);
    const float scale = std::min(width / pieceSize.x, height / pieceSize.y);
    const float x0 =
        (width - pieceSize.x * scale) / 2.0f + (lpos.x - lipSize.x / 2.0f + pieceSize.x / 2.0f) * scale;
    const float y0 =
        (height - pieceSize.y * scale) / 2.0f + (lpos.y - lipSize.y / 2.0f + pieceSize.y / 2.0f) * scale;
    const int w = std::max(1, static_cast<int>(std::lround(lipSize.x * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(lipSize.y * scale)));
    const int left = static_cast<int>(std::lround(x0));
    const int bottom = static_cast<int>(std::lround(y0));
    const auto within = [](int at, int size) { return std::clamp(at, 0, size - 1); };
    const std::vector<engine::Color32> source = texture->GetPixels32();
    if (source.size() != static_cast<std::size_t>(W) * static_cast<std::size_t>(H)) return texture;
    std::vector<engine::Color32> tab(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tab[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                source[static_cast<std::size_t>(within(bottom + y, H)) * static_cast<std::size_t>(W) +
                       static_cast<std::size_t>(within(left + x, W))];
    auto picture = std::make_shared<engine::Texture>(w, h);
    picture->SetPixels32(tab);
    picture->Apply();
    return picture;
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

bool JigsawPieces::CutFromOnePicture(const std::vector<std::shared_ptr<engine::Texture>>& pictures,
                                     int boardColumns, engine::Vec2 pieceSize)
{
    const int columns = std::max(1, boardColumns);
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    // Each picture's block at one resolution, the first one's.
    std::vector<std::vector<engine::Color32>> blocks(pictures.size());
    int W = 0;
    int H = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i)
    {
        const std::shared_ptr<engine::Texture>& picture = pictures[i];
        if (!picture || picture->Width() < 2 || picture->Height() < 2) continue;
        std::shared_ptr<engine::Texture> block = TextureUtils::CropTexture(*picture, pieceSize);
        if (!block) continue;
        if (W == 0)
        {
            W = block->Width();
            H = block->Height();
        }
        if (block->Width() != W || block->Height() != H) block = block->Scaled(W, H);
        if (block && W >= 2 && H >= 2) blocks[i] = block->GetPixels32();
    }
    // Across every side two pictures share, the step from one's edge to the other's against the
    // steps just inside either: pictures cut from one run on across their sides, pictures drawn
    // apart jump there (a meadow's green beside a sun's pale sky).
    const auto step = [](engine::Color32 a, engine::Color32 b)
    {
        const auto channel = [](std::uint8_t u, std::uint8_t v, std::uint8_t ua, std::uint8_t va)
        { return std::abs(static_cast<int>(u) * ua - static_cast<int>(v) * va) / 255; };
        return channel(a.r, b.r, a.a, b.a) + channel(a.g, b.g, a.a, b.a) + channel(a.b, b.b, a.a, b.a) +
               std::abs(static_cast<int>(a.a) - static_cast<int>(b.a));
    };
    long across = 0;
    long inside = 0;
    long samples = 0;
    for (int index = 0; index < static_cast<int>(blocks.size()); ++index)
        for (const int d : {1, 3})
        {
            const int neighbour = NeighbourOf(index, d, columns, rows);
            if (neighbour < 0 || static_cast<std::size_t>(neighbour) >= blocks.size() ||
                blocks[index].empty() || blocks[neighbour].empty() || pictures[index] == pictures[neighbour])
                continue;
            const std::vector<engine::Color32>& mine = blocks[index];
            const std::vector<engine::Color32>& theirs = blocks[neighbour];
            const auto px = [W](const std::vector<engine::Color32>& block, int x, int y) {
                return block[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) +
                             static_cast<std::size_t>(x)];
            };
            // East: my last column meets their first; South: my bottom row their top one.
            const int length = d == 1 ? H : W;
            for (int k = 0; k < length; ++k)
            {
                const engine::Color32 edge = d == 1 ? px(mine, W - 1, k) : px(mine, k, 0);
                const engine::Color32 in = d == 1 ? px(mine, W - 2, k) : px(mine, k, 1);
                const engine::Color32 next = d == 1 ? px(theirs, 0, k) : px(theirs, k, H - 1);
                const engine::Color32 on = d == 1 ? px(theirs, 1, k) : px(theirs, k, H - 2);
                across += step(edge, next);
                inside += step(edge, in) + step(next, on);
                ++samples;
            }
        }
    // A little leeway for the rounding of the cut itself.
    constexpr long leeway = 12;
    return samples > 0 && across <= inside + leeway * samples;
}

std::shared_ptr<engine::Texture>
JigsawPieces::TabPicture(const std::vector<std::shared_ptr<engine::Texture>>& pictures, int index,
                         int boardColumns, Dir dir, engine::Vec2 pieceSize, engine::Vec2 lipSize, bool oneCut)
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
    if (!oneCut) return EdgeTab(own, pieceSize, lpos, lipSize);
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
                            int boardColumns, bool oneCut, engine::Object& piece, engine::Vec2 pieceSize,
                            float alpha)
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
    const engine::Vec2 lipSize{lipShare * pieceSize.x};
    std::vector<engine::Object*> lips;
    for (const auto& child : piece.Children())
        if (child->Name() == "lip") lips.push_back(child.get());
    for (engine::Object* lip : lips)
    {
        const engine::Vec3 at = lip->LocalPosition();
        const Dir side = std::abs(at.x) > std::abs(at.y) ? (at.x < 0.0f ? Dir::West : Dir::East)
                                                         : (at.y > 0.0f ? Dir::North : Dir::South);
        engine::Object* shown = TaskUtils::CreateSpriteQuadRounded(
            TabPicture(pictures, index, boardColumns, side, pieceSize, lipSize, oneCut), lipSize, nullptr, {},
            0.9f);
        if (!shown) continue;
        shown->SetName("ghost");
        shown->SetParent(&piece, false);
        shown->SetLocalPosition({at.x, at.y, 0.5f * at.z});
        fade(*shown);
    }
}

void JigsawPieces::AddOutline(engine::Object& piece, engine::Vec2 pieceSize, float width,
                              engine::Color colour)
{
    if (pieceSize.x <= 0.0f || pieceSize.y <= 0.0f || width <= 0.0f) return;
    // The piece's outline as rounded boxes: its face, its tabs added and its sockets (as
    // stretched) taken away. Centre, half size and corner radius in piece units.
    struct Box
    {
        engine::Vec2 centre;
        engine::Vec2 half;
        float radius;
    };
    std::vector<Box> tabs;
    std::vector<Box> sockets;
    const float lipHalf = 0.5f * lipShare * pieceSize.x;
    // The rounding of a tab's and a socket's corners: 0.9 of half the shorter side.
    constexpr float rounding = 0.9f;
    for (const auto& child : piece.Children())
    {
        const engine::Vec3 at = child->LocalPosition();
        if (child->Name() == "lip")
            tabs.push_back({{at.x, at.y}, engine::Vec2(lipHalf), rounding * lipHalf});
        else if (const auto* mask = child->GetComponent<CustomMaskShape>())
        {
            const engine::Vec3 stretch = child->LocalScale();
            const engine::Vec2 half = 0.5f * mask->size * engine::Vec2(stretch.x, stretch.y);
            sockets.push_back({{at.x, at.y}, half, rounding * std::min(half.x, half.y)});
        }
    }
    // The signed distance from a rounded box's rim, negative inside.
    const auto distance = [](const Box& box, engine::Vec2 p)
    {
        const engine::Vec2 q = glm::abs(p - box.centre) - box.half + engine::Vec2(box.radius);
        return glm::length(glm::max(q, engine::Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - box.radius;
    };
    const auto inside = [&](engine::Vec2 p)
    {
        float d = distance({{0.0f, 0.0f}, 0.5f * pieceSize, 0.0f}, p);
        for (const Box& tab : tabs)
            d = std::min(d, distance(tab, p));
        for (const Box& socket : sockets)
            d = std::max(d, -distance(socket, p));
        return d;
    };
    // Room round the tabs for the rim and the shadow it casts down and to the right.
    const engine::Vec2 shadowShift{0.5f * width, -0.7f * width};
    const float blur = width;
    const engine::Vec2 size =
        pieceSize + engine::Vec2(2.0f * (lipHalf + width + blur + std::abs(shadowShift.y)));
    constexpr float texelsPerUnit = 4.0f;
    const int W = std::max(2, static_cast<int>(std::lround(size.x * texelsPerUnit)));
    const int H = std::max(2, static_cast<int>(std::lround(size.y * texelsPerUnit)));
    const float unit = 1.0f / texelsPerUnit;
    std::vector<engine::Color32> texels(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const engine::Vec2 p{
                (static_cast<float>(x) + 0.5f) * size.x / static_cast<float>(W) - 0.5f * size.x,
                (static_cast<float>(y) + 0.5f) * size.y / static_cast<float>(H) - 0.5f * size.y};
            const float d = inside(p);
            // The rim straddles the outline, its edges smoothed over a texel.
            const float rim = std::clamp((0.5f * width - std::abs(d)) / unit + 0.5f, 0.0f, 1.0f);
            // The shadow lies only outside the piece, where it falls on the card.
            const float fall = std::clamp(1.0f - inside(p - shadowShift) / blur, 0.0f, 1.0f);
            const float shade = d > 0.0f ? 0.3f * fall * std::clamp(d / unit, 0.0f, 1.0f) : 0.0f;
            const float a = colour.a * rim + shade * (1.0f - colour.a * rim);
            engine::Color c{0.0f, 0.0f, 0.0f, 0.0f};
            if (a > 0.0f)
            {
                const float k = colour.a * rim / a;
                c = {colour.r * k, colour.g * k, colour.b * k, a};
            }
            texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)] =
                engine::Color32::From(c);
        }
    auto texture = std::make_shared<engine::Texture>(W, H);
    texture->SetPixels32(texels);
    texture->Apply();
    engine::Object* outline = TaskUtils::CreateSpriteQuad(std::move(texture), size);
    if (!outline) return;
    outline->SetName("outline");
    outline->SetParent(&piece, false);
    // In front of the sockets' surface, which would hide the rim round each notch.
    outline->SetLocalPosition({0.0f, 0.0f, -PelluviaController::padding * 0.09f});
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
    const bool oneCut = CutFromOnePicture(textures, board, puzzleSize);
    std::vector<engine::Object*> pieces(count, nullptr);
    const engine::Vec2 lipSize{lipShare * puzzleSize.x};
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
                CreateLip(picture ? TabPicture(textures, index, board, static_cast<Dir>(d), puzzleSize,
                                               lipSize, oneCut)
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
