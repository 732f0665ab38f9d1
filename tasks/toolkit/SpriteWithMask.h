#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class Material;
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

// A textured quad under the soft-mask shader with three display modes: Hidden shows nothing,
// Half a part of the picture (the shader's "_AlphaUV" 0.73 across it), Full all of it. The
// answer stars are made of it. Sizes in scene units; the quad and its material belong to the
// object.
class SpriteWithMask final : public PelluviaBehaviour
{
public:
    enum class DisplayMode
    {
        Hidden = 0,
        Half,
        Full,
    };

    // A new object `name` ("PelSpriteObj" when empty) under parentTrf with a soft-masked quad of
    // `size` showing texture (white when none), its corners rounded by roundEdges, a box
    // collider (3D) and a 2D one when asked, in Full mode. border, anchor and
    // originalProportion are accepted and not used.
    static SpriteWithMask* CreateSpriteFromTexture(std::string_view name, engine::Object* parentTrf,
                                                   engine::Vec2 size,
                                                   std::shared_ptr<engine::Texture> texture,
                                                   bool isCollider3d = false, bool isCollider2d = false,
                                                   float border = 0.0f, float roundEdges = 0.0f,
                                                   int anchor = 4, bool originalProportion = false);
    // The same with a texture resource path (a missing one shows white).
    static SpriteWithMask* CreateSpriteFromTexture(std::string_view name, engine::Object* parentTrf,
                                                   engine::Vec2 size, std::string_view textureResurcePath,
                                                   bool isCollider3d = false, bool isCollider2d = false,
                                                   float border = 0.0f, float roundEdges = 0.0f,
                                                   int anchor = 4);

    void SetDisplayMode(DisplayMode mode);
    DisplayMode CurrentDisplayMode() const { return _displayMode; }
    // Shows another picture on the quad (white when none).
    void SetTexture(std::shared_ptr<engine::Texture> texture);
    // The same from a texture resource path.
    void SetTexture(std::string_view textureResurcePath);
    // A texture resource by path, or none. Meant to be drawn: its pixels leave memory once the
    // device holds it and are decoded again from the file's bytes if anything reads them.
    static std::shared_ptr<engine::Texture> LoadTexture(std::string_view textureResurcePath);
    engine::Vec2 Size() const { return size; }
    std::shared_ptr<engine::Material> Material() const;

private:
    DisplayMode _displayMode = DisplayMode::Full;
    engine::Vec2 size{0.0f};
};

} // namespace pelluvia
