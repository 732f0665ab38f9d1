#pragma once

#include "engine/core/Math.h"
#include <memory>

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class IPelText;

// The tiles of the letter and word screens: a face sprite from a sprite collection with a text
// on it, a box collider the size of the face and an ItemAnim holding the tile's text. Sizes are
// scene units; the objects belong to their parent.
class LetterTiles final
{
public:
    LetterTiles() = delete;

    struct Look
    {
        std::string_view collection = "FrameCollection";
        std::string_view sprite = "WoodenCube128";
        engine::Color face{1.0f, 1.0f, 1.0f, 1.0f};
        engine::Color text{0.43f, 0.19f, 0.0f, 1.0f};
    };

    // A tile `name` under parent at local (0, 0, 0): the face child "faceSpr" of `size`, its text
    // "tMesh" fitted into 0.85 of the face (one letter shown standing alone, in its isolated
    // form; an Arabic text centred on its ink), the collider and the ItemAnim (text = `text`).
    static engine::Object& Create(engine::Object& parent, std::string name, std::u16string_view text,
                                  engine::Vec2 size, const Look& look);
    // A word tile `height` high and as wide as its text at `fontSize` plus twice `margin`.
    static engine::Object& CreateWord(engine::Object& parent, std::string name, std::u16string_view text,
                                      float height, float fontSize, float margin, const Look& look);
    // A picture tile: a textured quad of `size` (keeping the picture's aspect inside it) over a
    // white frame, with a collider and an ItemAnim (text = `text`). A null texture gives the
    // frame with the text on it.
    static engine::Object& CreatePicture(engine::Object& parent, std::string name, std::u16string_view text,
                                         const std::shared_ptr<engine::Texture>& texture, engine::Vec2 size);
    // The tile's text object, or null.
    static IPelText* Text(const engine::Object& tile);
    // Sets the face's and the text's colours (a fully clear colour leaves that one unchanged).
    static void Paint(engine::Object& tile, const engine::Color& face, const engine::Color& text);
    // A rim round the face: a child "rimSpr" of the face, behind it, of the face's sprite and
    // `width` scene units wider on every side, so a pale tile reads on a pale ground. It follows
    // the face when the face is lifted or flipped; nothing happens without a face.
    static void AddRim(engine::Object& tile, const engine::Color& color, float width);
    // Gives the face `size` scene units; a rim keeps its width round it. Nothing happens
    // without a face.
    static void SizeFace(engine::Object& tile, engine::Vec2 size);
    // The face's size in its own units, (0, 0) without a face.
    static engine::Vec2 FaceSize(const engine::Object& tile);
    // Whether the scene point lies inside the tile's collider in x and y (its scale applied).
    static bool Contains(const engine::Object& tile, engine::Vec3 scenePoint);
    // A flip about the horizontal axis in `seconds`: the tile folds to a line, takes the colours
    // and unfolds.
    static void Flip(engine::Object& tile, const engine::Color& face, const engine::Color& text,
                     float seconds);
    // The x sign of a row of tiles that reads as `text`: 1 where the text runs left to right,
    // -1 where it runs right to left (Arabic), so the row's first tile stands rightmost.
    static float ReadingSide(std::u16string_view text);
};

} // namespace pelluvia
