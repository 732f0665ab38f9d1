#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

// The crossword's on-screen keyboard, kept apart from the crossword's model: the keyboard's
// class shares its name with the model's list of key styles.
class CrosswordKeys final
{
public:
    CrosswordKeys() = delete;

    // The least contrast of a key's letter on its key.
    static constexpr float minKeyContrast = 4.5f;

    // A keyboard in the current language's rows with `keys` as keys, under parent, in `size`;
    // null when none can be built. A key's letter reads on it at minKeyContrast. The callbacks
    // live while `owner` does.
    static engine::Object* Create(engine::Object& parent, int keyStyle, std::u16string_view keys,
                                  engine::Vec2 size, int colorIdx, const engine::Instance& owner,
                                  std::function<void()> onBackspace,
                                  std::function<void(const std::u16string&)> onLetter);
    // The keyboard's per-frame step with the pointer of InputS.
    static void Update(engine::Object& keyboard);
    // The key objects; the letter of each.
    static std::vector<engine::Object*> Keys(const engine::Object& keyboard);
    static std::u16string KeyLetter(const engine::Object& key);
};

} // namespace pelluvia
