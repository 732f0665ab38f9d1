#pragma once

#include "games/minigame/MiniGameBundle.h"

#include "engine/core/Component.h"

#include <string>

namespace engine
{
class Object;
class World;
} // namespace engine

namespace pelluvia::Korvel2d
{

// Keeps a level's pictures and sounds for as long as the level object lives.
class LevelAssets final : public engine::Component
{
public:
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> textures;
    std::map<std::string, std::unique_ptr<engine::AudioClip>, std::less<>> sounds;
};

// Makes a level object tree from a bundle's level document. Objects: {"name", "tag", "layer"
// (0..31), "position", "scale", "active", "components": [...], "children": [...]}. The
// components are those of a fixed list: SpriteRenderer, SpriteAnimator, BoxCollider, TileMap,
// CharacterSettings, FriendsCharacterController, RaycastCharacterController,
// SimpleCharacterInput, AudioClips. Objects reference each other by name (a settings' key) and
// pictures and sounds by their names in the document. Numbers are clamped to sane ranges.
//
// A level template may also come as an object tree: the document is the level object, its
// "children" the objects. A "tilemap" {"width", "height", "partitionSizeX" (or
// "partitionSize"), "rows"} draws the ground as text rows, top row first ("." and " " empty,
// "P" the player's start, "E" the exit, any other character solid), and the tree's positions
// then count its cells. An object without "components" that names a role gets the role's
// standard components: "AnimatedPlayer", a child of "Friends", "spr_Exit" (also made at the
// "E" mark) and "spr_angel_first_music" (its "settings" → "music" names the level's sound).
class LevelBuilder final
{
public:
    LevelBuilder() = delete;

    static constexpr int tilePixelsDefault = 32;

    // The first component type in the document that is not on the list; "" when all are.
    static std::string FirstUnknownComponent(const engine::Json& level);
    // Why a built level cannot be played as the mini-game `gameName`: no drawn tile in its
    // "TileMap_" + gameName, no object "Friends", or no player "AnimatedPlayer" that moves.
    // "" when it can.
    static std::string Unplayable(const engine::Object& level, const std::string& gameName);
    // The level root, named after the document's "name", under `parent`; it owns the assets.
    static engine::Object& Build(engine::World& world, MiniGameBundle::Contents contents,
                                 engine::Object* parent);
};

} // namespace pelluvia::Korvel2d
