#include "devtools/screencheck/ScreenCheck.h"

#include "app/ColorUtils.h"
#include "devtools/screencheck/ColourContrast.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/DepthMask.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pelluvia
{

namespace
{

using Kind = ScreenFinding::Kind;

// Screen pixels from the lower-left corner.
struct Box
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    float Area() const { return Empty() ? 0.0f : (x1 - x0) * (y1 - y0); }
    void Join(const Box& other)
    {
        if (other.Empty()) return;
        if (Empty())
        {
            *this = other;
            return;
        }
        x0 = std::min(x0, other.x0);
        y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1);
        y1 = std::max(y1, other.y1);
    }
    bool Touches(const Box& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    engine::Rect ToRect() const { return {x0, y0, x1 - x0, y1 - y0}; }
};

// Counting squares of ScreenCheck::cell pixels over the screen and as much again around it on
// every side, so that what lies outside the window is counted too.
class Grid
{
public:
    Grid(int screenWidth, int screenHeight)
        : width(screenWidth), height(screenHeight),
          columns((screenWidth + ScreenCheck::cell - 1) / ScreenCheck::cell),
          rows((screenHeight + ScreenCheck::cell - 1) / ScreenCheck::cell)
    {
    }

    // The sorted squares whose centres lie in any of the boxes (a box too small to hold a
    // centre gives the square its own centre lies in).
    std::vector<std::int64_t> Cells(const std::vector<Box>& boxes) const
    {
        std::vector<std::int64_t> cells;
        const float c = static_cast<float>(ScreenCheck::cell);
        for (const Box& box : boxes)
        {
            if (box.Empty()) continue;
            const int cx0 = std::max(-columns, static_cast<int>(std::ceil(box.x0 / c - 0.5f)));
            const int cx1 = std::min(2 * columns - 1, static_cast<int>(std::floor(box.x1 / c - 0.5f)));
            const int cy0 = std::max(-rows, static_cast<int>(std::ceil(box.y0 / c - 0.5f)));
            const int cy1 = std::min(2 * rows - 1, static_cast<int>(std::floor(box.y1 / c - 0.5f)));
            if (cx0 > cx1 || cy0 > cy1)
            {
                const int x = static_cast<int>(std::floor((box.x0 + box.x1) * 0.5f / c));
                const int y = static_cast<int>(std::floor((box.y0 + box.y1) * 0.5f / c));
                if (x >= -columns && x < 2 * columns && y >= -rows && y < 2 * rows)
                    cells.push_back(Key(x, y));
                continue;
            }
            for (int y = cy0; y <= cy1; ++y)
                for (int x = cx0; x <= cx1; ++x)
                    cells.push_back(Key(x, y));
        }
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        return cells;
    }

    bool OnScreen(std::int64_t key) const
    {
        const auto [x, y] = Unkey(key);
        return x >= 0 && x < columns && y >= 0 && y < rows;
    }
    // The square's centre in pixels.
    engine::Vec2 Centre(std::int64_t key) const
    {
        const auto [x, y] = Unkey(key);
        const float c = static_cast<float>(ScreenCheck::cell);
        return {(static_cast<float>(x) + 0.5f) * c, (static_cast<float>(y) + 0.5f) * c};
    }

    int width, height;

private:
    static constexpr std::int64_t stride = 1 << 20;
    static std::int64_t Key(int x, int y)
    {
        return (static_cast<std::int64_t>(y) + stride / 2) * stride + x + stride / 2;
    }
    static std::pair<int, int> Unkey(std::int64_t key)
    {
        return {static_cast<int>(key % stride - stride / 2), static_cast<int>(key / stride - stride / 2)};
    }

    int columns, rows;
};

// How many of `cells` (sorted) are in `other` (sorted); marks them in `marked` when given.
std::size_t Intersect(const std::vector<std::int64_t>& cells, const std::vector<std::int64_t>& other,
                      std::vector<bool>* marked = nullptr)
{
    std::size_t common = 0;
    std::size_t j = 0;
    for (std::size_t i = 0; i < cells.size() && j < other.size(); ++i)
    {
        while (j < other.size() && other[j] < cells[i])
            ++j;
        if (j < other.size() && other[j] == cells[i])
        {
            ++common;
            if (marked) (*marked)[i] = true;
        }
    }
    return common;
}

// One renderer as the last frame drew it.
struct Piece
{
    std::size_t rank = 0;
    engine::Object* object = nullptr;
    engine::Drawable* drawable = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<Box> boxes;
    Box bounds;
    // The strongest and the weakest alpha of its vertices: what shows of it, and how much it
    // covers everywhere (a gradient's clear end covers nothing).
    float alpha = 0.0f;
    float minAlpha = 1.0f;
    bool text = false;
    bool particles = false;
    // The textures its commands draw from.
    std::vector<const engine::Texture*> textures;
    std::vector<std::int64_t> cells;
    bool cellsMade = false;
};

// A text or a tappable that is checked.
struct Item
{
    const Piece* piece = nullptr; // the text's own piece; for a tappable its latest drawn piece
    engine::Object* object = nullptr;
    std::string path;
    std::string shown;
    Box bounds;
    std::vector<std::int64_t> cells;
    bool tappable = false;
    // A tappable's box as drawn: its largest drawing that is not text, else its texts.
    Box drawn;
    // A text's fill glyphs and their colour as drawn over the background.
    std::vector<Box> glyphs;
    engine::Color colour;
};

bool Under(const engine::Object& object, const std::vector<const engine::Object*>& roots)
{
    return std::any_of(roots.begin(), roots.end(),
                       [&](const engine::Object* root) { return root && object.IsChildOf(*root); });
}

bool Related(const engine::Object& a, const engine::Object& b)
{
    return a.IsChildOf(b) || b.IsChildOf(a);
}

std::string Shown(const engine::Text& text)
{
    std::string plain;
    bool inTag = false;
    for (const char c : engine::Utf::ToUtf8(text.GetText()))
    {
        if (text.settings.richText && c == '<') inTag = true;
        if (!inTag) plain.push_back(c == '\n' || c == '\r' || c == '\t' ? ' ' : c);
        if (c == '>') inTag = false;
    }
    const auto first = plain.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    plain = plain.substr(first, plain.find_last_not_of(' ') - first + 1);
    // A long paragraph is named by its beginning, cut at a character's start.
    constexpr std::size_t longest = 40;
    if (plain.size() > longest)
    {
        std::size_t cut = longest;
        while (cut > 0 && (static_cast<unsigned char>(plain[cut]) & 0xC0) == 0x80)
            --cut;
        plain = plain.substr(0, cut) + "...";
    }
    return plain;
}

std::string Quoted(const Item& item)
{
    return item.shown.empty() ? item.path : "\"" + item.shown + "\"";
}

std::string Percent(float share)
{
    return std::to_string(static_cast<int>(std::lround(share * 100.0f))) + " %";
}

engine::Vec2 ToScreen(const engine::Camera& camera, engine::Vec3 world)
{
    const engine::Vec3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

// The frame's cameras in the renderer's order: those drawing into textures first.
std::vector<engine::Camera*> FrameCameras(const engine::World& world)
{
    std::vector<engine::Camera*> ordered;
    const std::vector<engine::Camera*> cameras = world.Cameras();
    for (const bool toTexture : {true, false})
        for (engine::Camera* camera : cameras)
        {
            const auto* target = camera->GetObject().GetComponent<engine::CameraTarget>();
            const bool textured = target && target->Enabled() && target->target;
            if (textured == toTexture) ordered.push_back(camera);
        }
    return ordered;
}

// A depth mask as the frame drew it: its screen rectangle and its surface's view depth. A
// mask hides what lies farther than its surface inside it; one drawn in scene order only what
// is drawn after it.
struct MaskArea
{
    std::size_t rank = 0;
    engine::Camera* camera = nullptr;
    Box box;
    float z = 0.0f;
    bool inSceneOrder = false;
};

constexpr float maskDepthEpsilon = 1e-4f;

float ViewZ(const engine::Camera& camera, engine::Vec3 world)
{
    return (camera.ViewMatrix() * engine::Vec4(world, 1.0f)).z;
}

std::vector<MaskArea> DrawnMasks(const engine::Renderer& renderer,
                                 const std::vector<engine::Camera*>& cameras)
{
    std::vector<MaskArea> masks;
    engine::DrawList list;
    const auto& order = renderer.DrawOrder();
    for (std::size_t rank = 0; rank < order.size(); ++rank)
    {
        const engine::Renderer::DrawRecord& record = order[rank];
        engine::Drawable* drawable = record.drawable.Get();
        if (!drawable || !record.mask || record.camera < 0 ||
            static_cast<std::size_t>(record.camera) >= cameras.size())
            continue;
        engine::Camera* camera = cameras[static_cast<std::size_t>(record.camera)];
        list.Clear();
        engine::DrawBuilder builder(list);
        builder.SetUnitsPerPixel(camera->UnitsPerPixel());
        builder.SetLocalToWorld(drawable->GetObject().LocalToWorldMatrix());
        drawable->Build(builder);
        if (list.vertices.empty()) continue;
        MaskArea mask;
        mask.rank = rank;
        mask.camera = camera;
        mask.z = 1e30f;
        for (const engine::DrawVertex& vertex : list.vertices)
        {
            const engine::Vec2 p = ToScreen(*camera, vertex.position);
            mask.box.Join({p.x, p.y, p.x + 1e-3f, p.y + 1e-3f});
            mask.z = std::min(mask.z, ViewZ(*camera, vertex.position));
        }
        const auto* depthMask = dynamic_cast<const engine::DepthMask*>(drawable);
        mask.inSceneOrder = depthMask && depthMask->inSceneOrder;
        masks.push_back(mask);
    }
    return masks;
}

// The part of `box` (at view depth z, drawn at `rank`) that the masks leave: empty when one
// covers it whole, trimmed where one covers it across its whole width or height.
Box Unmasked(Box box, float z, std::size_t rank, const engine::Camera* camera,
             const std::vector<MaskArea>& masks)
{
    for (const MaskArea& mask : masks)
    {
        if (mask.camera != camera || !(z > mask.z + maskDepthEpsilon) ||
            (mask.inSceneOrder && mask.rank > rank) || !mask.box.Touches(box))
            continue;
        const bool acrossX = mask.box.x0 <= box.x0 && mask.box.x1 >= box.x1;
        const bool acrossY = mask.box.y0 <= box.y0 && mask.box.y1 >= box.y1;
        if (acrossX && acrossY) return {};
        if (acrossX)
        {
            if (mask.box.y0 <= box.y0)
                box.y0 = mask.box.y1;
            else if (mask.box.y1 >= box.y1)
                box.y1 = mask.box.y0;
        }
        else if (acrossY)
        {
            if (mask.box.x0 <= box.x0)
                box.x0 = mask.box.x1;
            else if (mask.box.x1 >= box.x1)
                box.x1 = mask.box.x0;
        }
        if (box.Empty()) return {};
    }
    return box;
}

// The pieces drawn this frame in draw order; the boxes of what the check ignores (the test's own
// pointing hand) go to `ignoredBoxes`, as its pixels hide what lies under it in the frame, and
// the textures drawn by cameras that draw into textures to `intoTextures`.
std::vector<Piece> DrawnPieces(engine::World& world, const ScreenCheck::Options& options,
                               std::vector<Box>& ignoredBoxes,
                               std::vector<const engine::Texture*>& intoTextures)
{
    std::vector<Piece> pieces;
    auto* renderer = world.GetSystem<engine::Renderer>();
    if (!renderer) return pieces;
    const std::vector<engine::Camera*> cameras = FrameCameras(world);
    const std::vector<MaskArea> masks = DrawnMasks(*renderer, cameras);
    engine::DrawList list;
    const auto& order = renderer->DrawOrder();
    for (std::size_t rank = 0; rank < order.size(); ++rank)
    {
        const engine::Renderer::DrawRecord& record = order[rank];
        engine::Drawable* drawable = record.drawable.Get();
        if (!drawable || record.mask || record.camera < 0 ||
            static_cast<std::size_t>(record.camera) >= cameras.size())
            continue;
        engine::Camera* camera = cameras[static_cast<std::size_t>(record.camera)];
        const auto* target = camera->GetObject().GetComponent<engine::CameraTarget>();
        const bool intoTexture = target && target->Enabled() && target->target;
        engine::Object& object = drawable->GetObject();
        list.Clear();
        engine::DrawBuilder builder(list);
        builder.SetUnitsPerPixel(camera->UnitsPerPixel());
        builder.SetLocalToWorld(object.LocalToWorldMatrix());
        drawable->Build(builder);
        if (intoTexture)
        {
            // Not on the screen itself, but the picture it draws from shows through its target.
            for (const engine::DrawCommand& command : list.commands)
                intoTextures.push_back(command.state.texture);
            continue;
        }
        Piece piece;
        piece.rank = rank;
        piece.object = &object;
        piece.drawable = drawable;
        piece.camera = camera;
        piece.text = dynamic_cast<engine::Text*>(drawable) != nullptr;
        piece.particles = dynamic_cast<engine::ParticleEmitter*>(drawable) != nullptr;
        // The nearest view depth of each box.
        std::vector<float> boxDepths;
        for (const engine::DrawCommand& command : list.commands)
        {
            for (const engine::Texture* texture : {command.state.texture, command.state.maskTexture})
                if (texture &&
                    std::find(piece.textures.begin(), piece.textures.end(), texture) == piece.textures.end())
                    piece.textures.push_back(texture);
            for (std::uint32_t i = command.firstIndex; i + 2 < command.firstIndex + command.indexCount;
                 i += 3)
            {
                Box box{1e30f, 1e30f, -1e30f, -1e30f};
                std::uint8_t alpha = 0;
                std::uint8_t weakest = 255;
                float nearest = 1e30f;
                for (std::uint32_t k = 0; k < 3; ++k)
                {
                    const engine::DrawVertex& vertex = list.vertices[list.indices[i + k]];
                    const engine::Vec2 p = ToScreen(*camera, vertex.position);
                    box.x0 = std::min(box.x0, p.x);
                    box.y0 = std::min(box.y0, p.y);
                    box.x1 = std::max(box.x1, p.x);
                    box.y1 = std::max(box.y1, p.y);
                    alpha = std::max(alpha, vertex.color.a);
                    weakest = std::min(weakest, vertex.color.a);
                    if (!masks.empty()) nearest = std::min(nearest, ViewZ(*camera, vertex.position));
                }

                // Two triangles of one rectangle give one box.
                if (!piece.boxes.empty() && (i - command.firstIndex) % 6 == 3 &&
                    (piece.text || piece.boxes.back().Touches(box)))
                {
                    piece.boxes.back().Join(box);
                    boxDepths.back() = std::min(boxDepths.back(), nearest);
                }
                else
                {
                    piece.boxes.push_back(box);
                    boxDepths.push_back(nearest);
                }
                piece.alpha = std::max(piece.alpha, static_cast<float>(alpha) / 255.0f);
                piece.minAlpha = std::min(piece.minAlpha, static_cast<float>(weakest) / 255.0f);
            }
        }
        // What a mask hides is not on the screen.
        if (!masks.empty())
        {
            std::vector<Box> shown;
            for (std::size_t b = 0; b < piece.boxes.size(); ++b)
                if (const Box left = Unmasked(piece.boxes[b], boxDepths[b], rank, camera, masks);
                    !left.Empty())
                    shown.push_back(left);
            piece.boxes = std::move(shown);
        }
        for (const Box& box : piece.boxes)
            piece.bounds.Join(box);
        if (piece.alpha < 0.05f || piece.bounds.Empty()) continue;
        if (Under(object, options.ignored))
        {
            ignoredBoxes.insert(ignoredBoxes.end(), piece.boxes.begin(), piece.boxes.end());
            continue;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// "…/raster/640/boat.png" names "boat.png"; so does "boat.png" itself. An atlas is named by the
// pictures it holds, one a line.
bool NamesPicture(std::string_view names, std::string_view picture)
{
    for (std::size_t start = 0; start <= names.size();)
    {
        const std::size_t end = std::min(names.find('\n', start), names.size());
        const std::string_view name = names.substr(start, end - start);
        start = end + 1;
        if (name.size() < picture.size() || name.substr(name.size() - picture.size()) != picture) continue;
        if (name.size() == picture.size()) return true;
        const char before = name[name.size() - picture.size() - 1];
        if (before == '/' || before == '\\') return true;
    }
    return false;
}

// The pictures of `wanted` that a piece touching `window` draws at a tenth of full opacity or
// more, or that a camera draws into a texture, in the order of `wanted`.
std::vector<std::string> PicturesShown(const std::vector<Piece>& pieces,
                                       const std::vector<const engine::Texture*>& intoTextures,
                                       const Box& window, const std::vector<std::string>& wanted)
{
    std::vector<const engine::Texture*> drawn = intoTextures;
    for (const Piece& piece : pieces)
        if (piece.bounds.Touches(window) && piece.alpha >= 0.1f)
            drawn.insert(drawn.end(), piece.textures.begin(), piece.textures.end());
    std::vector<std::string> shown;
    for (const std::string& picture : wanted)
        if (!picture.empty() && std::any_of(drawn.begin(), drawn.end(),
                                            [&](const engine::Texture* texture)
                                            { return texture && NamesPicture(texture->name, picture); }))
            shown.push_back(picture);
    return shown;
}

const std::vector<std::int64_t>& CellsOf(Piece& piece, const Grid& grid)
{
    if (!piece.cellsMade)
    {
        piece.cells = grid.Cells(piece.boxes);
        piece.cellsMade = true;
    }
    return piece.cells;
}

class Checker
{
public:
    Checker(engine::World& world, const engine::Texture& frameRead, const ScreenCheck::Options& given)
        : frame(frameRead), options(given), grid(frameRead.Width(), frameRead.Height()),
          scale(static_cast<float>(std::min(frameRead.Width(), frameRead.Height())) / given.referenceHeight)
    {
        pieces = DrawnPieces(world, options, ignoredBoxes, intoTextures);
        coveredAreas = options.covered;
        for (const engine::Object* owner : options.coveredOwners)
        {
            Box box;
            for (const Piece& piece : pieces)
                if (owner && piece.object->IsChildOf(*owner) && !piece.particles) box.Join(piece.bounds);
            if (!box.Empty()) coveredAreas.push_back(box.ToRect());
        }
        // What is drawn before the last layer over the whole screen (a task's background, a
        // dialog's dimming) lies behind that layer: it is not the screen being looked at.
        const float screenArea = static_cast<float>(grid.width) * static_cast<float>(grid.height);
        for (const Piece& piece : pieces)
        {
            Box onScreen = piece.bounds;
            onScreen.x0 = std::max(onScreen.x0, 0.0f);
            onScreen.y0 = std::max(onScreen.y0, 0.0f);
            onScreen.x1 = std::min(onScreen.x1, static_cast<float>(grid.width));
            onScreen.y1 = std::min(onScreen.y1, static_cast<float>(grid.height));
            if (!piece.particles && !piece.text && piece.minAlpha >= 0.3f &&
                onScreen.Area() >= 0.9f * screenArea && !Under(*piece.object, options.behind))
                firstShown = piece.rank;
        }
        for (const auto& root : world.Roots())
            CollectTappables(*root);
    }

    std::vector<ScreenFinding> Run()
    {
        CheckOrder();
        for (Piece& piece : pieces)
            if (piece.text && piece.rank >= firstShown && !Under(*piece.object, options.behind))
                CheckText(piece);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                CheckTextPair(texts[i], texts[j]);
        for (Item& item : texts)
        {
            CheckHidden(item);
            CheckOutside(item);
        }
        for (Item& item : tappables)
        {
            CheckTappableSize(item);
            CheckHidden(item);
            CheckOutside(item);
        }
        CheckBlank();
        CheckPictures();
        CheckLayout();
        return std::move(findings);
    }

private:
    float minTappable() const { return ScreenCheck::minTappablePx * scale; }

    void Add(Kind kind, const Item& item, std::string seen, std::string over = {}, float size = 0.0f)
    {
        findings.push_back(
            {kind, item.path, item.shown, std::move(seen), std::move(over), item.bounds.ToRect(), size});
    }

    static std::string Pixels(float length) { return std::to_string(static_cast<int>(std::lround(length))); }

    // Too small to tap as it takes taps, or as it is drawn: a wide tap area around a small
    // drawing (a check box in its row) is not seen as wide.
    void CheckTappableSize(const Item& item)
    {
        const float w = item.bounds.x1 - item.bounds.x0;
        const float h = item.bounds.y1 - item.bounds.y0;
        if (w < minTappable() || h < minTappable())
        {
            Add(Kind::size, item, "small tappable " + Pixels(w) + "x" + Pixels(h) + " px " + Quoted(item), {},
                std::min(w, h) / scale);
            return;
        }
        // A row or panel across half the window (a list's line, a scrolled view) is no button a
        // finger aims at by its drawing.
        if (w > 0.5f * static_cast<float>(grid.width) || h > 0.5f * static_cast<float>(grid.height)) return;
        const float dw = item.drawn.x1 - item.drawn.x0;
        const float dh = item.drawn.y1 - item.drawn.y0;
        // Half a pixel for a drawing made exactly a finger wide.
        const float least = minTappable() - 0.5f;
        if (item.drawn.Empty() || (dw >= least && dh >= least)) return;
        Add(Kind::size, item,
            "small tappable drawn " + Pixels(dw) + "x" + Pixels(dh) + " px (taps " + Pixels(w) + "x" +
                Pixels(h) + ") " + Quoted(item),
            {}, std::min(dw, dh) / scale);
    }

    // The part of the window a screen check of the whole screen looks at: the work area's box
    // when given, else the window; less the covered areas along its lower or upper edge.
    Box LookedAtArea() const
    {
        Box area{0.0f, 0.0f, static_cast<float>(grid.width), static_cast<float>(grid.height)};
        if (options.workArea)
            if (const Piece* any = FirstPieceUnder(options.content ? *options.content : *options.workArea))
            {
                Box own = ColliderBox(*options.workArea, *any->camera);
                own.x0 = std::max(own.x0, area.x0);
                own.y0 = std::max(own.y0, area.y0);
                own.x1 = std::min(own.x1, area.x1);
                own.y1 = std::min(own.y1, area.y1);
                if (!own.Empty()) area = own;
            }
        for (const engine::Rect& covered : coveredAreas)
        {
            if (covered.width < 0.5f * (area.x1 - area.x0)) continue;
            if (covered.y <= area.y0 + 1.0f) area.y0 = std::max(area.y0, covered.YMax());
            if (covered.YMax() >= area.y1 - 1.0f) area.y1 = std::min(area.y1, covered.y);
        }
        return area;
    }

    const Piece* FirstPieceUnder(const engine::Object& root) const
    {
        for (const Piece& piece : pieces)
            if (piece.object->IsChildOf(root) && !piece.particles) return &piece;
        return nullptr;
    }

    // A screen of one plain colour (or a smooth gradient): almost none of its squares holds an
    // edge. What the check ignores (the pointing hand) is not looked at.
    void CheckBlank()
    {
        if (!options.content) return;
        const Box area = LookedAtArea();
        if (area.Empty()) return;
        const int side = ScreenCheck::blankCell;
        const int x0 = static_cast<int>(std::ceil(area.x0)), y0 = static_cast<int>(std::ceil(area.y0));
        const int x1 = static_cast<int>(std::floor(area.x1)), y1 = static_cast<int>(std::floor(area.y1));
        std::size_t squares = 0, busy = 0;
        std::vector<engine::Color> plain;
        for (int y = y0; y + side <= y1; y += side)
            for (int x = x0; x + side <= x1; x += side)
            {
                const Box square{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + side),
                                 static_cast<float>(y + side)};
                if (std::any_of(ignoredBoxes.begin(), ignoredBoxes.end(),
                                [&](const Box& ignored) { return ignored.Touches(square); }))
                    continue;
                ++squares;
                engine::Color lo{1, 1, 1, 1}, hi{0, 0, 0, 1};
                for (int py = y; py < y + side; ++py)
                    for (int px = x; px < x + side; ++px)
                    {
                        const engine::Color c = frame.GetPixel(px, py);
                        lo = {std::min(lo.r, c.r), std::min(lo.g, c.g), std::min(lo.b, c.b), 1};
                        hi = {std::max(hi.r, c.r), std::max(hi.g, c.g), std::max(hi.b, c.b), 1};
                    }
                if (hi.r - lo.r > ScreenCheck::edgeStep || hi.g - lo.g > ScreenCheck::edgeStep ||
                    hi.b - lo.b > ScreenCheck::edgeStep)
                    ++busy;
                else if (plain.size() < 4096)
                    plain.push_back(frame.GetPixel(x, y));
            }
        if (squares == 0 ||
            static_cast<float>(busy) >= ScreenCheck::minBusyShare * static_cast<float>(squares))
            return;
        engine::Color colour{1, 1, 1, 1};
        if (!plain.empty())
        {
            const auto middle = plain.begin() + static_cast<std::ptrdiff_t>(plain.size() / 2);
            std::nth_element(plain.begin(), middle, plain.end(),
                             [](const engine::Color& l, const engine::Color& r)
                             { return ColorUtils::RelativeLuminance(l) < ColorUtils::RelativeLuminance(r); });
            colour = *middle;
        }
        char share[16];
        std::snprintf(share, sizeof share, "%.1f %%",
                      100.0 * static_cast<double>(busy) / static_cast<double>(squares));
        findings.push_back({Kind::blank,
                            ScreenCheck::PathOf(*options.content),
                            {},
                            std::string("blank screen: ") + share + " of it shows anything but " +
                                ColourContrast::Hex(colour),
                            {},
                            area.ToRect()});
    }

    // Each picture the lesson names is drawn, on the screen or into a texture that is.
    void CheckPictures()
    {
        const Box window{0.0f, 0.0f, static_cast<float>(grid.width), static_cast<float>(grid.height)};
        const std::vector<std::string> shown = PicturesShown(pieces, intoTextures, window, options.pictures);
        for (const std::string& picture : options.pictures)
        {
            if (picture.empty() || std::find(shown.begin(), shown.end(), picture) != shown.end()) continue;
            findings.push_back(
                {Kind::picture, picture, {}, "picture not drawn: " + picture, {}, window.ToRect()});
        }
    }

    // The content's box in its work area: it fills at least half of it and does not cling to
    // one edge with a quarter of the area empty towards the other.
    void CheckLayout()
    {
        if (!options.content || !options.workArea) return;
        const Box area = LookedAtArea();
        if (area.Empty()) return;
        Box content;
        for (const Piece& piece : pieces)
        {
            if (piece.particles || piece.alpha < 0.3f || piece.object == options.workArea ||
                !piece.object->IsChildOf(*options.content))
                continue;
            Box in = piece.bounds;
            in.x0 = std::max(in.x0, area.x0);
            in.y0 = std::max(in.y0, area.y0);
            in.x1 = std::min(in.x1, area.x1);
            in.y1 = std::min(in.y1, area.y1);
            // A background over the area is not the layout; nor what only grazes the area.
            if (in.Empty() || in.Area() >= 0.9f * area.Area() || in.Area() < 0.5f * piece.bounds.Area())
                continue;
            content.Join(in);
        }
        if (content.Empty()) return;
        const std::string path = ScreenCheck::PathOf(*options.workArea);
        const float fill = content.Area() / area.Area();
        const auto add = [&](std::string seen) {
            findings.push_back({Kind::layout, path, {}, std::move(seen), {}, content.ToRect()});
        };
        if (fill < ScreenCheck::minLayoutFill)
        {
            add("layout fills " + Percent(fill) + " of the work area");
            return;
        }
        const float w = area.x1 - area.x0, h = area.y1 - area.y0;
        struct Side
        {
            const char* name;
            float gap, opposite, length;
            const char* other;
        };
        const Side sides[] = {
            {"left", content.x0 - area.x0, area.x1 - content.x1, w, "on the right"},
            {"right", area.x1 - content.x1, content.x0 - area.x0, w, "on the left"},
            {"bottom", content.y0 - area.y0, area.y1 - content.y1, h, "at the top"},
            {"top", area.y1 - content.y1, content.y0 - area.y0, h, "at the bottom"},
        };
        for (const Side& side : sides)
            if (side.gap <= ScreenCheck::edgeTouch * side.length &&
                side.opposite >= ScreenCheck::emptyOpposite * side.length)
                add(std::string("layout touches the ") + side.name + " edge only: " +
                    Percent(side.opposite / side.length) + " of the work area empty " + side.other);
    }

    Box ColliderBox(const engine::Object& object, const engine::Camera& camera) const
    {
        Box box;
        const auto addBounds = [&](const engine::Bounds& bounds)
        {
            const engine::Vec3 lo = bounds.Min(), hi = bounds.Max();
            for (const float x : {lo.x, hi.x})
                for (const float y : {lo.y, hi.y})
                    for (const float z : {lo.z, hi.z})
                    {
                        const engine::Vec2 p = ToScreen(camera, {x, y, z});
                        box.Join({p.x, p.y, p.x + 0.001f, p.y + 0.001f});
                    }
        };
        for (const engine::Collider* collider : object.GetComponents<engine::Collider>())
            if (collider->Enabled()) addBounds(collider->Bounds());
        for (const engine::Collider2D* collider : object.GetComponents<engine::Collider2D>())
            if (collider->Enabled()) addBounds(collider->Bounds());
        return box;
    }

    void CollectTappables(engine::Object& object)
    {
        if (!object.ActiveInHierarchy()) return;
        if (!Under(object, options.ignored) && !Under(object, options.behind) && IsTappable(object))
            AddTappable(object);
        for (const auto& child : object.Children())
            CollectTappables(*child);
    }

    bool IsTappable(const engine::Object& object) const
    {
        if (options.isTappable) return options.isTappable(object);
        for (const engine::Collider* collider : object.GetComponents<engine::Collider>())
            if (collider->Enabled()) return true;
        for (const engine::Collider2D* collider : object.GetComponents<engine::Collider2D>())
            if (collider->Enabled()) return true;
        return false;
    }

    void AddTappable(engine::Object& object)
    {
        // A tappable is seen through what it and its children draw; one drawing nothing is not
        // a thing a child sees.
        const Piece* latest = nullptr;
        for (const Piece& piece : pieces)
            if (piece.object->IsChildOf(object) && !piece.particles) latest = &piece;
        if (!latest || latest->rank < firstShown) return;
        const Box box = ColliderBox(object, *latest->camera);
        // A tappable shrunk to nothing (scaled away while it comes or goes) is not seen.
        if (box.Area() < 4.0f || latest->bounds.Area() < 4.0f) return;
        // A catcher of taps over the whole screen (behind a dialog, over a page) is no button.
        const float screenArea = static_cast<float>(grid.width) * static_cast<float>(grid.height);
        if (box.Area() > 0.8f * screenArea) return;
        Item item;
        item.piece = latest;
        item.object = &object;
        item.path = ScreenCheck::PathOf(object);
        if (const auto* label = object.GetComponentInChildren<engine::Text>()) item.shown = Shown(*label);
        item.bounds = box;
        item.cells = grid.Cells({box});
        item.tappable = true;
        Box textBox;
        for (const Piece& piece : pieces)
        {
            if (!piece.object->IsChildOf(object) || piece.particles) continue;
            if (piece.text)
                textBox.Join(piece.bounds);
            else if (piece.bounds.Area() > item.drawn.Area())
                item.drawn = piece.bounds;
        }
        if (item.drawn.Empty()) item.drawn = textBox;
        tappables.push_back(std::move(item));
    }

    // Screens hidden or behind: nothing of them may show.
    void CheckOrder()
    {
        struct Showing
        {
            std::size_t cells = 0;
            std::size_t showing = 0;
            Box box;
        };
        std::map<std::string, Showing> byGroup;
        for (Piece& piece : pieces)
        {
            const engine::Object* root = nullptr;
            for (const engine::Object* behind : options.behind)
                if (behind && piece.object->IsChildOf(*behind)) root = behind;
            if (!root || piece.particles) continue;
            std::vector<std::int64_t> cells;
            for (const std::int64_t key : CellsOf(piece, grid))
                if (grid.OnScreen(key)) cells.push_back(key);
            if (cells.empty()) continue;
            std::vector<bool> covered(cells.size(), false);
            for (Piece& over : pieces)
                if (over.rank > piece.rank && !over.particles && over.minAlpha >= 0.9f &&
                    !Under(*over.object, options.behind) && over.bounds.Touches(piece.bounds))
                    Intersect(cells, CellsOf(over, grid), &covered);
            // Each object that shows is named: a caption may show through where the rest of its
            // screen is covered.
            Showing& shown = byGroup[ScreenCheck::PathOf(*piece.object)];
            shown.cells += cells.size();
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (!covered[i])
                {
                    ++shown.showing;
                    const engine::Vec2 c = grid.Centre(cells[i]);
                    const float half = ScreenCheck::cell * 0.5f;
                    shown.box.Join({c.x - half, c.y - half, c.x + half, c.y + half});
                }
        }
        for (const auto& [path, shown] : byGroup)
        {
            if (shown.showing < 4 || static_cast<float>(shown.showing) <=
                                         ScreenCheck::maxBehindShowing * static_cast<float>(shown.cells))
                continue;
            findings.push_back(
                {Kind::order,
                 path,
                 {},
                 "hidden screen drawn: " + path + " (" +
                     Percent(static_cast<float>(shown.showing) / static_cast<float>(shown.cells)) +
                     " of it showing)",
                 {},
                 shown.box.ToRect()});
        }
    }

    void CheckText(Piece& piece)
    {
        auto& text = static_cast<engine::Text&>(*piece.drawable);
        const std::string shown = Shown(text);
        if (shown.empty()) return;
        const engine::TextSettings& settings = text.settings;
        const std::size_t passes = 1 + (settings.shadow.enabled ? 1 : 0) + (settings.outline.enabled ? 4 : 0);
        const std::size_t glyphs = piece.boxes.size() / passes;
        if (glyphs == 0) return;
        const std::vector<Box> fill(piece.boxes.end() - static_cast<std::ptrdiff_t>(glyphs),
                                    piece.boxes.end());
        Item item;
        item.piece = &piece;
        item.object = piece.object;
        item.path = ScreenCheck::PathOf(*piece.object);
        item.shown = shown;
        for (const Box& box : fill)
            item.bounds.Join(box);
        item.cells = grid.Cells(fill);
        item.glyphs = fill;
        const engine::Color colour = settings.color;
        const engine::Color tint = text.material ? text.material->color : engine::Color{};
        const engine::Color fillColour{colour.r * tint.r, colour.g * tint.g, colour.b * tint.b,
                                       colour.a * tint.a};
        if (fillColour.a < 0.1f) return;
        // The em's height on screen.
        const engine::TextLayout& layout = text.Layout();
        const engine::Vec2 a = ToScreen(*piece.camera, piece.object->TransformPoint({0.0f, 0.0f, 0.0f}));
        const engine::Vec2 b =
            ToScreen(*piece.camera, piece.object->TransformPoint({0.0f, layout.fontSize, 0.0f}));
        const float em = std::hypot(b.x - a.x, b.y - a.y);
        // A text scaled away while it comes or goes is not read.
        if (em < 1.0f) return;
        if (em < ScreenCheck::minTextPx * scale)
            Add(Kind::size, item, "small text " + Pixels(em) + " px \"" + shown + "\"", {}, em / scale);
        // A text wholly under something solid (a list scrolled under a bar) is not read there.
        if (SolidShare(item.cells, item, std::numeric_limits<std::size_t>::max()) < ScreenCheck::hiddenWhole)
            CheckContrast(item, piece, settings, fillColour, em, em / layout.fontSize);
        texts.push_back(std::move(item));
    }

    // `pixelsPerUnit`: screen pixels of one of the text's layout units.
    void CheckContrast(Item& item, const Piece& piece, const engine::TextSettings& settings,
                       const engine::Color& fillColour, float em, float pixelsPerUnit)
    {
        item.colour = fillColour;
        Box area = item.bounds;
        area.x0 = std::max(area.x0, 0.0f);
        area.y0 = std::max(area.y0, 0.0f);
        area.x1 = std::min(area.x1, static_cast<float>(frame.Width()));
        area.y1 = std::min(area.y1, static_cast<float>(frame.Height()));
        if (area.Empty()) return;
        std::vector<engine::Color> background;
        for (int grow = 0; grow <= 6 && background.size() < 16; grow += 3)
        {
            background.clear();
            const int x0 = std::max(0, static_cast<int>(std::floor(area.x0)) - grow);
            const int y0 = std::max(0, static_cast<int>(std::floor(area.y0)) - grow);
            const int x1 = std::min(frame.Width(), static_cast<int>(std::ceil(area.x1)) + grow);
            const int y1 = std::min(frame.Height(), static_cast<int>(std::ceil(area.y1)) + grow);
            const int w = x1 - x0, h = y1 - y0;
            if (w <= 0 || h <= 0) return;
            // Neither the text's own glyphs, nor what the check ignores (the pointing hand over a
            // button it presses), nor anything solid drawn in front of the text is behind it; the
            // overlap check tells what the last hides.
            std::vector<bool> glyph(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
            std::vector<Box> notBehind = piece.boxes;
            notBehind.insert(notBehind.end(), ignoredBoxes.begin(), ignoredBoxes.end());
            for (const Piece& over : pieces)
                if (InFrontOf(over, piece))
                    notBehind.insert(notBehind.end(), over.boxes.begin(), over.boxes.end());
            for (const Box& box : notBehind)
            {
                const int bx0 = std::max(x0, static_cast<int>(std::floor(box.x0)));
                const int by0 = std::max(y0, static_cast<int>(std::floor(box.y0)));
                const int bx1 = std::min(x1, static_cast<int>(std::ceil(box.x1)));
                const int by1 = std::min(y1, static_cast<int>(std::ceil(box.y1)));
                for (int y = by0; y < by1; ++y)
                    for (int x = bx0; x < bx1; ++x)
                        glyph[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(x - x0)] = true;
            }
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (!glyph[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x - x0)])
                        background.push_back(frame.GetPixel(x, y));
        }
        if (background.empty()) return;
        const auto middle = background.begin() + static_cast<std::ptrdiff_t>(background.size() / 2);
        std::nth_element(background.begin(), middle, background.end(),
                         [](const engine::Color& l, const engine::Color& r)
                         { return ColorUtils::RelativeLuminance(l) < ColorUtils::RelativeLuminance(r); });
        const engine::Color behind{middle->r, middle->g, middle->b, 1.0f};
        item.colour = ColourContrast::Blend(fillColour, behind);
        float ratio = ColorUtils::ContrastRatio(item.colour, behind);
        // An outline or shadow of its own is the text's nearest background where it is wide
        // enough to be read against.
        const float leastRim = std::max(ScreenCheck::minRimPx * scale, ScreenCheck::minRimShare * em);
        for (const engine::TextEffect* effect : {&settings.outline, &settings.shadow})
            if (effect->enabled && effect->color.a >= 0.5f &&
                std::min(std::abs(effect->distance.x), std::abs(effect->distance.y)) * pixelsPerUnit >=
                    leastRim)
            {
                const engine::Color edge = ColourContrast::Blend(effect->color, behind);
                ratio =
                    std::max(ratio, ColorUtils::ContrastRatio(ColourContrast::Blend(fillColour, edge), edge));
            }
        const float needed =
            em >= ScreenCheck::largeTextPx * scale ? ScreenCheck::minContrastLarge : ScreenCheck::minContrast;
        if (ratio >= needed) return;
        char figure[16];
        std::snprintf(figure, sizeof figure, "%.1f:1", static_cast<double>(ratio));
        Add(Kind::legibility, item,
            std::string("low contrast ") + figure + " \"" + item.shown + "\" on " +
                ColourContrast::Hex(behind));
    }

    void CheckTextPair(const Item& a, const Item& b)
    {
        if (Related(*a.object, *b.object) || !a.bounds.Touches(b.bounds) || a.cells.empty() ||
            b.cells.empty())
            return;
        const std::size_t common = Intersect(a.cells, b.cells);
        const float share =
            static_cast<float>(common) / static_cast<float>(std::min(a.cells.size(), b.cells.size()));
        if (share <= ScreenCheck::maxTextOverlap) return;
        const Item& over = a.piece->rank > b.piece->rank ? a : b;
        const Item& under = &over == &a ? b : a;
        if (CoveredBetween(under, over) >= ScreenCheck::hiddenWhole) return;
        Add(Kind::overlap, over,
            "texts overlap " + Percent(share) + " " + Quoted(over) + " over " + Quoted(under));
    }

    // The share of the cells where the two texts meet that something solid drawn between them
    // covers (a bar over a list scrolled under it): there the lower text does not show.
    float CoveredBetween(const Item& under, const Item& over)
    {
        std::vector<std::int64_t> common;
        std::set_intersection(under.cells.begin(), under.cells.end(), over.cells.begin(), over.cells.end(),
                              std::back_inserter(common));
        return SolidShare(common, under, over.piece->rank);
    }

    // The share of `cells` (sorted, of the text `under`) that lie beyond the window or under
    // solid pieces drawn after the text and before rank `before`; 0 for no cells.
    // Whether `over` is solid and drawn after `under`, which is not part of it.
    static bool InFrontOf(const Piece& over, const Piece& under)
    {
        return over.rank > under.rank && !over.text && !over.particles && over.minAlpha >= 0.9f &&
               over.bounds.Touches(under.bounds) && !Related(*over.object, *under.object);
    }

    float SolidShare(const std::vector<std::int64_t>& cells, const Item& under, std::size_t before)
    {
        if (cells.empty()) return 0.0f;
        // Beyond the window's edge nothing of it shows either.
        std::vector<bool> covered(cells.size(), false);
        for (std::size_t i = 0; i < cells.size(); ++i)
            covered[i] = !grid.OnScreen(cells[i]);
        for (Piece& over : pieces)
            if (over.rank < before && InFrontOf(over, *under.piece))
                Intersect(cells, CellsOf(over, grid), &covered);
        return static_cast<float>(std::count(covered.begin(), covered.end(), true)) /
               static_cast<float>(cells.size());
    }

    // Whether the frame shows the text's colour anywhere in the glyph's box.
    bool ColourShows(const Item& item, const Box& glyph) const
    {
        constexpr float tolerance = 40.0f / 255.0f;
        const int x0 = std::max(0, static_cast<int>(std::floor(glyph.x0)));
        const int y0 = std::max(0, static_cast<int>(std::floor(glyph.y0)));
        const int x1 = std::min(frame.Width(), static_cast<int>(std::ceil(glyph.x1)));
        const int y1 = std::min(frame.Height(), static_cast<int>(std::ceil(glyph.y1)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const engine::Color pixel = frame.GetPixel(x, y);
                if (std::abs(pixel.r - item.colour.r) <= tolerance &&
                    std::abs(pixel.g - item.colour.g) <= tolerance &&
                    std::abs(pixel.b - item.colour.b) <= tolerance)
                    return true;
            }
        return false;
    }

    bool IsTappablePiece(const Piece& piece) const
    {
        return std::any_of(tappables.begin(), tappables.end(),
                           [&](const Item& tappable) { return piece.object->IsChildOf(*tappable.object); });
    }

    void CheckHidden(const Item& item)
    {
        if (item.cells.empty()) return;
        std::vector<bool> covered(item.cells.size(), false);
        const Piece* most = nullptr;
        std::size_t mostCells = 0;
        for (Piece& over : pieces)
        {
            if (over.rank <= item.piece->rank || over.particles || over.minAlpha < 0.5f) continue;
            // Texts over texts are the overlap of two texts; a tappable is hidden by what a
            // child takes for content: texts and other buttons.
            if (item.tappable ? !over.text && !IsTappablePiece(over) : over.text) continue;
            if (!over.bounds.Touches(item.bounds) || Related(*over.object, *item.object) ||
                Under(*over.object, options.coveredOwners))
                continue;
            const std::size_t common = Intersect(item.cells, CellsOf(over, grid), &covered);
            if (common > mostCells)
            {
                mostCells = common;
                most = &over;
            }
        }
        if (!most) return;
        float share = 0.0f;
        if (item.tappable)
            share = static_cast<float>(std::count(covered.begin(), covered.end(), true)) /
                    static_cast<float>(item.cells.size());
        else
        {
            // A glyph is hidden where it lies under something and its colour does not show.
            std::size_t hidden = 0;
            for (const Box& glyph : item.glyphs)
            {
                const std::vector<std::int64_t> cells = grid.Cells({glyph});
                std::size_t under = 0;
                for (const std::int64_t key : cells)
                {
                    const auto at = std::lower_bound(item.cells.begin(), item.cells.end(), key);
                    if (at != item.cells.end() && *at == key &&
                        covered[static_cast<std::size_t>(at - item.cells.begin())])
                        ++under;
                }
                if (!cells.empty() && 2 * under >= cells.size() && !ColourShows(item, glyph)) ++hidden;
            }
            share = item.glyphs.empty() ? 0.0f
                                        : static_cast<float>(hidden) / static_cast<float>(item.glyphs.size());
        }
        if (share <= ScreenCheck::maxHidden || share >= ScreenCheck::hiddenWhole) return;
        const std::string over = ScreenCheck::PathOf(*most->object);
        Add(Kind::overlap, item, "hidden " + Percent(share) + " " + Quoted(item) + " under " + over, over);
    }

    void CheckOutside(const Item& item)
    {
        if (item.cells.empty() || Under(*item.object, options.scrolling)) return;
        const bool ownsCover = Under(*item.object, options.coveredOwners);
        std::size_t outside = 0;
        for (const std::int64_t key : item.cells)
        {
            if (!grid.OnScreen(key))
            {
                ++outside;
                continue;
            }
            if (ownsCover) continue;
            const engine::Vec2 c = grid.Centre(key);
            if (std::any_of(coveredAreas.begin(), coveredAreas.end(),
                            [&](const engine::Rect& r)
                            { return c.x >= r.x && c.x < r.XMax() && c.y >= r.y && c.y < r.YMax(); }))
                ++outside;
        }
        const float share = static_cast<float>(outside) / static_cast<float>(item.cells.size());
        if (share <= ScreenCheck::maxOutside) return;
        Add(Kind::offScreen, item,
            "off screen " + Percent(share) + " " + (item.tappable ? "tappable " : "") + Quoted(item));
    }

    const engine::Texture& frame;
    const ScreenCheck::Options& options;
    Grid grid;
    float scale;
    std::vector<Piece> pieces;
    std::vector<Box> ignoredBoxes;
    std::vector<const engine::Texture*> intoTextures;
    std::size_t firstShown = 0;
    std::vector<engine::Rect> coveredAreas;
    std::vector<Item> texts;
    std::vector<Item> tappables;
    std::vector<ScreenFinding> findings;
};

} // namespace

namespace
{

// A record id the chat's database makes: 20 characters of its alphabet, the first '-' while
// the clock's milliseconds stay below 2^42 (until the year 2109).
constexpr std::size_t recordIdLength = 20;

bool IsRecordIdCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

// The record id a name ends with ("Message_" + id, or the id alone); empty when none.
std::string_view RecordIdOf(std::string_view name)
{
    if (name.size() < recordIdLength) return {};
    const std::string_view id = name.substr(name.size() - recordIdLength);
    if (id.front() != '-' || !std::all_of(id.begin(), id.end(), IsRecordIdCharacter)) return {};
    return id;
}

} // namespace

std::string ScreenCheck::PathOf(const engine::Object& object)
{
    std::vector<const engine::Object*> chain;
    for (const engine::Object* up = &object; up; up = up->Parent())
        chain.push_back(up);
    // Ids already named by their place, for a child that repeats its row's id.
    std::map<std::string, std::string, std::less<>> places;
    std::string path;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
    {
        const std::string& name = (*at)->Name();
        std::string segment = name;
        if (const std::string_view id = RecordIdOf(name); !id.empty())
        {
            auto place = places.find(id);
            if (place == places.end())
            {
                // Ids sort in creation order, so a row's place among its siblings with ids is
                // the same in every run that writes the same messages.
                std::size_t rank = 1;
                if (const engine::Object* parent = (*at)->Parent())
                    for (const auto& sibling : parent->Children())
                    {
                        const std::string_view other = RecordIdOf(sibling->Name());
                        if (!other.empty() && other < id) ++rank;
                    }
                place = places.emplace(std::string(id), "#" + std::to_string(rank)).first;
            }
            segment = name.substr(0, name.size() - recordIdLength) + place->second;
        }
        if (at != chain.rbegin()) path += "/";
        path += segment;
    }
    return path;
}

std::vector<ScreenFinding> ScreenCheck::Run(engine::World& world, const engine::Texture& frame,
                                            const Options& options)
{
    return Checker(world, frame, options).Run();
}

std::vector<std::string> ScreenCheck::PicturesDrawn(engine::World& world, int width, int height,
                                                    const Options& options)
{
    std::vector<Box> ignoredBoxes;
    std::vector<const engine::Texture*> intoTextures;
    const std::vector<Piece> pieces = DrawnPieces(world, options, ignoredBoxes, intoTextures);
    return PicturesShown(pieces, intoTextures,
                         {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
                         options.pictures);
}

} // namespace pelluvia
