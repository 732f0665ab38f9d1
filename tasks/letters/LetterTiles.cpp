/*
 * Builds letter, word and picture tiles and later recolours, resizes, rims, flips and hit-tests
 * them. The parts are found by child name: the tile carries the collider and the ItemAnim, its
 * child "faceSpr" carries the sprite and the text, and a rim is a child of that face. Renaming a
 * child therefore breaks Paint, AddRim, SizeFace, FaceSize and Flip without an error, since they
 * treat a missing face as nothing to do or fall back. The state lives in the objects themselves,
 * so calls need only a tile built earlier.
 */
#include "tasks/letters/LetterTiles.h"

#include "app/ColorUtils.h"
#include "app/LetterForms.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/TextDirection.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// Puts a sliced sprite on the object. If the collection has no such picture, the sprite still gets
// its size, anchor and colour, so later size queries work.
engine::SlicedSprite& AddFace(engine::Object& object, std::string_view collection,
                              std::string_view spriteName, engine::Vec2 size, const engine::Color& color)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    if (auto picture = ToolkitSprites::UnitSprite(object.GetWorld(), collection, spriteName))
    {
        // The border is read before the next line moves the picture away.
        sprite.border = ToolkitSprites::BorderFraction(*picture);
        sprite.SetSprite(std::move(picture));
    }
    sprite.dimensions = size;
    sprite.anchor = engine::Anchor::MiddleCenter;
    sprite.SetColor(color);
    return sprite;
}

IPelText* AddText(engine::Object& parent, std::u16string_view text, engine::Vec2 box,
                  const engine::Color& color)
{
    IPelText* label = UTextCreate::CreateUiTextGO(&parent, "tMesh", false);
    if (!label) return nullptr;
    // Sized by the box's height, fitted down to a quarter of it for long words.
    const float size = std::clamp(box.y * 0.9f, 10.0f, 200.0f);
    // A box 100 high gives a largest size of 90 and a smallest of 22.5; one 300 high would give
    // 270 but is capped at 200, with 50 as its smallest.
    label->Init(box, size * 0.25f, size, color, text, 4, {0.5f, 0.5f});
    label->SetAlignByGeometry(true);
    label->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
    return label;
}

} // namespace

engine::Object& LetterTiles::Create(engine::Object& parent, std::string name, std::u16string_view text,
                                    engine::Vec2 size, const Look& look)
{
    engine::World& world = parent.GetWorld();
    engine::Object& tile = world.CreateObject(std::move(name), &parent);
    tile.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0.0f};
    // ItemAnim keeps the text as passed in, not the isolated form drawn on the face, so
    // comparisons use the real letter.
    tile.AddComponent<ItemAnim>().text = std::u16string(text);
    engine::Object& face = world.CreateObject("faceSpr", &tile);
    AddFace(face, look.collection, look.sprite, size, look.face);
    // One letter stands alone on its tile: an Arabic letter shaped for its word shows its isolated
    // form (a medial nun would read as another letter), while the tile keeps the unit it holds.
    AddText(face, text.size() == 1 ? LetterForms::Isolated(text.front()) : std::u16string(text),
            {0.85f * size.x, 0.85f * size.y}, look.text);
    return tile;
}

engine::Object& LetterTiles::CreateWord(engine::Object& parent, std::string name, std::u16string_view text,
                                        float height, float fontSize, float margin, const Look& look)
{
    engine::World& world = parent.GetWorld();
    engine::Object& tile = world.CreateObject(std::move(name), &parent);
    tile.AddComponent<ItemAnim>().text = std::u16string(text);
    engine::Object& face = world.CreateObject("faceSpr", &tile);
    // The face starts as a square because the label needs it as a parent before the text's width
    // can be measured.
    engine::SlicedSprite& sprite = AddFace(face, look.collection, look.sprite, {height, height}, look.face);
    float width = height;
    if (IPelText* label = UTextCreate::CreateUiTextGO(&face, "tMesh", false))
    {
        // A box a hundred heights wide leaves the text room to be measured on one line.
        label->Init({100.0f * height, height}, fontSize, look.text, text, 4, {0.5f, 0.5f});
        label->SetAlignByGeometry(true);
        label->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
        // With height 60 and margin 10, a text 100 wide gives a tile 120 wide, while a text 30
        // wide would give 50 and is raised to the square 60.
        width = std::max(height, label->PreferredWidth() + 2.0f * margin);
        label->SetTextContainerSize({width, height});
    }
    // Face and collider take the width only now that it is final, so the area that can be pressed
    // matches what is seen.
    sprite.dimensions = {width, height};
    tile.AddComponent<engine::BoxCollider>().size = {width, height, 0.0f};
    return tile;
}

engine::Object& LetterTiles::CreatePicture(engine::Object& parent, std::string name, std::u16string_view text,
                                           const std::shared_ptr<engine::Texture>& texture, engine::Vec2 size)
{
    engine::World& world = parent.GetWorld();
    engine::Object& tile = world.CreateObject(std::move(name), &parent);
    tile.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0.0f};
    tile.AddComponent<ItemAnim>().text = std::u16string(text);
    engine::Object& face = world.CreateObject("faceSpr", &tile);
    AddFace(face, "ButtonIconCollection", "circleR40", size, {1.0f, 1.0f, 1.0f, 1.0f});
    // A texture one pixel wide or high is treated like a missing one and the tile shows its text
    // instead.
    if (texture && texture->Width() > 1 && texture->Height() > 1)
    {
        // A strip-shaped picture stays a visible strip across its tile, not a hairline.
        const engine::Vec2 box{0.86f * size.x, 0.86f * size.y};
        const engine::Vec2 inner =
            TaskUtils::FitWhole({static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                                box, TaskUtils::leastPictureShare * std::min(box.x, box.y));
        if (engine::Object* quad = TaskUtils::CreateSpriteQuad(texture, inner))
        {
            // The picture hangs on the tile and not on the face, so SizeFace and the fold in Flip,
            // which act on the face, leave it as it is.
            quad->SetParent(&tile, false);
            quad->SetLocalPosition({0.0f, 0.0f, -0.5f});
        }
    }
    else
    {
        AddText(face, text, {0.8f * size.x, 0.5f * size.y}, {0.2f, 0.2f, 0.2f, 1.0f});
    }
    return tile;
}

IPelText* LetterTiles::Text(const engine::Object& tile)
{
    return tile.GetComponentInChildren<IPelText>();
}

void LetterTiles::Paint(engine::Object& tile, const engine::Color& face, const engine::Color& text)
{
    // Face and text are handled separately: a tile lacking one of them still has the other
    // coloured.
    if (engine::Object* faceObj = tile.FindChild("faceSpr"))
        if (auto* sprite = faceObj->GetComponent<engine::SlicedSprite>();
            sprite && !ColorUtils::IsClear(face))
            sprite->SetColor(face);
    if (IPelText* label = Text(tile); label && !ColorUtils::IsClear(text)) label->SetColor(text);
}

void LetterTiles::AddRim(engine::Object& tile, const engine::Color& color, float width)
{
    engine::Object* faceObj = tile.FindChild("faceSpr");
    const auto* face = faceObj ? faceObj->GetComponent<engine::SlicedSprite>() : nullptr;
    if (!face) return;
    engine::Object& rim = tile.GetWorld().CreateObject("rimSpr", faceObj);
    rim.SetLocalPosition({0.0f, 0.0f, 0.5f});
    auto& sprite = rim.AddComponent<engine::SlicedSprite>();
    sprite.SetSprite(face->GetSprite());
    sprite.border = face->border;
    sprite.anchor = face->anchor;
    // The width is added on both sides: a face of 100 by 60 with a rim of 3 gets a rim sprite of
    // 106 by 66.
    sprite.dimensions = face->dimensions + engine::Vec2(2.0f * width);
    sprite.SetColor(color);
}

void LetterTiles::SizeFace(engine::Object& tile, engine::Vec2 size)
{
    engine::Object* faceObj = tile.FindChild("faceSpr");
    auto* face = faceObj ? faceObj->GetComponent<engine::SlicedSprite>() : nullptr;
    if (!face) return;
    // The rim must be resized before the face, because its width is taken from the difference
    // between the two old sizes. A 100 by 60 face with a 106 by 66 rim, resized to 80 by 40, gets
    // a rim of 86 by 46. The collider is left to the caller.
    if (engine::Object* rimObj = faceObj->FindChild("rimSpr"))
        if (auto* rim = rimObj->GetComponent<engine::SlicedSprite>())
            rim->dimensions = size + rim->dimensions - face->dimensions;
    face->dimensions = size;
}

engine::Vec2 LetterTiles::FaceSize(const engine::Object& tile)
{
    const engine::Object* faceObj = tile.FindChild("faceSpr");
    const auto* sprite = faceObj ? faceObj->GetComponent<engine::SlicedSprite>() : nullptr;
    return sprite ? sprite->dimensions : engine::Vec2(0.0f);
}

bool LetterTiles::Contains(const engine::Object& tile, engine::Vec3 scenePoint)
{
    const auto* box = tile.GetComponent<engine::BoxCollider>();
    if (!box) return false;
    const engine::Vec3 at = tile.Position();
    const engine::Vec3 scale = tile.LossyScale();
    // The scale's sign is dropped so that a mirrored tile still has a positive extent. A box 100
    // wide at x 20 with scale -1.5 reaches 75 to each side, from -55 to 95, edges included.
    return std::abs(scenePoint.x - at.x) <= 0.5f * box->size.x * std::abs(scale.x) &&
           std::abs(scenePoint.y - at.y) <= 0.5f * box->size.y * std::abs(scale.y);
}

void LetterTiles::Flip(engine::Object& tile, const engine::Color& face, const engine::Color& text,
                       float seconds)
{
    auto& tweens = tile.GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::Object* faceObj = tile.FindChild("faceSpr");
    // With no face to fold, the colours change at once.
    if (!faceObj)
    {
        Paint(tile, face, text);
        return;
    }
    // The tile may be destroyed while it folds, so the completion step goes through a handle.
    const engine::Handle<engine::Object> held(&tile);
    const engine::Vec3 scale = faceObj->LocalScale();
    // Only the y scale shrinks. The colours change while the face is nearly a line, then it
    // returns to the scale remembered here; 0.4 seconds means 0.2 for each half.
    tweens.Scale(*faceObj, engine::Vec3{scale.x, 0.02f, scale.z}, seconds / 2.0f)
        .OnComplete(
            [held, face, text, scale, seconds]
            {
                engine::Object* shown = held.Get();
                if (!shown) return;
                Paint(*shown, face, text);
                if (engine::Object* f = shown->FindChild("faceSpr"))
                    f->GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(*f, scale, seconds / 2.0f);
            });
}

float LetterTiles::ReadingSide(std::u16string_view text)
{
    // A caller multiplies its x offsets by this: a tile meant for x 120 moves to -120 in a
    // right-to-left row, as the items of the blanks screen do.
    return engine::TextDirection::IsRightToLeft(text) ? -1.0f : 1.0f;
}

} // namespace pelluvia
