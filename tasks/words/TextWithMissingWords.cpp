#include "tasks/words/TextWithMissingWords.h"

#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "app/EngineExtension.h"
#include "app/LetterForms.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextBox.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Anchor.h"
#include "engine/resources/Templates.h"
#include "engine/text/CharInfo.h"
#include "engine/text/Regex.h"
#include "engine/text/RegexMatch.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelluvia
{

namespace
{
// Written and typed letters of the boxes.
constexpr std::string_view blankLetterHex = "#f15a24";
constexpr std::string_view typedLetterHex = "#448294FF";
// The colour that opens a blank: a clear green.
constexpr std::u16string_view blankColour = u"#00ff0000>";
// The tile under a box's letter: a warm tint that stands out of a white or pale page as a slot,
// light enough for the orange and the blue letters to read on it.
constexpr std::string_view boxHex = "#FFD2BE";
// How much of the blank letters' colour channels their rim keeps.
constexpr float blankRimKeep = 0.4f;
// A dash's rim as a share of its em.
constexpr float dashRimShare = 0.035f;

engine::Object& BuildBlankBackground(engine::World& world, engine::Object* parent)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromCollection("BlankBackground", parent, {1.0f, 1.0f},
                                                              "FrameCollection", "texture_stroke", false,
                                                              false, 0.5f, 1.0f, engine::Anchor::UpperCenter);
    return sprite ? sprite->GetObject() : world.CreateObject("BlankBackground", parent);
}

engine::Object& BuildLetterBox(engine::World& world, engine::Object* parent)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromCollection(
        "prefLetter2", parent, {1.0f, 1.0f}, "FrameCollection", "texture_stroke", false, false, 0.5f, 0.5f);
    engine::Object& box = sprite ? sprite->GetObject() : world.CreateObject("prefLetter2", parent);
    // A tinted tile, so the orange and blue letters read whatever picture lies under the
    // description, in every colour theme, and the slot shows on a pale plate.
    if (sprite) sprite->SetColor(ColorUtils::HexToColor(boxHex));
    UTextCreate::CreateUiTextGO(&box, "letMesh", true);
    return box;
}

// A box's letter in its colour on a rim away from it: a letter larger than its box, or a box on
// a picture of the lesson, still reads. A clear letter has a clear rim.
void PaintLetter(IPelText& letter, const engine::Color& colour)
{
    letter.SetColor(colour);
    engine::Color rim = ColorUtils::RimOf(colour, ColorUtils::white);
    rim.a = colour.a;
    letter.SetOutline(rim);
}

// A blank's orange letter or dash reads pale on its tinted tile: it stands on a deep rim of its
// own colour, a letter's wide enough to be read by, a dash's thin, since a wide one would round
// it into an "o".
void PaintBlank(IPelText& letter, const engine::Color& colour, float size, bool dash)
{
    letter.SetColor(colour);
    letter.SetOutline(ColorUtils::DarkOutlineOf(colour, blankRimKeep),
                      dash ? dashRimShare : IPelText::ReadableRimShare(size));
}

bool IsBreakBefore(char16_t c)
{
    return c == u'\n' ? false : engine::CharInfo::IsPunctuation(c) || engine::CharInfo::IsSeparator(c);
}
} // namespace

TextWithMissingWords::Processed TextWithMissingWords::ProcessMissingWords(std::u16string_view text)
{
    std::u16string source(text);
    if (!source.empty() && source.back() == u']') source.push_back(u' ');
    std::erase(source, u'\'');
    // The letters glued to a closing bracket are upper-cased like the word before them, so a
    // word found in the grid reads the same on both sides of its blank.
    std::u16string glued;
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        if (source[i] != u']')
        {
            glued.push_back(source[i]);
            continue;
        }
        glued.push_back(u']');
        std::size_t end = i + 1;
        while (end < source.size() && source[end] != u']' && !IsBreakBefore(source[end]))
            ++end;
        glued += EngineExtension::ToUpperS(std::u16string_view(source).substr(i + 1, end - i - 1));
        i = end - 1;
    }
    // Each bracket becomes a blank of the word's width in transparent dashes.
    static const engine::Regex bracket(u"\\[([^\\[\\]]+?)\\]");
    Processed processed;
    const std::u16string open =
        engine::Utf::ToUtf16(UTextCreate::ColorOpenTag()) + std::u16string(blankColour);
    const std::u16string close = engine::Utf::ToUtf16(UTextCreate::ColorCloseTag());
    processed.text = bracket.Replace(glued,
                                     [&](const engine::RegexMatch& match)
                                     {
                                         std::u16string word =
                                             EngineExtension::ToUpperS(match.Groups()[1].value);
                                         const std::size_t length = word.size();
                                         processed.words.push_back(std::move(word));
                                         return open + std::u16string(length, blankCharacter) + close;
                                     });
    return processed;
}

void TextWithMissingWords::RegisterTemplates(engine::Templates& templates)
{
    if (!templates.Has(backgroundTemplate))
        templates.Register(std::string(backgroundTemplate), BuildBlankBackground);
    if (!templates.Has(letterTemplate)) templates.Register(std::string(letterTemplate), BuildLetterBox);
}

TextWithMissingWords*
TextWithMissingWords::CreateInstance(engine::Object* parentTrf, std::u16string_view text, bool isScrollable,
                                     float paddingX, int textAlignment, std::string_view bibleLinkColorStr,
                                     engine::Color textColor, bool isShowFirstLetter, bool isShowWords)
{
    engine::World* world = engine::World::Current();
    if (!world || !parentTrf) return nullptr;
    auto& templates = world->GetOrAddSystem<engine::Templates>();
    RegisterTemplates(templates);
    engine::Object* root = templates.Instantiate(backgroundTemplate, parentTrf);
    if (!root) return nullptr;
    auto& widget = root->AddComponent<TextWithMissingWords>();
    root->SetName("TextWithMissingWords");
    widget.isScrollable = isScrollable;
    widget.isShowFirstLetter = isShowFirstLetter;
    widget.isShowWords = isShowWords;
    widget.linkColorGiven = !bibleLinkColorStr.empty();
    if (widget.linkColorGiven) widget.bibleLinkColorStr = bibleLinkColorStr;
    widget.InitArea(parentTrf, text, paddingX, textAlignment, textColor);
    return &widget;
}

void TextWithMissingWords::InitArea(engine::Object* parentTrf, std::u16string_view text, float paddingX,
                                    int textAlignment, engine::Color textColor)
{
    engine::Object& self = GetObject();
    areaSize = TaskUtils::AreaSize(*parentTrf);
    windowScrollAreaHeight = areaSize.y - padding;
    if (auto* background = self.GetComponent<PelSprite>())
    {
        background->SetSize(areaSize);
        background->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    // The widget's origin is the area's top edge.
    self.SetLocalPosition({0.0f, areaSize.y / 2.0f, -1.0f});
    windowScrollAreaYpos_top = parentTrf->LocalPosition().y + areaSize.y / 2.0f;
    windowScrollAreaYpos_bottom = windowScrollAreaYpos_top - windowScrollAreaHeight;
    CreateDescriptionTextMesh(text, windowScrollAreaHeight, paddingX, textAlignment, textColor);
}

void TextWithMissingWords::LayOut(IPelText& mesh, std::u16string_view processedText, float width, float size)
{
    mesh.SetLineSpacing(defaultFontLineSpacing() * 1.4f);
    mesh.SetVerticalOverflow(1);
    mesh.SetTextContainerSize({width, 0.0f});
    mesh.FontSize(size);
    mesh.SetText(processedText);
    mesh.ForceMeshUpdate();
}

float TextWithMissingWords::TextHeight(engine::Object& scratch, std::u16string_view text, float width,
                                       float scale)
{
    IPelText* probe = UTextCreate::CreateUiTextGO(&scratch, "descriptionProbe", true);
    if (!probe) return 0.0f;
    LayOut(*probe, ProcessMissingWords(text).text, width, fontSize * scale);
    const float h = probe->PreferredHeight();
    scratch.GetWorld().Destroy(probe->Object());
    return h;
}

float TextWithMissingWords::FittingScale(engine::Object& scratch, std::u16string_view text, float width,
                                         float height)
{
    for (int step = scaleSteps; step > 0; --step)
    {
        const float scale = ScaleAt(step);
        if (TextHeight(scratch, text, width, scale) <= height) return scale;
    }
    return minScale;
}

void TextWithMissingWords::CreateDescriptionTextMesh(std::u16string_view text, float windowHeight,
                                                     float paddingX, int textAlignment,
                                                     engine::Color textColor)
{
    IPelText* mesh = UTextCreate::CreateUiTextGO(&GetObject(), "wordsMesh", true);
    const Processed processed = ProcessMissingWords(text);
    words = processed.words;
    if (!mesh)
    {
        CreateDcrLetterObjs(boxSize);
        return;
    }
    wordsMesh = mesh->Object();
    const bool centred = textAlignment == static_cast<int>(engine::Anchor::MiddleCenter) ||
                         textAlignment == static_cast<int>(engine::Anchor::UpperCenter) ||
                         textAlignment == static_cast<int>(engine::Anchor::LowerCenter);
    mesh->SetAlignByGeometry(false);
    mesh->SetAlignment(centred ? IPelText::alignUpperCenter : 0);
    const bool unset =
        textColor.r == 0.0f && textColor.g == 0.0f && textColor.b == 0.0f && textColor.a == 0.0f;
    mesh->SetColor(unset ? AppConstants::defaultBlackColor : textColor);
    mesh->SetPivot({0.5f, 1.0f});
    // Without a colour of its own a link reads as the text does, underlined: the white link
    // colour vanished on a light page.
    if (!linkColorGiven)
        bibleLinkColorStr = ColorUtils::ColorToHex(engine::Color32::From(mesh->Color()), true);
    mesh->SetTextLinkColor(bibleLinkColorStr);
    mesh->SetNotBoxColliderForAllTextOnTextLink(true);
    // The text takes the room its window gives: the largest scale at which it fits whole, so a
    // short sentence under a small grid reads large and its blanks are easy to see.
    const float width = areaSize.x - ScreenWidth * paddingX / 100.0f;
    for (int step = scaleSteps; step >= 0; --step)
    {
        textScale = ScaleAt(step);
        LayOut(*mesh, processed.text, width, fontSize * textScale);
        if (step == 0 || mesh->PreferredHeight() + padding <= windowHeight) break;
    }
    const float h = mesh->PreferredHeight();

    const float contentHeight = isScrollable ? h + padding : 0.0f;
    const float window = isScrollable ? windowHeight : 0.0f;
    const bool middle = textAlignment == static_cast<int>(engine::Anchor::MiddleLeft) ||
                        textAlignment == static_cast<int>(engine::Anchor::MiddleCenter) ||
                        textAlignment == static_cast<int>(engine::Anchor::MiddleRight);
    // A short text of a middle anchor sits near the middle of its window.
    const float y = middle && contentHeight < window ? h / 2.0f - window / 2.0f + padding : 0.0f;
    mesh->Object().SetLocalPosition({0.0f, y, mesh->Object().LocalPosition().z});
    CreateDcrWordsObjs(*mesh, 0.0f);
    CreateDcrLetterObjs(boxSize * textScale);
    if (isScrollable)
    {
        auto& helper = GetObject().AddComponent<ScrollingHelper>();
        helper.SetScrollController(DirectionMode::Vertical, {areaSize.x, windowHeight}, true, true, padding);
        scroller = helper;
    }
}

void TextWithMissingWords::CreateDcrWordsObjs(IPelText& wordsTextMesh, float lposY)
{
    const std::u16string shown = wordsTextMesh.Text();
    const float size = wordsTextMesh.GetFontSize();
    wordsPositions.assign(words.size(), engine::Vec3(0.0f));
    const float side = boxSize * textScale;
    wordsPitch.assign(words.size(), side);
    wordsRightToLeft.assign(words.size(), false);
    // A blank is the dashes right after its colour, as many as its word has letters: an em dash
    // of the text itself is no blank. A text engine that drops the colour leaves the dash runs.
    const bool tagged = shown.find(blankColour) != std::u16string::npos;
    std::size_t word = 0;
    for (std::size_t i = 0; i < shown.size() && word < words.size(); ++i)
    {
        if (shown[i] != blankCharacter) continue;
        std::size_t last = i;
        while (last + 1 < shown.size() && shown[last + 1] == blankCharacter)
            ++last;
        if (tagged)
        {
            if (i < blankColour.size() ||
                std::u16string_view(shown).substr(i - blankColour.size(), blankColour.size()) != blankColour)
            {
                i = last;
                continue;
            }
            last = std::min(last, i + std::max<std::size_t>(words[word].size(), 1) - 1);
        }
        const TextBox bounds = wordsTextMesh.GetPhraseBounds(static_cast<int>(i), static_cast<int>(last));
        // A font whose dash is narrower than its size would push the boxes over the next word:
        // the boxes take the dash's width.
        const float dash = bounds.size.x / static_cast<float>(last - i + 1);
        const float pitch = dash > 0.0f ? std::min(side, dash) : side;
        wordsPitch[word] = pitch;
        // In a right-to-left line the word's first letter stands at the blank's right end.
        const bool rightToLeft = wordsTextMesh.IsRightToLeftAt(static_cast<int>(i));
        wordsRightToLeft[word] = rightToLeft;
        const float start = rightToLeft ? bounds.center.x + bounds.size.x / 2.0f - pitch / 2.0f
                                        : bounds.center.x - bounds.size.x / 2.0f + pitch / 2.0f;
        wordsPositions[word] = {start + wordsMeshPos.x, bounds.center.y + lposY - 0.05f * size, -1.5f};
        ++word;
        i = last;
    }
}

void TextWithMissingWords::CreateDcrLetterObjs(float size)
{
    engine::World& world = GetWorld();
    auto& templates = world.GetOrAddSystem<engine::Templates>();
    const engine::Color blank = ColorUtils::HexToColor(blankLetterHex);
    wordsShown.clear();
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        engine::Object& holder = world.CreateObject("word_dcr", &GetObject());
        holder.SetLocalPosition(wordsPositions.empty() ? engine::Vec3(0.0f) : wordsPositions[i]);
        goDcrWords.emplace_back(holder);
        const std::u16string& word = words[i];
        wordsShown.push_back(LetterForms::Joined(word));
        const float side = i < wordsPitch.size() ? wordsPitch[i] : size;
        const float sign = i < wordsRightToLeft.size() && wordsRightToLeft[i] ? -1.0f : 1.0f;
        for (std::size_t j = 0; j < word.size(); ++j)
        {
            engine::Object* box = templates.Instantiate(letterTemplate, &holder);
            if (!box) continue;
            box->SetLocalPosition({static_cast<float>(j) * sign * side, 0.0f, -0.5f});
            if (auto* sprite = box->GetComponent<PelSprite>()) sprite->SetSize({side, side});
            IPelText* letter = IPelText::FindIn(*box, "letMesh");
            if (!letter) continue;
            letter->Object().SetLocalPosition({0.0f, 1.0f, -0.5f});
            letter->SetAlignByGeometry(false);
            letter->SetHorizontalOverflow(1);
            letter->SetVerticalOverflow(1);
            letter->SetTextContainerSize({side * 1.2f, side * 1.2f});
            letter->SetAlignment(IPelText::alignMiddleCenter);
            // Bold: the thin strokes of the orange and blue letters read faint at this size.
            letter->SetFontStyle(engine::FontStyle::Bold);
            letter->FontSize(size);
            const bool shows = isShowWords || (j == 0 && isShowFirstLetter);
            PaintBlank(*letter, blank, size, !shows);
            letter->SetText(shows ? ShownLetter(static_cast<int>(i), static_cast<int>(j))
                                  : std::u16string(u"-"));
        }
        if (isShowWords) JoinWord(static_cast<int>(i));
    }
}

void TextWithMissingWords::JoinWord(int i)
{
    const auto w = static_cast<std::size_t>(i);
    const engine::Object* holder = WordHolder(i);
    if (!holder || w >= wordsShown.size() || !LetterForms::Joins(words[w])) return;
    const std::u16string& shown = wordsShown[w];
    const int count = static_cast<int>(shown.size());
    if (static_cast<int>(holder->Children().size()) != count) return;
    const float full = boxSize * textScale;
    const float side = w < wordsPitch.size() ? wordsPitch[w] : full;
    const float sign = w < wordsRightToLeft.size() && wordsRightToLeft[w] ? -1.0f : 1.0f;
    std::vector<float> widths;
    float total = 0.0f;
    for (int j = 0; j < count; ++j)
    {
        IPelText* letter = BoxText(i, j);
        if (letter) letter->FontSize(full);
        widths.push_back(letter ? letter->GetPreferredValues(shown.substr(static_cast<std::size_t>(j), 1)).x
                                : side);
        total += widths.back();
    }
    if (total <= 0.0f) return;
    // The word drawn whole keeps within its blank, as the row of equal boxes did.
    const float k = std::min(1.0f, side * static_cast<float>(count) / total);
    const float height = std::max(side, full * k);
    // The word stands in the middle of its blank, which is as wide as the row of equal boxes.
    const float start = -sign * side / 2.0f + sign * (side * static_cast<float>(count) - total * k) / 2.0f;
    float pen = start;
    for (int j = 0; j < count; ++j)
    {
        engine::Object* box = Box(i, j);
        const float width = widths[static_cast<std::size_t>(j)] * k;
        box->SetLocalPosition({pen + sign * width / 2.0f, 0.0f, -0.5f});
        pen += sign * width;
        if (auto* sprite = box->GetComponent<PelSprite>()) sprite->SetSize({width, height});
        if (IPelText* letter = BoxText(i, j))
        {
            letter->Object().SetLocalPosition({0.0f, 1.0f, -0.5f});
            letter->SetTextContainerSize({width * 1.2f, height * 1.2f});
            letter->FontSize(full * k);
        }
    }
    // The plates run as one band under the word's ink (its letters hang below the line's middle
    // by their bowls and tails), measured on the letters the boxes show once the word is in.
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    // Across, the word's advances and the ink past them (a reh's tail runs on to the left).
    float left = std::min(start, pen);
    float right = std::max(start, pen);
    for (int j = 0; j < count; ++j)
    {
        IPelText* letter = BoxText(i, j);
        if (!letter) continue;
        const std::u16string now = letter->Text();
        letter->SetText(ShownLetter(i, j));
        if (const auto ink = IPelText::InkSpan(*letter))
        {
            low = std::min(low, ink->first);
            high = std::max(high, ink->second);
        }
        if (const auto ink = IPelText::InkSpanAcross(*letter))
        {
            const float x = Box(i, j)->LocalPosition().x;
            left = std::min(left, x + ink->first);
            right = std::max(right, x + ink->second);
        }
        letter->SetText(now);
    }
    if (low > high) return;
    // Round plates cut their corners: a tail near one still lies on it.
    const float margin = 0.15f * full * k;
    const float band = std::max(height, high - low + 2.0f * margin);
    const float middle = (low + high) / 2.0f;
    for (int j = 0; j < count; ++j)
    {
        engine::Object* box = Box(i, j);
        const engine::Vec3 at = box->LocalPosition();
        box->SetLocalPosition({at.x, middle, at.z});
        if (auto* sprite = box->GetComponent<PelSprite>())
        {
            sprite->SetSize({sprite->Size().x, band});
            // A box as narrow as a letter's join is no tile of its own: one plate under the word.
            sprite->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        }
        if (IPelText* letter = BoxText(i, j)) letter->Object().SetLocalPosition({0.0f, 1.0f - middle, -0.5f});
    }
    // The plate hangs from the first box, behind the row, over the word's width and band.
    engine::Object* first = Box(i, 0);
    engine::Object* plate = first->FindChild("wordPlate");
    auto* sprite = plate ? plate->GetComponent<PelSprite>() : nullptr;
    if (!sprite)
    {
        sprite = PelSprite::CreateSpriteFromCollection("wordPlate", first, {1.0f, 1.0f}, "FrameCollection",
                                                       "texture_stroke", false, false, 0.5f, 0.5f);
        if (!sprite) return;
        sprite->SetColor(ColorUtils::HexToColor(boxHex));
    }
    sprite->SetSize({right - left + 2.0f * margin, band});
    sprite->GetObject().SetLocalPosition({(left + right) / 2.0f - first->LocalPosition().x, 0.0f, 0.25f});
}

void TextWithMissingWords::SubscribOnStartTypeEffect(const engine::Instance& subscriber,
                                                     std::function<void()> callback)
{
    OnStartType.Clear();
    if (callback) OnStartType.Subscribe(subscriber, std::move(callback));
}

void TextWithMissingWords::SubscribOnEndTypeEffect(const engine::Instance& subscriber,
                                                   std::function<void()> callback)
{
    if (!callback) return;
    OnEndType.Clear();
    OnEndType.Subscribe(subscriber, std::move(callback));
}

void TextWithMissingWords::SetWordDescriptions(int inxW, bool isLoadingResult)
{
    if (inxW < 0 || inxW >= static_cast<int>(words.size())) return;
    ScrollToWord(inxW);
    if (isLoadingResult)
    {
        for (int blank : SameWord(inxW))
            TypeLetters(blank);
        return;
    }
    StartRoutine(RunTypeLettersEffect(SameWord(inxW)));
}

std::vector<int> TextWithMissingWords::SameWord(int i) const
{
    std::vector<int> blanks{i};
    for (int k = 0; k < static_cast<int>(words.size()); ++k)
        if (k != i && words[static_cast<std::size_t>(k)] == words[static_cast<std::size_t>(i)])
            blanks.push_back(k);
    return blanks;
}

bool TextWithMissingWords::InWindow(int i) const
{
    const engine::Object* holder = WordHolder(i);
    if (!holder) return false;
    const float y = HolderY(*holder);
    const float m = ScreenHeight / 100.0f;
    const float boxHeight = BoxHeight(i);
    return y - boxHeight / 4.0f - m > windowScrollAreaYpos_bottom &&
           y + boxHeight / 2.0f + m < windowScrollAreaYpos_top;
}

void TextWithMissingWords::ScrollToWord(int i)
{
    ScrollingHelper* helper = scroller.Get();
    ScrollingHandler* handler = helper ? helper->Handler() : nullptr;
    const engine::Object* holder = WordHolder(i);
    if (!handler || !holder) return;
    const float y = HolderY(*holder);
    const float m = ScreenHeight / 100.0f;
    const float boxHeight = BoxHeight(i);
    float shift = 0.0f;
    if (y - boxHeight / 4.0f - m < windowScrollAreaYpos_bottom)
        shift = windowScrollAreaYpos_bottom - (y - boxHeight / 4.0f - m);
    else if (y + boxHeight / 2.0f + m > windowScrollAreaYpos_top)
        shift = windowScrollAreaYpos_top - (y + boxHeight / 2.0f + m);
    // A word the last scroll brought to the edge may lie past it by a rounding error.
    constexpr float roundingSlack = 0.01f;
    if (std::abs(shift) < roundingSlack) return;
    const engine::Vec3 at = handler->GetObject().LocalPosition();
    handler->AnimToPos({at.x, at.y + shift}, 0.4f, false, engine::Ease::OutQuad);
}

void TextWithMissingWords::SetWordDescrPositionInVisibleArea()
{
    int firstMissing = -1;
    for (int i = 0; i < static_cast<int>(words.size()); ++i)
    {
        const engine::Object* first = Box(i, 0);
        if (!first || first->CompareTag(typedTag)) continue;
        if (InWindow(i)) return;
        if (firstMissing < 0) firstMissing = i;
    }
    if (firstMissing >= 0) ScrollToWord(firstMissing);
}

void TextWithMissingWords::UpdateScroll()
{
    if (ScrollingHelper* helper = scroller.Get()) helper->UpdateScrolling();
}

void TextWithMissingWords::TypeLetters(int i)
{
    const engine::Color typed = ColorUtils::HexToColor(typedLetterHex);
    const std::u16string& word = words[static_cast<std::size_t>(i)];
    for (std::size_t j = 0; j < word.size(); ++j)
    {
        engine::Object* box = Box(i, static_cast<int>(j));
        if (!box) continue;
        box->SetTag(std::string(typedTag));
        if (IPelText* letter = BoxText(i, static_cast<int>(j)))
        {
            letter->SetText(ShownLetter(i, static_cast<int>(j)));
            PaintLetter(*letter, typed);
        }
    }
    JoinWord(i);
}

engine::Routine TextWithMissingWords::RunTypeLettersEffect(std::vector<int> blanks)
{
    ++typing;
    OnStartType.Raise();
    for (int i : blanks)
        for (int j = 0; j < static_cast<int>(words[static_cast<std::size_t>(i)].size()); ++j)
            if (IPelText* letter = BoxText(i, j))
            {
                engine::Color hidden = letter->Color();
                hidden.a = 0.0f;
                PaintLetter(*letter, hidden);
            }
    for (int i : blanks)
        JoinWord(i);
    co_await engine::WaitSeconds(typeStepSeconds);
    const engine::Color typed = ColorUtils::HexToColor(typedLetterHex);
    auto& tweens = engine::TweenManager::Of(GetWorld());
    const std::size_t length = words[static_cast<std::size_t>(blanks.front())].size();
    for (std::size_t j = 0; j < length; ++j)
    {
        std::vector<std::pair<engine::Handle<engine::Object>, engine::Vec3>> popped;
        for (int i : blanks)
        {
            engine::Object* box = Box(i, static_cast<int>(j));
            IPelText* letter = BoxText(i, static_cast<int>(j));
            if (!box || !letter) continue;
            letter->SetText(ShownLetter(i, static_cast<int>(j)));
            PaintLetter(*letter, typed);
            box->SetTag(std::string(typedTag));
            const engine::Vec3 scale = letter->Object().LocalScale();
            tweens.Scale(letter->Object(), scale * 2.0f, typeStepSeconds);
            popped.emplace_back(letter->Object(), scale);
        }
        co_await engine::WaitSeconds(typeStepSeconds);
        for (const auto& [handle, scale] : popped)
            if (engine::Object* object = handle.Get()) tweens.Scale(*object, scale, typeStepSeconds);
        co_await engine::WaitSeconds(typeStepSeconds);
    }
    co_await engine::WaitSeconds(typeStepSeconds);
    --typing;
    OnEndType.Raise();
}

bool TextWithMissingWords::IsTyped(int i) const
{
    const engine::Object* holder = WordHolder(i);
    if (!holder || holder->Children().empty()) return false;
    for (const auto& box : holder->Children())
        if (!box->CompareTag(typedTag)) return false;
    return true;
}

std::u16string TextWithMissingWords::BoxesText(int i) const
{
    std::u16string shown;
    const engine::Object* holder = WordHolder(i);
    if (!holder) return shown;
    for (int j = 0; j < static_cast<int>(holder->Children().size()); ++j)
        if (const IPelText* letter = BoxText(i, j)) shown += letter->Text();
    return LetterForms::Base(shown);
}

engine::Object* TextWithMissingWords::WordHolder(int i) const
{
    if (i < 0 || i >= static_cast<int>(goDcrWords.size())) return nullptr;
    return goDcrWords[static_cast<std::size_t>(i)].Get();
}

engine::Vec3 TextWithMissingWords::WordPosition(int i) const
{
    if (i < 0 || i >= static_cast<int>(wordsPositions.size())) return engine::Vec3(0.0f);
    return wordsPositions[static_cast<std::size_t>(i)];
}

float TextWithMissingWords::HolderY(const engine::Object& holder) const
{
    // The window's edges are in the space the area stands in, which moves with the task.
    const engine::Object* area = GetObject().Parent();
    const engine::Object* space = area ? area->Parent() : nullptr;
    return space ? space->InverseTransformPoint(holder.Position()).y : holder.Position().y;
}

float TextWithMissingWords::BoxHeight(int i) const
{
    const engine::Object* box = Box(i, 0);
    const auto* sprite = box ? box->GetComponent<PelSprite>() : nullptr;
    return sprite ? sprite->Size().y * box->LocalScale().y : boxSize * textScale;
}

ScrollingHelper* TextWithMissingWords::Scroller() const
{
    return scroller.Get();
}

IPelText* TextWithMissingWords::TextMesh() const
{
    return IPelText::Of(wordsMesh);
}

engine::Object* TextWithMissingWords::Box(int word, int letter) const
{
    const engine::Object* holder = WordHolder(word);
    if (!holder || letter < 0 || letter >= static_cast<int>(holder->Children().size())) return nullptr;
    return holder->Children()[static_cast<std::size_t>(letter)].get();
}

IPelText* TextWithMissingWords::BoxText(int word, int letter) const
{
    const engine::Object* box = Box(word, letter);
    return box ? IPelText::FindIn(*box, "letMesh") : nullptr;
}

std::u16string TextWithMissingWords::ShownLetter(int word, int letter) const
{
    const std::u16string& shown = wordsShown[static_cast<std::size_t>(word)];
    return std::u16string(1, shown[static_cast<std::size_t>(letter)]);
}

} // namespace pelluvia
