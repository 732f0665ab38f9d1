#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// One row of picture tiles for a word, one tile per letter in the word's order (from the right
// for a word of a right-to-left script), centred horizontally on the row's object; row `inxWord` stands one
// row step under the first. Each tile's ItemAnim holds its letter (text), its local place (startPosition) and
// its scene place (targetPosition). The tiles belong to the row's object. Sizes are scene units of the row.
class WordPicRowScript final : public engine::Component
{
public:
    // Makes one tile under `row` for `letter`, at the row's origin; it must carry an ItemAnim.
    using TileFactory = std::function<engine::Object&(engine::Object& row, std::u16string_view letter)>;

    // Builds the tiles: the first row at `firstWordPosY`, rows `padding.y` + `letterHeight`
    // apart, tiles `padding.x` + `letterHeight` apart, at depth `rowPosZ`, scaled `scale`, each
    // named "pic_" + `inxWord`.
    void CreatePicLetters(const TileFactory& tile, std::u16string word, float firstWordPosY,
                          engine::Vec2 padding, float letterHeight, float rowPosZ, int inxWord, float scale);

    std::vector<engine::Object*> letterObjects;
    std::u16string m_wordText;
    float m_rowPosZ = 0.0f;
    float wordPosY = 0.0f;
    float firstLetterPosX = 0.0f;
};

} // namespace pelluvia
