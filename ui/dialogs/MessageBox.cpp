/*
 * Builds, lays out, moves and closes the message box and the message panel. Both entry points go
 * through CreateObj, which takes a root object from a template or from BuildTemplate, lists it in
 * the shared state, lets Init set name and width, and lets the long ShowInstance create the texts,
 * gem and button and derive the height. That layout runs downwards from the top edge, each part
 * starting where the one above ended, so its steps can't be reordered freely. Afterwards Update
 * turns taps into HideInstance, RunEffect moves the box, and EffectEnded reports the closing and
 * destroys the object, whose OnDestroy takes it off the list.
 */
#include "ui/dialogs/MessageBox.h"

#include "app/ColorUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/ClickProtection2d.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/SlicedSizing.h"
#include "ui/text/TextBox.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Canvas.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

namespace pelluvia
{
namespace
{

constexpr std::string_view collection = "ButtonIconCollection";

// A sliced sprite of `size` whose round corners are `corner` units.
void SizeSliced(engine::SlicedSprite& sprite, engine::Vec2 size, float corner)
{
    // The last argument is the ratio of the wanted corner to the sprite's border: a border.w of 48
    // and a corner of 24 give 0.5. The floor of 0.01 keeps a sprite without a border from dividing
    // by zero.
    SlicedSizing::SetSize(sprite, size, corner / std::max(sprite.border.w, 0.01f));
}
} // namespace

// ---- templates ----

engine::Object& MessageBox::BuildTemplate(engine::World& world, bool isPanelView)
{
    // The object is built live in the world and CreateObj uses it directly when no template is
    // registered. The sizes of the root and the click protection are starting values that
    // ShowInstance replaces, while the button keeps its size. ShowInstance finds both children by
    // name, so the names must match there.
    engine::Object& root = world.CreateObject(isPanelView ? "MessagePanel" : "MessageBox");
    auto& sprite = root.AddComponent<engine::SlicedSprite>();
    WidgetParts::ShowSliced(sprite, collection, isPanelView ? "panelCircle" : "panelBorder");
    // Hanging the sprite from its top edge lets the height grow downwards without moving the parts
    // already placed from y 0.
    sprite.anchor = engine::Anchor::UpperCenter;
    sprite.color =
        isPanelView ? engine::Color{0.25f, 0.3f, 0.4f, 0.95f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    SizeSliced(sprite, {400.0f, 200.0f}, 24.0f);

    engine::Object& ok = world.CreateObject("ButtonHintOk", &root);
    auto& okSprite = ok.AddComponent<engine::SlicedSprite>();
    WidgetParts::ShowSliced(okSprite, collection, "button2");
    okSprite.anchor = engine::Anchor::UpperCenter;
    okSprite.color = {0.2f, 0.55f, 0.9f, 1.0f};
    SizeSliced(okSprite, {160.0f, 56.0f}, 26.0f);
    auto& okCollider = ok.AddComponent<engine::BoxCollider>();
    okCollider.size = {160.0f, 56.0f, 0.0f};
    // The button also hangs from its top edge, so the middle of its 56 unit high collider lies 28
    // below the origin.
    okCollider.center = {0.0f, -28.0f, 0.0f};
    ok.AddComponent<ButtonS>();

    engine::Object& protection = world.CreateObject("ClickProtection2d", &root);
    protection.AddComponent<ClickProtection2d>().SetSize({400.0f, 200.0f});
    return root;
}

// ---- building ----

MessageBox* MessageBox::Show(std::string_view hintText, std::string_view title, int iEffectMode,
                             std::string_view subhint, bool protect)
{
    // Recorded before the box is built, so the request counts even when CreateObj returns null.
    // ShowAsPanel leaves this record alone.
    state.lastShown = {std::string(hintText), std::string(title), iEffectMode, std::string(subhint), protect};
    ++state.shownCount;
    // The empty button name is no request to hide the button: for a message box ShowInstance turns
    // it into "OK".
    return CreateObj(hintText, engine::Vec2(0.0f), engine::Vec2(0.0f), title, "", iEffectMode, "", false,
                     subhint, protect);
}

MessageBox* MessageBox::ShowAsPanel(std::string_view hintText, engine::Vec2 startPos, engine::Vec2 endPos,
                                    std::string_view title, std::string_view modeStr,
                                    std::string_view buttonName, int iEffectMode)
{
    // Panels are created unprotected, so DestroyAll(false) removes them too.
    return CreateObj(hintText, startPos, endPos, title, modeStr, iEffectMode, buttonName, true, "", false);
}

// Shared by both views. Returns null when there is no current world or the template gives no
// object. The box belongs to its object and disappears with it after a hide, so a caller must not
// use the pointer beyond that.
MessageBox* MessageBox::CreateObj(std::string_view hintText, engine::Vec2 startPos, engine::Vec2 endPos,
                                  std::string_view title, std::string_view modeStr, int iEffectMode,
                                  std::string_view buttonName, bool isPanel, std::string_view subhint,
                                  bool protect)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    const std::string path = std::string("Prefabs/Common/") + (isPanel ? "MessagePanel" : "MessageBox");
    engine::Templates& templates = world->GetOrAddSystem<engine::Templates>();
    // A registered template takes precedence over the one built in code.
    engine::Object* object =
        templates.Has(path) ? templates.Instantiate(path) : &BuildTemplate(*world, isPanel);
    if (!object) return nullptr;
    // The new look overrides whatever the template set: white leaves the panel sprite untinted,
    // and the button turns blue only if the colour table has an entry for it, otherwise it keeps
    // the template's colour.
    if (PelluviaController::IsNewNavi)
    {
        if (auto* sprite = object->GetComponent<engine::SlicedSprite>())
        {
            WidgetParts::ShowSliced(*sprite, collection, isPanel ? "panelCircle" : "panelBorder");
            sprite->color = {1.0f, 1.0f, 1.0f, 1.0f};
        }
        if (engine::Object* ok = object->FindChild("ButtonHintOk"))
            if (auto* okSprite = ok->GetComponent<engine::SlicedSprite>())
            {
                WidgetParts::ShowSliced(*okSprite, collection, "button2");
                const auto blue = ColorUtils::buttonColors.find(ButtonColors::Blue);
                if (blue != ColorUtils::buttonColors.end()) okSprite->color = blue->second;
            }
    }
    // Listed before Init because the id is the object's index in the list: the first box gets 0,
    // the next 1. The id is not updated when other boxes leave.
    state.instances.emplace_back(object);
    auto& box = object->AddComponent<MessageBox>();
    // Must be set before Init and ShowInstance, which both choose name, width and layout by it.
    box.isPanelView = isPanel;
    box.Init(static_cast<int>(state.instances.size()) - 1);
    box.ShowInstance(hintText, startPos, endPos, title, modeStr, iEffectMode, buttonName, subhint);
    box.isProtected = protect;
    return &box;
}

void MessageBox::Init(int id)
{
    if (engine::Object* objects = PelluviaController::oObjects.Get()) GetObject().SetParent(objects, false);
    intanceId = id;
    GetObject().SetName(std::string(isPanelView ? "MessagePanel" : "MessageBox") + "_" + std::to_string(id));
    const float p = PelluviaController::padding;
    padding2 = 2.0f * p;
    // With a screen 1000 wide and a padding of 10 a panel is 986 wide and a box 900. The width is
    // shared by all boxes, and ShowInstance reads it back, so it has to follow before another box
    // is initialised.
    state.dialogWidth = PelluviaController::ScreenWidth - p * (isPanelView ? 1.4f : 10.0f);
    if (auto* sprite = GetObject().GetComponent<engine::SlicedSprite>())
    {
        dialogSprite = sprite;
        const engine::Vec2 size = sprite->Size();
        // Only the width is final here; the height waits until the texts are measured. The corner
        // is held to half the height so that upper and lower corners don't overlap: a height of 40
        // allows 20.
        SizeSliced(*sprite, {state.dialogWidth, size.y}, std::min(24.0f, size.y / 2.0f));
    }
}

// "Task\n150#d#" gives "Task\n#" and 150; the "#" left behind marks the spot for the gem. A text
// without the mark comes back unchanged with price 0.
std::pair<std::string, int> MessageBox::SplitPrice(std::string_view hintText)
{
    const std::size_t mark = hintText.find("#d#");
    if (mark == std::string_view::npos) return {std::string(hintText), 0};
    const std::size_t lineBreak = hintText.rfind('\n');
    const std::size_t from = lineBreak == std::string_view::npos ? 0 : lineBreak + 1;
    int value = 0;
    // The subtraction below is unsigned and would wrap if the mark stood before the last line. In
    // that case no number is read and the price stays 0.
    if (mark > from)
    {
        std::string_view digits = hintText.substr(from, mark - from);
        // Spaces in front of the number are skipped. The cast matters because std::isspace is
        // undefined for negative char values.
        while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
            digits.remove_prefix(1);
        bool negative = false;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        // Everything left up to the mark has to be a digit: " 12" reads as 12, while "1 2", "12 "
        // or a lone sign give 0.
        bool valid = !digits.empty();
        for (const char c : digits)
            if (!std::isdigit(static_cast<unsigned char>(c))) valid = false;
        if (valid)
            for (const char c : digits)
                value = value * 10 + (c - '0');
        if (negative) value = -value;
    }
    const std::string_view before =
        lineBreak == std::string_view::npos ? std::string_view() : hintText.substr(0, lineBreak);
    return {std::string(before) + "\n#", value};
}

// Creates new text children on each call, so it runs once per object, from CreateObj. It measures
// the hint first, because the sub-hint, gem, button and box height all depend on that height, and
// sets the final positions only once the height is known.
void MessageBox::ShowInstance(std::string_view hintText, engine::Vec2 startPos, engine::Vec2 endPos,
                              std::string_view title, std::string_view modeStr, int iEffectMode,
                              std::string_view buttonName, std::string_view subhint)
{
    const float p = PelluviaController::padding;
    const float H = PelluviaController::ScreenHeight;
    const float W = state.dialogWidth;
    // A message box ignores the caller's start and waits beyond the left screen edge. With screen
    // 1000, W 900 and p 10 its centre is at -1410, so its right edge at -960 is well outside the
    // visible -500.
    if (!isPanelView) startPos = {-PelluviaController::ScreenWidth * 0.5f - W - p, 0.0f};
    GetObject().SetLocalEulerAngles(engine::Vec3(0.0f));
    startPosition = {startPos.x, startPos.y, 0.0f};
    endPosition = {endPos.x, endPos.y, 0.0f};
    GetObject().SetLocalPosition(startPosition);
    _modeStr = modeStr;

    // Hint.
    IPelText* text = UTextCreate::CreateUiTextGO(&GetObject(), "Hint", true);
    // Without the hint there is nothing to measure, so the box stays at its start position and no
    // effect is run.
    if (!text) return;
    hint = text;
    text->Object().SetLocalPosition({0.0f, 0.0f, -0.5f});
    // The title and the sub-hint are set like the hint, lines a little closer than elsewhere.
    const float lineSpacing = PelluviaController::defaultFontLineSpacing() * 0.9f;
    text->SetLineSpacing(lineSpacing);
    // The panel's built tint is dark and needs white text; in the new look it is untinted and
    // takes the default text colour. The title copies this colour.
    text->SetColor(isPanelView && !PelluviaController::IsNewNavi
                       ? ColorUtils::Theme(PelluviaColors::White)
                       : ColorUtils::Theme(PelluviaColors::TextDefault));
    text->SetPivot({0.5f, 1.0f});
    text->SetAlignment(IPelText::alignUpperCenter);
    // padding2 is already twice the padding and is taken off on both sides: W 900 and p 10 leave
    // 860 for the text.
    text->SetTextContainerSize({W - 2.0f * padding2, H * 0.5f});
    if (isPanelView)
        text->FontSize(35.0f, 10.0f);
    else
        text->FontSize(35.0f);
    std::string shown(hintText);
    // SplitPrice reads a view of shown, but its result owns its string, so it can be assigned back
    // to shown. Without the mark price keeps its initial 0.
    if (shown.find("#d#") != std::string::npos) std::tie(shown, price) = SplitPrice(shown);
    text->SetText(shown);
    // The preferred height is known only after the text is set. A hint taller than half the screen
    // gets another font setting, and the text is set again to be measured with it.
    if (text->PreferredHeight() > H * 0.5f)
    {
        text->FontSize(35.0f, 15.0f);
        text->SetText(shown);
    }
    // Capped once more, because the hint may still be too tall; everything below is placed by this
    // height.
    const float h = std::min(text->PreferredHeight(), H * 0.5f);

    // Diamond on the price mark, the last line's "#": a gem with the price to its right, as
    // big as the hint's letters; the gem sits above the object's origin, which goes below the
    // mark.
    // The price's own font size, to place the gem under the mark.
    float priceFontSize = 0.0f;
    if (price > 0)
    {
        engine::Object& diamond = GetWorld().CreateObject("diamondScoreObj", &GetObject());
        // The hint draws in a sorting group of its own, above plain sprites: the gem needs one
        // too, nearer than the hint's, to cover the mark.
        diamond.AddComponent<engine::Canvas>().overrideSorting = true;
        constexpr float gemSize = 25.0f;
        if (PelSprite* gem = PelSprite::CreateSpriteFromTexture(
                "gem", &diamond, engine::Vec2(gemSize), "Textures/diamond_100", false, false,
                engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false))
            gem->GetObject().SetLocalPosition({0.0f, 8.0f, 0.0f});
        if (IPelText* number = UTextCreate::CreateUiTextGO(&diamond, "Text", true))
        {
            number->SetPivot({0.0f, 0.5f});
            number->SetAlignment(IPelText::alignMiddleLeft);
            // The gem is 25 wide around x 0, so its right edge is at 12.5 and the number begins
            // just beyond it.
            number->Object().SetLocalPosition({13.0f, 8.9f, -0.1f});
            number->SetTextContainerSize({34.0f, 25.0f});
            number->FontSize(20.0f, 10.0f);
            number->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
            number->SetText(std::to_string(price));
            priceFontSize = WidgetParts::FontSizeInUse(*number);
        }
        // Ties gem and number to the hint's letters: a font size of 35 gives 35 / 25 * 1.2 = 1.68,
        // so the gem becomes 42 units wide.
        const float scale = WidgetParts::FontSizeInUse(*text) / gemSize * 1.2f;
        diamond.SetLocalScale(engine::Vec3(scale));
        // Kept for later, since the gem can be placed only after the title has settled where the
        // hint goes.
        diamondObject = &diamond;
    }

    // Title.
    const float y0 = isPanelView ? -p : -2.6f * p;
    float hintY = y0;
    if (!title.empty())
    {
        // If the title text can't be created, hintY stays at y0 and the hint moves up into its
        // place.
        if (IPelText* titleText = UTextCreate::CreateUiTextGO(&GetObject(), "Title", true))
        {
            titleText->SetColor(text->Color());
            titleText->SetLineSpacing(lineSpacing);
            titleText->SetPivot({0.5f, 1.0f});
            titleText->SetAlignment(IPelText::alignUpperCenter);
            titleText->SetTextContainerSize({W - 2.0f * padding2, H * 0.5f});
            titleText->FontSize(40.0f, 8.0f);
            // The title is underlined with a row of underscores about half as wide as the
            // container. Their width is measured after the font size is set: 860 / 20 = 43, halved
            // as an integer to 21. A measured width of 0 gives no line instead of a division by
            // zero.
            const float underscore = WidgetParts::PreferredWidth(*titleText, u"_");
            const int count =
                underscore > 0.0f ? static_cast<int>((W - 2.0f * padding2) / underscore) / 2 : 0;
            titleText->SetText(std::string(title) + "\n" + std::string(static_cast<std::size_t>(count), '_'));
            titleText->Object().SetLocalPosition({0.0f, y0, -0.5f});
            // The height includes the underscore line, so it is read after SetText. With p 10, y0
            // -26 and a title 80 high the hint starts at -126.
            hintY = y0 - titleText->PreferredHeight() - 2.0f * p;
        }
    }

    // Sub-hint, below the hint; it does not push the button down.
    if (!subhint.empty())
    {
        if (IPelText* sub = UTextCreate::CreateUiTextGO(&GetObject(), "subhint", true))
        {
            sub->SetColor({0.2f, 0.2f, 0.2f, 1.0f});
            sub->SetLineSpacing(lineSpacing);
            sub->SetPivot({0.5f, 1.0f});
            sub->SetAlignment(IPelText::alignUpperCenter);
            // Same container as the hint, so both wrap at the same width.
            sub->SetTextContainerSize(text->TextContainerSize());
            sub->FontSize(15.0f, 7.0f);
            sub->SetText("(" + std::string(subhint) + ")");
            // For hintY -126, h 100 and p 10 this is -229, inside the gap above the button, whose
            // top is at -246.
            sub->Object().SetLocalPosition({0.0f, hintY - h - 0.3f * p, -0.5f});
        }
    }
    // Replaces the provisional position given at creation, now that the title's height is known.
    text->Object().SetLocalPosition({0.0f, hintY, -0.5f});
    if (engine::Object* diamond = diamondObject.Get())
    {
        // On the "#" that ends the hint: its centre x, and below its centre by 0.7 of the
        // price text's size.
        const int last = static_cast<int>(text->GetHyphenedText().size()) - 1;
        const TextBox mark = text->GetPhraseBounds(last, last);
        const float fontSize = WidgetParts::FontSizeInUse(*text);
        // Without bounds for the mark the gem goes to the estimated middle of the last line: the
        // hint's bottom edge plus half a font size. In both cases z -1 puts it in front of the
        // hint at -0.5.
        if (mark.IsEmpty())
            diamond->SetLocalPosition({0.0f, hintY - h + 0.5f * fontSize, -1.0f});
        else
            diamond->SetLocalPosition({mark.center.x, mark.center.y - 0.7f * priceFontSize, -1.0f});
    }

    // OK button.
    float b = hintY - h - 2.0f * p;
    // Only a message box falls back to "OK"; a panel with an empty name keeps the empty label and
    // so loses its button below.
    std::string label(buttonName);
    if (!isPanelView && label.empty()) label = "OK";
    engine::Object* ok = GetObject().FindChild("ButtonHintOk");
    if (ok && !label.empty())
    {
        const auto* okSprite = ok->GetComponent<engine::SlicedSprite>();
        // The fallback is the button size used by BuildTemplate, for a template whose button has
        // no sliced sprite.
        const engine::Vec2 okSize = okSprite ? okSprite->Size() : engine::Vec2(160.0f, 56.0f);
        if (IPelText* caption = UTextCreate::CreateUiTextGO(ok, "Label", true))
        {
            caption->SetPivot({0.5f, 0.5f});
            caption->SetAlignment(IPelText::alignMiddleCenter);
            // The caption is centred on its pivot while the button hangs from its top edge, so it
            // goes half the button height down: -28 for 56.
            caption->Object().SetLocalPosition({0.0f, -0.5f * okSize.y, -1.0f});
            caption->SetTextContainerSize(okSize * 0.8f);
            caption->FontSize(35.0f, 15.0f);
            caption->SetColor(ColorUtils::Theme(PelluviaColors::TextInverse));
            caption->SetText(label);
        }
        // Only the height is laid out; x stays as the template set it.
        ok->SetLocalPosition({ok->LocalPosition().x, b, -1.0f});
        const auto* collider = ok->GetComponent<engine::BoxCollider>();
        // Moves the running bottom below the button, by the collider's height if there is one.
        // From -246 with p 10 and a height of 56 it reaches -322.
        b -= 2.0f * p + (collider ? collider->size.y : okSize.y);
    }
    else if (ok && isPanelView)
    {
        // b is left as it is, so a panel without a button ends right below its hint.
        ok->SetActive(false);
    }
    // Update polls just the buttons found here. Handles are kept because a button may be destroyed
    // before the box.
    buttonsInp.clear();
    for (ButtonS* button : GetObject().GetComponentsInChildren<ButtonS>())
        buttonsInp.emplace_back(button);

    // Box size and its touch protection.
    const float boxHeight = std::abs(b - p);
    // The box ends one padding below the last part: b of -322 and p 10 give a height of 332. The
    // corner is again limited to half the height.
    if (engine::SlicedSprite* sprite = dialogSprite.Get())
        SizeSliced(*sprite, {state.dialogWidth, boxHeight}, std::min(24.0f, boxHeight / 2.0f));
    if (engine::Object* protection = GetObject().FindChild("ClickProtection2d"))
    {
        if (auto* guard = protection->GetComponent<ClickProtection2d>())
            guard->SetSize({state.dialogWidth, boxHeight});
        // Unlike the sprite it is placed by its middle, hence half the height down. At z 0.2 it
        // lies behind the box, and the button at -1 stays in front of it.
        protection->SetLocalPosition({0.0f, -boxHeight * 0.5f, 0.2f});
    }

    const float z = isPanelView ? PelluviaController::donePanelPosZ : PelluviaController::messagePosZ;
    // The box pivot is its top edge, so raising it by half its height centres it on the given
    // point: a height of 332 spans 166 to -166. A panel only drops by one padding.
    startPosition = isPanelView ? engine::Vec3(startPosition.x, startPosition.y - p, z)
                                : engine::Vec3(startPosition.x, startPosition.y + boxHeight * 0.5f, z);
    GetObject().SetLocalPosition(startPosition);
    // A panel rises by its full height, so its bottom edge lands on endPos.y. The id moves later
    // boxes nearer: id 2 ends 6 units in front of id 0, so they cover the earlier ones.
    endPosition = {endPos.x, endPos.y + (isPanelView ? boxHeight : boxHeight * 0.5f),
                   z - 3.0f * static_cast<float>(intanceId)};
    // A negative mode only builds the box; it stays at its start position until the public
    // ShowInstance is called.
    if (iEffectMode >= 0) ShowInstance(iEffectMode);
}

// ---- showing and hiding ----

void MessageBox::RunEffect(engine::Vec3 target, bool appearance)
{
    // Passed by reference so that a listener can take the effect over. After that nothing here
    // finishes a hide: until the listener calls EffectEnded the object lives on and further
    // HideInstance calls do nothing.
    bool handled = false;
    effectWanted.Raise(*this, target, _effMode, effectDuration, appearance, handled);
    if (handled) return;
    engine::TweenHandle move =
        GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMove(GetObject(), target, effectDuration);
    // A show has nothing to finish; only the end of a hide closes the box.
    if (appearance) return;
    // DestroyAll may remove the box while the tween is still running, so the callback holds a
    // handle and does nothing when it no longer resolves.
    const engine::Handle<MessageBox> self(this);
    move.OnComplete(
        [self]
        {
            if (MessageBox* box = self.Get()) box->EffectEnded();
        });
}

void MessageBox::ShowInstance(int effectMode)
{
    // Remembered because the hide runs with the same mode.
    _effMode = effectMode;
    hiding = false;
    RunEffect(endPosition, true);
    isShown = true;
}

void MessageBox::HideInstance()
{
    // False from the start of the slide, not from its end, so IsShown can be false while the box
    // is still visible.
    isShown = false;
    // A tap while the box slides out does not start the slide again: its end would close and
    // destroy the box twice.
    if (hiding) return;
    // Set before RunEffect, so a listener that calls back at once already finds the box hiding.
    hiding = true;
    RunEffect(startPosition, false);
}

void MessageBox::EffectEnded()
{
    // The handler may replace OnClose or destroy the box; the box goes after it either way.
    const engine::Handle<MessageBox> self(this);
    // Mode and callback are copied to the stack, because the callback may destroy the box along
    // with the members they come from, and a std::function must not be replaced while it runs.
    const std::string mode = _modeStr;
    const auto onClose = OnClose;
    if (onClose) onClose(mode);
    if (MessageBox* box = self.Get()) box->GetWorld().Destroy(box->GetObject());
}

void MessageBox::HideAllPanel()
{
    // Works on a copy: a listener may finish the hide at once, and OnDestroy then erases from the
    // shared list during the loop. Message boxes are left open.
    const auto boxes = state.instances;
    for (const auto& handle : boxes)
        if (engine::Object* object = handle.Get())
            if (MessageBox* box = object->GetComponent<MessageBox>(); box && box->isPanelView)
                box->HideInstance();
}

// Removes the objects at once, without effect and without calling OnClose.
void MessageBox::DestroyAll(bool destroyProtected)
{
    std::vector<engine::Handle<engine::Object>> kept;
    // The copy keeps the loop valid while OnDestroy edits the shared list. The survivors are
    // gathered in kept and replace the list at the end, which also drops handles that no longer
    // resolve.
    const auto boxes = state.instances;
    for (const auto& handle : boxes)
    {
        engine::Object* object = handle.Get();
        if (!object) continue;
        const MessageBox* box = object->GetComponent<MessageBox>();
        if (box && box->isProtected && !destroyProtected)
        {
            kept.push_back(handle);
            continue;
        }
        object->GetWorld().DestroyImmediate(*object);
    }
    state.instances = std::move(kept);
}

// Returns a count, not a yes or no; list entries whose object is gone are left out.
int MessageBox::isInstances()
{
    return static_cast<int>(std::count_if(state.instances.begin(), state.instances.end(),
                                          [](const auto& handle)
                                          { return static_cast<bool>(handle.Get()); }));
}

void MessageBox::OnDestroy()
{
    const engine::Object* own = &GetObject();
    // During destruction the box's own handle may or may not still resolve; testing for both takes
    // the entry out either way.
    std::erase_if(state.instances,
                  [own](const auto& handle) { return !handle.Get() || handle.Get() == own; });
}

void MessageBox::ResetForTests()
{
    // Only the bookkeeping is cleared: existing boxes stay in the world and listeners of
    // effectWanted stay connected.
    state = State();
}

// ---- the close check ----

void MessageBox::Update()
{
    // Means "stay open" for this frame. Both ways of closing clear it, and the single HideInstance
    // at the end acts on it.
    isShow = true;
    engine::World& world = GetWorld();
    if (world.GetInput().GetMouseButtonDown(0))
    {
        const engine::Camera* camera = world.MainCamera();
        const engine::Physics* physics = world.GetSystem<engine::Physics>();
        // Without a camera or physics, taps outside can't be detected, but the buttons below still
        // work.
        if (camera && physics)
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            const auto hit = physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}),
                                              PelluviaController::RayDistance);
            // Only a tap that strikes an object can close the box here. An OK button is exempt by
            // name, since it is handled on release below, and so are objects tagged "item2".
            if (hit && hit->object && hit->object->Name() != "ButtonHintOk" && hit->object->Tag() != "item2")
            {
                // A hit ButtonS_UI of type Ru leaves the box open; one of another type, or an
                // object without that component, closes it.
                const auto* button = hit->object->GetComponent<ButtonS_UI>();
                if (!button || button->ButtonType() != ButtonTypes::Ru) isShow = false;
            }
        }
    }
    for (const auto& handle : buttonsInp)
    {
        ButtonS* button = handle.Get();
        if (!button || !button->IsUpCheckOnce()) continue;
        // A subscriber takes over the OK: the panels are hidden, then it is called with the mode
        // string. Without one, OK simply closes this box.
        if (OnClickOk)
        {
            // Copied first, because HideAllPanel may hide this very box and a listener could end
            // that hide, destroying the members, before the callback is called.
            const auto onClickOk = OnClickOk;
            const std::string mode = _modeStr;
            HideAllPanel();
            onClickOk(mode);
        }
        else
        {
            isShow = false;
        }
    }
    if (!isShow) HideInstance();
}

} // namespace pelluvia
