/*
 * Shows a text through the engine's Text component at a fixed layout font size and gets the wanted
 * size by scaling the object. Callers give box and font size in the parent's units; the layout
 * works in engine units, which are parent units divided by _fontScale. SetText rewrites the
 * mark-up, then Fit searches for a size, or soft hyphens are resolved for a fixed one, and Display
 * hands over the result before links are built. Trial layouts come from a generator of its own, so
 * that measuring leaves the drawn text alone. Scale, engine box and shown text depend on each
 * other and have to change together.
 */
#include "ui/text/UiText.h"

#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "ui/text/LetterSpacing.h"
#include "ui/text/TextMarkup.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextGenerator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Canvas.h"
#include "engine/render/Text.h"
#include "engine/render/TextSystem.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pelluvia
{
namespace
{
// Compared with squared lengths, so anything shorter than 0.00001 units counts as zero.
constexpr float zeroLengthSquared = 1e-10f;

bool IsZero(engine::Vec2 v)
{
    return v.x * v.x + v.y * v.y < zeroLengthSquared;
}

// Zero counts as positive, so an axis scaled to 0 gets a usable scale again in ApplyScale.
float SignOf(float axis)
{
    return axis < 0.0f ? -1.0f : 1.0f;
}
} // namespace

// Each field to be carried over is named here, so a new one has to be added to the list or a copy
// starts with its default. The generator and the colour tween are left out: a copy makes its own
// generator on first use and does not control the original's tween.
UiText::UiText(const UiText& other)
    : Cloneable(other), textInfo(other.textInfo), charSoftHyphen(other.charSoftHyphen),
      _fontScale(other._fontScale), _enableAutoSizing(other._enableAutoSizing), _fontSize(other._fontSize),
      _fontSizePrev(other._fontSizePrev), _fitMaxSize(other._fitMaxSize), _fitMinSize(other._fitMinSize),
      _textContainerSize(other._textContainerSize), _textContainerSizePrev(other._textContainerSizePrev),
      isProcessSoftHyphen(other.isProcessSoftHyphen), textTmpPre(other.textTmpPre),
      _enableAutoSizingPrev(other._enableAutoSizingPrev), fitMode(other.fitMode),
      alignByGeometry(other.alignByGeometry), userText(other.userText)
{
}

// Defined here, where TextGenerator is a complete type, as deleting the generator through its
// unique_ptr requires.
UiText::~UiText() = default;

void UiText::Awake()
{
    // A copy made by Instantiate arrives with the original's state and keeps it.
    if (_fontSize == 1.0f && _fontSizePrev == 1.0f)
    {
        _fontSize = _defUiFontSize;
        _fontSizePrev = _defUiFontSize;
    }
    charSoftHyphen = TextUtils::charSoftHyphen;
    // Before the app has chosen a font the line spacing reads 0; the template's 1 stands then.
    const float chosen = PelluviaController::defaultFontLineSpacing();
    // The shown line spacing is 0.85 of the chosen one: 1.2 becomes 1.02, and an unset 0 becomes
    // 0.85.
    if (engine::Text* text = TextUI()) text->settings.lineSpacing = (chosen > 0.0f ? chosen : 1.0f) * 0.85f;
}

void UiText::OnDestroy()
{
    // Kills by target and not through DoColorTw, because tweens that DoColor has replaced may
    // still be running on this text.
    if (engine::Text* text = TextUI()) GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*text);
}

// Looked up on each call, and null when the object has no engine text. The public methods check
// for that; SettingsFor and the measuring helpers built on it rely on their caller having done so.
engine::Text* UiText::TextUI() const
{
    return GetObject().GetComponent<engine::Text>();
}

// Made on first use, so a text that never needs measuring has no generator.
engine::TextGenerator& UiText::Generator()
{
    if (!generator)
        generator = std::make_unique<engine::TextGenerator>(
            GetWorld().GetOrAddSystem<engine::TextSystem>().Library());
    return *generator;
}

// Works on a copy, so trying another box leaves the settings of the drawn text as they are.
engine::TextSettings UiText::SettingsFor(engine::Vec2 box) const
{
    engine::TextSettings settings = TextUI()->settings;
    settings.width = box.x;
    settings.height = box.y;
    return settings;
}

// The result is a reference handed on from the generator; take what is needed from it before
// asking for the next layout.
const engine::TextLayout& UiText::LayoutOf(std::u16string_view text, engine::Vec2 box)
{
    return Generator().Generate(text, SettingsFor(box));
}

float UiText::PreferredHeightOf(std::u16string_view text, engine::Vec2 box)
{
    return LayoutOf(text, box).preferredHeight;
}

float UiText::PreferredWidthOf(std::u16string_view text, engine::Vec2 box)
{
    return LayoutOf(text, box).preferredWidth;
}

float UiText::LongestWordWidth(std::u16string_view text, engine::Vec2 box)
{
    // Ten times as wide so that the word stays on one line.
    return PreferredWidthOf(TextUtils::GetLongestWordFromString(text), {box.x * 10.0f, box.y});
}

// The box in layout units: at scale 0.5 a container of 300 by 100 is laid out as 600 by 200 and
// shrinks back to its size on screen. The scale must not be 0.
engine::Vec2 UiText::EngineBox() const
{
    return _textContainerSize / _fontScale;
}

// A zero container means that no box has been given; fitting and soft hyphens then wait. A box
// with just one side set counts as given.
bool UiText::BoxIsZero() const
{
    return IsZero(_textContainerSize);
}

// ---- text ----

std::u16string UiText::Text() const
{
    const engine::Text* text = TextUI();
    return text ? text->GetText() : std::u16string();
}

void UiText::SetText(std::string_view utf8)
{
    SetText(std::u16string_view(engine::Utf::ToUtf16(utf8)));
}

// The flags have to be set before SetText, which lays the text out and builds links in the same
// call.
void UiText::SetUserText(std::u16string_view value)
{
    userText = true;
    SetRichText(false);
    SetForceNotCreateTextLink(true);
    SetText(value);
}

void UiText::SetText(std::u16string_view value)
{
    if (!TextUI()) return;
    // Skips repeated work for the same text. The comparison is with the rewritten text, so a value
    // that contains mark-up characters is always processed again, and so is any value after
    // auto-sizing was switched.
    if (value == textTmpPre && _enableAutoSizing == _enableAutoSizingPrev) return;
    _enableAutoSizingPrev = _enableAutoSizing;
    if (_enableAutoSizing) SetHorizontalOverflow(0);
    // Decided per text and read by Fit and ProcessHairSpaces, so it has to be set before the
    // layout below.
    isProcessSoftHyphen = value.find(TextUtils::charSoftHyphen) != std::u16string_view::npos;
    textTmpPre = TextMarkup::RewriteContentMarkup(value);

    if (_enableAutoSizing)
        Fit();
    else if (isProcessSoftHyphen && !BoxIsZero())
        Display(ProcessSoftHyphens(textTmpPre, EngineBox()));
    else
        Display(textTmpPre);
    // Comes last, because links are found in the text as shown and measured on its final scale. It
    // may call SetText again with the tagged text.
    ProcessTextLinkTags(*this);
}

void UiText::Display(std::u16string text)
{
    engine::Text* engineText = TextUI();
    if (!engineText) return;
    // A size tag counts in engine units, so its limit is the box height in those units: 100 high
    // at scale 0.5 allows up to 200. SetUserText turns rich text off, so this matters once rich
    // text is switched on again.
    if (userText && engineText->settings.richText && !BoxIsZero())
        text = TextMarkup::ClampSizeTags(text, _textContainerSize.y / _fontScale);
    engineText->SetText(std::move(text));
    ++layoutPasses;
}

// ---- appearance ----

engine::Color UiText::Color() const
{
    const engine::Text* text = TextUI();
    return text ? text->GetColor() : engine::Color{};
}

void UiText::SetColor(const engine::Color& color)
{
    if (engine::Text* text = TextUI()) text->SetColor(color);
}

int UiText::Alignment() const
{
    const engine::Text* text = TextUI();
    return text ? static_cast<int>(text->settings.alignment) : 4;
}

// Values outside 0 to 8 are clamped to the nearest end. SetSideAlignment differs from this only in
// setting leftIsStart to false.
void UiText::SetAlignment(int alignment)
{
    if (engine::Text* text = TextUI())
    {
        text->settings.alignment = static_cast<engine::TextAlignment>(std::clamp(alignment, 0, 8));
        text->settings.leftIsStart = true;
    }
}

void UiText::SetAlignByGeometry(bool value)
{
    alignByGeometry = value;
    if (engine::Text* text = TextUI()) text->settings.alignByGeometry = value;
}

void UiText::SetSideAlignment(int alignment)
{
    if (engine::Text* text = TextUI())
    {
        text->settings.alignment = static_cast<engine::TextAlignment>(std::clamp(alignment, 0, 8));
        text->settings.leftIsStart = false;
    }
}

int UiText::HorizontalOverflow() const
{
    const engine::Text* text = TextUI();
    return text ? static_cast<int>(text->settings.horizontalOverflow) : 0;
}

// 0 wraps; any other value lets lines run past the box. Fit reads this back to choose its test for
// the width.
void UiText::SetHorizontalOverflow(int value)
{
    if (engine::Text* text = TextUI())
        text->settings.horizontalOverflow =
            value == 0 ? engine::HorizontalOverflow::Wrap : engine::HorizontalOverflow::Overflow;
}

int UiText::VerticalOverflow() const
{
    const engine::Text* text = TextUI();
    return text ? static_cast<int>(text->settings.verticalOverflow) : 0;
}

// 0 cuts the text off at the box; any other value lets it run over.
void UiText::SetVerticalOverflow(int value)
{
    if (engine::Text* text = TextUI())
        text->settings.verticalOverflow =
            value == 0 ? engine::VerticalOverflow::Truncate : engine::VerticalOverflow::Overflow;
}

engine::FontStyle UiText::FontStyle() const
{
    const engine::Text* text = TextUI();
    return text ? text->settings.fontStyle : engine::FontStyle::Normal;
}

void UiText::SetFontStyle(engine::FontStyle style)
{
    if (engine::Text* text = TextUI()) text->settings.fontStyle = style;
}

float UiText::LineSpacing() const
{
    const engine::Text* text = TextUI();
    return text ? text->settings.lineSpacing : 1.0f;
}

// An unchanged value returns early, which saves the search for a new size.
void UiText::SetLineSpacing(float value)
{
    engine::Text* text = TextUI();
    if (!text || text->settings.lineSpacing == value) return;
    text->settings.lineSpacing = value;
    // An auto-fitted text's size depends on the room its lines take.
    if (_enableAutoSizing && _fitMinSize > 0.0f && !textTmpPre.empty() && !BoxIsZero()) Fit();
}

bool UiText::RichText() const
{
    const engine::Text* text = TextUI();
    return text && text->settings.richText;
}

void UiText::SetRichText(bool value)
{
    if (engine::Text* text = TextUI()) text->settings.richText = value;
}

float UiText::CharacterSpacing() const
{
    const auto* effect = GetObject().GetComponent<LetterSpacing>();
    return effect ? effect->spacing : 0.0f;
}

// Without a LetterSpacing component the call has no effect and CharacterSpacing goes on reading 0.
// The layout gets the component's Applied() value, not the raw spacing.
void UiText::SetCharacterSpacing(float value)
{
    auto* effect = GetObject().GetComponent<LetterSpacing>();
    if (!effect) return;
    effect->spacing = value;
    if (engine::Text* text = TextUI()) text->settings.letterSpacing = effect->Applied();
}

bool UiText::Visible() const
{
    const engine::Text* text = TextUI();
    return text && text->Enabled();
}

void UiText::SetVisible(bool value)
{
    if (engine::Text* text = TextUI()) text->SetEnabled(value);
}

// A colour with alpha 0 switches the outline off. A share of 0 or less keeps the earlier width; a
// share of 0.05 at font size 60 gives a distance of 3 and -3.
void UiText::SetOutline(const engine::Color& color, float emShare)
{
    if (engine::Text* text = TextUI())
    {
        text->settings.outline.enabled = color.a > 0.0f;
        text->settings.outline.color = color;
        // The layout's em is fixed and the object's scale sizes it, so the rim follows the text
        // size.
        if (emShare > 0.0f)
        {
            const float width = emShare * text->settings.fontSize;
            text->settings.outline.distance = {width, -width};
        }
    }
}

void UiText::SetShadow(const engine::Color& color, engine::Vec2 offset)
{
    if (engine::Text* text = TextUI())
    {
        text->settings.shadow.enabled = true;
        text->settings.shadow.color = color;
        // A zero offset keeps the distance set before, so the colour can be changed alone.
        if (!IsZero(offset)) text->settings.shadow.distance = offset;
    }
}

void UiText::DoColor(const engine::Color& hideColor, float duration, std::function<void()> callback)
{
    engine::Text* text = TextUI();
    // Without an engine text nothing is started, and the callback is never called.
    if (!text) return;
    // The earlier tween is replaced, not stopped: it runs on to its end.
    DoColorTw = GetWorld().GetOrAddSystem<engine::TweenManager>().Tint(*text, hideColor, duration);
    if (callback) DoColorTw.OnComplete(std::move(callback));
}

// Reaches only the tween started last; earlier ones that DoColor replaced run on.
void UiText::DoColorKill()
{
    DoColorTw.Kill();
}

void UiText::SetFont(std::string_view name)
{
    engine::Text* text = TextUI();
    if (!text) return;
    engine::FontLibrary& library = GetWorld().GetOrAddSystem<engine::TextSystem>().Library();
    // The built-in font the callers name is the library's default face.
    if (name == "Arial.ttf")
    {
        text->settings.font = library.DefaultFont();
        return;
    }
    // A loaded face is used before the name is tried as a file name. When neither is found the
    // font is null, which leaves the engine its default.
    const engine::Font* font = library.GetFont(name);
    if (!font && !library.FindFile(name).empty())
        font = library.AddFont(std::string(name), {std::string(name)});
    text->settings.font = font;
}

bool UiText::EnableCanvas() const
{
    return GetObject().GetComponent<engine::Canvas>() != nullptr;
}

void UiText::SetEnableCanvas(bool value)
{
    auto* canvas = GetObject().GetComponent<engine::Canvas>();
    // Added only when missing, so a repeated call keeps the existing canvas and its sorting.
    if (value && !canvas) GetObject().AddComponent<engine::Canvas>();
    if (!value && canvas) GetWorld().DestroyImmediate(*canvas);
}

bool UiText::CanvasOverrideSorting() const
{
    const auto* canvas = GetObject().GetComponent<engine::Canvas>();
    return canvas && canvas->overrideSorting;
}

void UiText::SetCanvasOverrideSorting(bool value)
{
    // Has no effect before SetEnableCanvas(true), so the canvas has to be enabled first.
    if (auto* canvas = GetObject().GetComponent<engine::Canvas>()) canvas->overrideSorting = value;
}

// ---- size and box ----

void UiText::ApplyScale(float scale)
{
    // All three axes get the same magnitude but keep their signs, so a mirrored object stays
    // mirrored when its text is fitted anew.
    _fontScale = scale;
    const engine::Vec3 current = GetObject().LocalScale();
    GetObject().SetLocalScale(
        {SignOf(current.x) * scale, SignOf(current.y) * scale, SignOf(current.z) * scale});
}

void UiText::FontSize(float size)
{
    // A fixed size ends auto-fitting. This happens even for a size of 0 or less, which changes
    // nothing else.
    _enableAutoSizing = false;
    if (size <= 0.0f) return;
    _fontSize = size;
    // The engine's font size stays put and the object is scaled instead: half the default size
    // gives a scale of 0.5 and, below, a box twice as large in engine units.
    _fontScale = size / _defUiFontSize;
    GetObject().SetLocalScale(engine::Vec3(_fontScale));
    if (!BoxIsZero())
        if (engine::Text* text = TextUI())
        {
            text->settings.width = _textContainerSize.x / _fontScale;
            text->settings.height = _textContainerSize.y / _fontScale;
        }
}

void UiText::FontSize(float max, float min)
{
    // A range is taken only when 0 < min < max; otherwise the earlier settings stand.
    if (!(min > 0.0f && max > min)) return;
    if (min == _fitMinSize && max == _fitMaxSize) return;
    SetHorizontalOverflow(0);
    _fitMinSize = min;
    _fitMaxSize = max;
    _enableAutoSizing = true;
    // Without a text or a box the range is just stored; the fit then comes with the next SetText
    // or SetTextContainerSize.
    if (!textTmpPre.empty() && !BoxIsZero()) Fit();
}

void UiText::SetTextContainerSize(engine::Vec2 size)
{
    _textContainerSize = size;
    const engine::Vec2 d = size - _textContainerSizePrev;
    // The new size is already stored here, but a change shorter than 0.00001 units causes no new
    // layout.
    if (d.x * d.x + d.y * d.y < zeroLengthSquared) return;
    _textContainerSizePrev = size;
    if (!textTmpPre.empty() && _enableAutoSizing && _fitMinSize > 0.0f)
    {
        Fit();
        return;
    }
    if (_fontSize != _defUiFontSize || _fontSizePrev != _defUiFontSize)
    {
        _fontSizePrev = _fontSize;
        // Called again with the same size to pass the new box on to the engine text. While the
        // size is and was the default, this step is skipped and the box is passed on by the next
        // FontSize call.
        FontSize(_fontSize);
        Display(textTmpPre);
    }
}

engine::Vec2 UiText::Pivot() const
{
    const engine::Text* text = TextUI();
    return text ? text->settings.pivot : engine::Vec2(0.5f);
}

void UiText::SetPivot(engine::Vec2 pivot)
{
    if (engine::Text* text = TextUI()) text->settings.pivot = pivot;
}

// The drawn layout's width times the scale, so the result is in the parent's units and can be
// compared with the container.
float UiText::PreferredWidth()
{
    engine::Text* text = TextUI();
    return text ? text->Layout().preferredWidth * _fontScale : 0.0f;
}

float UiText::RenderedWidth()
{
    engine::Text* text = TextUI();
    return text ? text->Layout().renderedSize.x * _fontScale : 0.0f;
}

float UiText::PreferredHeight()
{
    engine::Text* text = TextUI();
    return text ? text->Layout().preferredHeight * _fontScale : 0.0f;
}

void UiText::Init(engine::Vec2 textContainerSize, float fontSize, const engine::Color& color,
                  std::u16string_view text, int alignment, engine::Vec2 pivot)
{
    // Box and size come before the text, so that SetText finds both and lays the text out for its
    // real box.
    SetTextContainerSize(textContainerSize);
    FontSize(fontSize);
    SetColor(color);
    SetAlignment(alignment);
    SetPivot(pivot);
    SetText(text);
}

void UiText::Init(engine::Vec2 textContainerSize, float fontSizeMin, float fontSizeMax,
                  const engine::Color& color, std::u16string_view text, int alignment, engine::Vec2 pivot)
{
    SetTextContainerSize(textContainerSize);
    // This overload of Init takes the smallest size first, FontSize the largest; the swap is
    // needed.
    FontSize(fontSizeMax, fontSizeMin);
    SetColor(color);
    SetAlignment(alignment);
    SetPivot(pivot);
    SetText(text);
}

// ---- fitting ----

void UiText::Fit()
{
    // Needs a box, a range and an engine text, and does nothing otherwise. The search always
    // starts from textTmpPre and not from the shown text, so changes made for an earlier size do
    // not pile up.
    if (!_enableAutoSizing || BoxIsZero() || _fitMinSize <= 0.0f || !TextUI()) return;
    const std::u16string& t = textTmpPre;

    // 0 means no limit. In FitEachLine mode each line of the source has to stay one line:
    // "one\ntwo" allows two. A line feed at the very start is not counted.
    int lineLimit = 0;
    if (fitMode == PelTextBase::TextFitMode::FitEachLine)
        lineLimit = t.empty() ? 1 : static_cast<int>(std::count(t.begin() + 1, t.end(), u'\n')) + 1;

    // The positions are noted before the trials turn hair spaces into ordinary ones, after which
    // they could no longer be told apart.
    std::vector<int> hairSpaces;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == TextUtils::spaceHair) hairSpaces.push_back(static_cast<int>(i));

    // Texts of small units (the mini-game's) fit in tenths.
    const float step = _fitMaxSize > 5.0f ? 1.0f : 0.1f;
    const bool wrap = HorizontalOverflow() == 0;
    // Sizes run from the largest down in steps; a small tolerance keeps the last tenth of a
    // range that float steps would miss.
    const int lastStep =
        std::max(0, static_cast<int>(std::floor((_fitMaxSize - _fitMinSize) / step + 1e-3f)));
    // Step 0 is the largest size, and a higher step means a smaller text: from 40 down to 20 in
    // steps of 1, step 5 is 35 and lastStep is 20.
    const auto sizeAt = [&](int i) { return _fitMaxSize - static_cast<float>(i) * step; };
    // The height of the text and of the box at the size tried last, in engine units.
    float measuredHeight = 0.0f;
    float measuredBox = 0.0f;
    // The text as shown at step i, or nullopt when it does not fit there.
    const auto fitAt = [&](int i) -> std::optional<std::u16string>
    {
        const float scale = sizeAt(i) / _defUiFontSize;
        // Each trial leaves its own scale here; the scale of the size finally chosen is set after
        // the search.
        _fontScale = scale;
        const engine::Vec2 box = _textContainerSize / scale;

        std::u16string c = t;
        // As ordinary spaces, the hair spaces offer places to break the line. Without wrapping
        // they stay as they are.
        if (!hairSpaces.empty() && wrap)
        {
            std::replace(c.begin(), c.end(), TextUtils::spaceHair, TextUtils::spaceChar);
            c = TextUtils::Trim(c);
        }
        if (isProcessSoftHyphen) c = ProcessSoftHyphens(c, box);
        const float h = PreferredHeightOf(c, box);
        // Noted before any test can fail, because the guess below needs the height of a size that
        // did not fit.
        measuredHeight = h;
        measuredBox = box.y;
        // Text that cannot break at a space must fit with its full width, and strictly inside the
        // box. Wrapped text needs room for its height and its longest word only.
        if (!wrap || c.find(u' ') == std::u16string::npos)
        {
            const float w = PreferredWidthOf(c, box);
            if (!(h < box.y && w < box.x)) return std::nullopt;
        }
        else
        {
            const float w = LongestWordWidth(c, box);
            if (!(h <= box.y && w <= box.x)) return std::nullopt;
            if (!hairSpaces.empty()) c = ProcessHairSpaces(c, box, hairSpaces);
        }
        if (fitMode == PelTextBase::TextFitMode::FitEachLine && lineLimit >= 1 &&
            static_cast<int>(LayoutOf(c, box).lines.size()) > lineLimit)
            return std::nullopt;
        // Checked on the final string, since taking out hair spaces joins words into longer ones.
        // The test is strict: a word exactly as wide as the box does not pass.
        if (!(LongestWordWidth(c, box) < box.x)) return std::nullopt;
        return c;
    };

    // A smaller size fits whatever a larger one fits. The search starts at the largest size (a
    // short text fits there: one layout), then at the size the measured height points to, and
    // closes in from there by doubling, then halving, steps: a few layouts of the text instead
    // of one per size, which a long text could not afford.
    const bool anySize = _fitMaxSize >= _fitMinSize - step * 1e-3f;
    // The search narrows a bracket: fails is the highest step known not to fit, fits the lowest
    // known to fit, and -1 means none yet.
    std::optional<std::u16string> best;
    int fails = -1;
    int fits = -1;
    const auto probe = [&](int i)
    {
        if (std::optional<std::u16string> shownThere = fitAt(i))
        {
            // Each later success lies at a lower step than the one before, so the string kept here
            // always belongs to the largest size found so far.
            best = std::move(shownThere);
            fits = i;
            return true;
        }
        fails = i;
        return false;
    };
    if (anySize && !probe(0) && lastStep > 0)
    {
        // A wrapped text's height grows with the size while the box shrinks with it, so the
        // size that fills the box is about the largest one times sqrt(box height / text height).
        int guess = lastStep;
        float estimate = _fitMinSize;
        if (measuredHeight > 0.0f && measuredBox > 0.0f)
        {
            estimate = _fitMaxSize * std::sqrt(measuredBox / measuredHeight);
            // Rounded up to the next smaller size, and at least 1 because step 0 has just failed.
            // With a largest size of 40, a box of 100 and a text height of 200, the estimate is
            // 28.3 and the guess is step 12, size 28.
            guess = std::clamp(static_cast<int>(std::ceil((_fitMaxSize - estimate) / step)), 1, lastStep);
        }
        // Far too long for the smallest size (a hostile answer, say): the smallest size it is,
        // fitting or not; only a text that the fitting rewrites is laid out there once more.
        if (estimate < _fitMinSize * 0.8f)
        {
            if (!hairSpaces.empty() || isProcessSoftHyphen) probe(lastStep);
        }
        else if (probe(guess))
        {
            // The guess fits, so larger sizes are tried at growing distance: from step 12 to 11, 9
            // and 5, until one fails or the next would reach a step known to fail.
            int stride = 1;
            while (fits - stride > fails && probe(fits - stride))
                stride *= 2;
        }
        else
        {
            // The guess does not fit, so smaller sizes are tried: from step 12 to 13, 15 and 19,
            // then lastStep, where the search gives up.
            int stride = 1;
            while (fails < lastStep && !probe(std::min(fails + stride, lastStep)))
                stride *= 2;
        }
        // Halves the gap until the two steps are neighbours; the size at fits is then the largest
        // that fits. Skipped when nothing did.
        while (fits >= 0 && fits - fails > 1)
            probe(fails + (fits - fails) / 2);
    }
    // If no size fits, the text is shown as set, at the smallest size, and may run over the box.
    std::u16string shown = t;
    if (best)
    {
        _fontSize = sizeAt(fits);
        shown = std::move(*best);
    }
    else
    {
        _fontSize = sizeAt(lastStep);
    }
    // The scale is set first, because the engine box, the object's scale and the size limit in
    // Display are all derived from it.
    _fontScale = _fontSize / _defUiFontSize;
    engine::Text* text = TextUI();
    text->settings.width = _textContainerSize.x / _fontScale;
    text->settings.height = _textContainerSize.y / _fontScale;
    ApplyScale(_fontScale);
    Display(std::move(shown));
}

// Lays the text out once and looks at each word with a soft hyphen. If the word stays on one line
// the hyphen is removed; if it is split, a line feed goes in behind the hyphen. "in mo-ther", with
// the soft hyphen at position 5, becomes "in mother" or breaks after "mo-". Of several soft
// hyphens in a word, only the last is treated.
std::u16string UiText::ProcessSoftHyphens(const std::u16string& x, engine::Vec2 box)
{
    if (x.empty()) return {};
    std::vector<float> lineOf;
    {
        // The line of each character is copied out, so the layout is not needed after this block.
        const engine::TextLayout& layout = LayoutOf(x, box);
        lineOf.reserve(layout.characters.size());
        for (const auto& character : layout.characters)
            lineOf.push_back(character.cursor.y);
    }
    const auto lineAt = [&](int i)
    { return i >= 0 && i < static_cast<int>(lineOf.size()) ? lineOf[i] : 0.0f; };

    std::u16string result = x;
    // Positions are found in x but applied to result; shift is the difference so far, one less for
    // each removal and one more for each line feed.
    int shift = 0;
    // The previous word end; 0 at the start, so the first word is taken from position 1.
    int newerEnd = 0;
    int pending = -1;
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < n; ++i)
    {
        const bool isSpace = x[i] == TextUtils::spaceChar;
        if (isSpace || i == n - 1)
        {
            if (pending >= 0)
            {
                const int first = newerEnd + 1;
                const int last = isSpace ? i - 1 : i;
                if (lineAt(first) == lineAt(last))
                {
                    result.erase(static_cast<std::size_t>(pending + shift), 1);
                    --shift;
                }
                else
                {
                    result.insert(static_cast<std::size_t>(pending + shift + 1), 1, TextUtils::spaceNewLine);
                    ++shift;
                }
                pending = -1;
            }
            newerEnd = i;
        }
        if (x[i] == charSoftHyphen) pending = i;
    }
    return result;
}

// Takes the spaces at the given positions out one after another, joining the words around them, as
// long as the text still fits. The first removal that breaks the fit is dropped, and the string
// from before it is returned.
std::u16string UiText::ProcessHairSpaces(std::u16string c, engine::Vec2 box,
                                         const std::vector<int>& positions)
{
    if (c.empty()) return {};
    int removed = 0;
    for (const int position : positions)
    {
        // Earlier removals have moved the rest forward: of the positions 3 and 7, the second is
        // looked for at 6 once the first is gone.
        const int p = position - removed;
        std::u16string trial = c;
        const bool inside = p >= 0 && p + 1 < static_cast<int>(c.size());
        if (inside) trial.erase(static_cast<std::size_t>(p), 1);
        if (isProcessSoftHyphen) trial = ProcessSoftHyphens(trial, box);
        if (!(LongestWordWidth(trial, box) <= box.x && PreferredHeightOf(trial, box) < box.y)) return c;
        c = std::move(trial);
        if (inside) ++removed;
    }
    return c;
}

// ---- geometry ----

void UiText::ForceMeshUpdate()
{
    // Called for its effect of bringing the layout up to date; the result is not used here.
    if (engine::Text* text = TextUI()) text->Layout();
}

// Measures the shown text, so the indices count its tags. The box comes back in the parent's
// units, with the object's position added. No engine text, an empty layout or an index out of
// range gives an empty box.
TextBox UiText::GetPhraseBounds(int firstCharacterIndex, int lastCharacterIndex)
{
    engine::Text* text = TextUI();
    if (!text) return {};
    const std::u16string shown = text->GetText();
    const engine::TextLayout& layout = LayoutOf(shown, EngineBox());
    const int count = static_cast<int>(layout.characters.size());
    // A layout with fewer entries than the text has units cannot be indexed by text position.
    if (count == 0 || count < static_cast<int>(shown.size())) return {};
    if (firstCharacterIndex < 0 || firstCharacterIndex >= count)
    {
        engine::Log::Warning("GetPhraseBounds: firstCharacterIndex = " + std::to_string(firstCharacterIndex) +
                             " out of range !");
        return {};
    }
    if (lastCharacterIndex < 0 || lastCharacterIndex >= count)
    {
        engine::Log::Warning("GetPhraseBounds: lastCharacterIndex  = " + std::to_string(lastCharacterIndex) +
                             " out of range !");
        return {};
    }
    const auto& first = layout.characters[static_cast<std::size_t>(firstCharacterIndex)];
    const auto& last = layout.characters[static_cast<std::size_t>(lastCharacterIndex)];
    const float f = text->settings.autoFit ? layout.fontSize : text->settings.fontSize;
    const float k = _fontScale;
    const engine::Vec3 p = GetObject().LocalPosition();
    // On one line the phrase spans its characters' boxes, which right-to-left runs and numbers
    // inside them place out of reading order. Over lines it runs from the first character on in
    // its direction, as wide as the two ends lie apart.
    float left = first.cursor.x;
    float right = first.cursor.x + first.advance;
    if (first.line == last.line)
    {
        for (int i = std::min(firstCharacterIndex, lastCharacterIndex);
             i <= std::max(firstCharacterIndex, lastCharacterIndex); ++i)
        {
            const auto& character = layout.characters[static_cast<std::size_t>(i)];
            left = std::min(left, character.cursor.x);
            right = std::max(right, character.cursor.x + character.advance);
        }
    }
    else
    {
        const float width = last.advance + std::fabs(first.cursor.x - last.cursor.x);
        left = first.rightToLeft ? right - width : first.cursor.x;
        right = left + width;
    }
    TextBox box;
    // The scale k turns engine units into parent units. At k = 0.5 and f = 60 the box is 30 high,
    // and its centre lies 20 below the first character's scaled cursor.
    box.size = {k * (right - left), k * f, 0.0f};
    box.center = {p.x + k * left + box.size.x / 2.0f, p.y + k * (first.cursor.y - f / 1.5f), 0.0f};
    return box;
}

// The centre of the character's box, moved down by 0.4 of the font size: 12 units at size 30.
engine::Vec3 UiText::GetCharPosition(int charIndex)
{
    engine::Vec3 centre = GetPhraseBounds(charIndex, charIndex).center;
    centre.y -= 0.4f * _fontSize;
    centre.z = 0.0f;
    return centre;
}

bool UiText::IsRightToLeftAt(int charIndex)
{
    engine::Text* text = TextUI();
    if (!text || charIndex < 0) return false;
    const engine::TextLayout& layout = LayoutOf(text->GetText(), EngineBox());
    return charIndex < static_cast<int>(layout.characters.size()) &&
           layout.characters[static_cast<std::size_t>(charIndex)].rightToLeft;
}

// Unlike GetPhraseBounds this reads glyph corners, in the layout's own units without scale or
// position. Only the two end characters count, so whatever reaches beyond them in between is not
// covered.
TextBox UiText::GetPhraseBoundsFromVertex(int firstCharacterIndex, int lastCharacterIndex)
{
    engine::Text* text = TextUI();
    if (!text) return {};
    const std::u16string shown = text->GetText();
    const int length = static_cast<int>(shown.size());
    if (shown.empty() || firstCharacterIndex < 0 || lastCharacterIndex < 0 || firstCharacterIndex >= length ||
        lastCharacterIndex >= length)
        return {};
    // A fresh generator: the text's own cache stays with its drawn layout.
    engine::TextGenerator fresh(GetWorld().GetOrAddSystem<engine::TextSystem>().Library(), 1);
    const engine::TextLayout& layout = fresh.Generate(shown, text->settings);
    // Each character's own first glyph quad (the cluster's, for a later unit of a cluster).
    const auto corners = [&](int index) -> std::pair<engine::Vec2, engine::Vec2>
    {
        if (index >= static_cast<int>(layout.characters.size())) return {{0, 0}, {0, 0}};
        // A later unit of a cluster has its glyphs stored with the cluster's first character, so
        // that one is looked up.
        const int cluster = layout.characters[static_cast<std::size_t>(index)].cluster;
        const auto& character = layout.characters[static_cast<std::size_t>(cluster)];
        if (character.glyphCount <= 0 || character.glyphStart >= static_cast<int>(layout.glyphs.size()))
            return {{0, 0}, {0, 0}};
        const auto& quad = layout.glyphs[static_cast<std::size_t>(character.glyphStart)].positions;
        return {quad[0], quad[2]};
    };
    const auto [firstLow, firstHigh] = corners(firstCharacterIndex);
    const auto [lastLow, lastHigh] = corners(lastCharacterIndex);
    const float x0 = std::min(firstLow.x, lastLow.x);
    const float x1 = std::max(firstHigh.x, lastHigh.x);
    const float y0 = std::min(firstLow.y, lastLow.y);
    const float y1 = std::max(firstHigh.y, lastHigh.y);
    TextBox box;
    box.size = {std::fabs(x1 - x0), std::fabs(y1 - y0), 0.0f};
    box.center = {(x0 + x1) / 2.0f, (y0 + y1) / 2.0f, 0.0f};
    return box;
}

std::u16string UiText::GetParsedText() const
{
    return TextMarkup::RemoveTags(Text());
}

// Only returns the string with the current line breaks written in; the shown text stays as it is.
std::u16string UiText::SetHyphenedText()
{
    engine::Text* text = TextUI();
    if (!text) return {};
    std::u16string shown = text->GetText();
    std::vector<int> starts;
    for (const auto& line : text->Layout().lines)
        starts.push_back(line.firstCharacter);
    return TextMarkup::BreakAtLineStarts(std::move(shown), starts);
}

// Measures any string with the text's current settings without showing it; the scale makes the
// result parent units.
engine::Vec2 UiText::GetPreferredValues(std::u16string_view textStr)
{
    if (!TextUI()) return engine::Vec2(0.0f);
    const engine::TextLayout& layout = Generator().Generate(textStr, TextUI()->settings);
    return {layout.preferredWidth * _fontScale, layout.preferredHeight * _fontScale};
}

void UiText::SetCharsInfo()
{
    engine::Text* text = TextUI();
    textInfo = {};
    if (!text) return;
    const std::u16string shown = text->GetText();
    const engine::TextLayout& layout = text->Layout();
    // The layout's last entry is left out, and an empty layout gives no entries rather than -1.
    const int entries = std::max(0, static_cast<int>(layout.characters.size()) - 1);
    for (int i = 0; i < entries; ++i)
        textInfo.characterInfo.push_back(
            {i < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(i)] : u'\0', 0.0f});
    textInfo.characterCount = entries;
}

engine::BoxCollider* UiText::AddBoxCollider()
{
    engine::Text* text = TextUI();
    if (!text) return nullptr;
    auto* collider = GetObject().GetComponent<engine::BoxCollider>();
    // An existing collider is reused and resized, so repeated calls do not add more.
    if (!collider) collider = &GetObject().AddComponent<engine::BoxCollider>();
    const engine::TextLayout& layout = text->Layout();
    float width = layout.preferredWidth;
    float height = layout.preferredHeight;
    const float boxWidth = _textContainerSize.x / _fontScale;
    const float boxHeight = _textContainerSize.y / _fontScale;
    // The width is capped at the box and the height is at least the box: a text of 500 by 40 in a
    // box of 300 by 100 gets 300 by 100. A side that is not set leaves the text's own measure.
    if (boxWidth > 0.0f) width = std::min(width, boxWidth);
    if (boxHeight > 0.0f) height = std::max(height, boxHeight);
    const engine::Vec2 pivot = text->settings.pivot;
    collider->size = {width, height, 0.0f};
    // The centre moves with the pivot, so the collider covers the text's rectangle: pivot (0, 1)
    // with 300 by 100 puts it at (150, -50).
    collider->center = {width * (0.5f - pivot.x), height * (0.5f - pivot.y), 0.0f};
    return collider;
}

} // namespace pelluvia
