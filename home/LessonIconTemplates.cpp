#include "home/LessonIconTemplates.h"

#include "home/LessonIconController.h"
#include "home/RadialProgress.h"
#include "tasks/toolkit/ToolkitSprites.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pelluvia
{

namespace
{

// The parts' pictures by sprite name, made once and shared by every icon built from these
// templates: a sprite is only its texture's rectangle, pivot and border, the same for all icons.
using PartSprites = std::map<std::string, std::shared_ptr<engine::Sprite>>;

engine::Object& Part(engine::World& world, engine::Object& parent, std::string name, std::string_view sprite,
                     engine::Vec2 size, engine::Vec3 position, PartSprites& sprites)
{
    engine::Object& object = world.CreateObject(std::move(name), &parent);
    object.SetLocalPosition(position);
    auto& sliced = object.AddComponent<engine::SlicedSprite>();
    std::shared_ptr<engine::Sprite>& picture = sprites[std::string(sprite)];
    if (!picture) picture = ToolkitSprites::UnitSprite(world, LessonIconController::spriteCollection, sprite);
    if (picture)
    {
        sliced.border = ToolkitSprites::BorderFraction(*picture);
        sliced.SetSprite(picture);
    }
    sliced.dimensions = size;
    return object;
}

engine::Object& Build(engine::World& world, engine::Object* parent, bool titled, PartSprites& sprites)
{
    engine::Object& root = world.CreateObject(titled ? "LessonIconWithTitle" : "LessonIcon", parent);
    // Card, picture (z 1, made by the icon) and ring share the centre; the title of the titled
    // icon sits below them. "fon" only gives the picture's size and carries the ring in front
    // of the picture; the white card behind the picture is its own part.
    Part(world, root, "Card", "iconCard", {178.0f, 178.0f}, {0.0f, 0.0f, 2.0f}, sprites);
    engine::Object& fon = Part(world, root, "fon", "iconCard", {170.0f, 170.0f}, {0.0f, 0.0f, 0.0f}, sprites);
    fon.GetComponent<engine::SlicedSprite>()->color = {1.0f, 1.0f, 1.0f, 0.0f};
    auto& fonCollider = fon.AddComponent<engine::BoxCollider>();
    fonCollider.size = {170.0f, 170.0f, 0.0f};
    fonCollider.SetEnabled(false);
    engine::Object& download = world.CreateObject("Download", &fon);
    download.SetLocalPosition({0.0f, 0.0f, -0.5f});
    download.AddComponent<RadialProgress>();
    download.SetActive(false);

    Part(world, root, "FrameNew", "iconFrame", {178.0f, 178.0f}, {0.0f, 0.0f, -0.5f}, sprites);
    engine::Object& label =
        Part(world, root, "Label", "titleSpr", {150.0f, 34.0f}, {0.0f, 84.0f, -1.0f}, sprites);
    label.SetActive(false);
    // The titled icon's title box (40 units, its top 1.5 units above the picture's lower edge)
    // may hold two lines across the full width: there the badge stands higher, its lower edge
    // 2.5 units above the title box, so no title ever runs under it.
    // The badges stand in the card's corners, inside its edge: one that stuck out past the
    // rounded corner looked misplaced beside its neighbours. The star or download badge keeps to
    // a third of the picture's side, tucked into the corner, so the picture shows whole around
    // it; its tap area stays a finger's size where it stood before, clear of the title box and
    // inside the card's edge.
    const float statusY = titled ? -53.0f : -57.0f;
    engine::Object& status =
        Part(world, root, "Status", "icon-star-gold",
             {LessonIconTemplates::statusBadgeSide, LessonIconTemplates::statusBadgeSide},
             {57.0f, statusY, -2.0f}, sprites);
    auto& statusCollider = status.AddComponent<engine::BoxCollider>();
    statusCollider.center = {-5.0f, 5.0f, 0.0f};
    statusCollider.size = {68.0f, 68.0f, 0.0f};
    statusCollider.SetEnabled(false);
    engine::Object& badge =
        Part(world, root, "NewBadge", "icon-new", {84.0f, 42.0f}, {-44.0f, 65.0f, -2.0f}, sprites);
    badge.SetActive(false);
    return root;
}

} // namespace

void LessonIconTemplates::Register(engine::Templates& templates)
{
    auto sprites = std::make_shared<PartSprites>();
    templates.Register(std::string(LessonIconController::plainTemplatePath),
                       [sprites](engine::World& world, engine::Object* parent) -> engine::Object&
                       { return Build(world, parent, false, *sprites); });
    templates.Register(std::string(LessonIconController::titledTemplatePath),
                       [sprites](engine::World& world, engine::Object* parent) -> engine::Object&
                       { return Build(world, parent, true, *sprites); });
}

} // namespace pelluvia
