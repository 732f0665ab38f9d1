#pragma once

#include "ui/text/TextLinkBase.h"

#include "engine/core/Component.h"
#include "engine/font/TextLayout.h"
#include "engine/tween/TweenHandle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Canvas;
class Text;
class TextGenerator;
} // namespace engine

namespace pelluvia
{

// The live text back end: drives the engine text on the same object (and its letter-spacing,
// shadow and outline effects) through IPelText. It rewrites the app's mark-up (U+0085 line
// break, U+E001/U+E002 ... U+E000 size passages), fits a text into its box by the largest
// size of a range, breaks words at soft hyphens and uses hair spaces as optional breaks.
//
// Units: a size s (size units) is drawn at local scale s / 60 over an engine text of the
// template's size; the engine rectangle is the box / scale, so the text covers the box
// exactly. Measures given out are multiplied back by the scale (parent units). Without an
// engine text on its object every operation does nothing and measures read 0.
class UiText final : public engine::Cloneable<UiText, TextLinkBase>
{
public:
    using TextInfoS = pelluvia::TextInfoS;

    static constexpr float _defUiFontSize = 60.0f;
    static constexpr float _defMinSize = 15.0f;

    UiText() = default;
    // Copies the state; the copy has its own layout cache and no colour tween.
    UiText(const UiText& other);
    ~UiText() override;

    void Awake() override;
    void OnDestroy() override;

    // ---- IPelText ----
    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    void SetText(std::string_view utf8) override;
    void SetUserText(std::u16string_view text) override;

    engine::Color Color() const override;
    void SetColor(const engine::Color& color) override;
    int Alignment() const override;
    void SetAlignment(int alignment) override;
    void SetSideAlignment(int alignment) override;
    bool AlignByGeometry() const override { return alignByGeometry; }
    void SetAlignByGeometry(bool value) override;
    int HorizontalOverflow() const override;
    void SetHorizontalOverflow(int value) override;
    int VerticalOverflow() const override;
    void SetVerticalOverflow(int value) override;
    engine::FontStyle FontStyle() const override;
    void SetFontStyle(engine::FontStyle style) override;
    float LineSpacing() const override;
    void SetLineSpacing(float value) override;
    bool RichText() const override;
    void SetRichText(bool value) override;
    float CharacterSpacing() const override;
    void SetCharacterSpacing(float value) override;
    bool Visible() const override;
    void SetVisible(bool value) override;
    void SetOutline(const engine::Color& color, float emShare = 0.0f) override;
    void SetShadow(const engine::Color& color, engine::Vec2 offset = engine::Vec2(0.0f)) override;
    void DoColor(const engine::Color& hideColor, float duration,
                 std::function<void()> callback = {}) override;
    void DoColorKill() override;
    void SetFont(std::string_view name) override;
    bool EnableCanvas() const override;
    void SetEnableCanvas(bool value) override;
    bool CanvasOverrideSorting() const override;
    void SetCanvasOverrideSorting(bool value) override;

    void SetTextContainerSize(engine::Vec2 size) override;
    engine::Vec2 TextContainerSize() const override { return _textContainerSize; }
    void FontSize(float size) override;
    void FontSize(float max, float min) override;
    float GetFontSize() const override { return _fontSize; }
    float FontSizeUsedForBestFit() const override { return _fontSize; }
    PelTextBase::TextFitMode FitMode() const override { return fitMode; }
    void SetFitMode(PelTextBase::TextFitMode mode) override { fitMode = mode; }
    engine::Vec2 Pivot() const override;
    void SetPivot(engine::Vec2 pivot) override;
    float PreferredWidth() override;
    float PreferredHeight() override;
    // The widest line as wrapped and shown, where PreferredWidth is the text's unwrapped width.
    float RenderedWidth() override;
    float RenderedHeight() override { return PreferredHeight(); }
    void Init(engine::Vec2 textContainerSize, float fontSize, const engine::Color& color,
              std::u16string_view text, int alignment = 4, engine::Vec2 pivot = engine::Vec2(0.0f)) override;
    void Init(engine::Vec2 textContainerSize, float fontSizeMin, float fontSizeMax,
              const engine::Color& color, std::u16string_view text, int alignment = 4,
              engine::Vec2 pivot = engine::Vec2(0.0f)) override;

    void ForceMeshUpdate() override;
    const TextInfoS& TextInfo() const override { return textInfo; }
    void SetCharsInfo() override;
    TextBox GetPhraseBounds(int firstCharacterIndex, int lastCharacterIndex) override;
    TextBox GetPhraseBoundsFromVertex(int firstCharacterIndex, int lastCharacterIndex) override;
    TextBox GetWordBounds(int) override { return {}; }
    engine::Vec3 GetCharPosition(int charIndex) override;
    bool IsRightToLeftAt(int charIndex) override;
    std::u16string GetParsedText() const override;
    std::u16string SetHyphenedText() override;
    std::u16string GetHyphenedText() const override { return Text(); }
    engine::Vec2 GetPreferredValues(std::u16string_view textStr) override;
    engine::BoxCollider* AddBoxCollider() override;

    engine::Object& Object() const override { return GetObject(); }

    // ---- beyond the interface ----
    // The font scale (size / 60) of the current layout.
    float FontScale() const { return _fontScale; }
    bool IsAutoSizing() const { return _enableAutoSizing; }
    // The last text set after the mark-up rewriting, before fitting and hyphenation.
    const std::u16string& TextBeforeFit() const { return textTmpPre; }
    // Layout passes run so far (each text put into the engine text, each fit).
    int LayoutPasses() const { return layoutPasses; }

    // The soft-hyphen pass: the text x laid out in box (engine units), each word that the
    // layout splits over two lines broken after its last soft hyphen, the soft hyphen of every
    // other word removed.
    std::u16string ProcessSoftHyphens(const std::u16string& x, engine::Vec2 box);
    // The hair-space pass over candidate c (hair spaces already spaces) at the hair-space
    // positions of the text before fitting.
    std::u16string ProcessHairSpaces(std::u16string c, engine::Vec2 box, const std::vector<int>& positions);

private:
    engine::Text* TextUI() const;
    engine::TextGenerator& Generator();
    engine::TextSettings SettingsFor(engine::Vec2 box) const;
    const engine::TextLayout& LayoutOf(std::u16string_view text, engine::Vec2 box);
    float PreferredHeightOf(std::u16string_view text, engine::Vec2 box);
    float PreferredWidthOf(std::u16string_view text, engine::Vec2 box);
    float LongestWordWidth(std::u16string_view text, engine::Vec2 box);
    engine::Vec2 EngineBox() const;
    bool BoxIsZero() const;

    void Fit();
    void ApplyScale(float scale);
    // Puts the displayed text into the engine text (size tags of a user text clamped to the box).
    void Display(std::u16string text);

    TextInfoS textInfo;
    char16_t charSoftHyphen = u'\u00AD';
    float _fontScale = 1.0f;
    engine::TweenHandle DoColorTw;
    bool _enableAutoSizing = false;
    float _fontSize = 1.0f;
    float _fontSizePrev = 1.0f;
    float _fitMaxSize = 60.0f;
    float _fitMinSize = 0.0f;
    engine::Vec2 _textContainerSize{0.0f};
    engine::Vec2 _textContainerSizePrev{0.0f};
    bool isProcessSoftHyphen = false;
    std::u16string textTmpPre;
    bool _enableAutoSizingPrev = false;
    PelTextBase::TextFitMode fitMode = PelTextBase::TextFitMode::Default;
    bool alignByGeometry = false;
    // Set by SetUserText: should rich text be switched on again, size tags stay within the box.
    bool userText = false;
    int layoutPasses = 0;

    std::unique_ptr<engine::TextGenerator> generator;
};

} // namespace pelluvia
