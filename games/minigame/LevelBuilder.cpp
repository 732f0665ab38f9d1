/*
 * Turns a level's JSON and its loaded assets into a live object tree. Build makes an inactive root
 * and walks the nodes depth first; each node gets its listed components or, without a list, the
 * standard ones for its name. Steps that need the finished tree are queued on the way and run just
 * before the root is activated. Numbers are clamped as they are read, so the builders work with
 * bounded values. Two separate checks serve the caller: one looks for unknown component types in
 * the JSON alone, the other judges a tree that is already built.
 */
#include "games/minigame/LevelBuilder.h"

#include "games/minigame/AudioClips.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/FriendsCharacterController.h"
#include "games/minigame/RaycastCharacterController.h"
#include "games/minigame/SimpleCharacterInput.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TileMapCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMapRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace pelluvia::Korvel2d
{

using engine::Json;
using engine::JsonUtil;

namespace
{

// These are the types that AddComponent has a branch for, and the two must change together:
// AddComponent passes over an unknown type without a word, and only FirstUnknownComponent reports
// it.
constexpr std::array<std::string_view, 9> knownComponents = {"AudioClips",
                                                             "BoxCollider",
                                                             "CharacterSettings",
                                                             "FriendsCharacterController",
                                                             "RaycastCharacterController",
                                                             "SimpleCharacterInput",
                                                             "SpriteAnimator",
                                                             "SpriteRenderer",
                                                             "TileMap"};

// Colliders reach far in depth, so probes at any depth of the level meet them.
constexpr float colliderDepth = 100.0f;
// Tile maps may be at most this many tiles each way.
constexpr int maxTiles = 4096;

// Limits a number to lo..hi, so an "alpha" of 1.5 read with the range 0 to 1 gives 1. The finite
// test has to come before the result is used, since a NaN would pass through clamp unchanged; an
// infinite value gives the fallback, not the nearer limit.
float Num(const Json& j, std::string_view key, float fallback, float lo = -1.0e5f, float hi = 1.0e5f)
{
    const float v = JsonUtil::GetFloat(j, key, fallback);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Elements replace the fallback one by one, so [2] over (1, 1, 0) gives (2, 1, 0). An element that
// is no number or not finite keeps its fallback, and those after the third are ignored.
engine::Vec3 Vec(const Json& j, std::string_view key, engine::Vec3 fallback)
{
    const Json* a = JsonUtil::GetArray(j, key);
    if (!a) return fallback;
    engine::Vec3 v = fallback;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, a->size()); ++i)
        if ((*a)[i].is_number())
        {
            const float f = (*a)[i].get<float>();
            if (std::isfinite(f)) v[static_cast<int>(i)] = std::clamp(f, -1.0e5f, 1.0e5f);
        }
    return v;
}

// Values outside 0 to 31 move to the nearer end: 40 becomes 31 and -1 becomes 0.
int Layer(const Json& j, std::string_view key, int fallback)
{
    return std::clamp(JsonUtil::GetInt(j, key, fallback), 0, 31);
}

// State that one Build call hands down its recursion. It holds references, so it must not outlive
// the world or the LevelAssets component on the root.
struct Context
{
    engine::World& world;
    LevelAssets& assets;
    // Resolved once the tree stands: settings' keys by object name.
    std::vector<std::function<void(engine::Object& root)>> late;
    // A tile map given as rows: its cell size in world units (0: none), in which the tree's
    // positions count, and the cells (column, row from the bottom) of its "P" and "E" marks.
    float rowsCell = 0.0f;
    // The start mark overrides the position of a player built from role defaults, while the exit
    // mark is used only when the tree has no "spr_Exit". Both stay empty for a level that lists
    // "objects".
    std::optional<engine::Vec2> startCell;
    std::optional<engine::Vec2> exitCell;
};

// The level's objects: its "objects", or, in an object tree whose root is the level object,
// its "children".
const Json* LevelObjects(const Json& level)
{
    if (const Json* objects = JsonUtil::GetArray(level, "objects")) return objects;
    return JsonUtil::GetArray(level, "children");
}

// The first "tilemap" given as rows in the tree, depth first.
const Json* FindRowsMap(const Json& node, int depth)
{
    // The depth limit ends the recursion on deeply nested data. The first map found sets the unit
    // of positions for the whole tree, even if further maps follow.
    if (depth > 16 || !node.is_object()) return nullptr;
    if (const Json* map = JsonUtil::GetObject(node, "tilemap"); map && JsonUtil::GetArray(*map, "rows"))
        return map;
    if (const Json* children = JsonUtil::GetArray(node, "children"))
        for (const Json& child : *children)
            if (const Json* found = FindRowsMap(child, depth + 1)) return found;
    return nullptr;
}

int RowsPartition(const Json& map)
{
    // "partitionSizeX" wins over "partitionSize", which wins over the default. Build and
    // AddRowsTileMap both take the cell size from here, so positions and tiles stay on one grid.
    // The lower limit of 1 also matters to AddRoleDefaults, which divides by the cell size.
    const int fallback = JsonUtil::GetInt(map, "partitionSize", LevelBuilder::tilePixelsDefault);
    return std::clamp(JsonUtil::GetInt(map, "partitionSizeX", fallback), 1, 1024);
}

std::shared_ptr<engine::Texture> TextureOf(const Context& c, const Json& j, std::string_view key)
{
    // A name that the assets do not hold gives null, which SpriteFrom passes on as no sprite.
    const auto it = c.assets.textures.find(JsonUtil::GetString(j, key));
    return it == c.assets.textures.end() ? nullptr : it->second;
}

// Hands out a bare pointer: the clip stays owned by the LevelAssets component on the level's root,
// so that component has to live as long as the clip is in use.
engine::AudioClip* SoundOf(const Context& c, const Json& j, std::string_view key)
{
    const auto it = c.assets.sounds.find(JsonUtil::GetString(j, key));
    return it == c.assets.sounds.end() ? nullptr : it->second.get();
}

std::vector<RaycastCollider> Probes(const Json& j, std::string_view key)
{
    std::vector<RaycastCollider> probes;
    const Json* list = JsonUtil::GetArray(j, key);
    if (!list) return probes;
    for (const Json& p : *list)
    {
        // Entries after the 32nd are dropped.
        if (probes.size() >= 32) break;
        RaycastCollider probe;
        probe.offset = Vec(p, "offset", engine::Vec3(0.0f));
        probe.distance = Num(p, "distance", 1.0f, 0.0f, 100.0f);
        const std::string d = JsonUtil::GetString(p, "direction", "DOWN");
        // A missing or unknown direction counts as DOWN; the names are matched in capitals only.
        probe.direction = d == "UP"      ? RC_Direction::UP
                          : d == "LEFT"  ? RC_Direction::LEFT
                          : d == "RIGHT" ? RC_Direction::RIGHT
                                         : RC_Direction::DOWN;
        probes.push_back(probe);
    }
    return probes;
}

std::shared_ptr<engine::Sprite> SpriteFrom(const std::shared_ptr<engine::Texture>& texture, const Json& j)
{
    if (!texture) return nullptr;
    const engine::Vec3 pivot = Vec(j, "pivot", {0.5f, 0.5f, 0.0f});
    const engine::Vec3 border3 = Vec(j, "border", engine::Vec3(0.0f));
    // By default one texture pixel spans unitsPerTarget world units, the same scale by which tile
    // maps size their cells, so pictures and tiles match without any setting.
    const float ppu = Num(j, "pixelsPerUnit", 1.0f / MCtrl::state.unitsPerTarget, 0.01f, 10000.0f);
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // Only the first number of "border" is used, and it serves all four sides.
    const float b = border3.x;
    return std::make_shared<engine::Sprite>(texture, engine::Rect{0.0f, 0.0f, w, h},
                                            engine::Vec2(pivot.x, pivot.y), ppu, engine::Vec4(b));
}

// Makes one child object for each valid layer, with a renderer and, if wanted, a collider fed from
// the same grid, so what is drawn and what is solid agree.
void AddTileMap(Context& c, engine::Object& o, const Json& j)
{
    const int width = std::clamp(JsonUtil::GetInt(j, "width", 0), 0, maxTiles);
    const int height = std::clamp(JsonUtil::GetInt(j, "height", 0), 0, maxTiles);
    const int partition =
        std::clamp(JsonUtil::GetInt(j, "partitionSize", LevelBuilder::tilePixelsDefault), 1, 1024);
    const float cell = MCtrl::state.unitsPerTarget * static_cast<float>(partition);
    const auto atlas = TextureOf(c, j, "atlas");
    const Json* layers = JsonUtil::GetArray(j, "layers");
    if (!layers || width == 0 || height == 0) return;
    int index = 0;
    for (const Json& layer : *layers)
    {
        const Json* tiles = JsonUtil::GetArray(layer, "tiles");
        // The row arithmetic below relies on this exact count. A layer of the wrong length is
        // skipped before the index is raised, so the names "Layer_0", "Layer_1" and so on have no
        // gaps.
        if (!tiles || tiles->size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
            continue;
        engine::Object& child = c.world.CreateObject("Layer_" + std::to_string(index++), &o);
        child.SetLayer(Layer(layer, "layer", 0));
        child.SetLocalPosition({0.0f, 0.0f, Num(layer, "z", 0.0f)});
        std::vector<int> cells;
        std::vector<std::uint8_t> solid;
        cells.reserve(tiles->size());
        // Rows come top row first, as a level is drawn; the grid counts from the bottom.
        for (int r = height - 1; r >= 0; --r)
            for (int col = 0; col < width; ++col)
            {
                // With width 3 and height 2, the tiles a b c d e f are stored as d e f a b c.
                const Json& t = (*tiles)[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(col)];
                // -1 means an empty cell; anything that is not an integer, and any negative
                // number, becomes that.
                cells.push_back(t.is_number_integer() ? std::clamp(t.get<int>(), -1, 65535) : -1);
            }
        for (int v : cells)
            solid.push_back(v >= 0 ? 1 : 0);
        auto& renderer = child.AddComponent<engine::TileMapRenderer>();
        renderer.atlas = atlas;
        // The pixel size of an atlas tile may differ from "partitionSize", which alone sets the
        // tile's size in the world.
        renderer.tilePixels = std::clamp(JsonUtil::GetInt(j, "tilePixels", partition), 1, 1024);
        renderer.tileSize = {cell, cell};
        renderer.SetTiles(width, height, cells);
        // A layer with "collides" false is only drawn, which suits scenery in front of or behind
        // the ground.
        if (JsonUtil::GetBool(layer, "collides", true))
            child.AddComponent<engine::TileMapCollider>().SetCells(width, height, std::move(solid),
                                                                   {cell, cell});
    }
}

// A tile map drawn as text rows, top row first: "." and " " are empty, "P" marks the player's
// start and "E" the exit (both empty cells), every other character is a solid tile, drawn in
// one plain colour on the background layer that the characters stand on.
void AddRowsTileMap(engine::Object& o, const Json& map)
{
    // The caller has already checked that "rows" is there, and this dereference depends on it.
    const Json& rows = *JsonUtil::GetArray(map, "rows");
    const int height = std::min(static_cast<int>(rows.size()), maxTiles);
    // The longest string row sets the width, and a row that is no string counts as empty, so
    // uneven rows are allowed.
    int width = 0;
    for (int r = 0; r < height; ++r)
        if (rows[static_cast<std::size_t>(r)].is_string())
            width = std::max(
                width,
                static_cast<int>(rows[static_cast<std::size_t>(r)].get_ref<const std::string&>().size()));
    width = std::min(width, maxTiles);
    if (width == 0 || height == 0) return;
    const int partition = RowsPartition(map);
    const float cell = MCtrl::state.unitsPerTarget * static_cast<float>(partition);
    std::vector<int> cells;
    std::vector<std::uint8_t> solid;
    cells.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int r = height - 1; r >= 0; --r)
    {
        const Json& row = rows[static_cast<std::size_t>(r)];
        const std::string text = row.is_string() ? row.get<std::string>() : std::string();
        for (int col = 0; col < width; ++col)
        {
            // Short rows are filled up with empty cells on the right. The rows "P.." and "##" give
            // width 3, stored from the bottom as 0 0 -1 and then -1 -1 -1.
            const char ch = col < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(col)] : '.';
            const bool isSolid = ch != '.' && ch != ' ' && ch != 'P' && ch != 'E';
            cells.push_back(isSolid ? 0 : -1);
            solid.push_back(isSolid ? 1 : 0);
        }
    }
    // The atlas is exactly one tile large, so 0 is its only index, the one given to each solid
    // cell above.
    constexpr int tilePixels = 8;
    auto atlas = std::make_shared<engine::Texture>(tilePixels, tilePixels);
    atlas->Fill({0.42f, 0.62f, 0.30f, 1.0f});
    atlas->Apply();
    // Read from a temporary controller, so the ground stays on the layer that a player built by
    // AddRoleDefaults, which leaves this field alone, takes as background.
    const int groundLayer = RaycastCharacterController{}.backgroundLayer;
    engine::Object& child = o.GetWorld().CreateObject("Layer_0", &o);
    child.SetLayer(groundLayer);
    auto& renderer = child.AddComponent<engine::TileMapRenderer>();
    renderer.atlas = std::move(atlas);
    renderer.tilePixels = tilePixels;
    renderer.tileSize = {cell, cell};
    renderer.SetTiles(width, height, cells);
    child.AddComponent<engine::TileMapCollider>().SetCells(width, height, std::move(solid), {cell, cell});
}

// A plain block of colour of `size` world units.
void PlainSprite(engine::SpriteRenderer& sprite, engine::Vec2 size, engine::Color color)
{
    auto texture = std::make_shared<engine::Texture>(4, 4);
    texture->Fill(color);
    texture->Apply();
    // The pixels per unit are chosen so that the 4 texture pixels span the height: for a size of 2
    // by 5 they are 0.8, and 4 / 0.8 = 5. The width then comes from the sliced mode and its size.
    // The height must not be zero.
    sprite.SetSprite(std::make_shared<engine::Sprite>(texture, engine::Rect{0.0f, 0.0f, 4.0f, 4.0f},
                                                      engine::Vec2(0.5f, 0.5f), 4.0f / size.y,
                                                      engine::Vec4(0.0f)));
    sprite.drawMode = engine::SpriteDrawMode::Sliced;
    sprite.size = size;
}

// An object of a level template that names its role and carries no components gets the
// role's standard ones: the player "AnimatedPlayer", a member of "Friends", the exit
// "spr_Exit" and the music's "spr_angel_first_music" (its "settings" → "music" names the sound).
void AddRoleDefaults(Context& c, engine::Object& o, const Json& node, std::string_view parentName)
{
    const std::string& name = o.Name();
    // Without a rows map the roles are sized and placed on an assumed cell of 2 units.
    const float cell = c.rowsCell > 0.0f ? c.rowsCell : 2.0f;
    if (name == "AnimatedPlayer")
    {
        // Half the player's width and height: a cell of 2 gives 0.9 and 1.8, so a body 1.8 wide
        // and 3.6 tall. The probes below are all measured from these two numbers.
        const engine::Vec2 half{0.45f * cell, 0.9f * cell};
        o.SetTag("Player");
        PlainSprite(o.AddComponent<engine::SpriteRenderer>(), 2.0f * half, {0.95f, 0.55f, 0.20f, 1.0f});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = {2.0f * half.x, 2.0f * half.y, colliderDepth};
        o.AddComponent<CharacterSettings>();
        auto& r = o.AddComponent<RaycastCharacterController>();
        const auto probe = [](float x, float y, RC_Direction d, float distance)
        {
            RaycastCollider p;
            p.offset = {x, y, 0.0f};
            p.direction = d;
            p.distance = distance;
            return p;
        };
        // The feet probes start at the height of the centre and reach down to the box's lower
        // edge. The outer two stand at 70 percent of the half width, x = -0.63 and 0.63 for a cell
        // of 2, so that a wall beside the player is not met as ground.
        for (const float x : {-0.7f * half.x, 0.0f, 0.7f * half.x})
            r.feetColliders.push_back(probe(x, 0.0f, RC_Direction::DOWN, half.y));
        for (const float x : {-0.7f * half.x, 0.7f * half.x})
            r.headColliders.push_back(probe(x, 0.0f, RC_Direction::UP, half.y));
        // Three probes to each side, at the middle and at 75 percent of the half height up and
        // down, reach just to the box's edge.
        for (const RC_Direction d : {RC_Direction::LEFT, RC_Direction::RIGHT})
            for (const float y : {-0.75f * half.y, 0.0f, 0.75f * half.y})
                r.sideColliders.push_back(probe(0.0f, y, d, half.x));
        o.AddComponent<SimpleCharacterInput>();
        // Queued rather than called here, so that Created finds the position set below and the
        // rest of the tree in place.
        c.late.push_back(
            [handle = engine::Handle<RaycastCharacterController>(&r)](engine::Object&)
            {
                if (auto* ctrl = handle.Get()) ctrl->Created();
            });
        // It stands on its start mark, or on the cell its position names.
        engine::Vec2 at{o.LocalPosition().x / cell, o.LocalPosition().y / cell};
        // The mark is already a cell, while the object's position was scaled to world units by
        // BuildNode and is divided back into cells above.
        if (c.startCell) at = *c.startCell;
        // The player is centred in its column with its feet 0.05 above the cell's floor, so it
        // does not begin inside the ground. For a cell of 2 and a mark at column 3, row 1, that is
        // x = 7 and y = 2 + 1.8 + 0.05 = 3.85.
        o.SetLocalPosition(
            {(std::floor(at.x) + 0.5f) * cell, std::floor(at.y) * cell + half.y + 0.05f, 0.0f});
    }
    else if (parentName == "Friends" || name == "spr_Exit")
    {
        // The exit shares the friends' tag, trigger and settings, but is larger and gets no
        // controller.
        const bool exit = name == "spr_Exit";
        const engine::Vec2 size = exit ? engine::Vec2{1.5f * cell, 2.5f * cell} : engine::Vec2{cell, cell};
        o.SetTag("Friend");
        PlainSprite(o.AddComponent<engine::SpriteRenderer>(), size,
                    exit ? engine::Color{0.55f, 0.35f, 0.20f, 1.0f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = {size.x, size.y, colliderDepth};
        box.isTrigger = true;
        auto& settings = o.AddComponent<CharacterSettings>();
        settings.Text = JsonUtil::GetString(node, "Text");
        if (!exit)
        {
            auto& f = o.AddComponent<FriendsCharacterController>();
            // Replaces the default speed of 3, so a friend from a template has no walking speed of
            // its own.
            f.movement.walkSpeed = 0.0f;
            c.late.push_back(
                [handle = engine::Handle<FriendsCharacterController>(&f)](engine::Object&)
                {
                    if (auto* ctrl = handle.Get()) ctrl->Created();
                });
        }
        // It stands on the ground of its cell's column, its bottom on the cell's floor.
        const engine::Vec2 at{std::floor(o.LocalPosition().x / cell), std::floor(o.LocalPosition().y / cell)};
        // Adding half the height puts the bottoms of tall and short objects on the same floor. For
        // a cell of 2 and the cell (2, 2), a friend 2 high has its centre at (5, 5) and an exit 5
        // high at (5, 6.5).
        o.SetLocalPosition({(at.x + 0.5f) * cell, at.y * cell + size.y / 2.0f, 0.0f});
    }
    else if (name == "spr_angel_first_music")
    {
        auto& settings = o.AddComponent<CharacterSettings>();
        // Only the clip is taken from "settings"; the other fields keep their defaults.
        if (const Json* given = JsonUtil::GetObject(node, "settings"))
            settings.newMusicClip = SoundOf(c, *given, "music");
    }
}

// Adds one component and fills it from its JSON entry, with a default for each missing key.
// Whatever needs the finished tree goes into the late queue and holds a handle, not a reference,
// so a component that is gone by then is simply skipped.
void AddComponent(Context& c, engine::Object& o, const Json& j)
{
    const std::string type = JsonUtil::GetString(j, "type");
    if (type == "SpriteRenderer")
    {
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        // A texture that is not among the assets leaves the renderer without a sprite, but its
        // size and colour are still set.
        sprite.SetSprite(SpriteFrom(TextureOf(c, j, "texture"), j));
        if (JsonUtil::GetString(j, "drawMode") == "sliced") sprite.drawMode = engine::SpriteDrawMode::Sliced;
        const engine::Vec3 size = Vec(j, "size", {1.0f, 1.0f, 0.0f});
        sprite.size = {size.x, size.y};
        const engine::Vec3 rgb = Vec(j, "color", {1.0f, 1.0f, 1.0f});
        sprite.color = {rgb.x, rgb.y, rgb.z, Num(j, "alpha", 1.0f, 0.0f, 1.0f)};
    }
    else if (type == "SpriteAnimator")
    {
        auto& animator = o.AddComponent<engine::SpriteAnimator>();
        animator.frameRate = Num(j, "frameRate", 8.0f, 0.0f, 120.0f);
        // The animator's own entry supplies pivot, border and pixels per unit for all its frames.
        // Names without a texture are left out, so the later frames move up; at most 64 are kept.
        if (const Json* frames = JsonUtil::GetArray(j, "frames"))
            for (const Json& f : *frames)
                if (f.is_string() && animator.frames.size() < 64)
                {
                    const auto it = c.assets.textures.find(f.get<std::string>());
                    if (it != c.assets.textures.end()) animator.frames.push_back(SpriteFrom(it->second, j));
                }
    }
    else if (type == "BoxCollider")
    {
        auto& box = o.AddComponent<engine::BoxCollider>();
        const engine::Vec3 size = Vec(j, "size", {1.0f, 1.0f, 0.0f});
        // The sign of a size is dropped, and its third number is ignored in favour of the common
        // depth.
        box.size = {std::abs(size.x), std::abs(size.y), colliderDepth};
        const engine::Vec3 center = Vec(j, "center", engine::Vec3(0.0f));
        box.center = {center.x, center.y, 0.0f};
        box.isTrigger = JsonUtil::GetBool(j, "isTrigger");
    }
    else if (type == "TileMap")
        AddTileMap(c, o, j);
    else if (type == "CharacterSettings")
    {
        auto& s = o.AddComponent<CharacterSettings>();
        s.Text = JsonUtil::GetString(j, "Text");
        s.thanksText = JsonUtil::GetString(j, "thanksText");
        s.isLocked = JsonUtil::GetBool(j, "isLocked");
        s.isTopFeet = JsonUtil::GetBool(j, "isTopFeet");
        s.isKey = JsonUtil::GetBool(j, "isKey");
        s.isPickImmediatly = JsonUtil::GetBool(j, "isPickImmediatly");
        s.helloAudioClip = SoundOf(c, j, "helloAudioClip");
        s.thanksAudioClip = SoundOf(c, j, "thanksAudioClip");
        s.newSpriteName = JsonUtil::GetString(j, "newSpriteName");
        s.healthScore = std::clamp(JsonUtil::GetInt(j, "healthScore"), -1000, 1000);
        s.point = std::clamp(JsonUtil::GetInt(j, "point"), -1000, 1000);
        s.newMusicClip = SoundOf(c, j, "newMusicClip");
        s.musicVolume = Num(j, "musicVolume", 1.0f, 0.0f, 1.0f);
        // The key is given by object name and may stand later in the tree than the object it
        // unlocks, so the search from the root waits until all nodes are built. The name is
        // captured by value, because this string ends with the if.
        if (const std::string key = JsonUtil::GetString(j, "key"); !key.empty())
        {
            const engine::Handle<CharacterSettings> settings(&s);
            c.late.push_back(
                [settings, key](engine::Object& root)
                {
                    if (CharacterSettings* target = settings.Get()) target->key = root.FindDeep(key);
                });
        }
    }
    else if (type == "FriendsCharacterController")
    {
        auto& f = o.AddComponent<FriendsCharacterController>();
        f.sideColliders = Probes(j, "sideColliders");
        // The component's own defaults serve as fallbacks here, so changing them in the class is
        // enough.
        f.backgroundLayer = Layer(j, "backgroundLayer", f.backgroundLayer);
        f.noPassLayer = Layer(j, "noPassLayer", f.noPassLayer);
        f.ignoreLayer = Layer(j, "ignoreLayer", f.ignoreLayer);
        f.climbLayer = Layer(j, "climbLayer", f.climbLayer);
        f.isGravity = JsonUtil::GetBool(j, "isGravity", true);
        f.movement.isVertical = JsonUtil::GetBool(j, "isVertical");
        f.movement.walkSpeed = Num(j, "walkSpeed", 3.0f, 0.0f, 100.0f);
        // Awake also calls Created, but possibly before the fields above were set; the queued run
        // is the one sure to see them.
        c.late.push_back(
            [handle = engine::Handle<FriendsCharacterController>(&f)](engine::Object&)
            {
                if (auto* ctrl = handle.Get()) ctrl->Created();
            });
    }
    else if (type == "RaycastCharacterController")
    {
        auto& r = o.AddComponent<RaycastCharacterController>();
        r.feetColliders = Probes(j, "feetColliders");
        r.headColliders = Probes(j, "headColliders");
        r.sideColliders = Probes(j, "sideColliders");
        r.backgroundLayer = Layer(j, "backgroundLayer", r.backgroundLayer);
        r.passThroughLayer = Layer(j, "passThroughLayer", r.passThroughLayer);
        r.passWaterLayer = Layer(j, "passWaterLayer", r.passWaterLayer);
        r.climableLayer = Layer(j, "climableLayer", r.climableLayer);
        // Without a "movement" or "jump" object, the controller's own values stay as they are.
        if (const Json* m = JsonUtil::GetObject(j, "movement"))
        {
            r.movement.walkSpeed = Num(*m, "walkSpeed", r.movement.walkSpeed, 0.0f, 100.0f);
            r.movement.drag = Num(*m, "drag", r.movement.drag, 1.0f, 10.0f);
        }
        if (const Json* jd = JsonUtil::GetObject(j, "jump"))
        {
            r.jump.jumpVelocity = Num(*jd, "jumpVelocity", r.jump.jumpVelocity, 0.0f, 100.0f);
            r.jump.canDoubleJump = JsonUtil::GetBool(*jd, "canDoubleJump", r.jump.canDoubleJump);
        }
        c.late.push_back(
            [handle = engine::Handle<RaycastCharacterController>(&r)](engine::Object&)
            {
                if (auto* ctrl = handle.Get()) ctrl->Created();
            });
    }
    else if (type == "SimpleCharacterInput")
        o.AddComponent<SimpleCharacterInput>();
    else if (type == "AudioClips")
    {
        auto& clips = o.AddComponent<AudioClips>();
        // A clip name that the assets lack leaves that clip null, so a level may supply only some
        // of the sounds.
        clips.clip_Ouch = SoundOf(c, j, "clip_Ouch");
        clips.clip_Select = SoundOf(c, j, "clip_Select");
        clips.clip_Nyam = SoundOf(c, j, "clip_Nyam");
        clips.clip_Bonus = SoundOf(c, j, "clip_Bonus");
        clips.clip_Jump = SoundOf(c, j, "clip_Jump");
        clips.clip_Water = SoundOf(c, j, "clip_Water");
    }
}

// Builds one node and then its children, parent first, so that a child can be attached to it and
// judged by its name, as members of "Friends" are.
void BuildNode(Context& c, const Json& node, engine::Object* parent, int depth, int& count)
{
    // The count is shared by the whole tree. The 4097th node, or one more than 16 levels below the
    // top objects, is dropped together with everything under it.
    if (depth > 16 || ++count > 4096 || !node.is_object()) return;
    engine::Object& o = c.world.CreateObject(JsonUtil::GetString(node, "name", "Object"), parent);
    // Set before the components, so the tag of a role default replaces the one given here.
    if (const std::string tag = JsonUtil::GetString(node, "tag"); !tag.empty()) o.SetTag(tag);
    o.SetLayer(Layer(node, "layer", 0));
    // Beside a tile map given as rows, positions count its cells.
    const engine::Vec3 position = Vec(node, "position", engine::Vec3(0.0f));
    // Only x and y count cells; z remains a depth. With a cell of 2, (3, 1, -1) becomes (6, 2,
    // -1).
    o.SetLocalPosition(c.rowsCell > 0.0f
                           ? engine::Vec3{position.x * c.rowsCell, position.y * c.rowsCell, position.z}
                           : position);
    o.SetLocalScale(Vec(node, "scale", engine::Vec3(1.0f)));
    if (const Json* map = JsonUtil::GetObject(node, "tilemap"); map && JsonUtil::GetArray(*map, "rows"))
        AddRowsTileMap(o, *map);
    if (const Json* components = JsonUtil::GetArray(node, "components"))
        for (const Json& component : *components)
            AddComponent(c, o, component);
    else
        AddRoleDefaults(c, o, node, parent ? std::string_view(parent->Name()) : std::string_view());
    if (const Json* children = JsonUtil::GetArray(node, "children"))
        for (const Json& child : *children)
            BuildNode(c, child, &o, depth + 1, count);
    if (!JsonUtil::GetBool(node, "active", true)) o.SetActive(false);
}

// Walks in document order and stops at the first type not in the list; the test on entry makes the
// remaining calls return at once.
void CollectTypes(const Json& node, std::string& unknown)
{
    if (!unknown.empty() || !node.is_object()) return;
    if (const Json* components = JsonUtil::GetArray(node, "components"))
        for (const Json& component : *components)
        {
            const std::string type =
                component.is_object() ? JsonUtil::GetString(component, "type") : std::string();
            if (std::find(knownComponents.begin(), knownComponents.end(), type) == knownComponents.end())
            {
                // An entry without a type gets a visible name, since an empty result means that
                // nothing was found.
                unknown = type.empty() ? "(none)" : type;
                return;
            }
        }
    if (const Json* children = JsonUtil::GetArray(node, "children"))
        for (const Json& child : *children)
            CollectTypes(child, unknown);
}

} // namespace

std::string LevelBuilder::FirstUnknownComponent(const Json& level)
{
    std::string unknown;
    if (const Json* objects = LevelObjects(level))
        for (const Json& node : *objects)
            CollectTypes(node, unknown);
    return unknown;
}

// Gives the first reason why a built level cannot be played, or an empty string if it can. The
// order of the tests decides which reason is named when several apply.
std::string LevelBuilder::Unplayable(const engine::Object& level, const std::string& gameName)
{
    const engine::Object* map = level.FindDeep("TileMap_" + gameName);
    // Only the first tile renderer found under the map is examined.
    const auto* tiles = map ? map->GetComponentInChildren<engine::TileMapRenderer>(true) : nullptr;
    bool drawn = false;
    // One drawn tile is enough and ends both loops; without a renderer the outer loop does not
    // start and the map counts as not drawn.
    for (int row = 0; tiles && !drawn && row < tiles->Height(); ++row)
        for (int column = 0; !drawn && column < tiles->Width(); ++column)
            drawn = tiles->TileAt(column, row) >= 0;
    if (!drawn) return "no tiles drawn in TileMap_" + gameName;
    if (!level.FindDeep("Friends")) return "no Friends";
    const engine::Object* player = level.FindDeep("AnimatedPlayer");
    // The controller has to sit on the player object itself, not on a child.
    if (!player || !player->GetComponent<RaycastCharacterController>()) return "no player that moves";
    return "";
}

engine::Object& LevelBuilder::Build(engine::World& world, MiniGameBundle::Contents contents,
                                    engine::Object* parent)
{
    engine::Object& root = world.CreateObject(contents.levelName, parent);
    // Built inactive, so no component starts before the tree and its references stand.
    root.SetActive(false);
    // The assets move into a component of the root, so pictures and sounds live as long as the
    // level. This has to come before the Context, whose lookups refer to this component; the JSON
    // in contents is not moved and is still read below.
    auto& assets = root.AddComponent<LevelAssets>();
    assets.textures = std::move(contents.textures);
    assets.sounds = std::move(contents.sounds);
    Context c{world, assets, {}, 0.0f, std::nullopt, std::nullopt};
    const Json* objects = LevelObjects(contents.level);
    // Cell units and marks apply only to a level given as an object tree; one that lists "objects"
    // keeps its positions in world units.
    if (objects && !JsonUtil::GetArray(contents.level, "objects"))
        if (const Json* map = FindRowsMap(contents.level, 0))
        {
            c.rowsCell = MCtrl::state.unitsPerTarget * static_cast<float>(RowsPartition(*map));
            const Json& rows = *JsonUtil::GetArray(*map, "rows");
            for (std::size_t r = 0; r < rows.size(); ++r)
            {
                const std::string text = rows[r].is_string() ? rows[r].get<std::string>() : std::string();
                // Rows are drawn from the top but cells count from the bottom: in a map of 10
                // rows, index 7 is row 2.
                const float fromBottom = static_cast<float>(rows.size() - 1 - r);
                // The uppermost mark wins, and within its row the leftmost; the index in the
                // string is the column, just as in AddRowsTileMap.
                if (const auto p = text.find('P'); p != std::string::npos && !c.startCell)
                    c.startCell = engine::Vec2{static_cast<float>(p), fromBottom};
                if (const auto e = text.find('E'); e != std::string::npos && !c.exitCell)
                    c.exitCell = engine::Vec2{static_cast<float>(e), fromBottom};
            }
        }
    int count = 0;
    if (objects)
        for (const Json& node : *objects)
            BuildNode(c, node, &root, 0, count);
    // The exit mark of a rows map stands for the exit when the tree has none.
    if (c.exitCell && !root.FindDeep("spr_Exit"))
    {
        // Written as a node so that it takes the same path as an exit from the level, and
        // therefore in cells. For a cell of 2 and a mark at column 12, row 1, BuildNode places it
        // at (24, 2) and AddRoleDefaults then centres it at (25, 4.5).
        const Json exit = {{"name", "spr_Exit"}, {"position", {c.exitCell->x, c.exitCell->y, 0.0f}}};
        BuildNode(c, exit, &root, 0, count);
    }
    // These run in build order, with key lookups and Created calls mixed, so a step may count on
    // the whole tree but not on the steps queued after it. They must finish before the root is
    // activated, which lets the components start.
    for (const auto& resolve : c.late)
        resolve(root);
    root.SetActive(true);
    return root;
}

} // namespace pelluvia::Korvel2d
