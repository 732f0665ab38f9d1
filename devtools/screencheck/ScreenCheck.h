#pragma once

#include "devtools/screencheck/ScreenFinding.h"

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Object;
class Texture;
class World;
} // namespace engine

namespace pelluvia
{

// The screen checks of one frame: what the world's renderer drew last (Renderer::DrawOrder)
// against the frame read back from the screen, as a child would see it. Each visible text and
// tappable of the screen's cameras is checked for:
// - legibility: its colour against the median of the frame's pixels in its rectangle that its
//   glyphs do not cover has a contrast of at least 4.5:1, or 3:1 from 24 px (its own outline
//   or shadow counts as its background where it has one at least 2 px and a twelfth of its em
//   wide: a thinner rim does not carry the letters off the plate under them);
// - size: a text's em at least 14 px, a tappable at least 40 x 40 px, as it takes taps and,
//   unless its tap area spans half the window (a list's row, a panel), as it is drawn (its
//   largest drawing that is not text; its texts when it draws nothing else);
// - overlap: two texts that are not parent and child share at most 10 % of the smaller; a text
//   or tappable has at most a quarter of it drawn over by an unrelated object drawn later (for
//   a text, where its colour no longer shows in its glyphs; for a tappable, by texts and other
//   tappables); one hidden whole is not seen at all and not told;
// - off screen: at most 5 % of it outside the window or under a covered area (the bottom bar);
// - order: nothing of a screen that is hidden or behind shows in the frame;
// - blank (given the screen's content): at least 1 % of the screen's 8 px squares (its work
//   area when given, else the window less the covered areas, and less what is ignored) hold an
//   edge, a change of more than 24/255 in a channel: less is one plain colour or a smooth
//   gradient;
// - picture: each picture named in `pictures` is drawn by some renderer this frame;
// - layout: the box of what the content draws in its work area (backgrounds over nine tenths
//   of it aside) fills at least half of the work area, and does not touch one of its edges
//   while a quarter of the area lies empty towards the opposite one.
// Pixel sizes are for a frame whose shorter side is `referenceHeight` and scale with it.
// Everything happens on the calling (main) thread, after the frame was drawn (a routine after
// EndOfFrame); Run changes nothing.
class ScreenCheck final
{
public:
    struct Options
    {
        float referenceHeight = 720.0f;
        // Screens that are hidden or behind: nothing of them may show.
        std::vector<const engine::Object*> behind;
        // Drawn over the screen by design and not part of it (the pointing hand, developer
        // overlays): neither checked nor counted as drawing over anything.
        std::vector<const engine::Object*> ignored;
        // Screen areas that count as outside the window, in pixels, and objects whose drawing
        // covers the screen that way (the bottom bar: the box of everything it draws counts);
        // the owners themselves are not checked against these areas.
        std::vector<engine::Rect> covered;
        std::vector<const engine::Object*> coveredOwners;
        // What a finger can tap; without it, an active object with an enabled collider.
        std::function<bool(const engine::Object&)> isTappable;
        // Scrolled content: it may pass the window's edges and the covered areas.
        std::vector<const engine::Object*> scrolling;
        // The pictures the lesson names for the screen, by file name ("boat.png"), matched
        // against the names of the textures drawn (a decoded picture is named by its path).
        std::vector<std::string> pictures;
        // The screen's own content (a task's object, the home screen) and its work area, whose
        // enabled colliders give the area's box: with the content, the blank check (of the work
        // area alone when given); with both, the layout check.
        const engine::Object* content = nullptr;
        const engine::Object* workArea = nullptr;
    };

    static constexpr float minContrast = 4.5f;
    static constexpr float minContrastLarge = 3.0f;
    static constexpr float largeTextPx = 24.0f;
    static constexpr float minTextPx = 14.0f;
    static constexpr float minTappablePx = 40.0f;
    static constexpr float maxTextOverlap = 0.10f;
    static constexpr float maxHidden = 0.25f;
    // From this share on an object is hidden whole (behind something by design).
    static constexpr float hiddenWhole = 0.95f;
    static constexpr float maxOutside = 0.05f;
    // Share of a hidden screen's drawing that may show (antialiased edges).
    static constexpr float maxBehindShowing = 0.02f;
    // Side of the squares in which areas are counted, in pixels.
    static constexpr int cell = 4;
    // An outline or shadow is the text's background from this width (pixels at the reference
    // height, and this share of the em).
    static constexpr float minRimPx = 2.0f;
    static constexpr float minRimShare = 1.0f / 12.0f;
    // The blank check's squares (pixels), the change in a channel that makes an edge, and the
    // share of squares with one below which a screen is blank.
    static constexpr int blankCell = 8;
    static constexpr float edgeStep = 24.0f / 255.0f;
    static constexpr float minBusyShare = 0.01f;
    // The layout check: the least share of the work area the content's box fills, the gap
    // (share of the side) that still touches an edge, and the empty share towards the other.
    static constexpr float minLayoutFill = 0.5f;
    static constexpr float edgeTouch = 0.02f;
    static constexpr float emptyOpposite = 0.25f;

    // `frame` is the frame the renderer drew last, RGBA rows bottom-up, the screen's size.
    static std::vector<ScreenFinding> Run(engine::World& world, const engine::Texture& frame,
                                          const Options& options);
    // The pictures of `options.pictures` drawn this frame as the picture check counts them, in a
    // window of `width` x `height` pixels (the other options as for Run): without the frame's
    // pixels, so cheap enough to ask between the checks.
    static std::vector<std::string> PicturesDrawn(engine::World& world, int width, int height,
                                                  const Options& options);
    // "Root/Panel/Title", the same in every run: a name made from a chat record's id (a
    // message's row "Message_" + id and its bubble, named by the id) names the record by its
    // place in creation order among its row's siblings instead ("Message_#3/#3/Text").
    static std::string PathOf(const engine::Object& object);
};

} // namespace pelluvia
