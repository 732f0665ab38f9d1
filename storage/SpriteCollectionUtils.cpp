/*
 * Packs images into one square atlas and cuts it into sprites, one per image and in the same
 * order. The atlas side is estimated from the total area and the longest side, the packer then
 * returns rectangles as fractions of the atlas, and these are scaled to pixels for the sprites.
 * CreateCollection also builds a root object that shows the first sprite; SetCreatedCollection
 * later finds that root by its name prefix and moves it under a parent. SpriteFromAtlasUI returns
 * bare sprites and creates no object.
 */
#include "storage/SpriteCollectionUtils.h"

#include "app/Dbg.h"
#include "settings/Settings.h"
#include "storage/CollectionCollider.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

constexpr std::string_view collectionPrefix = "SpriteCollection";

// An empty list counts as nothing missing, so the callers test for emptiness first.
bool AnyMissing(const std::vector<std::shared_ptr<engine::Texture>>& images)
{
    if (std::none_of(images.begin(), images.end(), [](const auto& image) { return !image; })) return false;
    Dbg::Log("!!! Texture in ATLAS = NULL can't crate collection, quit");
    return true;
}

} // namespace

// Expects no null image. With filtering, one extra pixel is counted per image area and on the
// longest side: a single 128 x 128 image gets side 128 without filtering (area 16384 fits
// exactly), but 256 with it (area 16385).
int SpriteCollectionUtils::ChooseSide(const std::vector<std::shared_ptr<engine::Texture>>& images,
                                      bool filtering)
{
    const std::int64_t p = filtering ? 1 : 0;
    std::int64_t area = 0;
    std::int64_t largest = 0;
    for (const auto& image : images)
    {
        // Widened before multiplying, so large images cannot overflow int.
        area += static_cast<std::int64_t>(image->Width()) * image->Height() + p;
        largest = std::max<std::int64_t>({largest, image->Width(), image->Height()});
    }
    // Area alone is not enough: a 1000 x 10 strip has an area that fits side 128, but its length
    // needs 1024.
    for (int side : candidateSides)
        if (static_cast<std::int64_t>(side) * side >= area && side >= largest + p) return side;
    // The largest candidate is also the answer when the images fit none of them.
    return candidateSides[std::size(candidateSides) - 1];
}

engine::Object*
SpriteCollectionUtils::CreateCollection(const std::vector<std::shared_ptr<engine::Texture>>& images,
                                        const std::vector<std::string>& names, bool sliced, bool filtering)
{
    if (images.empty() || AnyMissing(images)) return nullptr;
    const int p = filtering ? 1 : 0;
    int side = ChooseSide(images, filtering);
    // Of the candidates, 4096 alone exceeds the cap.
    if (side > maxUsedSide)
    {
        Dbg::LogWarning("!!!!! --- Texture Atlas size > 2048 , do resize to 2048 --- !!! ");
        if (Settings::DeveloperMode() && !Settings::AutoTest()) atlasTooLarge.Raise();
        side = maxUsedSide;
    }
    auto packed = engine::AtlasPacker::PackTextures(images, side, p);
    // The loop below indexes the rectangles by image number, so their count must match.
    if (!packed || packed->uvRects.size() != images.size())
    {
        Dbg::LogWarning("Textures packing failed, exiting.");
        return nullptr;
    }
    packed->texture->filterMode = filtering ? engine::FilterMode::Bilinear : engine::FilterMode::Point;

    // One texture pixel per world unit.
    auto collection = std::make_shared<engine::SpriteCollection>(std::string(collectionPrefix));
    collection->AddAtlas(packed->texture);
    const auto W = static_cast<float>(packed->texture->Width());
    const auto H = static_cast<float>(packed->texture->Height());
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        const engine::Rect& uv = packed->uvRects[i];
        // Fractions become pixels: x of 0.25 in an atlas 512 wide starts the region at 128.
        const engine::Rect region{uv.x * W, uv.y * H, uv.width * W, uv.height * H};
        auto sprite =
            std::make_shared<engine::Sprite>(packed->texture, region, engine::Vec2{0.5f, 0.5f}, 1.0f);
        // A names list shorter than the images is allowed; the sprites beyond it are named by
        // their index.
        sprite->name = i < names.size() ? names[i] : std::to_string(i);
        collection->Add(std::move(sprite));
    }

    engine::World& world = *engine::World::Current();
    engine::Object& object = world.CreateObject(std::string(collectionPrefix));
    engine::Object& spriteObject = world.CreateObject("sprite", &object);
    if (sliced)
    {
        auto& renderer = spriteObject.AddComponent<engine::SlicedSprite>();
        renderer.collection = collection;
        renderer.SetSprite(0);
        renderer.anchor = engine::Anchor::MiddleCenter;
        renderer.border = engine::Vec4(0.0f);
    }
    else
    {
        auto& renderer = spriteObject.AddComponent<engine::SpriteRenderer>();
        renderer.collection = collection;
        renderer.SetSprite(0);
        // The box takes its size from the sprite on show, so it is measured after SetSprite.
        const engine::Rect rect = renderer.LocalRect();
        CollectionCollider::AddBox(spriteObject, rect.width, rect.height);
    }
    return &object;
}

void SpriteCollectionUtils::SetCreatedCollection(engine::Object& parent, std::string_view name)
{
    engine::Object* created = FindCreatedCollection();
    // With no created collection there is nothing to move, and the call does nothing.
    if (!created) return;
    created->SetName(std::string(collectionPrefix) + "-" +
                     (name.empty() ? parent.Name() : std::string(name)));
    // Once under a parent the object is no longer a root, so FindCreatedCollection passes over it
    // and the next collection can be found.
    created->SetParent(&parent, false);
}

engine::Object* SpriteCollectionUtils::FindCreatedCollection()
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // rfind from position 0 is a starts-with test. Objects already on their way out are skipped,
    // or a dying collection could be taken for the new one.
    for (const auto& root : world->Roots())
        if (root->Name().rfind(collectionPrefix, 0) == 0 && !root->IsBeingDestroyed()) return root.get();
    return nullptr;
}

std::vector<std::shared_ptr<engine::Sprite>>
SpriteCollectionUtils::SpriteFromAtlasUI(const std::vector<std::shared_ptr<engine::Texture>>& images)
{
    if (images.empty() || AnyMissing(images)) return {};
    std::int64_t area = 0;
    std::int64_t largest = 0;
    for (const auto& image : images)
    {
        area += static_cast<std::int64_t>(image->Width()) * image->Height();
        largest = std::max<std::int64_t>({largest, image->Width(), image->Height()});
    }
    int side = candidateSides[std::size(candidateSides) - 1];
    // Both tests are strict, unlike ChooseSide: a single 128 x 128 image goes to side 256 here. If
    // no candidate passes, the largest one set above stands.
    for (int candidate : candidateSides)
        if (largest < candidate && area < static_cast<std::int64_t>(candidate) * candidate)
        {
            side = candidate;
            break;
        }
    auto packed = engine::AtlasPacker::PackTextures(images, side, 2);
    if (!packed || packed->uvRects.size() != images.size())
    {
        Dbg::LogWarning("Textures packing failed, exiting.");
        return {};
    }
    Dbg::Log("!!! CREATE ATLAS FORMAT = RGBA32");
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    const auto W = static_cast<float>(packed->texture->Width());
    const auto H = static_cast<float>(packed->texture->Height());
    // No names are set here; callers match sprites to images by position.
    for (const engine::Rect& uv : packed->uvRects)
        sprites.push_back(std::make_shared<engine::Sprite>(
            packed->texture, engine::Rect{uv.x * W, uv.y * H, uv.width * W, uv.height * H},
            engine::Vec2{0.5f, 0.5f}));
    return sprites;
}

} // namespace pelluvia
