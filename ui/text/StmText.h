/*
 * Accepts the whole text interface while keeping, beyond the base's link settings, little more
 * than a box, a fitting range, a fit mode and the text it was given. Many setters have empty
 * bodies and their getters return constants, so a value written through them does not read back.
 * Both SetText forms end in the base class's link processing, which looks for an opening brace in
 * Text(); as that is always empty, HasTextLinks() stays false. A caller that needs the given text
 * has to use StoredText().
 */
#pragma once

#include "ui/text/TextLinkBase.h"

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

#include <string>

namespace pelluvia
{

// The dormant second text back end, chosen by the factory only when UTextCreate::IsSTM() (never
// in the app). It stores what it is given, lays nothing out and draws nothing: reads give fixed
// values (text empty, sizes and spacing 1, alignment 4, overflow 1, colour transparent black).
class StmText final : public engine::Cloneable<StmText, TextLinkBase>
{
public:
    // _fontSize starts here and no method changes it, so GetFontSize() and
    // FontSizeUsedForBestFit() report 50 throughout, even after a range of 20 to 30 is set.
    static constexpr float _defUiFontSize = 50.0f;
    static constexpr float _defMinSize = 15.0f;

    void Awake() override { charSoftHyphen = u'\u00AD'; }

    std::u16string Text() const override { return {}; }
    void SetText(std::u16string_view text) override;
    void SetText(std::string_view utf8) override;
    void SetUserText(std::u16string_view text) override { SetText(text); }

    // The tween of DoColor reads its start colour here too, so it begins from clear black whatever
    // colour was set.
    engine::Color Color() const override { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    void SetColor(const engine::Color&) override {}
    int Alignment() const override { return 4; }
    void SetAlignment(int) override {}
    void SetSideAlignment(int) override {}
    bool AlignByGeometry() const override { return false; }
    void SetAlignByGeometry(bool) override {}
    int HorizontalOverflow() const override { return 1; }
    void SetHorizontalOverflow(int) override {}
    int VerticalOverflow() const override { return 1; }
    void SetVerticalOverflow(int) override {}
    engine::FontStyle FontStyle() const override { return engine::FontStyle::Normal; }
    void SetFontStyle(engine::FontStyle) override {}
    float LineSpacing() const override { return 1.0f; }
    void SetLineSpacing(float) override {}
    bool RichText() const override { return true; }
    void SetRichText(bool) override {}
    float CharacterSpacing() const override { return 1.0f; }
    void SetCharacterSpacing(float) override {}
    bool Visible() const override { return true; }
    void SetVisible(bool) override {}
    void SetOutline(const engine::Color&, float = 0.0f) override {}
    void SetShadow(const engine::Color&, engine::Vec2 = engine::Vec2(0.0f)) override {}
    // A tween that changes nothing over duration and calls callback at completion.
    void DoColor(const engine::Color& hideColor, float duration,
                 std::function<void()> callback = {}) override;
    void DoColorKill() override { doColorTw.Kill(); }
    void SetFont(std::string_view) override {}
    bool EnableCanvas() const override { return false; }
    void SetEnableCanvas(bool) override {}
    bool CanvasOverrideSorting() const override { return false; }
    void SetCanvasOverrideSorting(bool) override {}

    // Stores size x 0.9 (nothing is laid out).
    void SetTextContainerSize(engine::Vec2 size) override;
    // Undoes the factor applied on storing: a box 200 wide is held as 180 and read back as 200, up
    // to float rounding.
    engine::Vec2 TextContainerSize() const override { return _textContainerSize / 0.9f; }
    // Ignored entirely: the size is dropped, and fitting, once switched on by the two-argument
    // form, stays on.
    void FontSize(float) override {}
    void FontSize(float max, float min) override;
    float GetFontSize() const override { return _fontSize; }
    float FontSizeUsedForBestFit() const override { return _fontSize; }
    PelTextBase::TextFitMode FitMode() const override { return fitMode; }
    void SetFitMode(PelTextBase::TextFitMode mode) override { fitMode = mode; }
    engine::Vec2 Pivot() const override { return engine::Vec2(0.0f); }
    void SetPivot(engine::Vec2) override {}
    float PreferredWidth() override { return 1.0f; }
    float PreferredHeight() override { return 1.0f; }
    float RenderedWidth() override { return 1.0f; }
    float RenderedHeight() override { return 1.0f; }
    // Box only.
    void Init(engine::Vec2 textContainerSize, float, const engine::Color&, std::u16string_view, int = 4,
              engine::Vec2 = engine::Vec2(0.0f)) override;
    // Box, range, text.
    void Init(engine::Vec2 textContainerSize, float fontSizeMin, float fontSizeMax, const engine::Color&,
              std::u16string_view text, int = 4, engine::Vec2 = engine::Vec2(0.0f)) override;

    void ForceMeshUpdate() override {}
    // Refers to a member, so it is valid only as long as the component lives; SetCharsInfo() fills
    // nothing, so the table stays empty with a characterCount of 0.
    const TextInfoS& TextInfo() const override { return textInfo; }
    void SetCharsInfo() override {}
    // A default TextBox, for which IsEmpty() is true; callers can use that test to tell that
    // nothing was measured.
    TextBox GetPhraseBounds(int, int) override { return {}; }
    TextBox GetPhraseBoundsFromVertex(int, int) override { return {}; }
    TextBox GetWordBounds(int) override { return {}; }
    engine::Vec3 GetCharPosition(int) override { return engine::Vec3(0.0f); }
    bool IsRightToLeftAt(int) override { return false; }
    std::u16string GetParsedText() const override { return {}; }
    std::u16string SetHyphenedText() override { return {}; }
    std::u16string GetHyphenedText() const override { return {}; }
    // Zero, unlike PreferredWidth() and PreferredHeight(), which give 1; code must not expect the
    // two routes to agree.
    engine::Vec2 GetPreferredValues(std::u16string_view) override { return engine::Vec2(0.0f); }
    // Not available: there is no laid-out object to carry a collider.
    engine::BoxCollider* AddBoxCollider() override { return nullptr; }

    engine::Object& Object() const override { return GetObject(); }

    // The fitting range and the line rule, stored only.
    float fontSizeMax() const { return _fitMaxSize; }
    // Moves one end of the range without switching fitting on and without checking it against the
    // other end; FontSize(max, min) sets both ends and the flag.
    void SetFontSizeMax(float value) { _fitMaxSize = value; }
    float fontSizeMin() const { return _fitMinSize; }
    void SetFontSizeMin(float value) { _fitMinSize = value; }
    bool FitEachLine() const { return fitEachLine; }
    void SetFitEachLine(bool value) { fitEachLine = value; }
    // The text as stored by the last set (not given out by Text()).
    const std::u16string& StoredText() const { return textTmpPre; }

private:
    TextInfoS textInfo;
    char16_t charSoftHyphen = u'\u00AD';
    PelTextBase::TextFitMode fitMode = PelTextBase::TextFitMode::Default;
    engine::TweenHandle doColorTw;
    // Set by the two-argument FontSize and not cleared again; while it is false,
    // SetTextContainerSize leaves _textContainerSizePrev alone.
    bool _enableAutoSizing = false;
    float _fontSize = _defUiFontSize;
    float _fontSizePrev = _defUiFontSize;
    float _fitMaxSize = _defUiFontSize;
    float _fitMinSize = _defMinSize;
    engine::Vec2 _textContainerSize{0.0f};
    engine::Vec2 _textContainerSizePrev{0.0f};
    // An owned copy rather than a view, because the UTF-8 SetText hands over a conversion made
    // within its own call.
    std::u16string textTmpPre;
    bool fitEachLine = false;
};

} // namespace pelluvia
