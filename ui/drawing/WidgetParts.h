#pragma once

#include "engine/core/Math.h"
#include "engine/render/Anchor.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class Object;
class SlicedSprite;
class Sprite;
class Text;
class World;
} // namespace engine

namespace pelluvia
{

class IPelText;
class PelSprite;

// The few toolkit pieces the dialogs, the letter board and the wheel need below the toolkit's
// layer: the modal overlay and sliced sprites of the app's sprite collections. Scene units; main thread only.
// Every function does nothing (or returns nullptr, zero) without a world.
class WidgetParts final
{
public:
    WidgetParts() = delete;

    // A transparent black overlay one padding unit larger than the screen under parent (a root
    // when null), centred on the screen at local z, with colliders that swallow taps, fading in
    // to alpha over duration seconds.
    static PelSprite* OverlayFadeIn(engine::Object* parent, float z, float alpha, float duration);
    // Fades the overlay out over duration, then destroys it and calls callback. A null overlay:
    // nothing, and no callback.
    static void OverlayFadeOut(PelSprite* overlay, float duration, std::function<void()> callback);

    // The collection an empty collection name stands for.
    static constexpr std::string_view defaultCollection = "Icon1Collection";

    // The sprite `spriteName` of the collection resources/Collections/<collection> (the default
    // collection when empty), with its pivot moved to the anchor; nullptr (logged) when either
    // is missing. Collections are loaded once per world.
    static std::shared_ptr<engine::Sprite> CollectionSprite(engine::World& world, std::string_view collection,
                                                            std::string_view spriteName,
                                                            engine::Anchor anchor);
    // Starts decoding the pictures of these collections on worker threads, so that their
    // first use (CollectionSprite) finds them decoded; collections already loaded or missing
    // are left alone (a missing one is logged at its use).
    static void PreloadCollections(engine::World& world, std::initializer_list<std::string_view> collections);
    // Puts another sprite of the collection on a PelSprite, keeping its pivot.
    static void SetCollectionSprite(PelSprite& sprite, std::string_view collection,
                                    std::string_view spriteName);
    // Shows the collection's sprite `spriteName` (centred pivot) on a sliced sprite, its border
    // taken as fractions of the picture; nothing without a current world or such a sprite.
    static void ShowSliced(engine::SlicedSprite& sprite, std::string_view collection,
                           std::string_view spriteName);

    // The engine text behind a text of the app (nullptr for another back end).
    static engine::Text* EngineText(const IPelText& text);
    // The text's own measures (IPelText), for callers that take the text by reference: preferred
    // and rendered height, the preferred width of `probe` in the text's settings, the font size
    // in use, and the alignment (0 upper left .. 8 lower right).
    static float PreferredHeight(IPelText& text);
    static float RenderedHeight(IPelText& text);
    static float PreferredWidth(IPelText& text, std::u16string_view probe);
    static float FontSizeInUse(const IPelText& text);
    static void SetAlignment(IPelText& text, int alignment);
};

} // namespace pelluvia
