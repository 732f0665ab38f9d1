#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace pelluvia
{

class IPelText;
class PelSprite;

// The state of LetterZoom: the one bubble and its parts.
struct LetterZoomState
{
    engine::Vec2 size{0.0f};
    engine::Handle<engine::Object> oZoomLens;
    // The bubble's text lives on its own child object, so a handle to that object stands for it.
    engine::Handle<engine::Object> pelTextObject;
    engine::Handle<PelSprite> image;
};

// The enlarged-letter bubble that keyboards and letter grids show above the letter under the
// finger: one bubble (a white speech-bubble picture in a rim of the theme's red, with a text),
// made once under a parent and shown, moved and filled per press. Every member does nothing without a bubble.
// Scene units; main thread only.
class LetterZoom final
{
    static inline LetterZoomState state;

public:
    LetterZoom() = delete;

    // The width of the bubble's rim "rim" as a share of its side.
    static constexpr float rimShare = 0.06f;

    // Makes the bubble "LetterZoom" under parentTrf when there is none (H / 9.6 square in an
    // red rim, a text of fixed size 50, drawn above the scene), then hides it in any case.
    static void CreateGObj(engine::Object* parentTrf);
    static void DestroyInstance();
    // The bubble's size (scene units) without its rim, zero before the first CreateGObj: the
    // drawn bubble with its rim is (1 + 2 * rimShare) times as wide and high.
    static engine::Vec2 size() { return state.size; }
    static std::u16string text();
    static void SetText(std::u16string_view value);
    // World position; (0, 0, 0) without a bubble.
    static engine::Vec3 Position();
    static void SetPosition(engine::Vec3 value);
    static void SetAsLastSibling();
    // A brightened, opaque version of the letter's colour, with a black text: the rim behind
    // shows only at the bubble's edge.
    static void setBgdColor(const engine::Color& color);
    static void Activate();
    static void Deactivate();
    static bool IsActive();

    static void ResetForTests() { state = LetterZoomState(); }

private:
    static IPelText* Text();
};

} // namespace pelluvia
