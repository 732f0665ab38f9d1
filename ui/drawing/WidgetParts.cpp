/*
 * Supplies dialogs with a fading modal overlay, sprites cut from named collections, and thin
 * forwards to a text's own measures. The sprite functions go through CollectionSprite, which asks
 * a per-world cache for the collection and returns a fresh sprite with the wanted pivot.
 * PreloadCollections may fill that cache's decoding queue beforehand; it is optional, since the
 * first use loads whatever was not prepared. OverlayFadeOut is the counterpart of OverlayFadeIn
 * and ends the overlay's life.
 */
#include "ui/drawing/WidgetParts.h"

#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Worker.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// The sprite collections a world has loaded, by name (a failed load is kept as nullptr so it
// is tried and logged once). A collection asked for ahead has its picture decoded on a worker
// thread; the first use takes it from there, waiting for the worker when it is not done yet.
class LoadedCollections final : public engine::FrameSystem
{
public:
    explicit LoadedCollections(engine::World& owner) : world(owner) {}

    void Preload(std::string_view name)
    {
        const std::string key(name);
        // A key in collections may hold nullptr for a failed load, and contains counts that too,
        // so a known failure is not read again. The second test keeps one worker per name.
        if (collections.contains(key) || decoding.contains(key)) return;
        auto bytes = world.GetOrAddSystem<engine::Resources>().LoadBytes(PathOf(key), {".png"});
        // A missing picture leaves no entry behind, so Get makes its own attempt later and logs
        // the failure there.
        if (!bytes) return;
        auto job = std::make_unique<Decoding>();
        job->bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
        // The worker's lambda holds a reference to the Decoding itself, not to the unique_ptr.
        // Moving job into the map leaves that heap object where it is, so the reference stays
        // valid while the thread runs. Holding the struct by value and moving it would break this.
        Decoding& started = *job;
        job->worker = std::make_unique<engine::Worker>(
            [&started] { started.atlas = engine::ImageCodec::DecodeDrawnOnly(started.bytes); });
        decoding.emplace(key, std::move(job));
    }

    const engine::SpriteCollection* Get(std::string_view name)
    {
        const std::string key(name);
        // The result may be nullptr for a collection that failed earlier; returning it here is
        // what stops a second load and a second warning.
        if (const auto found = collections.find(key); found != collections.end()) return found->second.get();
        std::shared_ptr<engine::SpriteCollection> collection;
        auto& resources = world.GetOrAddSystem<engine::Resources>();
        const auto json = resources.LoadText(PathOf(key));
        // An atlas is only drawn: its pixels leave memory once on the device.
        std::shared_ptr<engine::Texture> atlas = TakeDecoded(key);
        // Reached when nothing was preloaded and also when the decoding ahead gave no picture, so
        // a failed preload still gets one attempt on the calling thread.
        if (!atlas)
            if (auto loaded = resources.LoadBytes(PathOf(key), {".png"}))
                atlas = engine::ImageCodec::DecodeDrawnOnly(
                    std::make_shared<const std::vector<std::uint8_t>>(std::move(*loaded)));
        // Both the description and the picture are needed; with either one missing, collection
        // stays null and the failure is recorded below.
        if (json && atlas) collection = engine::SpriteCollection::FromJson(*json, {std::move(atlas)});
        if (!collection) engine::Log::Warning("WidgetParts: no sprite collection \"" + key + "\".");
        // The map keeps ownership and the caller gets a plain pointer. Entries are not erased
        // while the system lives, so the pointer holds for as long as the system does.
        return (collections[key] = std::move(collection)).get();
    }

private:
    // One picture being decoded. Members are destroyed in reverse order, so worker has to stay
    // last: it goes before the atlas it writes and the bytes it reads.
    struct Decoding
    {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::shared_ptr<engine::Texture> atlas;
        std::unique_ptr<engine::Worker> worker;
    };

    static std::string PathOf(const std::string& key) { return "Collections/" + key; }

    // The picture decoded ahead (null when none was asked for or it did not decode).
    std::shared_ptr<engine::Texture> TakeDecoded(const std::string& key)
    {
        const auto found = decoding.find(key);
        if (found == decoding.end()) return nullptr;
        // The worker writes atlas on its own thread, so it must have finished before the next line
        // reads it.
        found->second->worker->Join();
        // The atlas is moved out first because erasing the entry destroys the Decoding that holds
        // it.
        std::shared_ptr<engine::Texture> atlas = std::move(found->second->atlas);
        decoding.erase(found);
        return atlas;
    }

    engine::World& world;
    std::map<std::string, std::shared_ptr<engine::SpriteCollection>> collections;
    // Declared last: destroyed first, each joining its worker before the bytes it reads go.
    std::map<std::string, std::unique_ptr<Decoding>> decoding;
};

} // namespace

PelSprite* WidgetParts::OverlayFadeIn(engine::Object* parent, float z, float alpha, float duration)
{
    const float pad = PelluviaController::padding;
    PelSprite* overlay = PelSprite::CreateSpriteFromTexture(
        "Overlay", parent,
        {PelluviaController::ScreenWidth + pad, PelluviaController::ScreenHeightUnSafe + pad}, "", true, true,
        engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false);
    if (!overlay) return nullptr;
    // Alpha is set to 0 before DoFade starts, so the overlay appears gradually instead of showing
    // its initial colour first.
    overlay->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    engine::Object& object = overlay->GetObject();
    const engine::Vec3 at = object.Position();
    // The order matters: x and y are centred in world space, then the local position is read back
    // and just its z replaced. Under an unrotated, unscaled parent at (50, 20), local x and y
    // become -50 and -20 and stay so while z takes the requested depth.
    object.SetPosition({0.0f, 0.0f, at.z});
    engine::Vec3 local = object.LocalPosition();
    local.z = z;
    object.SetLocalPosition(local);
    overlay->DoFade(alpha, duration);
    return overlay;
}

void WidgetParts::OverlayFadeOut(PelSprite* overlay, float duration, std::function<void()> callback)
{
    if (!overlay) return;
    engine::World& world = overlay->GetWorld();
    // A handle rather than a pointer, because something else may destroy the overlay during the
    // fade. The end step then finds nothing to destroy but still runs callback. The world is
    // captured by reference, so it has to outlive the fade.
    const engine::Handle<engine::Object> object = &overlay->GetObject();
    overlay->DoFade(0.0f, duration,
                    [object, callback = std::move(callback), &world]
                    {
                        if (engine::Object* gone = object.Get()) world.Destroy(*gone);
                        if (callback) callback();
                    });
}

void WidgetParts::PreloadCollections(engine::World& world,
                                     std::initializer_list<std::string_view> collections)
{
    for (const std::string_view collection : collections)
        world.GetOrAddSystem<LoadedCollections>().Preload(collection.empty() ? defaultCollection
                                                                             : collection);
}

std::shared_ptr<engine::Sprite> WidgetParts::CollectionSprite(engine::World& world,
                                                              std::string_view collection,
                                                              std::string_view spriteName,
                                                              engine::Anchor anchor)
{
    // No name means the default collection.
    const engine::SpriteCollection* loaded =
        world.GetOrAddSystem<LoadedCollections>().Get(collection.empty() ? defaultCollection : collection);
    const std::shared_ptr<engine::Sprite> found = loaded ? loaded->Find(spriteName) : nullptr;
    if (!found)
    {
        // When the collection itself is missing, the cache has already logged it, so just a
        // missing sprite is reported here.
        if (loaded)
            engine::Log::Warning("WidgetParts: no sprite \"" + std::string(spriteName) + "\" in \"" +
                                 std::string(collection) + "\".");
        return nullptr;
    }
    // The pivot is part of the sprite, and the found one is shared by everyone using the
    // collection. A new sprite over the same texture and rectangle carries the requested pivot
    // without shifting other users' pictures.
    auto placed =
        std::make_shared<engine::Sprite>(found->GetTexture(), found->PixelRect(), engine::AnchorPivot(anchor),
                                         found->PixelsPerUnit(), found->Border());
    placed->name = found->name;
    return placed;
}

void WidgetParts::ShowSliced(engine::SlicedSprite& sprite, std::string_view collection,
                             std::string_view spriteName)
{
    engine::World* world = engine::World::Current();
    if (!world) return;
    std::shared_ptr<engine::Sprite> picture =
        CollectionSprite(*world, collection, spriteName, engine::Anchor::MiddleCenter);
    if (!picture) return;
    const engine::Rect rect = picture->PixelRect();
    const engine::Vec4 pixels = picture->Border();
    // Border pixels become fractions of the side they lie along: borders 10, 5, 10, 5 on a 100 x
    // 50 picture give 0.1 four times. A picture without area would divide by zero, so the sprite's
    // previous border is kept.
    if (rect.width > 0.0f && rect.height > 0.0f)
        sprite.border = {pixels.x / rect.width, pixels.y / rect.height, pixels.z / rect.width,
                         pixels.w / rect.height};
    sprite.SetSprite(std::move(picture));
}

void WidgetParts::SetCollectionSprite(PelSprite& sprite, std::string_view collection,
                                      std::string_view spriteName)
{
    auto* renderer = sprite.GetObject().GetComponent<engine::SpriteRenderer>();
    // The pivot to keep comes from the sprite now shown, so a renderer that shows none is left
    // unchanged.
    if (!renderer || !renderer->GetSprite()) return;
    const engine::Vec2 pivot = renderer->GetSprite()->Pivot();
    // The centre anchor is just a placeholder here: the sprite built below takes over the picture
    // data and uses the pivot saved above.
    const std::shared_ptr<engine::Sprite> found =
        CollectionSprite(sprite.GetWorld(), collection, spriteName, engine::Anchor::MiddleCenter);
    if (!found) return;
    auto placed = std::make_shared<engine::Sprite>(found->GetTexture(), found->PixelRect(), pivot,
                                                   found->PixelsPerUnit(), found->Border());
    placed->name = found->name;
    renderer->SetSprite(std::move(placed));
}

engine::Text* WidgetParts::EngineText(const IPelText& text)
{
    return text.Object().GetComponent<engine::Text>();
}

float WidgetParts::PreferredHeight(IPelText& text)
{
    return text.PreferredHeight();
}

float WidgetParts::RenderedHeight(IPelText& text)
{
    return text.RenderedHeight();
}

// Measures probe rather than the text's present content and keeps just the width of the result.
float WidgetParts::PreferredWidth(IPelText& text, std::u16string_view probe)
{
    return text.GetPreferredValues(probe).x;
}

float WidgetParts::FontSizeInUse(const IPelText& text)
{
    return text.GetFontSize();
}

void WidgetParts::SetAlignment(IPelText& text, int alignment)
{
    text.SetAlignment(alignment);
}

} // namespace pelluvia
