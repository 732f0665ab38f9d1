#pragma once

#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

// Builds sprite collections from images at run time: the images are packed into one square
// atlas (at most 2048 pixels a side; larger sets are shrunk to fit) and each becomes a named
// sprite. The returned object owns its sprite component, which shares the collection; the
// caller owns the object (SetCreatedCollection moves it under their screen).
class SpriteCollectionUtils final
{
public:
    SpriteCollectionUtils() = delete;

    static constexpr int candidateSides[] = {128, 256, 512, 1024, 2048, 4096};
    static constexpr int maxUsedSide = 2048;

    // A set of images too large for one atlas was shrunk to fit (developer mode outside test
    // runs only): the shell opens the log console. Subscriptions outlive the app reset.
    static inline engine::Signal<> atlasTooLarge;

    // A new root object "SpriteCollection" showing sprite 0 (a sliced sprite, or a plain sprite
    // with a box collider); null when an image is missing or packing fails.
    static engine::Object* CreateCollection(const std::vector<std::shared_ptr<engine::Texture>>& images,
                                            const std::vector<std::string>& names, bool sliced,
                                            bool filtering);
    // Renames the last created collection's root "SpriteCollection-" + name (the parent's name
    // when empty) and moves it under parent.
    static void SetCreatedCollection(engine::Object& parent, std::string_view name);
    // The first root object whose name starts with "SpriteCollection", or null.
    static engine::Object* FindCreatedCollection();
    // UI sprites over one packed atlas (padding 2); empty when an image is missing or packing fails.
    static std::vector<std::shared_ptr<engine::Sprite>>
    SpriteFromAtlasUI(const std::vector<std::shared_ptr<engine::Texture>>& images);

    // The side CreateCollection picks for the images (before the 2048 cap).
    static int ChooseSide(const std::vector<std::shared_ptr<engine::Texture>>& images, bool filtering);
};

} // namespace pelluvia
