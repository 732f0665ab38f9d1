#pragma once

#include "ui/text/TextBox.h"
#include "content/tasks/PelTextBase.h"
#include "ui/text/TextInfoS.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/font/TextSettings.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine
{
class BoxCollider;
class Component;
class Object;
} // namespace engine

namespace pelluvia
{

// The app's one text interface; every screen shows texts through it, whatever the back end.
//
// Units: font sizes are size units in which 60 is the template's own glyph size (a text of
// size s is drawn at local scale s / 60); boxes, preferred and rendered sizes and bounds are in
// the parent's units unless a function says otherwise. Character indices are UTF-16 units of the
// displayed text, tags included. Main thread only; the object belongs to its parent.
class IPelText
{
public:
    virtual ~IPelText() = default;

    // ---- text ----
    // The displayed text (after the character rewriting, fitting and hyphenation).
    virtual std::u16string Text() const = 0;
    // Runs the text pipeline (rewriting of the app's mark-up, fitting, soft hyphens, links).
    virtual void SetText(std::u16string_view text) = 0;
    virtual void SetText(std::string_view utf8) = 0;
    // A text typed or sent by a user or a peer (names, chat, typed answers): shown with rich
    // text and link mark-up off from now on, so it can neither resize itself nor forge links;
    // should rich text be switched on again, its size tags are clamped to the box height.
    virtual void SetUserText(std::u16string_view text) = 0;

    // ---- appearance ----
    virtual engine::Color Color() const = 0;
    virtual void SetColor(const engine::Color& color) = 0;
    // 0..8: upper left, upper centre, upper right, middle left .. lower right.
    static constexpr int alignUpperLeft = 0;
    static constexpr int alignUpperCenter = 1;
    static constexpr int alignMiddleLeft = 3;
    static constexpr int alignMiddleCenter = 4;
    static constexpr int alignMiddleRight = 5;
    static constexpr int alignLowerCenter = 7;
    static constexpr int alignLowerRight = 8;
    virtual int Alignment() const = 0;
    // A left alignment is the start of the text's script: the right side of a right-to-left
    // paragraph (centre and right stay where they are).
    virtual void SetAlignment(int alignment) = 0;
    // The same alignments taken as sides of the box in every script: left stays at the left in
    // a right-to-left paragraph too (a text that leans towards a neighbour). SetAlignment goes
    // back to the script's start.
    virtual void SetSideAlignment(int alignment) = 0;
    // Align by geometry: a middle-aligned text of right-to-left letters (Arabic) is centred on
    // its ink rather than its font's line box, so a lone letter does not sit low in its tile;
    // other texts are placed as without it. Off by default.
    virtual bool AlignByGeometry() const = 0;
    virtual void SetAlignByGeometry(bool value) = 0;
    // 0 wrap, 1 overflow.
    virtual int HorizontalOverflow() const = 0;
    virtual void SetHorizontalOverflow(int value) = 0;
    // 0 truncate, 1 overflow.
    virtual int VerticalOverflow() const = 0;
    virtual void SetVerticalOverflow(int value) = 0;
    virtual engine::FontStyle FontStyle() const = 0;
    virtual void SetFontStyle(engine::FontStyle style) = 0;
    virtual float LineSpacing() const = 0;
    virtual void SetLineSpacing(float value) = 0;
    virtual bool RichText() const = 0;
    virtual void SetRichText(bool value) = 0;
    // Letter spacing of the letter-spacing effect; 0 (and set ignored) without that effect.
    virtual float CharacterSpacing() const = 0;
    virtual void SetCharacterSpacing(float value) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool value) = 0;
    // Switch the outline or shadow effect on with this colour; a zero offset keeps the
    // template's shadow distance; an emShare above zero makes the outline that share of the em
    // wide, else it keeps the template's width. A fully clear outline colour switches the
    // outline off (it would draw nothing); nothing switches the shadow off.
    virtual void SetOutline(const engine::Color& color, float emShare = 0.0f) = 0;
    // The em share of an outline a light text is read by: a little over a twelfth of the em,
    // and at least 2 units on a text of fontSize units.
    static float ReadableRimShare(float fontSize)
    {
        return std::max(1.0f / 11.0f, 2.0f / std::max(fontSize, 1.0f));
    }
    // The lowest and highest ink of a text (its outline included) in its parent's units, as
    // drawn now; none for a text without ink or without a drawn text.
    static std::optional<std::pair<float, float>> InkSpan(const IPelText& text);
    // The leftmost and rightmost ink the same way.
    static std::optional<std::pair<float, float>> InkSpanAcross(const IPelText& text);
    virtual void SetShadow(const engine::Color& color, engine::Vec2 offset = engine::Vec2(0.0f)) = 0;
    // Tweens the colour to hideColor over duration seconds (callback at completion); the tween
    // is kept for DoColorKill, which stops it where it is without the callback.
    virtual void DoColor(const engine::Color& hideColor, float duration,
                         std::function<void()> callback = {}) = 0;
    virtual void DoColorKill() = 0;
    // The engine's built-in font of that file name; an unknown name leaves the text fontless.
    virtual void SetFont(std::string_view name) = 0;
    virtual bool EnableCanvas() const = 0;
    virtual void SetEnableCanvas(bool value) = 0;
    virtual bool CanvasOverrideSorting() const = 0;
    virtual void SetCanvasOverrideSorting(bool value) = 0;

    // ---- size and box ----
    // The layout box (parent units).
    virtual void SetTextContainerSize(engine::Vec2 size) = 0;
    virtual engine::Vec2 TextContainerSize() const = 0;
    // One fixed size (size units); not above 0 only turns fitting off.
    virtual void FontSize(float size) = 0;
    // Fitting between max and min (size units); ignored unless 0 < min < max.
    virtual void FontSize(float max, float min) = 0;
    // The fixed size, or the size of the last fit (size units).
    virtual float GetFontSize() const = 0;
    virtual float FontSizeUsedForBestFit() const = 0;
    virtual PelTextBase::TextFitMode FitMode() const = 0;
    virtual void SetFitMode(PelTextBase::TextFitMode mode) = 0;
    // The point of the box (0..1 from its lower-left corner) at the object's origin.
    virtual engine::Vec2 Pivot() const = 0;
    virtual void SetPivot(engine::Vec2 pivot) = 0;
    virtual float PreferredWidth() = 0;
    virtual float PreferredHeight() = 0;
    virtual float RenderedWidth() = 0;
    virtual float RenderedHeight() = 0;
    // Box, fixed size, colour, alignment, pivot, then text.
    virtual void Init(engine::Vec2 textContainerSize, float fontSize, const engine::Color& color,
                      std::u16string_view text, int alignment = 4,
                      engine::Vec2 pivot = engine::Vec2(0.0f)) = 0;
    // Box, fitting range, colour, alignment, pivot, then text (minimum before maximum).
    virtual void Init(engine::Vec2 textContainerSize, float fontSizeMin, float fontSizeMax,
                      const engine::Color& color, std::u16string_view text, int alignment = 4,
                      engine::Vec2 pivot = engine::Vec2(0.0f)) = 0;

    // ---- geometry ----
    virtual void ForceMeshUpdate() = 0;
    virtual const TextInfoS& TextInfo() const = 0;
    virtual void SetCharsInfo() = 0;
    // Box of the characters first..last, parent units; empty (with a warning for an index out
    // of range) when it cannot be measured.
    virtual TextBox GetPhraseBounds(int firstCharacterIndex, int lastCharacterIndex) = 0;
    // Box of the glyphs of first and last in the text's own unscaled units.
    virtual TextBox GetPhraseBoundsFromVertex(int firstCharacterIndex, int lastCharacterIndex) = 0;
    virtual TextBox GetWordBounds(int wordIdx) = 0;
    virtual engine::Vec3 GetCharPosition(int charIndex) = 0;
    // Whether the character at charIndex (a unit of the displayed text) is set right to left, as
    // Arabic is: reading, and a caret placed after it, go to the left of its box. False for an
    // index out of range.
    virtual bool IsRightToLeftAt(int charIndex) = 0;
    // The displayed text with every tag removed.
    virtual std::u16string GetParsedText() const = 0;
    // The displayed text with a line feed at every automatic line break (the text is kept).
    virtual std::u16string SetHyphenedText() = 0;
    virtual std::u16string GetHyphenedText() const = 0;
    // Preferred (width, height) of textStr in the text's rectangle, parent units.
    virtual engine::Vec2 GetPreferredValues(std::u16string_view textStr) = 0;
    // The object's 3D box collider (added when missing) sized to the text, unscaled units.
    virtual engine::BoxCollider* AddBoxCollider() = 0;

    // ---- links in curly braces ----
    virtual std::string TextLinkColor() const = 0;
    // A missing or empty value is ignored.
    virtual void SetTextLinkColor(std::string_view hex) = 0;
    virtual bool ForceNotCreateTextLink() const = 0;
    virtual void SetForceNotCreateTextLink(bool value) = 0;
    virtual bool NotBoxColliderForAllTextOnTextLink() const = 0;
    virtual void SetNotBoxColliderForAllTextOnTextLink(bool value) = 0;

    // ---- object ----
    virtual engine::Object& Object() const = 0;
    virtual engine::Object& GameObj() const { return Object(); }
    virtual engine::Object& Transf() const { return Object(); }
    virtual engine::Object& RectTransform() const { return Object(); }

    // ---- lookups ----
    // The object's text component; null for no object (or a destroyed one) and for an object
    // without a text.
    static IPelText* Of(const engine::Object* object);
    static IPelText* Of(const engine::Handle<engine::Object>& object);
    // The component itself as a text; null for no component and for one that is no text.
    static IPelText* OfComponent(const engine::Handle<engine::Component>& component);
    // The text of root's descendant named `name` at any depth (the first found depth first);
    // null when there is none or it has no text.
    static IPelText* FindIn(const engine::Object& root, std::string_view name);
};

} // namespace pelluvia
