/*
 * Builds and lays out the visual parts of tasks: quads, panels, areas, grids of cells, pictures,
 * letter tiles and answer cells, with fades, texture copies and polygon sums beside them. The
 * larger factories share a path: measure the parent area, get a common scale and positions, copy a
 * template, then size, place and parent the copies and record their start in an ItemAnim. Smaller
 * methods pass their arguments on to helper classes. Objects come back as raw pointers and are
 * destroyed through their world, and several methods answer null or an empty list when something
 * they need is missing.
 */
#include "tasks/toolkit/TaskUtils.h"

#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/EngineExtension.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/SpriteCollectionUtils.h"
#include "storage/Storage.h"
#include "storage/TextureUtils.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/toolkit/AreaHelper.h"
#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/CloudItem.h"
#include "tasks/toolkit/CustomMaskShape.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "tasks/toolkit/ToolkitTemplates.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/drawing/CalcScaleIcon.h"
#include "ui/drawing/PictureFit.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/drawing/TaskUtilsMasks.h"
#include "ui/drawing/TaskUtilsQuads.h"
#include "ui/widgets/TextPanel.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Anchor.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Drawable.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledSprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/text/Utf.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace pelluvia
{

namespace
{

// Anchor numbers run from 0 to 8, so a number outside is pulled to the nearer end instead of being
// cast to a value the enum does not have: -1 gives 0 and 12 gives 8.
engine::Anchor SpriteAnchor(int anchor)
{
    return static_cast<engine::Anchor>(std::clamp(anchor, 0, 8));
}

} // namespace

// ---- anchors ----

int TaskUtils::AnchorToTextAlignment(int anchor)
{
    // Keeps the anchor's column and drops its row, so the answer is 3, 4 or 5: anchor 8 has column
    // 8 % 3 = 2 and gives 5, anchor 0 gives 3. The anchor must not be negative, because % keeps
    // the sign and -1 would come out as 2.
    return anchor % 3 + 3;
}

// Turns the row order upside down and keeps the column: 0 becomes (2 - 0) * 3 + 0 = 6, and 7
// becomes (2 - 2) * 3 + 1 = 1. A number outside 0 to 8 falls back to 1, the middle of the top row
// in the new numbering.
int TaskUtils::AnhorToTextUiAnhor(int anhor)
{
    if (anhor < 0 || anhor > 8) return 1;
    // Same column, rows counted from the top.
    return (2 - anhor / 3) * 3 + anhor % 3;
}

// Gives the offset from the area's centre at which the item's edge lies flush with the area's. For
// an area of 200 x 100 and an item of 40 x 20, "ne" gives {80, 40}. An item larger than the area
// makes dx or dy negative, so "e" then moves it to the left. An unknown name is treated like "c".
engine::Vec2 TaskUtils::PositionFromAnchor(std::string_view anchor, engine::Vec2 areaSize,
                                           engine::Vec2 itemSize)
{
    const float dx = areaSize.x / 2.0f - itemSize.x / 2.0f;
    const float dy = areaSize.y / 2.0f - itemSize.y / 2.0f;
    if (anchor.empty() || anchor == "c") return {0.0f, 0.0f};
    if (anchor == "n") return {0.0f, dy};
    if (anchor == "s") return {0.0f, -dy};
    if (anchor == "e" || anchor == "ce") return {dx, 0.0f};
    if (anchor == "w" || anchor == "cw") return {-dx, 0.0f};
    if (anchor == "ne") return {dx, dy};
    if (anchor == "nw") return {-dx, dy};
    if (anchor == "se") return {dx, -dy};
    if (anchor == "sw") return {-dx, -dy};
    return {0.0f, 0.0f};
}

// ---- masks, panels ----

engine::DepthMask* TaskUtils::CreateTK2DMask(std::string_view Name, engine::Object* parentTrf,
                                             engine::Vec2 size, engine::Vec3 lPos, float maskDepth,
                                             int anchor, bool is3dProtect, engine::Color fadeLineColor,
                                             int fadeLineAnchor)
{
    return TaskUtilsMasks::CreateTK2DMask(std::string(Name), parentTrf, size, lPos, maskDepth, anchor,
                                          is3dProtect, fadeLineColor, fadeLineAnchor);
}

// Covers the strips between the view's sides and the screen's edges. A mask is anchored on the
// screen edge and reaches inwards, and subtracting lx brings that edge into the parent's own
// coordinates. With W 1000, a parent at x 0 and a view 600 wide, h is 300 and both strips are |500
// - 300| = 200 wide.
void TaskUtils::AddHorizontalMaskForView(engine::Object* parentTrf, engine::Vec2 viewSize, float MaskDepth,
                                         bool isLeftProtect, bool isRightProtect)
{
    const float W = PelluviaController::ScreenWidth;
    const float px = parentTrf->Position().x;
    const float lx = parentTrf->LocalPosition().x;
    const float h = viewSize.x / 2.0f;
    CreateTK2DMask("oMaskTk2dLeft", parentTrf, {std::abs(W / 2.0f - std::abs(px - h)), viewSize.y},
                   {-W / 2.0f - lx, 0.0f, -1.0f}, MaskDepth, static_cast<int>(Anchor::MiddleLeft),
                   isLeftProtect);
    CreateTK2DMask("oMaskTk2dRight", parentTrf, {std::abs(W / 2.0f - std::abs(px + h)), viewSize.y},
                   {W / 2.0f - lx, 0.0f, -1.0f}, MaskDepth, static_cast<int>(Anchor::MiddleRight),
                   isRightProtect);
}

std::vector<engine::DepthMask*> TaskUtils::AddVerticalMaskForView(engine::Object* parentTrf,
                                                                  engine::Vec2 viewSize, float MaskDepth,
                                                                  bool isUpper, engine::Object* parentBaseTrf,
                                                                  bool isBotProtect, bool isTopProtect,
                                                                  engine::Color fadeColor)
{
    const std::array<engine::DepthMask*, 2> masks = TaskUtilsMasks::AddVerticalMaskForView(
        parentTrf, viewSize, MaskDepth, isUpper, parentBaseTrf, isBotProtect, isTopProtect, fadeColor);
    return {masks[0], masks[1]};
}

engine::Object* TaskUtils::CreatePanel(engine::Object* pTrfm, engine::Vec3 lPos, engine::Vec2 panelSize,
                                       float radiusScale, PelluviaColors panelColor, int borderWidth,
                                       PelluviaColors borderColor)
{
    PelSprite* panel = TaskUtilsAreas::CreatePanel(pTrfm, lPos, panelSize, radiusScale, panelColor);
    if (!panel) return nullptr;
    // The border is a second, slightly larger panel behind the first, of which just the rim shows.
    // Through a translucent panel its colour would come through over the whole face, so it is made
    // for an opaque panel alone.
    if (borderWidth >= 1 && panel->Color().a == 1.0f)
    {
        // The template's corners are drawn for 80 units: the border's width counts in the
        // panel's own dimensions, which smaller panels and smaller corners enlarge.
        radiusScale = std::clamp(radiusScale, 0.01f, 1.0f);
        // For a panel of 40 x 60 the shorter side gives 40 / 80 = 0.5, so dimensions become 80 x
        // 120, and a radius scale of 0.5 doubles them to 160 x 240. A border width of 4 then gives
        // w = 8, and the panel grows to 40 * (1 + 8 / 160) = 42 by 60 * (1 + 8 / 240) = 62: the
        // same 2 units both ways, whatever the panel's shape.
        engine::Vec2 dimensions = panelSize;
        if (dimensions.x < 80.0f || dimensions.y < 80.0f)
            dimensions /= std::min(panelSize.x, panelSize.y) / 80.0f;
        dimensions /= radiusScale;
        const float w = std::floor(static_cast<float>(borderWidth) / radiusScale);
        const engine::Vec2 grown{panelSize.x * (1.0f + w / dimensions.x),
                                 panelSize.y * (1.0f + w / dimensions.y)};
        if (PelSprite* border = TaskUtilsAreas::CreatePanel(&panel->GetObject(), {0.0f, 0.0f, 0.1f}, grown,
                                                            radiusScale, borderColor))
            border->GetObject().SetName("border");
    }
    return &panel->GetObject();
}

engine::Object* TaskUtils::CreateCustomPanel(engine::Object* pTrfm, engine::Vec3 lPos, engine::Vec2 panelSize,
                                             std::string_view customSpriteName, float radiusScale)
{
    engine::Object* object = CreatePanel(pTrfm, lPos, panelSize, radiusScale, PelluviaColors::ShadeWhite, 0);
    PelSprite* panel = object ? object->GetComponent<PelSprite>() : nullptr;
    if (!panel) return object;
    // White leaves the named sprite's own colours as they are, where the theme colour the panel
    // was built with could tint them.
    panel->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    WidgetParts::SetCollectionSprite(*panel, "ButtonIconCollection", customSpriteName);
    return object;
}

engine::Object* TaskUtils::CreateCustomPanel(engine::Object* parent, float x, float y, float z, float width,
                                             float height, std::string_view spriteName, bool anchorTop)
{
    // With anchorTop the given y is the panel's upper edge, so a change of height lets it grow
    // downwards; otherwise y is its middle.
    PelSprite* panel = PelSprite::CreateSpriteFromTexture(
        std::string(spriteName), parent, {width, height}, "", false, false, engine::Vec4(0.0f), true,
        anchorTop ? engine::Anchor::UpperCenter : engine::Anchor::MiddleCenter, false);
    if (!panel) return nullptr;
    panel->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    panel->GetObject().SetLocalPosition({x, y, z});
    return &panel->GetObject();
}

engine::SlicedSprite* TaskUtils::CreateSlicedArea(const engine::Object& instantArea,
                                                  std::string_view nameArea, engine::Object* parentTrf,
                                                  engine::Vec2 areaSize, engine::Vec3 lpos,
                                                  const engine::Color& colorArea, int anchor)
{
    engine::Object& area = instantArea.GetWorld().Instantiate(instantArea);
    area.SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* sprite = area.GetComponent<engine::SlicedSprite>();
    if (!sprite) return nullptr;
    auto* collider = area.GetComponent<engine::BoxCollider>();
    if (!collider) collider = &area.AddComponent<engine::BoxCollider>();
    collider->SetEnabled(true);
    sprite->anchor = SpriteAnchor(anchor);
    sprite->color = colorArea;
    if (!nameArea.empty()) area.SetName(std::string(nameArea));
    // Parented before the scale is read, because the sizes below are divided by the scale the area
    // has under its new parent: 200 units at a scale of 2 become dimensions of 100. That scale
    // must not be 0 on x or y.
    area.SetParent(parentTrf, true);
    const engine::Vec3 scale = area.LocalScale();
    sprite->dimensions = {areaSize.x / scale.x, areaSize.y / scale.y};
    // The rectangle depends on the anchor and the dimensions, so it is read after both are set.
    // Its centre keeps the collider over the drawn area when the anchor is not the middle one:
    // anchored at the lower left, a 100 x 40 area has its centre at {50, 20}.
    const engine::Rect rect = sprite->LocalRect();
    collider->size = {sprite->dimensions.x, sprite->dimensions.y, 0.0f};
    collider->center = {rect.Center().x, rect.Center().y, 0.0f};
    area.SetLocalPosition(lpos);
    return sprite;
}

engine::Object* TaskUtils::CreateSpriteFromCollection(std::string_view objName, engine::Object* parentTrf,
                                                      engine::Vec2 size, std::string_view collectionName,
                                                      std::string_view spriteName, float border, int anchor,
                                                      bool originalProportion, bool isCollider3d,
                                                      float sprScale)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    constexpr std::string_view folder = "Prefabs/Collections/";
    std::string_view collection =
        collectionName.empty() ? std::string_view("Icon1Collection") : collectionName;
    // The collection may be named with or without its folder. Cutting the prefix makes both forms
    // point to the same one, and keeps the warning below from printing the folder twice.
    if (collection.starts_with(folder)) collection.remove_prefix(folder.size());
    std::shared_ptr<engine::Sprite> picture = ToolkitSprites::UnitSprite(*world, collection, spriteName);
    if (!picture)
    {
        Dbg::LogWarning("! No collection by path = " + std::string(folder) + std::string(collection));
        return nullptr;
    }
    engine::Object& object = world->CreateObject(std::string(objName));
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    // Has to come before the next line, which moves the picture away and leaves this pointer
    // empty.
    const engine::Rect bounds = picture->PixelRect();
    sprite.SetSprite(std::move(picture));
    // k is the picture's width over its height, and the drawn height is size.y / k. A 200 x 100
    // picture asked for at 60 x 60 has k = 2 and is drawn 60 x 30. The width stays as given, so
    // the picture's proportions come out right when size is square. A picture of no height leaves
    // k at 1.
    const float k = originalProportion && bounds.height > 0.0f ? bounds.width / bounds.height : 1.0f;
    object.SetLocalScale({sprScale, sprScale, sprScale});
    sprite.dimensions = {size.x / sprScale, size.y / k / sprScale};
    sprite.border = engine::Vec4(border == 0.0f ? 0.0f : std::clamp(border, 0.0f, 1.0f));
    sprite.anchor = SpriteAnchor(anchor);
    if (isCollider3d)
    {
        auto& collider = object.AddComponent<engine::BoxCollider>();
        // The collider keeps the full size asked for, not the height reduced by k, so a flat
        // picture can still be hit over its whole box. Dividing by sprScale undoes the object's
        // scale set above.
        collider.size = {size.x / sprScale, size.y / sprScale, 0.0f};
        const engine::Rect rect = sprite.LocalRect();
        collider.center = {rect.Center().x, rect.Center().y, 0.0f};
    }
    if (parentTrf) object.SetParent(parentTrf, true);
    return &object;
}

engine::Object* TaskUtils::CreateBubble(std::string_view sText, engine::Vec2 fitSize,
                                        std::string_view nameBubble, engine::Object* parent, float posZ,
                                        bool tileRightOrient, float tailYpos, float tailXpos,
                                        engine::Vec4 padding, std::string_view spriteResurcePath,
                                        const engine::Color& bgColor, const engine::Color& textColor,
                                        const engine::Color& textShadowColor, bool boxCollider,
                                        int textAlignment)
{
    // Fills in a fully transparent highlight colour. The two overloads take their colours in
    // different orders, and since the colours share one type, a mix-up would compile without a
    // word.
    return CreateBubble(sText, fitSize, nameBubble, parent, posZ, tileRightOrient, tailYpos, tailXpos,
                        padding, textColor, {0.0f, 0.0f, 0.0f, 0.0f}, spriteResurcePath, bgColor,
                        textShadowColor, boxCollider, textAlignment);
}

engine::Object* TaskUtils::CreateBubble(std::string_view sText, engine::Vec2 fitSize,
                                        std::string_view nameBubble, engine::Object* parent, float posZ,
                                        bool tileRightOrient, float tailYpos, float tailXpos,
                                        engine::Vec4 padding, const engine::Color& textColor,
                                        const engine::Color& textHighlightColor,
                                        std::string_view spriteResurcePath, const engine::Color& bgColor,
                                        const engine::Color& textShadowColor, bool boxCollider,
                                        int textAlignment)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto& templates = world->GetOrAddSystem<engine::Templates>();
    // Registration comes first so that the path in the next line can be resolved even when no
    // bubble has been made before.
    BubbleUI_Script::RegisterTemplate(templates);
    engine::Object* root = templates.Instantiate(BubbleUI_Script::templatePath, nullptr);
    auto* bubble = root ? root->GetComponent<BubbleUI_Script>() : nullptr;
    if (!bubble) return nullptr;
    root->SetLocalPosition({0.0f, 0.0f, 0.0f});
    root->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    return &bubble->BubbleInit(engine::Utf::ToUtf16(sText), fitSize, std::string(nameBubble), parent, posZ,
                               tileRightOrient, tailYpos, tailXpos, padding, spriteResurcePath, bgColor,
                               textColor, textShadowColor, boxCollider, textAlignment, textHighlightColor);
}

PelSprite* TaskUtils::CreateCustomLetterPrefab(std::string_view textureName, float fontSize, float border,
                                               const engine::Color& bgColor, const engine::Color& textColor)
{
    return TaskUtilsAreas::CreateCustomLetterPrefab(textureName, fontSize, border, bgColor, textColor);
}

// ---- areas ----

namespace
{

// An area's size is its collider's: a box (and a 2D box) on the area takes W x H in the area's
// own units, centred on the drawn sprite whose origin sits at `pivot` (fractions of its size from
// the lower-left corner); the box keeps its depth.
void FitAreaColliders(engine::Object& area, float W, float H, engine::Vec2 pivot)
{
    // Collider sizes are in the area's own units, so the wanted size is divided by the object's
    // scale. An axis with scale 0 takes W or H as it is, which avoids a division by zero.
    const engine::Vec3 scale = area.LocalScale();
    const engine::Vec2 size{scale.x != 0.0f ? W / scale.x : W, scale.y != 0.0f ? H / scale.y : H};
    // The pivot tells where the origin lies inside the sprite, so the centre is off by what is
    // missing to one half: a pivot of {0, 0} with a size of 100 x 40 gives {50, 20}, a middle
    // pivot gives {0, 0}.
    const engine::Vec2 centre{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    if (auto* box = area.GetComponent<engine::BoxCollider>())
    {
        box->size = {size.x, size.y, box->size.z};
        box->center = {centre.x, centre.y, box->center.z};
    }
    if (auto* box2d = area.GetComponent<engine::BoxCollider2D>())
    {
        box2d->size = size;
        box2d->offset = centre;
    }
}

} // namespace

// Copies the template, resizes it to a percentage of the screen by whichever sprite component it
// carries, fits its colliders and puts it at its start position. With keepAspect the width is a
// percentage of the screen's height as well, so 50 and 50 percent on a screen 800 high give a 400
// x 400 area. The returned object has an ItemAnim holding start and target.
engine::Object* TaskUtils::CreateArea(const engine::Object& instantArea, std::string_view nameArea,
                                      engine::Object* parentObj, float AreaPosY_Top,
                                      float heigthInPercentScreenHeight, float widthInPercentScreenWidth,
                                      engine::Rect& rectArea, engine::Vec3 animStartPos,
                                      engine::Vec3 animTargetPos, const engine::Color& colorArea,
                                      bool keepAspect)
{
    const float H = PelluviaController::ScreenHeight / 100.0f * heigthInPercentScreenHeight;
    const float W = (keepAspect ? PelluviaController::ScreenHeight : PelluviaController::ScreenWidth) /
                    100.0f * widthInPercentScreenWidth;
    engine::Object& area = instantArea.GetWorld().Instantiate(instantArea);
    area.SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (!nameArea.empty()) area.SetName(std::string(nameArea));
    area.SetParent(parentObj, true);
    engine::Vec2 pivot{0.5f, 0.5f};
    if (auto* plain = area.GetComponent<engine::SpriteRenderer>();
        plain && plain->drawMode == engine::SpriteDrawMode::Simple)
    {
        // A plain sprite has no dimensions to set, so the object itself is stretched: a sprite 2
        // units wide needs a scale of 50 to reach a W of 100. A missing sprite counts as 1 x 1.
        // The colour is not applied in this branch.
        const engine::Vec2 bounds = plain->GetSprite() ? plain->GetSprite()->Size() : engine::Vec2(1.0f);
        area.SetLocalScale({W / bounds.x, H / bounds.y, 1.0f});
        if (plain->GetSprite()) pivot = plain->GetSprite()->Pivot();
    }
    else if (auto* sliced = area.GetComponent<engine::SlicedSprite>())
    {
        sliced->color = colorArea;
        // The area is W x H as drawn, whatever the sprite scale its template gives its slices.
        const engine::Vec3 scale = area.LocalScale();
        // The drawn size is dimensions times sprite scale times object scale, hence the division
        // by both: a W of 300 at an object scale of 1.5 and a sprite scale of 2 gives dimensions
        // of 100. A sprite scale of 0 counts as 1.
        const engine::Vec2 sprite = sliced->scale;
        sliced->dimensions = {W / (scale.x * (sprite.x != 0.0f ? sprite.x : 1.0f)),
                              H / (scale.y * (sprite.y != 0.0f ? sprite.y : 1.0f))};
        pivot = engine::AnchorPivot(sliced->anchor);
    }
    else if (auto* tiled = area.GetComponent<engine::TiledSprite>())
    {
        tiled->color = colorArea;
        tiled->dimensions = {W, H};
        pivot = engine::AnchorPivot(tiled->anchor);
    }
    // Has to run after the branches above, since it divides by the object scale and uses the pivot
    // that they settled. For the stretched plain sprite this division leads back to the sprite's
    // own unscaled size.
    FitAreaColliders(area, W, H, pivot);
    // A start position of exactly zero means that none was given; the area is then put half its
    // height below AreaPosY_Top. With a top of 300 and an H of 200 its y is 200.
    engine::Vec3 position = animStartPos != engine::Vec3(0.0f)
                                ? animStartPos
                                : engine::Vec3(0.0f, AreaPosY_Top - H / 2.0f, -2.0f);
    // The shift goes into rectArea and the recorded start as well. The grid and stack builders
    // further down set their cells' positions again after this method returns, so their cells do
    // not keep it.
    position.x -= 1.0f;
    area.SetLocalPosition(position);
    // x is the area's left edge, while y is the area's own position and not its lower edge, so
    // this must not be read as an ordinary corner rectangle.
    rectArea = {position.x - W / 2.0f, position.y, W, H};
    auto* anim = area.GetComponent<ItemAnim>();
    if (!anim) anim = &area.AddComponent<ItemAnim>();
    anim->startPosition = position;
    anim->targetPosition = animTargetPos;
    return &area;
}

engine::Object* TaskUtils::CreateArea(const engine::Object& instantArea, std::string_view nameArea,
                                      engine::Object* parentObj, float AreaPosY_Top, engine::Vec2 areaSize,
                                      const engine::Color& colorArea)
{
    // Sizes in units are turned into percentages that the other overload turns back: 400 units on
    // a screen 800 high go in as 50. The zero start position makes that overload place the area by
    // AreaPosY_Top, and its rectangle is dropped.
    engine::Rect dropped;
    return CreateArea(instantArea, nameArea, parentObj, AreaPosY_Top,
                      areaSize.y / (PelluviaController::ScreenHeight / 100.0f),
                      areaSize.x / (PelluviaController::ScreenWidth / 100.0f), dropped, engine::Vec3(0.0f),
                      engine::Vec3(0.0f), colorArea, false);
}

namespace
{

// An empty area object with a box collider of W x H (depth 0), named unless the name is empty.
engine::Object* EmptyArea(std::string_view nameArea, engine::Object* parentObj, float W, float H)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& area =
        world->CreateObject(nameArea.empty() ? std::string("Area") : std::string(nameArea));
    area.SetParent(parentObj, true);
    auto& collider = area.AddComponent<engine::BoxCollider>();
    collider.size = {W, H, 0.0f};
    return &area;
}

} // namespace

// Lays one strip behind a row of objects and makes them its children. Cell width, height and depth
// are taken from the first object, so the objects are expected to be alike and gapWidth apart. An
// empty list gives null before anything is created.
engine::Object* TaskUtils::CreateDragArea(const engine::Object& instantArea, std::string_view nameArea,
                                          float gapWidth, engine::Rect& rectArea,
                                          const engine::Color& colorArea,
                                          const std::vector<engine::Object*>& childObjs, int exWidth)
{
    if (childObjs.empty()) return nullptr;
    engine::Object& first = *childObjs.front();
    const auto* firstCollider = first.GetComponent<engine::BoxCollider>();
    const float w = firstCollider ? firstCollider->size.x : 0.0f;
    const float h = firstCollider ? firstCollider->size.y : 0.0f;
    const engine::Vec3 p0 = first.LocalPosition();
    const int n = static_cast<int>(childObjs.size());

    engine::Object& strip = instantArea.GetWorld().Instantiate(instantArea);
    strip.SetLocalPosition({0.0f, 0.0f, 0.0f});
    strip.SetParent(first.Parent(), true);
    if (!nameArea.empty()) strip.SetName(std::string(nameArea));
    auto* sliced = strip.GetComponent<engine::SlicedSprite>();
    if (sliced) sliced->color = colorArea;
    // Room for exWidth further cells with their gaps. With w 50, gapWidth 10, three objects and
    // exWidth 1, extra is 60 and L is 60 + 3 * 60 - 10 = 230; the last gap is taken off because
    // nothing follows it.
    const float extra = (w + gapWidth) * static_cast<float>(exWidth);
    const float L = extra + (w + gapWidth) * static_cast<float>(n) - gapWidth;
    if (sliced) sliced->dimensions = {L, h};
    if (auto* collider2d = strip.GetComponent<engine::BoxCollider2D>())
    {
        collider2d->size = {L, h};
        collider2d->offset = {0.0f, -h / 2.0f};
    }
    const engine::Vec3 placed = strip.LocalPosition();
    rectArea = {placed.x - L / 2.0f, placed.y, L, h};
    // The strip's left end falls at the first object's left edge less half of extra, so the
    // additional room is split between both ends. Adding 2 to z puts the strip behind the objects.
    strip.SetLocalPosition({p0.x - w / 2.0f + L / 2.0f - extra / 2.0f, p0.y - h / 2.0f, p0.z + 2.0f});

    auto* anim = strip.GetComponent<ItemAnim>();
    if (!anim) anim = &strip.AddComponent<ItemAnim>();
    anim->selItem(0);
    anim->itemsDragPos.assign(static_cast<std::size_t>(n), engine::Vec2(0.0f));
    // Read after the strip has its final place, because the drag positions below are measured from
    // it.
    const float stripX = strip.LocalPosition().x;
    for (int i = 0; i < n; ++i)
    {
        engine::Object& child = *childObjs[static_cast<std::size_t>(i)];
        // Positions are stored back to front: of three objects the first goes to slot 2 and the
        // last to slot 0. They are also taken before SetParent, which changes the child's local
        // position.
        anim->itemsDragPos[static_cast<std::size_t>(n - 1 - i)] = {child.LocalPosition().x - stripX,
                                                                   child.LocalPosition().y};
        child.SetParent(&strip, true);
    }
    return &strip;
}

engine::Object* TaskUtils::CreateAreaUI(std::string_view nameArea, engine::Object* parentObj,
                                        float heigthInPercentScreenHeight, float widthInPercentScreenWidth,
                                        engine::Rect& rectArea, engine::Vec3 animStartPos,
                                        engine::Vec3 animTargetPos, bool bCentre)
{
    const float H = PelluviaController::ScreenHeight / 100.0f * heigthInPercentScreenHeight;
    const float W = PelluviaController::ScreenWidth / 100.0f * widthInPercentScreenWidth;
    engine::Object* area = EmptyArea(nameArea, parentObj, W, H);
    if (!area) return nullptr;
    // Without bCentre the y of the start position names the area's top edge, and a moves the
    // object half a height below it. With H 200 and a start y of 300 the object stands at 200,
    // while rectArea.y takes the shift off again and reports 300.
    const float a = bCentre ? 0.0f : -H / 2.0f;
    const engine::Vec3 position{animStartPos.x, animStartPos.y + a, animStartPos.z};
    area->SetLocalPosition(position);
    rectArea = {position.x - W / 2.0f, position.y - a, W, H};
    ItemAnim& anim = area->AddComponent<ItemAnim>();
    anim.startPosition = position;
    // Start and target get the same shift, so the flight between them is exactly the one the
    // caller described.
    anim.targetPosition = {animTargetPos.x, animTargetPos.y + a, animTargetPos.z};
    return area;
}

engine::Object* TaskUtils::CreateAreaUI(std::string_view nameArea, engine::Object* parentObj,
                                        float AreaPosY_Top, float heigthInPercentScreenHeight,
                                        float widthInPercentScreenWidth, engine::Rect& rectArea, float posZ,
                                        bool bCentre)
{
    const float H = PelluviaController::ScreenHeight / 100.0f * heigthInPercentScreenHeight;
    const float W = PelluviaController::ScreenWidth / 100.0f * widthInPercentScreenWidth;
    engine::Object* area = EmptyArea(nameArea, parentObj, W, H);
    if (!area) return nullptr;
    // The same top edge rule as in the overload above, here with x fixed at 0 and the depth given
    // by the caller.
    const float a = bCentre ? 0.0f : -H / 2.0f;
    const engine::Vec3 position{0.0f, AreaPosY_Top + a, posZ};
    area->SetLocalPosition(position);
    rectArea = {position.x - W / 2.0f, position.y - a, W, H};
    // Added without start or target, which keep the component's own values; a caller that wants
    // the area to move has to set them.
    area->AddComponent<ItemAnim>();
    return area;
}

// Covers the screen with the picture and keeps its proportions: the picture is matched to one side
// of the screen and enlarged by k when the other side would fall short, so what sticks out is cut
// off instead of squeezed. The texture's width and height are both divided by and must not be 0.
engine::Object* TaskUtils::CreateSpriteInScreen(engine::Object* areaParent,
                                                std::shared_ptr<engine::Texture> imageTexture, int ancor,
                                                bool isSafeArea)
{
    if (!imageTexture) return nullptr;
    const float Sw = PelluviaController::ScreenWidth;
    const float Sh = isSafeArea ? PelluviaController::ScreenHeightUnSafe : PelluviaController::ScreenHeight;
    const float tw = static_cast<float>(imageTexture->Width());
    const float th = static_cast<float>(imageTexture->Height());
    engine::Vec2 size;
    if (ancor == static_cast<int>(Anchor::LowerCenter))
    {
        // Matched to the width first. On a screen of 1000 x 800 a 500 x 200 picture would be 400
        // high, so k is 2 and the quad becomes 2001 x 801.
        const float hw = Sw / tw * th;
        const float k = hw < Sh ? Sh / hw : 1.0f;
        size = {k * Sw + 1.0f, k * hw + 1.0f};
    }
    else
    {
        // Matched to the height first. On a screen of 1000 x 800 a 200 x 400 picture would be 400
        // wide, so k is 2.5 and the quad becomes 1001 x 2001.
        const float wh = Sh / th * tw;
        const float k = Sw > wh ? Sw / wh : 1.0f;
        size = {k * wh + 1.0f, k * Sh + 1.0f};
    }
    engine::Object* quad = CreateSpriteQuad(std::move(imageTexture), size);
    if (!quad) return nullptr;
    if (areaParent) quad->SetParent(areaParent, true);
    quad->SetName("taskSprite");
    float y = isSafeArea ? -PelluviaController::objectsPosYoffset : 0.0f;
    // Half the overhang upwards brings the picture's lower edge onto the screen's: a quad 1200
    // high on a screen of 800 rises by 200. The upper anchor goes down by the same amount, and
    // other anchors share the overhang between top and bottom.
    if (ancor == static_cast<int>(Anchor::LowerCenter)) y += (size.y - Sh) / 2.0f;
    if (ancor == static_cast<int>(Anchor::UpperCenter)) y -= (size.y - Sh) / 2.0f;
    quad->SetLocalPosition({-1.0f, y, 0.0f});
    auto& collider = quad->AddComponent<engine::BoxCollider>();
    collider.size = {size.x, size.y, 0.0f};
    return quad;
}

engine::Vec2 TaskUtils::ParentAnchorShift(int anchor, engine::Vec2 areaSize)
{
    return TaskUtilsLetters::ParentAnchorShift(anchor, areaSize);
}

// ---- textures and overlays ----

std::shared_ptr<engine::Texture> TaskUtils::CreateTexture2x2(const engine::Color& color)
{
    return engine::Texture::Solid(2, 2, color);
}

PelSprite* TaskUtils::CreateOverlay(engine::Object* parentTrf, engine::Vec2 overlaySize,
                                    const engine::Color& color, std::string name, bool isBoxCollider,
                                    bool isBoxCollider2D)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromTexture(std::move(name), parentTrf, overlaySize, "",
                                                           isBoxCollider, isBoxCollider2D, engine::Vec4(0.0f),
                                                           false, engine::Anchor::MiddleCenter, false);
    if (!sprite) return nullptr;
    sprite->SetColor(color);
    // A smaller z is nearer to the viewer, so 1 puts the overlay behind its parent's own plane.
    sprite->GetObject().SetLocalPosition({0.0f, 0.0f, 1.0f});
    return sprite;
}

PelSprite* TaskUtils::OverlayFadeIn(engine::Object* parent, float z, float alpha, float duration)
{
    return WidgetParts::OverlayFadeIn(parent, z, alpha, duration);
}

void TaskUtils::OverlayFadeOut(PelSprite* overlay, float duration, std::function<void()> callback)
{
    WidgetParts::OverlayFadeOut(overlay, duration, std::move(callback));
}

// ---- meshes and quads ----

std::shared_ptr<engine::Mesh> TaskUtils::BuildQuad(float width, float height)
{
    return engine::Mesh::Quad(width, height);
}

engine::Mesh& TaskUtils::ResizeQuadMesh(engine::Mesh& mesh, float width, float height)
{
    return TaskUtilsQuads::ResizeQuadMesh(mesh, width, height);
}

std::shared_ptr<engine::Mesh> TaskUtils::BuildCircle(int segments, float radiusInner, float ringWidth)
{
    return engine::Mesh::Ring(segments, radiusInner, ringWidth);
}

// Rebuilds the given mesh in place and returns the same reference, so objects that already hold
// the mesh see the new shape.
engine::Mesh& TaskUtils::BuildRoundedQuad(engine::Mesh& mesh, engine::Rect rect, bool isMiddleCenter,
                                          bool UsePercentage, float RoundEdges, float RoundTopLeft,
                                          float RoundTopRight, float RoundBottomLeft, float RoundBottomRight,
                                          float Scale, int CornerVertexCount, bool CreateUV,
                                          bool FlipBackFaceUV, bool DoubleSided)
{
    engine::RoundedQuadOptions options;
    options.rect = rect;
    options.middleCenter = isMiddleCenter;
    options.usePercentage = UsePercentage;
    options.roundEdges = RoundEdges;
    options.roundTopLeft = RoundTopLeft;
    options.roundTopRight = RoundTopRight;
    options.roundBottomLeft = RoundBottomLeft;
    options.roundBottomRight = RoundBottomRight;
    options.scale = Scale;
    options.cornerVertexCount = CornerVertexCount;
    options.createUv = CreateUV;
    options.flipBackFaceUv = FlipBackFaceUV;
    options.doubleSided = DoubleSided;
    engine::Mesh::BuildRoundedQuad(mesh, options);
    return mesh;
}

engine::Object* TaskUtils::CreateSpriteQuadRounded(std::shared_ptr<engine::Texture> texIn, engine::Vec2 size,
                                                   engine::Object* texSpr, std::string_view customShader,
                                                   float roundEdges)
{
    return TaskUtilsQuads::CreateSpriteQuadRounded(std::move(texIn), size, texSpr, customShader, roundEdges);
}

CrystalScrt* TaskUtils::CreateCrystalObj(engine::Object* parent, bool isRandomColour)
{
    if (!parent) return nullptr;
    const float side = 3.0f * PelluviaController::padding;
    PelSprite* gem = PelSprite::CreateSpriteFromTexture(
        "Crystal", parent, {side, side}, "Textures/diamond_100", true, true, engine::Vec4{0.0f}, 0.0f,
        engine::Anchor::MiddleCenter, false);
    if (!gem) return nullptr;
    gem->GetObject().SetLocalPosition({0.0f, 0.0f, -0.1f});
    // A random crystal takes a random score colour: its item records the palette index and the
    // score. The picture stays the packed diamond, since the collection's palette diamonds are
    // bare outlines and showing the crystal tints it white.
    if (isRandomColour)
    {
        // Both ends belong to the range, so the eight palette entries 0 to 7 come up with equal
        // chance.
        std::uniform_int_distribution<int> pick(0, 7);
        gem->GetObject().AddComponent<ItemAnim>().SetColorScore_8(pick(rnd()), 1, true);
    }
    auto& crystal = gem->GetObject().AddComponent<CrystalScrt>();
    // The crystal leaves this method hidden, and whoever needs it has to show it.
    crystal.SetVisible(false);
    return &crystal;
}

engine::Object* TaskUtils::CreateSpriteQuad(std::shared_ptr<engine::Texture> texIn, engine::Vec2 size,
                                            engine::Object* texSpr, std::string_view customShader)
{
    // Square and rounded quads take one path, a radius of 0 standing for square corners, so a
    // change to the rounded builder reaches both.
    return CreateSpriteQuadRounded(std::move(texIn), size, texSpr, customShader, 0.0f);
}

CustomMaskShape* TaskUtils::CreateQuadRoundedMask(engine::Vec2 size, float roundEdges, float depth)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("RoundedMask");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    // The percentage flag is on, so roundEdges is a share of the size and not a length. At 0 or
    // below a plain quad replaces the empty mesh made above.
    if (roundEdges > 0.0f)
        BuildRoundedQuad(*mesh, {0.0f, 0.0f, size.x, size.y}, true, true, roundEdges);
    else
        mesh = BuildQuad(size.x, size.y);
    renderer.mesh = std::move(mesh);
    auto& shape = object.AddComponent<CustomMaskShape>();
    shape.size = size;
    shape.depth = depth;
    // Comes last, once the renderer has its mesh and the shape its size and depth.
    shape.Build();
    return &shape;
}

// ---- letter rows ----

namespace
{

constexpr std::string_view noColumns = "columCount = 0! , not create letters!";

CalcScaleIcon::Anchor LayoutAnchor(int anchor)
{
    return static_cast<CalcScaleIcon::Anchor>(std::clamp(anchor, 0, 8));
}

// Cell positions of a grid of `count` cells, `columns` wide, in rect at start scale 1.
std::vector<engine::Vec2> GridCells(engine::Vec2 cell, int count, int columns, bool alignUp,
                                    engine::Vec2 paddings, engine::Rect rect, float& scale)
{
    // Rounded up so that a partly filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 =
    // 3 rows. No columns give no rows instead of a division by zero, and a negative count gives an
    // empty list.
    const int rows = columns > 0 ? (count + columns - 1) / columns : 0;
    std::vector<engine::Vec2> positions(static_cast<std::size_t>(std::max(count, 0)));
    scale =
        CalcScaleIcon::GetObjsScaleToFitArea(cell, count, columns, rows, alignUp, paddings, paddings, rect,
                                             1.0f, positions, CalcScaleIcon::Anchor::MiddleCenter, false);
    return positions;
}

} // namespace

// Pads a text with spaces so that its words do not break at the row ends of a letter grid. The
// grid is laid out for twice as many cells as there are letters, because the padding makes the
// text longer than it was. No columns give no value, and a text without spaces comes back with
// nothing inserted.
std::optional<std::u16string> TaskUtils::GetFormatLettersString(engine::Vec2 sizeObj,
                                                                engine::Rect areaParentRect,
                                                                std::u16string_view strLetters,
                                                                int columCount, engine::Vec2 iconPaddings,
                                                                float)
{
    if (columCount == 0)
    {
        engine::Log::Warning(noColumns);
        return std::nullopt;
    }
    std::u16string text(strLetters);
    const int cells = static_cast<int>(text.size()) * 2;
    float scale = 1.0f;
    const std::vector<engine::Vec2> positions =
        GridCells(sizeObj, cells, columCount, false, iconPaddings, areaParentRect, scale);
    if (text.find(u' ') != std::u16string::npos)
        // A word longer than a row is pushed on at every row end and the text keeps growing:
        // the walk stops at the last laid-out cell so that cell i + 1 always exists.
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(cells) && i + 1 < text.size(); ++i)
        {
            // Rows run downwards, so a lower y in the next cell means that the grid wraps between
            // letter i and letter i + 1.
            const bool rowEnds = positions[i + 1].y < positions[i].y;
            if (!rowEnds || text[i] == u' ' || text[i + 1] == u' ') continue;
            // The spaces inserted at k push the word's first letter to cell i + 1, the start of
            // the next row. With 5 columns and "AB CDEF" the row ends at i = 4 inside the word and
            // k is 2, so two more spaces go in and the C moves from cell 3 to cell 5. Without an
            // earlier space the word stays broken.
            const std::size_t k = text.rfind(u' ', i);
            // The word after the last space moves to the next row; this row ends in spaces.
            if (k != std::u16string::npos) text.insert(k, i - k, u' ');
        }
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    return text;
}

std::vector<engine::Object*> TaskUtils::CreateLettersToArea(
    const engine::Object& instantObj, std::string_view name_base_Icons, engine::Object& areaParent,
    engine::Rect areaParentRect, std::u16string_view arLetter, bool isRandom, int columCount,
    engine::Vec2 iconPaddings, float iconPosZ, bool isIndexedColor, bool isAnimTextMesh, float fontScale,
    bool alignUP, int idxColor, int iColorMode, bool replaceDashes)
{
    return TaskUtilsLetters::CreateLettersToArea(
        instantObj, name_base_Icons, areaParent,
        {areaParentRect.x, areaParentRect.y, areaParentRect.width, areaParentRect.height}, arLetter, isRandom,
        columCount, iconPaddings, iconPosZ, isIndexedColor, isAnimTextMesh, fontScale, alignUP, idxColor,
        iColorMode, replaceDashes);
}

void TaskUtils::SetObjsInArea(const std::vector<engine::Object*>& objs, std::string_view objsBaseName,
                              const std::vector<engine::Vec2>& objsSizes, engine::Object* areaParent,
                              engine::Vec2 objsSpacing, engine::Vec2 objsPadding, int anchorToArea,
                              const std::vector<bool>* newLines, int idxColor)
{
    TaskUtilsLetters::SetObjsInArea(objs, objsBaseName, objsSizes, areaParent, objsSpacing, objsPadding,
                                    anchorToArea, newLines, idxColor);
}

// ---- fitting into areas ----

engine::Vec2 TaskUtils::AreaSize(const engine::Object& area)
{
    return TaskUtilsLetters::AreaSize(area);
}

engine::Vec2 TaskUtils::FitWhole(engine::Vec2 own, engine::Vec2 box, float least)
{
    // A side of 0 or less, in the picture or in the box, gives a zero size, so nothing is divided
    // by it.
    if (own.x <= 0.0f || own.y <= 0.0f || box.x <= 0.0f || box.y <= 0.0f) return engine::Vec2(0.0f);
    // The whole fit is raised to least on both axes, and least itself is held inside the box. A
    // fit of 5 x 40 in a box of 100 x 40 with a least of 10 becomes 10 x 40: a very thin picture
    // gives up its proportions to stay visible.
    return glm::max(PictureFit::Whole(own, box), glm::min(engine::Vec2(least), box));
}

// Fills objsPos and returns the scale the objects need. With a column or row count the cells are
// equal and take the first size of the list; with neither, objects are laid out by their own sizes
// and newLines applies. Spacing and padding are doubled for the first layout and passed as they
// are to the second, so the two do not give the same gaps for the same arguments.
float TaskUtils::SetGridFitInArea(const std::vector<engine::Vec2>& objsSizes, engine::Vec2 areaParentSize,
                                  int objsCount, int columnCount, int rowCount,
                                  std::vector<engine::Vec2>& objsPos, engine::Vec2 objsPadding,
                                  engine::Vec2 objsSpacing, int anchorToArea, bool isParentAlignUP, bool,
                                  const std::vector<bool>* newLines, int parentAnchor)
{
    const engine::Rect rect{0.0f, 0.0f, areaParentSize.x, areaParentSize.y};
    float scale = 1.0f;
    if (columnCount != 0 || rowCount != 0)
    {
        // The layout writes into this list, so it gets its full length first and old contents are
        // dropped. A negative count becomes 0.
        objsPos.assign(static_cast<std::size_t>(std::max(objsCount, 0)), engine::Vec2(0.0f));
        const engine::Vec2 cell = objsSizes.empty() ? engine::Vec2(0.0f) : objsSizes.front();
        // Each row is never centred on its own here: isCenteringLastRow is not passed on.
        scale = CalcScaleIcon::GetObjsScaleToFitArea(cell, objsCount, columnCount, rowCount, isParentAlignUP,
                                                     objsPadding * 2.0f, objsSpacing * 2.0f, rect, 2.0f,
                                                     objsPos, LayoutAnchor(anchorToArea), false);
    }
    else
    {
        objsPos.assign(objsSizes.size(), engine::Vec2(0.0f));
        scale = CalcScaleIcon::GetObjsScaleToFitArea(objsSizes, objsSpacing, rect, objsPos, objsPadding, 2.0f,
                                                     LayoutAnchor(anchorToArea), newLines, false,
                                                     isParentAlignUP);
    }
    // A parent whose sprite is not anchored in its middle has its area off its origin; the shift
    // moves the whole layout to where the area lies.
    const engine::Vec2 shift = ParentAnchorShift(parentAnchor, areaParentSize);
    for (engine::Vec2& position : objsPos)
        position += shift;
    return scale;
}

float TaskUtils::SetGridFitInArea(const std::vector<engine::Vec2>& objsSizes, engine::Object* areaParent,
                                  int objsCount, int columnCount, int rowCount,
                                  std::vector<engine::Vec2>& objsPos, engine::Vec2 objsPadding,
                                  engine::Vec2 objsSpacing, int anchorToArea, bool isParentAlignUP,
                                  bool isCenteringLastRow, const std::vector<bool>* newLines)
{
    // Without a parent the caller gets a scale of 1 and objsPos stays as it was, so old positions
    // in that list are still there afterwards.
    if (!areaParent)
    {
        engine::Log::Warning("SetObjsInArea: areaParent = null!  Need set areaParent!");
        return 1.0f;
    }
    const auto* sliced = areaParent->GetComponent<engine::SlicedSprite>();
    // A parent without a sliced sprite is taken to lie centred on its origin, for which
    // MiddleCenter stands.
    const int parentAnchor =
        sliced ? static_cast<int>(sliced->anchor) : static_cast<int>(Anchor::MiddleCenter);
    return SetGridFitInArea(objsSizes, AreaSize(*areaParent), objsCount, columnCount, rowCount, objsPos,
                            objsPadding, objsSpacing, anchorToArea, isParentAlignUP, isCenteringLastRow,
                            newLines, parentAnchor);
}

// Fills an area with copies of one prefab. The prefab's size comes from the first sprite kind
// found on it, or is zero without one. After the layout each copy is named, given its picture,
// resized, placed and prepared for its flight. Names double as picture names: a list that matches
// the images gives a copy its own picture, while other lists just supply a base for numbered
// names.
std::vector<engine::Object*> TaskUtils::CreatePrefabsInArea(const engine::Object& imagePrefab,
                                                            const std::vector<std::string>* name_base_Icons,
                                                            engine::Object& areaParent, int imagesCount,
                                                            int columnCount, int rowCount,
                                                            engine::Vec2 iconPaddings, float, bool isColor,
                                                            engine::Vec3 animTargetPos, int anchor,
                                                            bool isParentAlignUP, bool isCenteringLastRow)
{
    if (imagesCount <= 0) return {};
    const engine::Vec2 area = AreaSize(areaParent);
    engine::Vec2 size{0.0f};
    if (const auto* sliced = imagePrefab.GetComponent<engine::SlicedSprite>())
        size = sliced->dimensions;
    else if (const auto* plain = imagePrefab.GetComponent<engine::SpriteRenderer>())
        size = {plain->LocalRect().width, plain->LocalRect().height};
    else if (const auto* masked = imagePrefab.GetComponent<SpriteWithMask>())
        size = masked->Size();

    // A count left at 0 follows from the other one, rounded up so that a started row has its
    // place: 10 images in 4 columns need (10 + 3) / 4 = 3 rows.
    if (columnCount >= 1 && rowCount == 0)
        rowCount = (imagesCount + columnCount - 1) / columnCount;
    else if (columnCount == 0 && rowCount >= 1)
        columnCount = (imagesCount + rowCount - 1) / rowCount;
    const engine::Rect rect{0.0f, 0.0f, area.x, area.y};
    std::vector<engine::Vec2> positions(static_cast<std::size_t>(imagesCount), engine::Vec2(0.0f));
    float f = 1.0f;
    // Still without both counts, the images go through the list layout, here with the same size
    // repeated for each of them.
    if (rowCount < 1 || columnCount < 1)
        f = CalcScaleIcon::GetObjsScaleToFitArea(std::vector<engine::Vec2>(positions.size(), size),
                                                 iconPaddings, rect, positions, iconPaddings, 2.0f,
                                                 LayoutAnchor(anchor));
    else
        // The grid starts at the area's left edge; each row is centred on its own when asked.
        f = CalcScaleIcon::GetObjsScaleToFitArea(size, imagesCount, columnCount, rowCount, isParentAlignUP,
                                                 iconPaddings, iconPaddings, rect, 2.0f, positions,
                                                 CalcScaleIcon::Anchor::MiddleLeft, isCenteringLastRow);

    const bool hasNames = name_base_Icons && !name_base_Icons->empty();
    std::string baseName = hasNames ? std::string() : std::string("image");
    // An empty baseName tells the loop to take the names one by one. That holds for a single image
    // and for a list as long as the images; with 5 images and 2 names the first name becomes the
    // base, giving name_0 to name_4.
    if (hasNames && imagesCount > 1 && static_cast<std::size_t>(imagesCount) != name_base_Icons->size())
        baseName = name_base_Icons->front();
    const auto* areaSprite = areaParent.GetComponent<engine::SlicedSprite>();
    const engine::Vec2 shift = ParentAnchorShift(
        areaSprite ? static_cast<int>(areaSprite->anchor) : static_cast<int>(Anchor::MiddleCenter), area);

    engine::World& world = areaParent.GetWorld();
    std::vector<engine::Object*> copies;
    for (int i = 0; i < imagesCount; ++i)
    {
        engine::Object& copy = world.Instantiate(imagePrefab);
        copy.SetLocalPosition({0.0f, 0.0f, 0.0f});
        auto* sliced = copy.GetComponent<engine::SlicedSprite>();
        auto* plain = sliced ? nullptr : copy.GetComponent<engine::SpriteRenderer>();
        auto* masked = sliced || plain ? nullptr : copy.GetComponent<SpriteWithMask>();
        float d = 1.0f;
        if (baseName.empty())
        {
            const std::string& name = (*name_base_Icons)[static_cast<std::size_t>(i)];
            copy.SetName(name);
            engine::Vec2 shown = size;
            if (sliced && sliced->SetSprite(std::string_view(name)) && sliced->GetSprite())
                shown = sliced->GetSprite()->Size();
            else if (plain && plain->SetSprite(std::string_view(name)))
                shown = {plain->LocalRect().width, plain->LocalRect().height};
            else if (masked)
                if (auto texture = SpriteWithMask::LoadTexture(name))
                {
                    masked->SetTexture(texture);
                    shown = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
                }
            // Fits the new picture into the template's size. For a plain sprite with a template of
            // 100 x 100 and a picture of 200 x 50, d is min(0.5, 2) = 0.5 and the picture is drawn
            // 100 x 25 before the layout's own scale f.
            if (shown.x > 0.0f && shown.y > 0.0f) d = std::min(size.x / shown.x, size.y / shown.y);
        }
        else
            copy.SetName(baseName + "_" + std::to_string(i));

        copy.SetParent(&areaParent, true);
        const float l = f * d;
        // A sliced copy is resized through its dimensions and its object scale stays untouched, so
        // its children do not follow by themselves; the loop below resizes them.
        if (sliced) sliced->dimensions = {l * size.x, l * size.y};
        if (plain) copy.SetLocalScale({l, l, f});
        // A masked quad is built at the template's size: scaling it gives the size asked for.
        if (masked) copy.SetLocalScale({l, l, 1.0f});
        for (const auto& child : copy.Children())
        {
            if (auto* childSprite = child->GetComponent<engine::SlicedSprite>())
                childSprite->dimensions *= l;
            else
                child->SetLocalScale({l, l, f});
        }
        const engine::Vec2 at = shift + positions[static_cast<std::size_t>(i)];
        copy.SetLocalPosition({at.x, at.y, -5.0f});
        auto* collider = copy.GetComponent<engine::BoxCollider>();
        if (!collider) collider = &copy.AddComponent<engine::BoxCollider>();
        collider->size = {f * size.x, f * size.y, 1.0f};

        ItemAnim* anim = copy.GetComponent<ItemAnim>();
        if (!anim) anim = &copy.AddComponent<ItemAnim>();
        anim->startPosition = copy.LocalPosition();
        // One world point expressed in the local space of the first copy, the same for the whole
        // set. For the first copy the list is still empty and its own space is used. The copy has
        // to be parented, scaled and placed before this, since the conversion depends on all
        // three.
        anim->targetPosition = (copies.empty() ? copy : *copies.front()).InverseTransformPoint(animTargetPos);
        anim->itemId = i;
        if (isColor && plain) plain->color = anim->SetColorPallete12(i);
        // The button takes this as its resting scale, so it is told after the copy's final scale
        // is set; earlier it would go back to the template's size.
        if (auto* button = copy.GetComponent<ButtonS>()) button->SetScaleDef(copy.LocalScale().y);
        copies.push_back(&copy);
    }
    return copies;
}

engine::Object* TaskUtils::CreatePrefabInArea(const engine::Object& instantObj, engine::Object& areaParent,
                                              engine::Vec2 iconPaddings, float iconPosZ, bool isColor,
                                              engine::Vec3 animTargetPos)
{
    const std::vector<std::string> noNames;
    // With both counts 0 the single copy goes through the list layout, and the empty name list
    // makes it "image_0".
    const std::vector<engine::Object*> made =
        CreatePrefabsInArea(instantObj, &noNames, areaParent, 1, 0, 0, iconPaddings, iconPosZ, isColor,
                            animTargetPos, static_cast<int>(Anchor::MiddleCenter), false, false);
    return made.empty() ? nullptr : made.front();
}

// Splits the parent into equal cells under a transparent "GridArea". One cell size is worked out
// per axis, then evened out for squares, rescued if it came out negative and spread evenly when
// asked; after that the cells are made row by row from the top left. A cell that cannot be made is
// left out, so an index in the result matches a grid place as long as none failed.
std::vector<engine::Object*>
TaskUtils::CreateAreasGrid(int rowCount, int colCount, engine::Object& areaParent, engine::Vec2 padding,
                           engine::Vec2 spacing, bool isFitEvenly, TaskChooseAnswers::ItemType itemType,
                           const engine::Color& cellColor, const engine::Object* cellPrefab,
                           std::shared_ptr<engine::Texture>, bool isExtendForText)
{
    if (rowCount <= 0 || colCount <= 0) return {};
    engine::World& world = areaParent.GetWorld();
    const float P = PelluviaController::padding;
    const engine::Vec2 area = AreaSize(areaParent);
    // Without a prefab a temporary cell is built to copy from. It is destroyed at the end of this
    // method, so nothing may keep a pointer to it.
    engine::Object* fresh = cellPrefab ? nullptr : &ToolkitTemplates::AnswerCell(world);
    const engine::Object& prefab = cellPrefab ? *cellPrefab : *fresh;
    const auto* prefabSprite = prefab.GetComponent<engine::SlicedSprite>();
    const engine::Vec2 spriteScale = prefabSprite ? prefabSprite->scale : engine::Vec2(1.0f);

    engine::Object* grid =
        CreateArea(prefab, "GridArea", &areaParent, area.y / 2.0f, area, {1.0f, 1.0f, 1.0f, 0.0f});
    const engine::Vec2 counts{static_cast<float>(colCount), static_cast<float>(rowCount)};
    engine::Vec2 cell{0.0f};
    for (int axis = 0; axis < 2; ++axis)
    {
        // Nine tenths of the even share of one cell. In an area 300 wide with 3 columns that is
        // 90, and a spacing or padding above it is replaced by P.
        const float limit = area[axis] / counts[axis] * 0.9f;
        if (spacing[axis] > limit) spacing[axis] = P;
        if (padding[axis] > limit) padding[axis] = P;
        // The gaps between the cells and both outer paddings come off before the division: 300
        // wide, 3 columns, spacing 10 and padding 20 give (300 - 20 - 40) / 3 = 80.
        cell[axis] =
            (area[axis] - spacing[axis] * (counts[axis] - 1.0f) - 2.0f * padding[axis]) / counts[axis];
    }
    if (itemType == TaskChooseAnswers::ItemType::Square)
    {
        // With room for text a cell much higher than wide keeps a quarter more height: 100 x 140
        // becomes 100 x 125, while 100 x 120 becomes 100 x 100. In the remaining cases both sides
        // take the smaller one.
        if (cell.y > cell.x && isExtendForText)
            cell.y = cell.y > 1.25f * cell.x ? 1.25f * cell.x : cell.x;
        else
            cell.x = cell.y = std::min(cell.x, cell.y);
    }
    for (int axis = 0; axis < 2; ++axis)
    {
        // Spacing and padding can pass the limit above one by one and still use up the area
        // together: with 300 units, 3 columns and 90 for both, 300 - 180 - 180 is negative. The
        // cell then falls back to its even share less P, here 100 - P.
        if (cell[axis] < 0.0f)
        {
            cell[axis] = area[axis] / counts[axis] - P;
            padding[axis] = spacing[axis] = P;
        }
        // What the cells leave free is shared equally among the gaps, the two outer ones included:
        // three cells of 80 in 300 leave 60, which makes four gaps of 15.
        if (isFitEvenly && P * (counts[axis] + 1.0f) + area[axis] - cell[axis] * counts[axis] > 0.0f)
            padding[axis] = spacing[axis] = (area[axis] - cell[axis] * counts[axis]) / (counts[axis] + 1.0f);
    }

    std::vector<engine::Object*> cells;
    // When the grid object could not be made the loop does not start, and the clean-up of the
    // temporary cell below still runs.
    for (int i = 0; i < rowCount * colCount && grid; ++i)
    {
        const auto r = static_cast<float>(i / colCount);
        const auto c = static_cast<float>(i % colCount);
        engine::Object* made =
            CreateArea(prefab, "CellArea_" + std::to_string(i), grid, 0.0f, cell, cellColor);
        if (!made) continue;
        // Replaces the position CreateArea gave, counting from the area's top left corner about
        // its centre. With an area 300 wide, cells of 80, padding 20 and spacing 10 the columns
        // stand at -90, 0 and 90.
        made->SetLocalPosition({cell.x / 2.0f + padding.x - area.x / 2.0f + (cell.x + spacing.x) * c,
                                area.y / 2.0f - (cell.y / 2.0f + padding.y) - (cell.y + spacing.y) * r,
                                -0.2f});
        // The highlight is larger than its cell so that it shows round it; at a sprite scale of 1
        // it is 4 P wider and higher in total.
        if (auto* highlight = made->GetComponentInChildren<AreaHelper>())
            highlight->SetSize({cell.x + spriteScale.x * 4.0f * P, cell.y + spriteScale.y * 4.0f * P});
        cells.push_back(made);
    }
    if (fresh)
    {
        // Destroying takes effect at the end of the frame, so the temporary cell is switched off
        // first and is not drawn until then.
        fresh->SetActive(false);
        world.Destroy(*fresh);
    }
    return cells;
}

namespace
{

// The column of panels or placeholders: a first child of the parent at its top edge.
engine::Object& StackArea(engine::Object& parentTrf, std::string name, float parentHeight)
{
    engine::Object& stack = parentTrf.GetWorld().CreateObject(std::move(name), &parentTrf);
    // With the stack's origin on the parent's top edge the callers can count y downwards from 0.
    stack.SetLocalPosition({0.0f, parentHeight / 2.0f, -1.0f});
    stack.SetAsFirstSibling();
    return stack;
}

} // namespace

// Stacks one panel per answer from the top down, each as high as its own wrapped text. The height
// is known once the text has been laid out, so the text is made under the parent first, measured,
// and then moved onto the panel built for it. An answer whose text or panel fails is skipped,
// which makes the result shorter than the list of answers.
std::vector<engine::Object*> TaskUtils::CreateTextPanels(const engine::Object& cellPrefab,
                                                         engine::Object& parentTrf, engine::Vec2 parentSize,
                                                         engine::Vec2 areaPadding,
                                                         const std::vector<std::string>& answerTxts,
                                                         const engine::Color& areasColor, int fontAlignment,
                                                         int fontSizeFromHeight)
{
    const float P = PelluviaController::padding;
    engine::Object& stack = StackArea(parentTrf, "AreaForTextPanels", parentSize.y);
    const float width = parentSize.x - 2.0f * areaPadding.x;
    std::vector<engine::Object*> panels;
    float y = 0.0f;
    for (std::size_t i = 0; i < answerTxts.size(); ++i)
    {
        IPelText* text = UTextCreate::CreateUiTextGO(&parentTrf, "oTextUI", true);
        if (!text) continue;
        text->SetShadow({1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f});
        text->SetAlignment(fontAlignment % 3 + 3);
        // The width is two paddings less than the panel's, which keeps the words clear of its
        // sides. The height of 0 is no limit to fit into, as the panel's height is taken from the
        // text afterwards.
        text->SetTextContainerSize({width - 2.0f * P, 0.0f});
        text->SetHorizontalOverflow(0);
        text->FontSize(
            std::floor(PelluviaController::ScreenHeight / 100.0f * static_cast<float>(fontSizeFromHeight)));
        text->SetText(std::string_view(answerTxts[i]));
        // Read once width, wrapping, font size and text are set, because the height follows from
        // them; a padding above and one below are added.
        const float height = text->PreferredHeight() + 2.0f * P;
        engine::Object* panel = CreateArea(cellPrefab, "CellArea_" + std::to_string(i), &stack, 0.0f,
                                           {width, height}, areasColor);
        if (!panel) continue;
        // y goes down in two steps, to the panel's centre and then to its lower edge, so panels of
        // different heights keep equal gaps. Heights of 60 and 40 with a gap of 10 give centres at
        // -40 and -100.
        y -= areaPadding.y + height / 2.0f;
        panel->SetLocalPosition({0.0f, y, -1.0f});
        y -= height / 2.0f;
        // The text is known through its interface, which need not be a component; the cast reaches
        // the object behind it. A text that is no component stays where it was made.
        if (auto* component = dynamic_cast<engine::Component*>(text))
        {
            engine::Object& textObject = component->GetObject();
            textObject.SetParent(panel, false);
            textObject.SetLocalPosition({0.0f, 0.0f, -1.0f});
        }
        panels.push_back(panel);
    }
    return panels;
}

// Stacks equal placeholders from the parent's top edge downwards, with sizes left at 0 filled in
// from the parent's width. A cell that cannot be made takes no room and is missing from the
// result.
std::vector<engine::Object*>
TaskUtils::CreateSquarePlaceholders(const engine::Object& itemsPrefab, int itemsCount, engine::Vec2 itemsSize,
                                    engine::Object& parentTrf, engine::Vec2 parentSize,
                                    engine::Vec2 itemsPadding, engine::Vec2 itemsSpacing,
                                    const engine::Color& areasColor, TaskChooseAnswers::ItemType itemType)
{
    engine::Object& stack = StackArea(parentTrf, "AreaForPlaceholders", parentSize.y);
    const float available = parentSize.x - 2.0f * itemsPadding.x;
    // A width of 0 means the full available width, and a wider one is cut to it: a parent of 500
    // with a padding of 50 leaves 400.
    const float w = itemsSize.x == 0.0f || itemsSize.x > available ? available : itemsSize.x;
    // A height of 0 follows the width settled above: a width of 400 gives 200 for Rect items and
    // 400 for the others.
    const float h =
        itemsSize.y != 0.0f ? itemsSize.y : (itemType == TaskChooseAnswers::ItemType::Rect ? w / 2.0f : w);
    std::vector<engine::Object*> cells;
    float y = 0.0f;
    for (int i = 0; i < itemsCount; ++i)
    {
        engine::Object* cell =
            CreateArea(itemsPrefab, "CellArea_" + std::to_string(i), &stack, 0.0f, {w, h}, areasColor);
        if (!cell) continue;
        // The first gap is the padding to the parent's edge and the later ones are the spacing
        // between cells.
        y -= (i == 0 ? itemsPadding.y : itemsSpacing.y) + h / 2.0f;
        cell->SetLocalPosition({0.0f, y, -1.0f});
        y -= h / 2.0f;
        if (auto* highlight = cell->GetComponentInChildren<AreaHelper>())
            highlight->SetSize({1.05f * w, 1.05f * h});
        cells.push_back(cell);
    }
    return cells;
}

// Makes a grid of square, invisible cells that serve as places. The cells have no sprite, just a
// disabled collider that carries their size, and they are listed row by row from the top left. Row
// or column counts of 0 or less give an empty list.
std::vector<engine::Object*> TaskUtils::CreateObjsGrid(int rowCount, int colCount, engine::Object& areaParent,
                                                       engine::Vec2 padding, int, float areaPadding)
{
    if (rowCount <= 0 || colCount <= 0) return {};
    engine::World& world = areaParent.GetWorld();
    // areaPadding is a factor on the parent's size and not a length: 0.9 leaves a tenth of the
    // width and height free.
    const engine::Vec2 area = AreaSize(areaParent) * areaPadding;
    engine::Object& grid = world.CreateObject("GridArea", &areaParent);
    grid.SetLocalPosition({0.0f, 0.0f, 0.0f});
    grid.AddComponent<engine::BoxCollider>().size = {area.x, area.y, 0.0f};
    // There is one gap more than there are columns, since the outer ones count too: 300 wide with
    // 3 columns and a padding of 15 gives (300 - 60) / 3 = 80.
    const float cw = (area.x - padding.x * static_cast<float>(colCount + 1)) / static_cast<float>(colCount);
    const float ch = (area.y - padding.y * static_cast<float>(rowCount + 1)) / static_cast<float>(rowCount);
    const float m = std::min(cw, ch);
    // When the width is the tighter side the squares fill it and start right after the padding.
    // Otherwise they are narrower than their share, and the row is moved in by half of the width
    // left over, which centres it. The rows start at the top in both cases.
    const float x0 = cw < ch
                         ? -area.x / 2.0f + padding.x + m / 2.0f
                         : (area.x - (padding.x + (padding.x + m) * static_cast<float>(colCount))) / 2.0f -
                               area.x / 2.0f + padding.x + m / 2.0f;
    const float y0 = area.y / 2.0f - padding.y - m / 2.0f;
    std::vector<engine::Object*> cells;
    for (int i = 0; i < rowCount * colCount; ++i)
    {
        const int r = i / colCount;
        const int c = i % colCount;
        engine::Object& cell = world.CreateObject("CellObj_" + std::to_string(i), &grid);
        auto& collider = cell.AddComponent<engine::BoxCollider>();
        collider.size = {m, m, 0.0f};
        // Switched off so that the cell has a size to read and takes no hits.
        collider.SetEnabled(false);
        cell.SetLocalPosition({x0 + (padding.x + m) * static_cast<float>(c),
                               y0 - (padding.y + m) * static_cast<float>(r), -0.2f});
        cells.push_back(&cell);
    }
    return cells;
}

// ---- flags and fades ----

std::shared_ptr<engine::Texture> TaskUtils::GetLangFlagTexture(std::string_view langShortCode)
{
    const std::string fullCode = Localization::ToFullCode(langShortCode);
    const auto named = Localization::htFlagsFileNames.find(langShortCode);
    // Languages listed in the table have a file name of their own; the others get one built from
    // the full code. The same name serves for the file and for the preloaded set.
    const std::string fileName =
        named != Localization::htFlagsFileNames.end() ? named->second : "flag-" + fullCode + ".png";
    const std::string path = Storage::GetLanguagesFlagsPath() + fileName;
    std::shared_ptr<engine::Texture> texture;
    // The preloaded textures are asked when the flag file is not stored or when the settings want
    // everything from the web. Otherwise the stored file is decoded, and a failure there does not
    // fall back to the preloaded set.
    if (!Storage::FileExists(path) || Settings::LoadAllFromWeb())
    {
        if (const auto& preloaded = Localization::flagsTextures)
            if (const auto found = preloaded->find(fileName); found != preloaded->end())
                texture = found->second;
    }
    else if (const auto bytes = Storage::ReadBytes(path))
        texture = Storage::GetTextureFromByte(*bytes, path);
    // A caller gets a texture in each case. The 1 x 1 one used when no flag was found counts as no
    // picture in CreateImageTextPlholder below.
    return texture ? texture : std::make_shared<engine::Texture>(1, 1);
}

void TaskUtils::DoFade(engine::SpriteBase& sprite, float endValue, float duration,
                       std::function<void()> callback)
{
    auto& tweens = sprite.GetWorld().GetOrAddSystem<engine::TweenManager>();
    // A running fade of this sprite ends first, its completion included.
    tweens.Kill(sprite, true);
    // With no duration the alpha is set at once and the callback runs before this method returns,
    // so the caller has to be ready for it by then. No tween is made in this case.
    if (duration == 0.0f)
    {
        engine::Color color = sprite.color;
        color.a = endValue;
        sprite.color = color;
        if (callback) callback();
        return;
    }
    tweens.Fade(sprite, endValue, duration).OnComplete(std::move(callback));
}

void TaskUtils::DoFade(engine::SpriteBase& sprite, float endValue, float duration, float delay,
                       std::function<void()> callback)
{
    sprite.StartRoutine(DoFadeIe(sprite, endValue, duration, delay, std::move(callback)));
}

// The numbers and the callback are copied into the coroutine, but the sprite is held by reference:
// it has to outlive the delay, since DoFade touches it afterwards.
engine::Routine TaskUtils::DoFadeIe(engine::SpriteBase& sprite, float endValue, float duration, float delay,
                                    std::function<void()> callback)
{
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    DoFade(sprite, endValue, duration, std::move(callback));
}

void TaskUtils::RemoveTexture(engine::Object& go)
{
    const auto* drawable = go.GetComponent<engine::Drawable>();
    if (!drawable || !drawable->material || !drawable->material->mainTexture) return;
    // Destroys the texture itself and not just this object's use of it, so another material
    // sharing it loses its picture as well. A texture that is not readable is left alone.
    if (drawable->material->mainTexture->readable) drawable->material->mainTexture->Destroy();
}

// Reads the texture's colour under the pointer. The offset from the sprite's lower left corner,
// divided by the scale, is used directly as a pixel position, which requires one unit of the
// sprite to be one texture pixel. The pointer is in world space and the object's position in its
// parent's, so the two agree under a parent at the origin with a scale of 1. Without a sprite or
// texture the answer is white.
engine::Color TaskUtils::GetColorPixFromSpriteRenderer(const engine::Object& goColor)
{
    const auto* renderer = goColor.GetComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->GetSprite() || !renderer->GetSprite()->GetTexture())
        return {1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Vec2 bounds = renderer->GetSprite()->Size();
    const engine::Vec3 scale = goColor.LocalScale();
    const engine::Vec3 at = goColor.LocalPosition();
    engine::Vec3 pointer = InputS::mousePosition();
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        pointer = camera->ScreenToWorldPoint(pointer);
    // A sprite 100 wide at x 0 with a scale of 2 has its left edge at -100, so a pointer at 50
    // gives (50 + 100) / 2 = 75.
    const float u = (pointer.x - (at.x - bounds.x * 0.5f * scale.x)) / scale.x;
    const float v = (pointer.y - (at.y - bounds.y * 0.5f * scale.y)) / scale.y;
    return renderer->GetSprite()->GetTexture()->GetPixel(static_cast<int>(u), static_cast<int>(v));
}

// ---- random orders and texts ----

std::vector<int> TaskUtils::RandomInt(int iCount)
{
    return TaskUtilsLetters::RandomInt(iCount);
}

// Shuffles up to 20 times until the order differs from the given one. A list that cannot differ,
// such as an empty one, a single entry or equal entries, uses up the attempts and comes back as it
// was, with a warning in the log.
std::vector<std::string> TaskUtils::RandomString(const std::vector<std::string>& strArr)
{
    std::vector<std::string> result = strArr;
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        const std::vector<int> perm = RandomInt(static_cast<int>(strArr.size()));
        for (std::size_t k = 0; k < strArr.size() && k < perm.size(); ++k)
            result[k] = strArr[static_cast<std::size_t>(perm[k])];
        if (result != strArr) return result;
    }
    Dbg::LogDevWarning("The string array are not mixed !!!", "", "TaskUtils.RandomString", false);
    return result;
}

std::u16string TaskUtils::RandomString(std::u16string_view strIn)
{
    return TaskUtilsLetters::RandomString(strIn);
}

// ---- geometry and grids ----

float TaskUtils::GetAngleFromVector(engine::Vec3 posMouseWorld, engine::Vec3 posMouseWorldLast)
{
    // The angle of the step from the last position to the present one, in degrees between -180 and
    // 180: to the right is 0, straight up is 90. The factor is 180 / pi, and z plays no part.
    return std::atan2(posMouseWorld.y - posMouseWorldLast.y, posMouseWorld.x - posMouseWorldLast.x) *
           57.29578f;
}

engine::Vec2 TaskUtils::GetOptimalColRowCount(engine::Vec2 areaSize, engine::Vec2 objSizeOnlyForRatio,
                                              int objCount, bool forLastColumnFill, bool forceMinRemainder)
{
    return TaskUtilsLetters::GetOptimalColRowCount(areaSize, objSizeOnlyForRatio, objCount, forLastColumnFill,
                                                   forceMinRemainder);
}

engine::Vec2 TaskUtils::GetSimpleOptColRowCount(engine::Vec2 areaSize, int objCount)
{
    return TaskUtilsLetters::GetSimpleOptColRowCount(areaSize, objCount);
}

namespace
{

// Works on a clone, so the source texture keeps its pixels. The change function edits a colour in
// place and says by its result whether to write it back; a pixel it declines keeps its exact bytes
// instead of going through floats and rounding.
template <typename Change>
std::shared_ptr<engine::Texture> ChangedCopy(const engine::Texture& tex, Change change)
{
    std::shared_ptr<engine::Texture> copy = tex.Clone();
    std::vector<engine::Color32> pixels = copy->GetPixels32();
    for (engine::Color32& pixel : pixels)
    {
        engine::Color color = pixel.ToColor();
        // Rounded to the nearest step, so 0.99 becomes 252. The channels must stay between 0 and
        // 1, because a larger value would wrap round in the 8 bit cast.
        if (change(color))
            pixel = {static_cast<std::uint8_t>(std::lround(color.r * 255.0f)),
                     static_cast<std::uint8_t>(std::lround(color.g * 255.0f)),
                     static_cast<std::uint8_t>(std::lround(color.b * 255.0f)),
                     static_cast<std::uint8_t>(std::lround(color.a * 255.0f))};
    }
    copy->SetPixels32(pixels);
    copy->Apply();
    return copy;
}

} // namespace

std::shared_ptr<engine::Texture> TaskUtils::GenerateSilhouette(const engine::Texture& tex)
{
    return ChangedCopy(tex,
                       [](engine::Color& color)
                       {
                           // Soft edges and the transparent ground stay as they are; pixels above
                           // 0.9 alpha become one pale, see-through tone, which leaves the
                           // picture's outline without its drawing.
                           if (color.a <= 0.9f) return false;
                           color = {0.99f, 0.99f, 0.99f, 0.4f};
                           return true;
                       });
}

std::shared_ptr<engine::Texture> TaskUtils::GenerateSillhouetteOld(const engine::Texture& tex)
{
    return ChangedCopy(tex,
                       [](engine::Color& color)
                       {
                           // Nearly white pixels are kept and the others become transparent,
                           // keeping their red, green and blue values.
                           if (color.r >= 0.9f && color.g >= 0.9f && color.b >= 0.9f) return false;
                           color.a = 0.0f;
                           return true;
                       });
}

// The size of the box that encloses the points: {1, 2}, {5, 3} and {2, 9} give {4, 7}. No points
// give zero.
engine::Vec2 TaskUtils::GetMaxSizeFromVertices(const std::vector<engine::Vec2>& Vertecses)
{
    if (Vertecses.empty()) return {0.0f, 0.0f};
    engine::Vec2 low = Vertecses.front();
    engine::Vec2 high = Vertecses.front();
    for (const engine::Vec2& point : Vertecses)
    {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return high - low;
}

// Splits the polygon into triangles between the mean of its corners and its sides, and averages
// the triangles' centres weighted by their areas. Corners crowded on one side pull the plain mean
// towards them, and the weighting corrects that. The areas carry no sign, so the result is the
// true centre where these triangles do not overlap, as in a convex polygon.
engine::Vec2 TaskUtils::GetCenterOfPolygon(const std::vector<engine::Vec2>& Vertecses)
{
    if (Vertecses.empty()) return {0.0f, 0.0f};
    engine::Vec2 mean{0.0f};
    for (const engine::Vec2& point : Vertecses)
        mean += point;
    mean /= static_cast<float>(Vertecses.size());
    engine::Vec2 weighted{0.0f};
    float total = 0.0f;
    for (std::size_t k = 0; k < Vertecses.size(); ++k)
    {
        const engine::Vec2 p = Vertecses[k];
        // The remainder joins the last corner to the first, which closes the outline.
        const engine::Vec2 q = Vertecses[(k + 1) % Vertecses.size()];
        const float area = TrSquare(mean.x, mean.y, p.x, p.y, q.x, q.y);
        weighted += area * (mean + p + q) / 3.0f;
        total += area;
    }
    // Corners on one line have no area to weigh with, so the plain mean is returned and a division
    // by zero is avoided.
    return total > 0.0f ? weighted / total : mean;
}

// Half the absolute cross product of the two sides that meet in the third point: (0, 0), (4, 0)
// and (0, 3) give |4 * -3 - 0| / 2 = 6. The absolute value makes the order of the points
// irrelevant.
float TaskUtils::TrSquare(float x1, float y1, float x2, float y2, float x3, float y3)
{
    return std::abs((x2 - x3) * (y1 - y3) - (x1 - x3) * (y2 - y3)) / 2.0f;
}

// ---- clouds, letter tiles and run-time sprite sets ----

std::vector<engine::Object*> TaskUtils::CreateTk2dImageObjsFromTextures(
    engine::Object& parentObj, const std::vector<std::string>& imagesNames,
    const std::vector<engine::Vec2>& sizesTex, const std::vector<std::shared_ptr<engine::Texture>>& textures,
    bool isSlisedSprite, std::string_view collectionName)
{
    const std::size_t n = textures.size();
    std::vector<std::string> names = imagesNames;
    // One name for several textures is a base name: "image" turns into "image_0", "image_1" and so
    // on, so that the sprites of the new collection have names of their own.
    if (names.size() == 1 && n > 1)
    {
        names.clear();
        for (std::size_t i = 0; i < n; ++i)
            names.push_back(imagesNames.front() + "_" + std::to_string(i));
    }
    const auto sizeOf = [&](std::size_t i)
    {
        // A single size holds for the whole set. With a longer list a texture past its end gets a
        // zero size.
        return sizesTex.size() == 1 ? sizesTex.front()
                                    : (i < sizesTex.size() ? sizesTex[i] : engine::Vec2(0.0f));
    };

    // The textures become one new collection, whose child "sprite" serves as the first object and
    // as the template for the others. Without the collection or that child the result is empty.
    engine::Object* root = SpriteCollectionUtils::CreateCollection(textures, names, isSlisedSprite, true);
    if (!root) return {};
    SpriteCollectionUtils::SetCreatedCollection(parentObj, collectionName);
    engine::Object* first = root->FindChild("sprite");
    if (!first) return {};
    std::vector<engine::Object*> objs;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Later copies are taken from the first object after it has got its own name, picture and
        // size, so the lines below have to set these again for each copy.
        engine::Object& object = i == 0 ? *first : parentObj.GetWorld().Instantiate(*first);
        if (i > 0) object.SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (i < names.size()) object.SetName(names[i]);
        const engine::Vec2 size = sizeOf(i);
        if (auto* sliced = object.GetComponent<engine::SlicedSprite>())
        {
            // Sprites of the new collection are picked by number, so their order must match that
            // of the textures.
            sliced->SetSprite(static_cast<int>(i));
            sliced->dimensions = size;
        }
        else if (auto* plain = object.GetComponent<engine::SpriteRenderer>())
        {
            plain->SetSprite(static_cast<int>(i));
            // Measured after SetSprite, since the width belongs to the new picture. A plain sprite
            // is scaled by width alone and keeps its proportions, so size.y has no effect here.
            const float width = plain->LocalRect().width;
            const float k = width > 0.0f ? size.x / width : 1.0f;
            object.SetLocalScale({k, k, 1.0f});
        }
        objs.push_back(&object);
    }
    return objs;
}

// Gives a picture a share of space that depends on its shape. Upright and square ones keep the
// full height: an aspect of 0.5 with a side of 100 gives 50 x 100. A wide one grows in width by
// the root of its aspect and loses height: 2.25 gives 150 x 66.7, the same surface as the square,
// as long as perspectiveWidest does not cut the width first.
engine::Vec2 TaskUtils::PerspectivePictureSize(float aspect, float side)
{
    if (aspect <= 1.0f) return {side * std::max(aspect, 0.0f), side};
    const float width = side * std::min(std::sqrt(aspect), perspectiveWidest);
    return {width, width / aspect};
}

// Builds one cloud per entry of cloudsText in three passes: the copies with their labels, then the
// picture sizes with the carousel's highlights and images, and last the pairing of pictures and
// clouds. The lists belong together by index and the others may be shorter than cloudsText, so an
// index into them is checked before use.
std::vector<PelItemBase*>
TaskUtils::CreateCloudsObjs(engine::Object& parentTrf, const std::vector<std::string>& shortTexts,
                            const std::vector<std::string>& cloudsText,
                            const std::vector<std::shared_ptr<engine::Texture>>& textures, float alfa,
                            float PosZ, bool isCarousel3D, float itemHeight,
                            const std::vector<std::shared_ptr<engine::Texture>>& textureHighlighting)
{
    engine::World& world = parentTrf.GetWorld();
    engine::Object& prefab = ToolkitTemplates::Cloud(world, isCarousel3D ? "CloudPersp" : "Cloud");
    const std::size_t n = cloudsText.size();
    std::vector<PelItemBase*> items(n, nullptr);
    std::vector<engine::Object*> clouds(n, nullptr);
    const auto textAt = [](const std::vector<std::string>& list, std::size_t k)
    { return k < list.size() ? list[k] : std::string(); };
    for (std::size_t k = 0; k < n; ++k)
    {
        engine::Object& cloud = world.Instantiate(prefab, &parentTrf);
        clouds[k] = &cloud;
        const engine::Vec3 local = cloud.LocalPosition();
        cloud.SetLocalPosition({local.x, local.y, PosZ});
        cloud.SetName(prefab.Name() + "_" + std::to_string(k));
        engine::Object* textBox = cloud.FindChild("textBox");
        auto* textBoxCollider = textBox ? textBox->GetComponent<engine::BoxCollider>() : nullptr;
        std::string shown;
        if (IPelText* text = textBox ? UTextCreate::CreateUiTextGO(textBox, "TextMesh", true) : nullptr)
        {
            text->SetColor(AppConstants::defaultBlackColor);
            if (textBoxCollider)
                text->SetTextContainerSize({textBoxCollider->size.x, textBoxCollider->size.y});
            text->FontSize(40.0f, 15.0f);
            if (isCarousel3D)
            {
                // In the carousel the label holds the full text but starts fully transparent; the
                // flat cloud shows the short text instead.
                text->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
                shown = textAt(cloudsText, k);
            }
            else
            {
                text->SetLineSpacing(PelluviaController::defaultFontLineSpacing() * 0.8f);
                shown = textAt(shortTexts, k);
            }
            text->SetText(std::string_view(shown));
        }
        auto& item = cloud.AddComponent<CloudItem>();
        item.itemId = static_cast<int>(k);
        // The item keeps what the label shows, or the full text when that is empty, be it for want
        // of a short text or of a label.
        item.SetText(shown.empty() ? textAt(cloudsText, k) : shown);
        items[k] = &item;
        // The box has done its work once its size is read, and left on it would take hits of its
        // own inside the cloud.
        if (textBoxCollider) textBoxCollider->SetEnabled(false);
        if (!isCarousel3D) item.SetColorEffect({1.0f, 1.0f, 1.0f, alfa});
    }

    // The template's picture box gives the 2D picture size; the template itself stays as it is.
    engine::Vec2 picture{0.0f};
    if (isCarousel3D)
    {
        // The side of the carousel pictures is itemHeight, or the height of the first cloud's box
        // when none is given. This has to be read before the boxes are resized below.
        const auto* first = n > 0 ? clouds.front()->GetComponent<engine::BoxCollider>() : nullptr;
        picture = itemHeight > 0.0f
                      ? engine::Vec2(itemHeight)
                      : (first ? engine::Vec2(first->size.x, first->size.y) : engine::Vec2(0.0f));
    }
    else if (const engine::Object* imageBox = prefab.FindChild("imageBox"))
    {
        if (const auto* box = imageBox->GetComponent<engine::BoxCollider>())
            picture = {box->size.x, box->size.y};
    }

    std::vector<engine::Vec2> sizes;
    std::vector<engine::Object*> images;
    if (isCarousel3D)
    {
        for (const auto& texture : textures)
        {
            // A missing texture counts as square, which keeps the sizes in step with the textures'
            // indexes.
            const float aspect = texture && texture->Height() > 0 ? static_cast<float>(texture->Width()) /
                                                                        static_cast<float>(texture->Height())
                                                                  : 1.0f;
            sizes.push_back(PerspectivePictureSize(aspect, picture.y));
        }
        // The cloud is hit where its picture is drawn.
        for (std::size_t k = 0; k < n && k < sizes.size(); ++k)
            if (auto* box = clouds[k]->GetComponent<engine::BoxCollider>())
            {
                // The box stands on the cloud's origin and reaches up by the picture's height; the
                // image below is put at half that height and so covers the same place.
                box->size = {sizes[k].x, sizes[k].y, 0.0f};
                box->center = {0.0f, sizes[k].y / 2.0f, 0.0f};
            }
        if (!textureHighlighting.empty())
        {
            const std::vector<engine::Object*> highlights = CreateTk2dImageObjsFromTextures(
                parentTrf, {"highlighting"}, sizes, textureHighlighting, true, "highlighting");
            for (std::size_t k = 0; k < n && k < sizes.size(); ++k)
            {
                if (k >= highlights.size()) continue;
                engine::Object& highlight = *highlights[k];
                highlight.SetParent(clouds[k], false);
                highlight.SetLocalPosition({0.0f, 0.0f, 1.0f});
                if (auto* sliced = highlight.GetComponent<engine::SlicedSprite>())
                {
                    // Anchored at its lower edge, the highlight also grows up from the cloud's
                    // origin and lies behind the picture at any height, because its z of 1 is
                    // farther than the image's -1.
                    sliced->dimensions = sizes[k];
                    sliced->anchor = engine::Anchor::LowerCenter;
                }
                if (auto* shape = clouds[k]->GetComponent<CircleSprite>())
                {
                    // The shape has to know its highlight before the unselected state is applied
                    // in the next line, or the new object would miss it.
                    shape->conturSel = &highlight;
                    shape->SelectEffect(false);
                }
            }
        }
        images = CreateTk2dImageObjsFromTextures(parentTrf, {"image"}, sizes, textures, true);
    }

    for (std::size_t k = 0; k < n; ++k)
    {
        engine::Object& cloud = *clouds[k];
        engine::Object* textBox = cloud.FindChild("textBox");
        engine::Object* imageBox = cloud.FindChild("imageBox");
        const std::shared_ptr<engine::Texture> texture = k < textures.size() ? textures[k] : nullptr;
        if (!texture)
        {
            // A cloud without a picture shows its words in the picture's place: the label moves
            // from the text box into the picture box and takes almost its full width.
            engine::Object* text = textBox ? textBox->FindChild("TextMesh") : nullptr;
            if (!text || !imageBox) continue;
            text->SetParent(imageBox, false);
            if (const auto* box = imageBox->GetComponent<engine::BoxCollider>())
                if (IPelText* label = text->GetComponent<IPelText>())
                {
                    label->SetTextContainerSize({0.99f * box->size.x, box->size.y});
                    label->SetCanvasOverrideSorting(true);
                }
        }
        else if (isCarousel3D)
        {
            const auto* body = cloud.GetComponent<engine::BoxCollider>();
            const auto* textBoxCollider = textBox ? textBox->GetComponent<engine::BoxCollider>() : nullptr;
            if (textBox && body && textBoxCollider)
                textBox->SetLocalPosition(
                    {0.0f, -body->size.y / 2.0f - textBoxCollider->size.y / 2.0f, -2.0f});
            if (k < images.size())
            {
                images[k]->SetParent(&cloud, false);
                images[k]->SetLocalPosition({0.0f, sizes[k].y / 2.0f, -1.0f});
                // Without a body of its own the cloud's depth tint falls on its picture.
                if (auto* item = dynamic_cast<CloudItem*>(items[k]); item && !item->slicedSprite.Get())
                    item->slicedSprite = images[k]->GetComponent<engine::SlicedSprite>();
            }
        }
        else if (auto* shape = cloud.GetComponent<CircleSprite>(); shape && imageBox)
        {
            // The picture keeps its own shape inside the picture box: a square one stretched
            // to the box read as a squashed drawing.
            engine::Vec2 fitted = PictureFit::Whole(
                {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, picture);
            // The cloud's top is a dome of bumps: a picture as wide as the box stuck out past them.
            // The dome is taken as a half ellipse over the cloud's origin, 79 % of the cloud's
            // width and 91 % of its height, which keeps a rim of cloud round the picture; the
            // picture shrinks until its top corners stay inside it and stands in the middle of the
            // room left between the box's bottom and the ellipse.
            const engine::Vec3 box = imageBox->LocalPosition();
            const float bottom = box.y - 0.5f * picture.y;
            float y = box.y;
            if (const auto* body = cloud.GetComponent<engine::BoxCollider>();
                body && fitted.y > 0.0f && body->size.x > 0.0f)
            {
                const float a = 0.79f * 0.5f * body->size.x;
                const float b = 0.91f * (body->center.y + 0.5f * body->size.y);
                // The height at which the corners meet the ellipse:
                // (aspect h / 2a)^2 + ((bottom + h) / b)^2 = 1.
                const float slope = 0.5f * fitted.x / fitted.y / a;
                // Written out, the condition above is qa * h^2 + qb * h + qc = 0. While the box's
                // bottom lies inside the ellipse qc is negative, so the roots have opposite signs
                // and the one with the plus sign is the height wanted. The inner maximum keeps
                // rounding or odd sizes from putting a negative number under the root.
                const float qa = slope * slope + 1.0f / (b * b);
                const float qb = 2.0f * bottom / (b * b);
                const float qc = bottom * bottom / (b * b) - 1.0f;
                const float meet = (-qb + std::sqrt(std::max(0.0f, qb * qb - 4.0f * qa * qc))) / (2.0f * qa);
                // The clamp lets the picture shrink but not grow. With a fit of 200 x 100, a and b
                // both 100 and the bottom at 0, slope is 0.01, qa is 0.0002 and meet is 70.7, so
                // the picture becomes 141.4 x 70.7.
                fitted *= std::clamp(meet, 0.0f, fitted.y) / fitted.y;
                const float x = 0.5f * fitted.x / a;
                // How far the ellipse rises above the box's bottom over the picture's corner. In
                // the same numbers x is 0.707 and room is 70.7, exactly the height of a picture
                // that had to shrink; one that fitted at once has more room and is centred in it,
                // though not beyond the picture box's own height.
                const float room = b * std::sqrt(std::max(0.0f, 1.0f - x * x)) - bottom;
                y = bottom + 0.5f * std::min(room, picture.y);
            }
            // The place was worked out in the cloud's local space and is turned into a world point
            // for the quad.
            const engine::Vec3 at = cloud.TransformPoint({box.x, y, box.z});
            shape->CreateTextureQuad(fitted, texture, {at.x, at.y}, 1.0f);
            shape->SelectEffect(false);
        }
    }
    // The pictures' size has been read and the copies are made, so the template can go; it is
    // switched off so that it does not show until the end of the frame.
    prefab.SetActive(false);
    world.Destroy(prefab);
    return items;
}

// Builds a tile with two lettered faces, the back being a child of the front, so that turning the
// front turns both. Missing faces are skipped and the tile is still returned; the result is null
// just without a world.
engine::Object* TaskUtils::CreateRotatingLetterPrefab()
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& tile = ToolkitTemplates::RotatingLetter(*world);
    const auto addLetter = [](engine::Object& face, std::string name, std::string_view color)
    {
        IPelText* text = UTextCreate::CreateUiTextGO(&face, std::move(name), true);
        if (!text) return;
        text->SetColor(ColorUtils::HexToColor(color, "TaskUtils"));
        if (const auto* sprite = face.GetComponent<engine::SlicedSprite>())
        {
            // The letter's container is nine tenths of its face, so it stays clear of the rim. A
            // face without a sliced sprite leaves the container as it was made.
            const engine::Rect bounds = sprite->LocalRect();
            text->SetTextContainerSize({0.9f * bounds.width, 0.9f * bounds.height});
        }
        text->FontSize(45.0f);
    };
    if (engine::Object* front = tile.FindChild("letterSprW"))
    {
        addLetter(*front, "letterMesh", "#6E3000FF");
        if (engine::Object* back = front->FindChild("letterSprC"))
        {
            addLetter(*back, "letterMeshC", "#381A00FF");
            // The letter gets no turn of its own and so lies in the plane of the back face and
            // turns along with it.
            if (engine::Object* letter = back->FindChild("letterMeshC"))
                letter->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    // The lesson scene's class lives above the toolkit; its object is reached through the
    // instance the handle names.
    if (auto* scene = dynamic_cast<engine::Component*>(
            engine::Instance::Resolve(PelluviaController::_LessonScene.RawSlot())))
        tile.SetParent(&scene->GetObject(), false);
    // Put as deep as the screen is high, the tile waits well behind the things drawn near z 0.
    tile.SetLocalPosition({0.0f, 0.0f, PelluviaController::ScreenHeight});
    return &tile;
}

// ---- destroying ----

namespace
{

// Empties the holder: everything under it goes at the end of the frame.
void DestroyHeld(engine::Object& holder)
{
    // The loop relies on Destroy waiting for the end of the frame: if children left the list at
    // once, it would change while being walked.
    for (const auto& child : holder.Children())
        holder.GetWorld().Destroy(*child);
}

} // namespace

// Takes an object out of its parent at once and destroys it at the end of the frame. The early
// move matters to code that counts or searches the old parent's children in the same frame, as it
// no longer finds the object there. A null pointer is accepted and ignored.
void TaskUtils::DestroyTrf(engine::Object* transf)
{
    if (!transf) return;
    engine::Object* holder = PelluviaController::forDestroyTrf.Get();
    if (!holder)
    {
        // Without the holder the object still leaves its parent at once.
        transf->SetParent(nullptr, true);
        transf->GetWorld().Destroy(*transf);
        return;
    }
    transf->SetParent(holder, true);
    DestroyHeld(*holder);
}

// Does for a list what DestroyTrf does for one object, but empties the holder once at the end
// instead of after each move. The entries are used without a check, so the list must not hold
// null.
void TaskUtils::DestroyObjs(const std::vector<engine::Object*>& objs)
{
    if (objs.empty()) return;
    engine::Object* holder = PelluviaController::forDestroyTrf.Get();
    for (engine::Object* object : objs)
    {
        if (holder)
            object->SetParent(holder, true);
        else
        {
            object->SetParent(nullptr, true);
            object->GetWorld().Destroy(*object);
        }
    }
    if (holder) DestroyHeld(*holder);
}

// ---- small factories ----

PelSprite* TaskUtils::CreateSwipeHandlerObj(engine::Object* pTrfm, engine::Vec3 lPos)
{
    const float p = PelluviaController::padding;
    PelSprite* handle =
        PelSprite::CreateSpriteFromCollection("SwipeHandler", pTrfm, {5.0f * p, 0.6f * p},
                                              "ButtonIconCollection", "circleR40", false, false, 0.5f, 0.09f);
    if (!handle) return nullptr;
    handle->SetColor(ColorUtils::Theme(PelluviaColors::DragHandle));
    handle->GetObject().SetLocalPosition(lPos);
    return handle;
}

// ---- answer cells ----

void TaskUtils::CreateImageTextPlholder(const std::vector<engine::Object*>& parentObj,
                                        const std::vector<std::shared_ptr<engine::Texture>>& textures,
                                        const std::vector<std::string>& texts,
                                        const std::vector<engine::Color>* cellColors,
                                        const engine::Color& textColor, float padding,
                                        const std::vector<int>* itemIdxs, bool isBgTextures, bool isCheckMark,
                                        bool isTextFit, bool isRounded, TaskChooseAnswers::ItemType itemType,
                                        bool isSharedBackground, bool isFillShape)
{
    using ItemType = TaskChooseAnswers::ItemType;
    // The cells are filled in three steps: the shared column for words beside pictures is
    // measured, each cell gets its picture, mark, colour and words, and at the end the words of
    // the cells are brought to a common font size. The last step needs the smallest size found in
    // the second, so it cannot move into that loop.
    const float p = padding;
    // One text that is not empty switches the whole set to the layout with words, so a cell with
    // an empty text keeps its picture as large as its neighbours'.
    const bool hasTexts =
        std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
    // Check marks and square items have the picture above the words; the others have it on the
    // left of them.
    const bool vertical = isCheckMark || itemType == ItemType::Square;
    // Collects the smallest font size in use; the start value is there to be undercut by the first
    // label measured.
    int minFont = 1000;
    // One slot per item: with an item order a cell may show an item whose index is past the
    // last cell.
    std::vector<engine::Object*> placeholders(std::max(parentObj.size(), textures.size()), nullptr);
    // Marks are read before any cell takes another item's, so a reordering never reads a
    // mark that was already moved.
    std::vector<int> marks(parentObj.size(), 0);
    for (std::size_t j = 0; j < parentObj.size(); ++j)
        if (const auto* anim = parentObj[j] ? parentObj[j]->GetComponent<ItemAnim>() : nullptr)
            marks[j] = anim->idMark;
    // A texture of a single pixel in either direction counts as no picture, which is what
    // GetLangFlagTexture returns when it finds no flag.
    const auto usable = [](const std::shared_ptr<engine::Texture>& tex)
    { return tex && tex->Width() > 1 && tex->Height() > 1; };
    // A picture beside the words: at most two fifths of the plate wide and a padding clear of
    // its edges, so that it does not run into its rim or past its corners.
    const auto besideSize = [p](const engine::Texture& tex, float w, float h)
    {
        const float a = static_cast<float>(tex.Width()) / static_cast<float>(tex.Height());
        // On a plate of 500 x 100 with p = 10 the limits are 200 and 80. A square picture would be
        // 200 high at full width, so it becomes 80 x 80; one with an aspect of 4 becomes 200 x 50.
        // The half height keeps a large padding on a low plate from leaving no height at all.
        const float maxW = 0.4f * w;
        const float maxH = std::max(h - 2.0f * p, 0.5f * h);
        return maxW / a > maxH ? engine::Vec2(maxH * a, maxH) : engine::Vec2(maxW, maxW / a);
    };
    // Words beside a picture start a padding and a half right of it and end two paddings short of
    // the plate's right side: ending half a padding short, a long answer ran up to the rim.
    const float wordsRoomLess = 3.5f * p;
    // Beside pictures, the words of every plate stand in one column right of the widest picture,
    // each picture in the middle of the room left of it: words centred beside pictures of their
    // own widths, or in the middle of a plate without one, wobbled from row to row.
    float column = 0.0f;
    // The column stays 0 where words are not set beside pictures, and the code below reads 0 as no
    // shared column. The same index checks as in the main loop apply, so that just pictures which
    // are really shown widen it.
    if (!vertical && isTextFit && hasTexts && !isFillShape)
        for (std::size_t j = 0; j < parentObj.size() && j < textures.size(); ++j)
        {
            const int i = itemIdxs && j < itemIdxs->size() ? (*itemIdxs)[j] : static_cast<int>(j);
            const auto* cellBox = parentObj[j] ? parentObj[j]->GetComponent<engine::BoxCollider>() : nullptr;
            if (!cellBox || i < 0 || static_cast<std::size_t>(i) >= textures.size()) continue;
            if (const std::shared_ptr<engine::Texture>& tex = textures[static_cast<std::size_t>(i)];
                usable(tex))
                column = std::max(column, besideSize(*tex, cellBox->size.x, cellBox->size.y).x);
        }

    for (std::size_t j = 0; j < parentObj.size() && j < textures.size(); ++j)
    {
        engine::Object* cell = parentObj[j];
        if (!cell) continue;
        // j is the cell and i the item shown in it. The size and the object go by j; picture,
        // text, colour and mark go by i. With the order {2, 0, 1} the first cell shows the third
        // item.
        const int i = itemIdxs && j < itemIdxs->size() ? (*itemIdxs)[j] : static_cast<int>(j);
        if (i < 0 || static_cast<std::size_t>(i) >= textures.size()) continue;
        const auto* cellBox = cell->GetComponent<engine::BoxCollider>();
        const float w = cellBox ? cellBox->size.x : 0.0f;
        const float h = cellBox ? cellBox->size.y : 0.0f;

        float pw = 0.0f;
        float ph = 0.0f;
        float tw = 0.0f;
        float th = 0.0f;
        float pictureHeight = 0.0f;
        // The height a check box row's picture stands in: the same in every cell, so that a wide
        // picture's row and box are no larger than a tall one's.
        float pictureRoom = 0.0f;
        const std::shared_ptr<engine::Texture>& tex = textures[static_cast<std::size_t>(i)];
        const bool hasPicture = usable(tex);
        if (hasPicture)
        {
            const float a = static_cast<float>(tex->Width()) / static_cast<float>(tex->Height());
            if (vertical)
            {
                // Words below take a quarter of the height. In a cell of 200 x 200 with p = 10 the
                // limits are 150 high and 195 wide; a picture with an aspect of 2 would need 300
                // in width, so it is cut to 195 x 97.5.
                const float maxH = hasTexts ? 0.75f * h : 0.9f * h;
                const float maxW = w - p / 2.0f;
                if (maxH * a > maxW)
                {
                    pw = maxW;
                    ph = maxW / a;
                }
                else
                {
                    ph = maxH;
                    pw = maxH * a;
                }
                tw = w - 4.0f * p;
                // A check mark row gets what is left under the picture's room, here 200 - 150 - 10
                // = 40 whatever the picture's own height. A square item gets what its picture
                // really leaves, so a flat picture gives its words more.
                th = h - (isCheckMark ? maxH : ph) - p;
                if (isCheckMark) pictureRoom = maxH;
            }
            else
            {
                const engine::Vec2 beside = besideSize(*tex, w, h);
                pw = beside.x;
                ph = beside.y;
                // The wider of the own picture and the shared column counts: a plate of 500 with a
                // column of 80 and p = 10 leaves 500 - 80 - 35 = 385 for the words.
                tw = w - std::max(pw, column) - wordsRoomLess;
                th = h;
            }
            std::shared_ptr<engine::Texture> shown = tex;
            engine::Vec2 size{pw, ph};
            if (isFillShape)
            {
                // The picture is cropped to the cell's proportions and then covers it. If the crop
                // gives nothing, the uncropped picture is drawn at the same size and loses its
                // proportions. In both cases this size replaces the fitted one from above.
                if (auto cropped = TextureUtils::CropTexture(*tex, {0.99f * w, 0.99f * h})) shown = cropped;
                size = {0.99f * w, 0.99f * h};
            }
            engine::Object* image = isRounded ? CreateSpriteQuadRounded(shown, size, nullptr, {}, 0.15f)
                                              : CreateSpriteQuad(shown, size);
            if (image)
            {
                auto& box = image->AddComponent<engine::BoxCollider>();
                box.size = {size.x, size.y, 0.1f};
                image->SetParent(cell, false);
                image->SetName("Image");
                // Offsets are from the cell's centre. Beside words the picture is centred in the
                // column's width: on a plate of 500 with p = 10 and a column of 80 its x is 10 +
                // 40 - 250 = -200. Without words, and in a filled shape of the stacked layout, it
                // stays in the middle.
                engine::Vec2 at{0.0f};
                if (vertical && !isFillShape)
                    at.y = hasTexts ? h / 2.0f - std::max(ph, pictureRoom) / 2.0f - p : 0.0f;
                else if (!vertical)
                    at.x = hasTexts ? p + std::max(pw, column) / 2.0f - w / 2.0f : 0.0f;
                image->SetLocalPosition({at.x, at.y, -2.0f});
                // The box keeps the picture's size on record, but hits must go to the cell and not
                // to the picture in front of it.
                box.SetEnabled(false);
                // Taken from size and not from ph, because a filled shape is drawn higher than its
                // fit.
                pictureHeight = size.y;
            }
        }
        else if (isCheckMark)
        {
            tw = w - 4.0f * p;
            th = h / 4.0f;
        }
        else
        {
            // Without a picture of its own a plate still leaves the shared column free, so its
            // words line up with the other rows. When there is no column the words get 95 % of the
            // plate, or 60 % if they need not be fitted.
            tw = column > 0.0f ? w - column - wordsRoomLess : isTextFit ? 0.95f * w : 0.6f * w;
            th = h;
        }

        auto* anim = cell->GetComponent<ItemAnim>();
        if (anim)
        {
            anim->itemId = i;
            // An item numbered past the last cell has no mark of its own in the list, and the cell
            // then keeps the one it had.
            if (static_cast<std::size_t>(i) < marks.size()) anim->idMark = marks[static_cast<std::size_t>(i)];
        }
        if (auto* sprite = cell->GetComponent<engine::SlicedSprite>())
        {
            if (isBgTextures) sprite->SetSprite(isSharedBackground ? 0 : i);
            if (cellColors && static_cast<std::size_t>(i) < cellColors->size())
                sprite->SetColor((*cellColors)[static_cast<std::size_t>(i)]);
        }
        // Cells without words are finished here: item number, mark, background and colour are set
        // above so that they do not depend on texts.
        if (!hasTexts) continue;
        const std::string& text =
            static_cast<std::size_t>(i) < texts.size() ? texts[static_cast<std::size_t>(i)] : std::string();
        if (anim) anim->text = engine::Utf::ToUtf16(text);

        if (isCheckMark && !isFillShape)
        {
            // The row keeps half a padding off the cell's floor and its left side, where its words
            // and box stood on the edges, and its box is as high as the row allows up to six
            // paddings: at four it read as a speck on a phone beside words of the row's height.
            const float inset = p / 2.0f;
            // In a cell of 200 x 200 with p = 10 and a picture, th is 40, inset 5 and rowHeight
            // 35, and y comes to 100 - 150 - 20 - 10 + 2.5 = -77.5. The row then spans -95 to -60,
            // half a padding above the floor at -100. Without a picture the row is centred in the
            // cell.
            const float rowHeight = hasPicture ? th - inset : th;
            const float y = hasPicture ? h / 2.0f - pictureRoom - th / 2.0f - p + inset / 2.0f : 0.0f;
            const float s = std::min(6.0f * p, rowHeight);
            const float left = -w / 2.0f + inset;
            // The words get what the box and the inset leave, less a twentieth: with s = 35 in the
            // same cell this is (200 - 35 - 5) * 0.95 = 152. The label is centred on that width
            // right of the box.
            const float wordsWidth = (w - s - inset) * 0.95f;
            if (engine::Object* box = CreateSpriteFromCollection("Checkbox", nullptr, {s, s},
                                                                 "ButtonIconCollection", "checkbox-off"))
            {
                if (auto* collider = box->GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
                // The box is a white outline: in the label's colour it reads as a box on the light
                // cells instead of a faint white shape.
                if (auto* sprite = box->GetComponent<engine::SlicedSprite>()) sprite->SetColor(textColor);
                box->SetParent(cell, false);
                box->SetLocalPosition({left + s / 2.0f, y, -1.0f});
            }
            if (IPelText* label = UTextCreate::CreateUiTextGO(cell, "Text", true))
            {
                label->FontSize(40.0f, 15.0f);
                label->SetColor(textColor);
                label->SetShadow(AppConstants::defaultBlackColor, {0.0f, 0.0f});
                label->SetTextContainerSize({wordsWidth, rowHeight});
                label->SetText(std::string_view(text));
                // Asked after container and text are set, since the label's size may depend on
                // both.
                minFont = std::min(minFont, static_cast<int>(label->GetFontSize()));
                if (auto* component = dynamic_cast<engine::Component*>(label))
                    component->GetObject().SetLocalPosition({left + s + wordsWidth / 2.0f, y, 0.0f});
            }
        }
        else if (isCheckMark)
        {
            if (engine::Object* mark =
                    CreateSpriteFromCollection("Checkbox", cell, {0.7f * w, 0.7f * w}, "ButtonIconCollection",
                                               "checkMarkIcon", 0.0f, 4, true, true, 1.0f))
            {
                // In front of the picture, which stands at -2, so the mark covers it once it is
                // shown.
                mark->SetLocalPosition({0.0f, 0.0f, -3.0f});
                if (auto* collider = mark->GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
                // Starts fully transparent; the mark is present in the cell and takes just a
                // change of colour to appear.
                if (auto* sprite = mark->GetComponent<engine::SlicedSprite>())
                    sprite->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
            }
            if (TextPanel* panel =
                    TextPanel::CreatePanel(cell, {w, h}, engine::Utf::ToUtf16(text), textColor))
            {
                // Stored under the item's number and not the cell's, for which the list was made
                // long enough at the start. The last step finds the text holders through it.
                placeholders[static_cast<std::size_t>(i)] = &panel->GetObject();
                if (IPelText* label = panel->PelText())
                    minFont = std::min(minFont, static_cast<int>(label->GetFontSize()));
            }
        }
        else
        {
            const engine::Vec4 inner = itemType == ItemType::Square
                                           ? engine::Vec4(0.0f)
                                           : engine::Vec4(0.1f * p, 0.1f * p, 0.5f * p, 0.5f * p);
            engine::Object* bubble =
                CreateBubble(text, {tw, th}, "BubblePlaceholder_" + std::to_string(i), cell, -5.0f, false,
                             0.0f, 0.0f, inner, "Textures/white_bubble", {1.0f, 1.0f, 1.0f, 0.0f}, textColor,
                             {0.0f, 0.0f, 0.0f, 0.0f}, true, BubbleUI_Script::upperCenterAnchor);
            if (!bubble) continue;
            placeholders[static_cast<std::size_t>(i)] = bubble;
            engine::Vec3 at{0.0f, 0.0f, -1.0f};
            if (itemType == ItemType::Square)
            {
                // The words stand under the picture in the height left to them: in a cell 200 high
                // with a picture of 150 and p = 10, th is 40 and y is 100 - 150 - 20 - 10 = -80.
                if (hasPicture) at.y = h / 2.0f - pictureHeight - th / 2.0f - p;
            }
            else if (isTextFit && (hasPicture || column > 0.0f))
            {
                const auto* box = bubble->GetComponent<engine::BoxCollider>();
                // Puts the bubble's left edge a padding and a half right of the column. On a plate
                // of 500 with a column of 80, p = 10 and a bubble 385 wide, x is 15 + 80 - 250 +
                // 192.5 = 37.5, so the words run from -155 to 230 and end two paddings short of
                // the side at 250.
                at.x = 1.5f * p + std::max(pw, column) - w / 2.0f + (box ? box->size.x : 0.0f) / 2.0f;
            }
            // Where no plate has a picture to stand beside, the words stand in the middle of the
            // plate: set beside none, they stood off it by a padding and a half less the room they
            // left. A plate without a picture among pictured ones keeps their words' column.
            bubble->SetLocalPosition(at);
            if (const auto* script = bubble->GetComponent<BubbleUI_Script>())
                minFont = std::min(minFont, script->GetFontSize());
        }
    }

    if (!hasTexts) return;
    if (isCheckMark)
    {
        // Labels may be up to a fifth larger than the smallest one: with a smallest size of 20
        // those above 24 are set down to 24. The list holds the panels of filled shapes here; rows
        // with a check box do not enter themselves and pass this step unchanged.
        const float m = static_cast<float>(minFont) * 1.2f;
        for (engine::Object* holder : placeholders)
        {
            if (!holder) continue;
            for (IPelText* label : holder->GetComponentsInChildren<IPelText>(true))
            {
                if (label->GetFontSize() <= m) continue;
                label->FontSize(std::floor(m), static_cast<float>(minFont));
                break;
            }
            // The panel over the picture fades out right away, so the picture is seen first and
            // the words wait until they are called for.
            if (auto* panel = holder->GetComponent<TextPanel>()) panel->DoFade(0.0f, 0.1f);
        }
        return;
    }
    for (engine::Object* holder : placeholders)
    {
        auto* script = holder ? holder->GetComponent<BubbleUI_Script>() : nullptr;
        if (!script) continue;
        // The size goes first, since centring has to work with the text as it will finally stand.
        script->ForceSetFontSize(minFont);
        script->SetTextToCenter();
        // The bubble's box was needed to place the words beside the column; from here on hits
        // should reach the cell below it.
        if (auto* box = holder->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    }
}

namespace
{

// A copy of instantObj at the origin with itemId i, its round picture texturesIn[i] of the given
// radius on the front and, when twoSided, texturesOpposit[i] on the back turned round y.
engine::Object& CopyCircleItem(const engine::Object& instantObj, std::size_t i, float radius,
                               const std::vector<std::shared_ptr<engine::Texture>>& texturesIn,
                               const std::vector<std::shared_ptr<engine::Texture>>& texturesOpposit)
{
    engine::Object& item = instantObj.GetWorld().Instantiate(instantObj, nullptr);
    item.SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (auto* anim = item.GetComponent<ItemAnim>()) anim->itemId = static_cast<int>(i);
    // The round-picture component does not travel with a copy; the copy gets its own.
    auto* circle = item.GetComponent<CircleSprite>();
    if (!circle && instantObj.GetComponent<CircleSprite>()) circle = &item.AddComponent<CircleSprite>();
    if (circle)
    {
        // The front picture takes the item's own angles. The back one is turned by 180 degrees
        // about y, so it faces away until the item is flipped. A list of back pictures counts just
        // when it is as long as the front list; otherwise the item stays one-sided.
        const engine::Vec3 angles = item.LocalEulerAngles();
        circle->CreateTexture(radius, texturesIn[i], {0.0f, 0.0f}, angles);
        if (texturesOpposit.size() == texturesIn.size())
            circle->CreateTexture(radius, texturesOpposit[i], {0.0f, 0.0f}, {angles.x, 180.0f, angles.z});
    }
    return item;
}

// Scales the copy by s across, parents it under `parent` at `at` and records its start and its
// target (animTargetPos in the first copy's local space).
void PlaceCircleItem(engine::Object& item, float s, engine::Object& parent, engine::Vec3 at,
                     const engine::Object& first, engine::Vec3 animTargetPos)
{
    // The template's own scale is kept as a factor across, while depth is set to 1 whatever it was
    // before.
    const engine::Vec3 scale = item.LocalScale();
    item.SetLocalScale({scale.x * s, scale.y * s, 1.0f});
    item.SetParent(&parent, false);
    item.SetLocalPosition(at);
    if (auto* anim = item.GetComponent<ItemAnim>())
    {
        anim->startPosition = item.LocalPosition();
        // The first copy must already be placed when later ones ask it for the target; for the
        // first item both arguments are the same object, placed by the lines above.
        anim->targetPosition = first.InverseTransformPoint(animTargetPos);
    }
}

} // namespace

std::vector<engine::Object*> TaskUtils::CreateCircleSprites(
    const std::vector<engine::Object*>& areasParent, const engine::Object& instantObj,
    const std::vector<std::shared_ptr<engine::Texture>>& texturesIn,
    const std::vector<std::shared_ptr<engine::Texture>>& texturesOpposit, engine::Vec3 animTargetPos)
{
    const auto* templateBox = instantObj.GetComponent<engine::BoxCollider>();
    const engine::Vec2 templateSize =
        templateBox ? engine::Vec2(templateBox->size.x, templateBox->size.y) : engine::Vec2(0.0f);
    // The circle ends 10 units inside the template's box on each side: a box 220 wide gives a
    // radius of 100. The box should be wider than 20, or the radius is not positive.
    const float radius = templateSize.x / 2.0f - 10.0f;
    std::vector<engine::Object*> items;
    for (std::size_t i = 0; i < texturesIn.size() && i < areasParent.size(); ++i)
    {
        engine::Object* cell = areasParent[i];
        if (!cell) continue;
        // The item keeps the number of its picture. A null cell is skipped along with its picture,
        // so the place in the returned list can be lower than the item's number.
        engine::Object& item = CopyCircleItem(instantObj, i, radius, texturesIn, texturesOpposit);
        if (auto* box = item.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        // The scale is worked out per cell, so cells of different sizes get circles of different
        // sizes.
        const float s =
            CalcScaleIcon::GetOneObjScaleToFitArea(templateSize, {0.0f, 0.0f}, AreaSize(*cell), 2.0f);
        PlaceCircleItem(item, s, *cell, {0.0f, 0.0f, -5.0f}, items.empty() ? item : *items.front(),
                        animTargetPos);
        items.push_back(&item);
    }
    return items;
}

// Lays round pictures out as one grid in a single area, all with the same scale, in contrast to
// the method above, which has a cell for each. Without row and column counts the list layout
// decides the rows. An empty list of textures returns before anything is measured.
std::vector<engine::Object*>
TaskUtils::CreateCircleSpriteInArea(const engine::Object& instantObj, engine::Vec2 sizeObj,
                                    const std::vector<std::shared_ptr<engine::Texture>>& texturesIn,
                                    const std::vector<std::shared_ptr<engine::Texture>>& texturesOpposit,
                                    engine::Object& areaParent, int columnCount, int rowCount,
                                    engine::Vec2 iconPaddings, float, engine::Vec3 animTargetPos)
{
    const int n = static_cast<int>(texturesIn.size());
    if (n == 0) return {};
    const engine::Vec2 area = AreaSize(areaParent);
    // The missing count is rounded up from the other: 5 circles in 2 rows need (5 + 1) / 2 = 3
    // columns.
    if (columnCount >= 1 && rowCount == 0)
        rowCount = (n + columnCount - 1) / columnCount;
    else if (columnCount == 0 && rowCount >= 1)
        columnCount = (n + rowCount - 1) / rowCount;
    const engine::Rect rect{0.0f, 0.0f, area.x, area.y};
    std::vector<engine::Vec2> positions(static_cast<std::size_t>(n), engine::Vec2(0.0f));
    // A shorter last row stands in the middle under the others, not against the left.
    const float s =
        rowCount >= 1 && columnCount >= 1
            ? CalcScaleIcon::GetObjsScaleToFitArea(sizeObj, n, columnCount, rowCount, false, iconPaddings,
                                                   iconPaddings, rect, 2.0f, positions,
                                                   CalcScaleIcon::Anchor::MiddleCenter, true)
            : CalcScaleIcon::GetObjsScaleToFitArea(std::vector<engine::Vec2>(positions.size(), sizeObj),
                                                   iconPaddings, rect, positions, iconPaddings, 2.0f,
                                                   CalcScaleIcon::Anchor::MiddleCenter);
    const float radius = sizeObj.x / 2.0f - 10.0f;
    std::vector<engine::Object*> items;
    for (std::size_t i = 0; i < texturesIn.size(); ++i)
    {
        engine::Object& item = CopyCircleItem(instantObj, i, radius, texturesIn, texturesOpposit);
        PlaceCircleItem(item, s, areaParent, {positions[i].x, positions[i].y, -5.0f},
                        items.empty() ? item : *items.front(), animTargetPos);
        // The start keeps the item's column and drops its row.
        if (auto* anim = item.GetComponent<ItemAnim>()) anim->startPosition = {positions[i].x, 0.0f, -5.0f};
        items.push_back(&item);
    }
    return items;
}

// Shows textures of different sizes in one area under a common scale. They are packed into a new
// sprite collection, and the collection's sprite object is copied once per texture. The layout is
// worked out before any object is made, from the textures' pixel sizes; no textures, or a
// collection that cannot be built, give an empty list.
std::vector<engine::Object*>
TaskUtils::CreateImagesInArea(engine::Object& areaParent, engine::Vec2 areaParentSize,
                              std::string_view textureBaseName, const std::vector<std::string>* imagesNames,
                              const std::vector<std::shared_ptr<engine::Texture>>& imagesTextures,
                              engine::Vec2 imgSpacing, engine::Vec2 imgPadding, int anchorToArea)
{
    const std::size_t n = imagesTextures.size();
    if (n == 0) return {};
    std::vector<engine::Vec2> sizes;
    // A null texture enters with a zero size instead of being left out, so sizes, positions and
    // sprites keep the same index.
    for (const auto& texture : imagesTextures)
        sizes.push_back(texture ? engine::Vec2(static_cast<float>(texture->Width()),
                                               static_cast<float>(texture->Height()))
                                : engine::Vec2(0.0f));
    std::vector<engine::Vec2> positions(n, engine::Vec2(0.0f));
    const float s = CalcScaleIcon::GetObjsScaleToFitArea(
        sizes, imgSpacing, {0.0f, 0.0f, areaParentSize.x, areaParentSize.y}, positions, imgPadding, 3.0f,
        LayoutAnchor(anchorToArea));

    std::vector<std::string> names;
    // Own names are used if there is exactly one per texture; a list of another length is ignored
    // as a whole and numbered names take its place.
    if (imagesNames && imagesNames->size() == n)
        names = *imagesNames;
    else
        for (std::size_t i = 0; i < n; ++i)
            names.push_back("tex_" + std::to_string(i));

    engine::Object* root = SpriteCollectionUtils::CreateCollection(imagesTextures, names, false, true);
    if (!root) return {};
    SpriteCollectionUtils::SetCreatedCollection(areaParent, "");
    engine::Object* templateObj = root->FindChild("sprite");
    if (!templateObj) return {};
    // Put on the template before the loop so that the copies can bring it along; the check in the
    // loop covers a copy that arrives without it.
    if (!templateObj->GetComponent<ItemAnim>()) templateObj->AddComponent<ItemAnim>();

    const auto* areaSprite = areaParent.GetComponent<engine::SlicedSprite>();
    const engine::Vec2 shift = ParentAnchorShift(areaSprite ? static_cast<int>(areaSprite->anchor)
                                                            : static_cast<int>(Anchor::MiddleCenter),
                                                 areaParentSize);
    engine::World& world = areaParent.GetWorld();
    std::vector<engine::Object*> copies;
    for (std::size_t i = 0; i < n; ++i)
    {
        engine::Object& copy = world.Instantiate(*templateObj, nullptr);
        copy.SetLocalPosition({0.0f, 0.0f, 0.0f});
        copy.SetName(std::string(textureBaseName) + "_" + std::to_string(i));
        copy.SetParent(&areaParent, false);
        if (auto* sprite = copy.GetComponent<engine::SpriteRenderer>())
        {
            sprite->SetSprite(static_cast<int>(i));
            const float width = sprite->LocalRect().width;
            // The layout reckons in texture pixels while the sprite has a width of its own, so two
            // factors meet here: with s = 0.5, a texture 200 wide and a sprite 100 wide, k is 0.5
            // * 2 = 1.
            const float k = s * (width > 0.0f ? sizes[i].x / width : 1.0f);
            copy.SetLocalScale({k, k, 1.0f});
        }
        const engine::Vec2 at = shift + positions[i];
        copy.SetLocalPosition({at.x, at.y, -5.0f});
        auto* collider = copy.GetComponent<engine::BoxCollider>();
        if (!collider) collider = &copy.AddComponent<engine::BoxCollider>();
        collider->size = {s * sizes[i].x, s * sizes[i].y, 1.0f};
        copy.SetTag("item");
        auto* anim = copy.GetComponent<ItemAnim>();
        if (!anim) anim = &copy.AddComponent<ItemAnim>();
        anim->startPosition = copy.LocalPosition();
        anim->itemId = static_cast<int>(i);
        copies.push_back(&copy);
    }
    // The copies stand on their own, and without this the template would stay in the scene as one
    // picture too many.
    world.Destroy(*templateObj);
    return copies;
}

// Breaks a text into rows of columCount cells without splitting a word that fits into a row; a
// cell with letter 0 is a blank. The result is a whole number of rows and at least one, so callers
// can divide its length by the columns. Fewer than one column gives an empty list.
std::vector<TaskUtils::GridLetter> TaskUtils::LettersGridRows(std::u16string_view arLetter, int columCount)
{
    std::vector<GridLetter> cells;
    if (columCount < 1) return cells;
    int bracket = 0;
    for (char16_t c : arLetter)
    {
        // Brackets take no cell of their own. They switch the state noted in the letters after
        // them: 0 before the first bracket, 1 inside, 2 after a closing one.
        if (c == u'[')
            bracket = 1;
        else if (c == u']')
            bracket = 2;
        else
            cells.push_back({c, bracket});
    }
    const auto cols = static_cast<std::size_t>(columCount);
    for (std::size_t boundary = cols; boundary < cells.size(); boundary += cols)
    {
        // A space at the start of a row is dropped, and the row begins with the letter after it.
        // The list gets shorter by one, and the loop goes on with the next row end.
        if (cells[boundary].letter == u' ')
        {
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(boundary));
            continue;
        }
        // The word running over the row end moves down: blanks before its space fill the row.
        for (std::size_t k = 1; k <= cols; ++k)
            if (cells[boundary - k].letter == u' ')
            {
                // Enough blanks go in front of the space to push the word to the next row. With 5
                // columns and "AB CDEF" the row end is at 5 and the space at 2, so k is 3; two
                // blanks make the C move from 3 to 5. With k = 1 the space already ends the row
                // and nothing is inserted. A word longer than a row finds no space and stays
                // split.
                if (k >= 2)
                    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(boundary - k), k - 1,
                                 GridLetter{0, cells[boundary - k].bracket});
                break;
            }
    }
    // Fills up the last row with blanks in the state of the last letter. An empty text passes the
    // first test and so becomes one blank row.
    while (cells.empty() || cells.size() % cols != 0)
        cells.push_back({0, cells.empty() ? 0 : cells.back().bracket});
    return cells;
}

// Builds a crossword-like board: the letters in rows, a column of row numbers on the left and a
// row of column numbers along the bottom. All cells are copies of one template, listed row by row
// with the labels among them, so an index here is not an index into the text. gridSize returns the
// scaled size of the whole board.
std::vector<engine::Object*>
TaskUtils::CreateLettersGrid(const engine::Object& instantObj, std::string_view name_base,
                             engine::Object& areaParent, engine::Vec2 areaParentRect,
                             std::u16string_view arLetter, int columCount, engine::Vec2 gridOffset,
                             engine::Vec2 gridPadding, float iconPosZ, float, float ShiftYtop,
                             engine::Vec2& gridSize, bool isParentAlignUP)
{
    std::vector<engine::Object*> cells;
    const std::vector<GridLetter> letters = LettersGridRows(arLetter, columCount);
    if (letters.empty()) return cells;
    engine::World& world = areaParent.GetWorld();
    const int rows = static_cast<int>(letters.size()) / columCount;
    // The cell is the sliced sprite of a template copy; a template without one falls back to its
    // box collider.
    engine::Vec2 cell{100.0f, 100.0f};
    {
        // A throwaway copy is measured and destroyed on the spot, not at the end of the frame, so
        // it is gone before the real cells are made.
        engine::Object& probe = world.Instantiate(instantObj);
        if (const auto* sliced = probe.GetComponentInChildren<engine::SlicedSprite>(true))
            cell = sliced->dimensions;
        else if (const auto* box = probe.GetComponent<engine::BoxCollider>())
            cell = {box->size.x, box->size.y};
        world.DestroyImmediate(probe);
    }
    // One column and one row more than the letters need, for the labels: 4 rows of 6 letters make
    // a board of 5 rows and 7 columns.
    const int gridCols = columCount + 1;
    const int gridRows = rows + 1;
    const engine::Rect rect{0.0f, 0.0f, areaParentRect.x - 2.0f * gridPadding.x,
                            areaParentRect.y - 2.0f * gridPadding.y};
    std::vector<engine::Vec2> positions(static_cast<std::size_t>(gridCols * gridRows));
    const float s =
        CalcScaleIcon::GetObjsScaleToFitArea(cell, 0, gridCols, gridRows, false, gridOffset, gridOffset, rect,
                                             1.0f, positions, CalcScaleIcon::Anchor::MiddleCenter, false);
    gridSize = {cell.x * static_cast<float>(gridCols) * s, cell.y * static_cast<float>(gridRows) * s};
    // The distance by which the board is moved down. Under a parent aligned at its top this is
    // half the room kept above plus half the parent's height: 40 and 600 give 320. Otherwise it is
    // the room kept above alone.
    const float lower = isParentAlignUP ? ShiftYtop / 2.0f + areaParentRect.y / 2.0f : ShiftYtop;
    const engine::Color red = ColorUtils::HexToColor("EF4036");
    const engine::Color blue = ColorUtils::HexToColor("00ADEF");
    std::size_t next = 0;
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridCols; ++c)
        {
            const int index = r * gridCols + c;
            engine::Object& copy = world.Instantiate(instantObj, &areaParent);
            copy.SetActive(true);
            if (!name_base.empty())
            {
                // Keeps the last three digits, so 7 becomes "007" and 12 becomes "012", and the
                // names sort in the order of the cells.
                const std::string number = "00" + std::to_string(index);
                copy.SetName(std::string(name_base) + "_" + number.substr(number.size() - 3));
            }
            copy.SetLocalScale(engine::Vec3(s));
            const engine::Vec2 at = positions[static_cast<std::size_t>(index)];
            copy.SetLocalPosition({at.x, at.y - lower, iconPosZ});
            auto* anim = copy.GetComponent<ItemAnim>();
            if (!anim) anim = &copy.AddComponent<ItemAnim>();
            anim->itemId = index;
            anim->startPosition = copy.LocalPosition();
            engine::Object* face = copy.FindChild("frLetter");
            engine::Object* back = face ? face->FindChild("bgLetter") : nullptr;
            PelSprite* bg = back ? back->GetComponent<PelSprite>() : nullptr;
            IPelText* text = UTextCreate::CreateUiTextGO(back ? back : &copy, "letterMesh", true);
            if (text) text->Object().SetLocalEulerAngles(engine::Vec3(0.0f));
            const auto init = [&](const engine::Color& color, std::u16string_view shown)
            {
                if (!text) return;
                text->Init(0.9f * cell, 45.0f, color, shown, 4, {0.5f, 0.5f});
                text->SetAlignByGeometry(true);
            };
            auto* collider = copy.GetComponent<engine::BoxCollider>();
            bool isLabelOrBlank = false;
            if (c == 0 || r == rows)
            {
                // Row numbers down the left, column numbers along the bottom, an empty corner.
                isLabelOrBlank = true;
                std::u16string label;
                if (c == 0 && r < rows) label = engine::Utf::ToUtf16(std::to_string(r + 1));
                if (r == rows && c > 0) label = engine::Utf::ToUtf16(std::to_string(c));
                init(c == 0 ? red : blue, label);
                // The bright red and blue numbers read on the pale sea tiles only with a
                // near-black rim of their own hue, wide enough at the tile's drawn size.
                if (text)
                    text->SetOutline(ColorUtils::DarkOutlineOf(c == 0 ? red : blue, 0.15f),
                                     IPelText::ReadableRimShare(45.0f * s));
                if (bg) bg->SetColor({1.0f, 1.0f, 1.0f, 0.8f});
            }
            else
            {
                // The letters have a counter of their own because label cells use none. The cells
                // that get here number rows times columCount, which is the length of the list, so
                // the counter stays inside it.
                const GridLetter& letter = letters[next++];
                // Row and column count from 1 and equal the numbers drawn at the left and at the
                // bottom, so a cell can be named by its labels.
                anim->tag1 = std::to_string(r + 1);
                anim->tag2 = std::to_string(c);
                if (letter.letter == 0)
                {
                    isLabelOrBlank = true;
                    init({0.0f, 0.0f, 0.0f, 0.0f}, u"");
                    if (bg) bg->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
                }
                else if (TextUtils::IsPunctuationMark(letter.letter))
                {
                    isLabelOrBlank = true;
                    init({0.0f, 0.0f, 0.0f, 0.7f}, std::u16string(1, letter.letter));
                    if (bg) bg->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
                    anim->text = std::u16string(1, letter.letter);
                    anim->isPunctuation = true;
                }
                else
                {
                    // The letter is put in place fully transparent, so the cell knows and holds it
                    // without giving it away; punctuation above is shown from the start.
                    init({0.0f, 0.0f, 0.0f, 0.0f}, std::u16string(1, letter.letter));
                    anim->text = std::u16string(1, letter.letter);
                    // Letters between brackets start in state 1. Those before or after the
                    // brackets start in state 0.
                    anim->selItem(letter.bracket == 1 ? 1 : 0);
                }
            }
            if (isLabelOrBlank)
            {
                // Labels, blanks and punctuation are no cells to play with: they take no hits, are
                // turned by 90 degrees about x and get state -1. A letter cell keeps the
                // template's rotation and collider.
                if (collider) collider->SetEnabled(false);
                copy.SetEulerAngles({90.0f, 0.0f, 0.0f});
                anim->selItem(-1);
            }
            cells.push_back(&copy);
        }
    return cells;
}

// Makes one tile per character of the verse in capitals, then scales them alike so that the widest
// word fits into the view, and has them laid out in lines. Scaling has to wait for the first pass,
// because the width of marks is known after their text is measured. Tiles for spaces and line
// feeds exist too, but are not visible.
std::vector<engine::Object*>
TaskUtils::CreateLettersFitToWidth(const engine::Object& instantObj, engine::Object& parentObj,
                                   engine::Vec2 viewSize, std::u16string_view verseString,
                                   engine::Vec2 letterSpacingPc, engine::Vec2 textPadding, float scaleFactor,
                                   bool markDashAsPunctuation, int anchor)
{
    engine::World& world = parentObj.GetWorld();
    const std::u16string verse = EngineExtension::ToUpperS(verseString);
    const auto* box = instantObj.GetComponent<engine::BoxCollider>();
    const float w = box ? box->size.x : 100.0f;
    const float h = box ? box->size.y : 100.0f;
    // These four lists grow together, one entry per tile, and are read by the same index later. A
    // new branch in the loop must not skip the pushes at its end.
    std::vector<engine::Object*> tiles;
    std::vector<engine::Vec2> sizes;
    std::vector<bool> isSpaceChar;
    std::vector<bool> newLines;
    int word = -1;
    bool wordStarts = true;
    float running = 0.0f;
    float widestWord = 0.0f;
    for (std::size_t k = 0; k < verse.size(); ++k)
    {
        const char16_t c = verse[k];
        // Round brackets get no tile, so from here on a tile's number can be lower than the
        // character's place in the verse.
        if (c == u'(' || c == u')') continue;
        const std::size_t index = tiles.size();
        engine::Object& tile = world.Instantiate(instantObj, &parentObj);
        tile.SetActive(true);
        tile.SetName("letterObj_" + std::to_string(index));
        auto* anim = tile.GetComponent<ItemAnim>();
        if (!anim) anim = &tile.AddComponent<ItemAnim>();
        anim->itemId = static_cast<int>(index);
        anim->text = std::u16string(1, c);
        IPelText* text = UTextCreate::CreateUiTextGO(&tile, "letterText", false);
        if (text)
        {
            text->SetColor(AppConstants::defaultBlackColor);
            text->SetTextContainerSize({w, h});
            text->FontSize(45.0f);
            text->SetText(std::u16string_view(&c, 1));
        }
        engine::Vec2 size{w, h};
        bool space = false;
        bool lineFeed = false;
        // Spaces are ruled out before the tests for marks, so a character counted as both is
        // handled as a space.
        const bool punctuation = !TextUtils::IsSpaceMark(c) && c != TextUtils::hairSpaceChar &&
                                 (TextUtils::IsPunctuationMark(c) || TextUtils::IsApostropheMark(c));
        if (c == u'\n')
        {
            size = {0.0f, h};
            lineFeed = true;
        }
        else if (c == TextUtils::hairSpaceChar)
        {
            // A hair space takes no width but is still flagged as a space for the layout.
            size = {0.0f, h};
            space = true;
        }
        else if (c == TextUtils::noBreakSpace)
            size = {w / 2.0f, h / 2.0f};
        else if (TextUtils::IsSpaceMark(c))
        {
            size = {w / 2.0f, h / 2.0f};
            space = true;
        }

        if (TextUtils::IsSpaceMark(c) || lineFeed)
        {
            if (auto* renderer = tile.GetComponentInChildren<engine::Drawable>(true))
                renderer->SetEnabled(false);
            if (auto* collider = tile.GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
            // -1 means that the tile belongs to no word. The flag set below makes the next letter
            // or mark open a new one.
            anim->idMark = -1;
            anim->isNewLine = lineFeed;
            wordStarts = true;
        }
        else if (punctuation)
        {
            const bool ellipsis = c == TextUtils::ellipsisHorizontal;
            const float preferred = text ? text->PreferredWidth() : 0.0f;
            // The mark's plate follows the measured width with some room round it, half as much
            // again for an ellipsis, and does not go below 80: a width of 100 at a sprite scale of
            // 1 gives 120, or 150 for an ellipsis.
            if (auto* sliced = tile.GetComponentInChildren<engine::SlicedSprite>(true))
                sliced->dimensions.x = std::max(preferred * (ellipsis ? 1.5f : 1.2f) /
                                                    (sliced->scale.x != 0.0f ? sliced->scale.x : 1.0f),
                                                80.0f);
            // The width used for the layout, not for the plate. It is at least two fifths of a
            // letter tile: with w 100 and a mark 20 wide, max(40, 19) gives 40.
            size = {std::max(w / 2.5f, preferred * (ellipsis ? 1.5f : 0.95f)), h};
            if (wordStarts) ++word;
            wordStarts = false;
            anim->idMark = word;
            // An apostrophe is part of its word and not punctuation, and neither is a mark
            // directly after an opening bracket. The bracket is looked up in the verse, since it
            // has no tile.
            anim->isPunctuation = !TextUtils::IsApostropheMark(c) && !(k > 0 && verse[k - 1] == u'(');
        }
        else if (markDashAsPunctuation && TextUtils::IsDashMark(c))
            anim->isPunctuation = true;
        else
        {
            // Words are numbered from 0, and the tiles of one word share the number in idMark.
            if (wordStarts) ++word;
            wordStarts = false;
            anim->idMark = word;
        }
        // The widest word, measured as the tiles come; a no-break space keeps its word whole.
        if (TextUtils::IsSpaceMark(c) && c != TextUtils::noBreakSpace)
            running = 0.0f;
        else
        {
            running += size.x;
            widestWord = std::max(widestWord, running);
        }
        tiles.push_back(&tile);
        sizes.push_back(size);
        isSpaceChar.push_back(space);
        newLines.push_back(lineFeed);
    }

    // The spacing comes in percent of a tile and follows scaleFactor, not the final scale: 5
    // percent of a tile 100 wide at a factor of 1 is 5 units.
    const float gx = letterSpacingPc.x * w * scaleFactor / 100.0f;
    const float gy = letterSpacingPc.y * h * scaleFactor / 100.0f;
    const auto longest = static_cast<float>(TextUtils::GetLongestWordFromString(verse).size());
    float scale = scaleFactor;
    // The gaps are not shrunk with the tiles, so they come off the view's width first. With a view
    // of 1000, a padding of 50, gaps of 5 and a longest word of 9 letters, 1000 - 100 - 50 = 850
    // is left; a widest word of 1700 then gives a scale of 0.5. scaleFactor is the upper limit,
    // and a verse without width keeps it.
    if (widestWord > 0.0f)
        scale =
            std::min(scaleFactor, (viewSize.x - 2.0f * textPadding.x - gx * (longest + 1.0f)) / widestWord);
    // Scaled before the layout, which takes the sizes as they will be drawn.
    for (engine::Vec2& size : sizes)
        size *= scale;
    const std::optional<std::vector<engine::Vec2>> positions = CalcScaleIcon::GetObjsPosToFitWidth(
        sizes, isSpaceChar, newLines, viewSize, {gx, gy}, textPadding, LayoutAnchor(anchor));
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        engine::Object& tile = *tiles[i];
        // When the layout gives no result the tiles keep the place they were created at, but still
        // get their scale and start position.
        if (positions && i < positions->size())
            tile.SetLocalPosition({(*positions)[i].x, (*positions)[i].y, -1.0f});
        tile.SetLocalScale({scale, scale, 1.0f});
        // Safe to use without a check, as the first loop added this component to each tile that
        // lacked it.
        tile.GetComponent<ItemAnim>()->startPosition = tile.LocalPosition();
    }
    return tiles;
}

// Lays the entries out in a plain grid below an optional title. The last row is filled up with
// blank cells, so the board has straight edges and the result can be longer than the list of
// letters. No columns give an empty list.
std::vector<engine::Object*>
TaskUtils::CreateSimpleLettersGrid(const engine::Object& instantObj, std::string_view name_base,
                                   engine::Object& areaParent, const std::vector<std::u16string>& arLetter,
                                   int columCount, engine::Vec2 gridOffset, engine::Vec2 gridPadding,
                                   float iconPosZ, float, float ObjTopHeight, const engine::Color& fontColor)
{
    std::vector<engine::Object*> cells;
    if (columCount < 1) return cells;
    engine::World& world = areaParent.GetWorld();
    const engine::Vec2 area = AreaSize(areaParent);
    const auto* templateSprite = instantObj.GetComponentInChildren<engine::SlicedSprite>(true);
    const engine::Vec2 cell = templateSprite ? templateSprite->dimensions : engine::Vec2(100.0f);
    const int n = static_cast<int>(arLetter.size());
    // Rounded up, so a started row is complete: 10 letters in 4 columns make 3 rows and 12 cells,
    // the last two blank.
    const int rows = (n + columCount - 1) / columCount;
    const int count = columCount * rows;
    std::vector<engine::Vec2> positions(static_cast<std::size_t>(count));
    // Each call writes the positions as well as returning the scale, so a second call replaces the
    // first layout entirely and the two cannot be mixed.
    const auto fit = [&](float height)
    {
        return CalcScaleIcon::GetObjsScaleToFitArea(cell, count, columCount, rows, false, gridOffset,
                                                    gridOffset,
                                                    {0.0f, 0.0f, area.x - 2.0f * gridPadding.x, height}, 1.0f,
                                                    positions, CalcScaleIcon::Anchor::MiddleCenter, false);
    };
    float s = fit(area.y - 2.0f * gridPadding.y);
    // In an area 600 high with a padding of 20 and a grid of 400, the centred grid has 80 free
    // above it and 160 in all. A title of 100 is more than 80 but not more than 160, so the grid
    // stays; one of 180 exceeds both, and the grid is fitted again into 600 - 40 - 180 = 380.
    const float gridHeight = cell.y * static_cast<float>(rows) * s;
    // The title above needs its room: without it above the centred grid or in the free height
    // as a whole, the grid is fitted into what is left below it.
    if (ObjTopHeight > (area.y - gridHeight) / 2.0f - gridPadding.y &&
        ObjTopHeight > area.y - gridHeight - 2.0f * gridPadding.y)
        s = fit(area.y - 2.0f * gridPadding.y - ObjTopHeight);
    // A colour with an alpha of 0 means that none was chosen and is replaced by a dark grey;
    // invisible letters cannot be asked for this way.
    const engine::Color shown = fontColor.a == 0.0f ? engine::Color{0.2f, 0.2f, 0.2f, 1.0f} : fontColor;
    for (int i = 0; i < count; ++i)
    {
        const int column = i % columCount;
        const int row = i / columCount;
        engine::Object& copy = world.Instantiate(instantObj);
        copy.SetActive(true);
        if (!name_base.empty())
        {
            char number[16];
            std::snprintf(number, sizeof number, "%03d", i);
            copy.SetName(std::string(name_base) + "_" + number);
        }
        auto& anim = copy.AddComponent<ItemAnim>();
        anim.itemId = i;
        // Column first, then row, both from 0 and counted from the top left, unlike the text tags
        // of CreateLettersGrid, which start at 1.
        anim.itemCoord = {static_cast<float>(column), static_cast<float>(row)};
        auto* sliced = copy.GetComponentInChildren<engine::SlicedSprite>(true);
        IPelText* text = UTextCreate::CreateUiTextGO(&copy, "letterMesh", true);
        if (text)
        {
            text->SetColor(AppConstants::defaultBlackColor);
            text->SetTextContainerSize(0.9f * (sliced ? sliced->dimensions : cell));
            text->FontSize(60.0f, 20.0f);
            text->SetShadow({0.5f, 0.5f, 0.5f, 1.0f}, engine::Vec2(0.0f));
            text->SetAlignment(4);
            text->SetCanvasOverrideSorting(true);
        }
        // The grid's outer edge is drawn without the cells' frame (left, bottom, right, top).
        if (sliced)
        {
            if (row == 0)
                sliced->border.w = 0.0f;
            else if (row == rows - 1)
                sliced->border.y = 0.0f;
            if (column == 0) sliced->border.x = 0.0f;
            if (column == columCount - 1) sliced->border.z = 0.0f;
        }
        if (i < n)
        {
            const std::u16string& letter = arLetter[static_cast<std::size_t>(i)];
            if (text)
            {
                text->SetColor(shown);
                text->SetText(letter);
            }
            anim.selItem(0);
            anim.text = letter;
        }
        else
        {
            // A cell past the last letter fills the row: it is drawn without text, takes no hits
            // and has state -1, while the letters start in state 0.
            if (text) text->SetText(std::u16string_view());
            if (auto* collider = copy.GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
            anim.selItem(-1);
        }
        copy.SetLocalScale(engine::Vec3(s));
        copy.SetParent(&areaParent, false);
        const engine::Vec2 at = positions[static_cast<std::size_t>(i)];
        copy.SetLocalPosition({at.x, at.y, iconPosZ});
        cells.push_back(&copy);
    }
    return cells;
}

void TaskUtils::ResetForTests()
{
    // Assigning a fresh value puts the whole shared state back at once, so a field added to the
    // struct later is covered without a change here.
    state = TaskUtilsState{};
}

} // namespace pelluvia
