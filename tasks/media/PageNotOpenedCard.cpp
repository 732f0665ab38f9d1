/*
 * Puts a card with a mark, two texts and a retry button in place of a web page that failed to
 * open. Show creates it under the page's object and Build lays it out once, from the top down,
 * with sizes derived from the screen and the padding. The card holds its page through a handle:
 * Update removes the card when the page is gone, and OnTryAgain removes it before asking the page
 * to load again.
 */
#include "tasks/media/PageNotOpenedCard.h"

#include "app/Depths.h"
#include "app/PelluviaController.h"
#include "content/TaskWebViewBehaviour.h"
#include "settings/Localization.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

// The web client's own warm colours, so the card stands where its page would.
constexpr engine::Color cardColor{1.0f, 0.98f, 0.94f, 1.0f};
constexpr engine::Color shadowColor{0.48f, 0.23f, 0.0f, 0.14f};
constexpr engine::Color markColor{0.95f, 0.55f, 0.16f, 1.0f};
constexpr engine::Color inkColor{0.35f, 0.2f, 0.06f, 1.0f};
constexpr engine::Color softInkColor{0.45f, 0.3f, 0.16f, 1.0f};
constexpr engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};

constexpr const char* collection = "ButtonIconCollection";

// Creates a centred text that fits its box between the two font sizes. Null is passed on when no
// text could be made, and each caller then leaves that part out.
IPelText* CardText(engine::Object& parent, const char* name, engine::Vec2 box, float maxSize, float minSize,
                   const engine::Color& color)
{
    IPelText* text = UTextCreate::CreateUiTextGO(&parent, name, false);
    if (!text) return nullptr;
    text->SetColor(color);
    text->SetAlignment(IPelText::alignMiddleCenter);
    text->SetTextContainerSize(box);
    text->FontSize(maxSize, minSize);
    return text;
}

} // namespace

PageNotOpenedCard& PageNotOpenedCard::Show(TaskWebViewBehaviour& page)
{
    engine::Object& owner = page.GetObject();
    // The name is the key by which an earlier card is found, so it must equal the one given to the
    // new object; repeated failures then do not pile up cards.
    if (engine::Object* old = owner.FindDeep("PageNotOpened")) page.GetWorld().Destroy(*old);
    engine::Object& object = page.GetWorld().CreateObject("PageNotOpened", &owner);
    auto& shown = object.AddComponent<PageNotOpenedCard>();
    shown.page = engine::Handle<TaskWebViewBehaviour>(&page);
    shown.Build();
    return shown;
}

void PageNotOpenedCard::Build()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float side = std::min(W, H);
    // Between the lesson's top strip and the navigation bar, where the page would have been.
    const float top = H / 2.0f - PelluviaController::NaviBarHeight();
    const float bottom = PelluviaController::NaviBarTopYPos();
    // On a screen 1000 wide and 2000 high with padding 10, the width is min(960, 950) = 950, and
    // the height is at most 800, less if the space between the bars is smaller.
    const engine::Vec2 size{std::min(W - 4.0f * p, 0.95f * side),
                            std::min(top - bottom - 4.0f * p, 0.8f * side)};
    // Where the page's view stood: over the lesson's background, under its bar.
    GetObject().SetPosition({0.0f, (top + bottom) / 2.0f, Depths::naviBarPosZ + p});

    // The shadow is the same shape as the card, shifted down by 0.8 of the padding. It stays at
    // depth 0 while the card sits at -1, in front of it.
    engine::Object& shadow = GetWorld().CreateObject("Shadow", &GetObject());
    shadow.SetLocalPosition({0.0f, -0.8f * p, 0.0f});
    ToolkitSprites::AddFace(shadow, collection, "circleR40", size, shadowColor);
    engine::Object& face = GetWorld().CreateObject("Card", &GetObject());
    face.SetLocalPosition({0.0f, 0.0f, -1.0f});
    ToolkitSprites::AddFace(face, collection, "circleR40", size, cardColor);
    card = engine::Handle<engine::Object>(&face);

    // A round mark at the card's top, an exclamation in it.
    const float mark = 0.22f * size.y;
    engine::Object& disc = GetWorld().CreateObject("Mark", &face);
    disc.SetLocalPosition({0.0f, size.y / 2.0f - 2.0f * p - mark / 2.0f, -1.0f});
    ToolkitSprites::AddFace(disc, collection, "128x128_circle", {mark, mark}, markColor);
    if (IPelText* sign = CardText(disc, "Sign", {mark, mark}, 0.7f * mark, 0.4f * mark, white))
        sign->SetText(std::string_view("!"));

    const float textWidth = size.x - 6.0f * p;
    // Each centre is the previous lower edge minus a gap and half the box's own height. With
    // height 800 and padding 10 the mark is 176 high and centred at 292, so it ends at 204; the
    // title's 144 high box is centred at 117 and begins at 189, a gap of 15.
    const float titleY = disc.LocalPosition().y - mark / 2.0f - 1.5f * p - 0.09f * size.y;
    if (IPelText* title =
            CardText(face, "Title", {textWidth, 0.18f * size.y}, 0.075f * side, 0.045f * side, inkColor))
    {
        title->SetText(std::string_view(Localization::Translate("PageNotOpened")));
        title->Object().SetLocalPosition({0.0f, titleY, -1.0f});
    }
    // The same numbers give -21, so the hint begins at 35, one padding below the title's end at
    // 45.
    const float hintY = titleY - 0.09f * size.y - p - 0.07f * size.y;
    if (IPelText* hint =
            CardText(face, "Hint", {textWidth, 0.14f * size.y}, 0.05f * side, 0.035f * side, softInkColor))
    {
        hint->SetText(std::string_view(Localization::Translate("PageNotOpenedHint")));
        hint->Object().SetLocalPosition({0.0f, hintY, -1.0f});
    }

    // The button is placed from the card's lower edge, 2.5 paddings above it, and not from the
    // hint.
    const engine::Vec2 buttonSize{std::min(textWidth, 0.66f * side), 0.13f * side};
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(
        &face, {0.0f, -size.y / 2.0f + 2.5f * p + buttonSize.y / 2.0f, -1.0f}, ButtonTypes::Replay,
        buttonSize, ButtonColors::Red, Localization::Translate("TryAgain"));
    // Without a button the card still stands with its texts; there is just nothing to tap.
    if (!button) return;
    button->GetObject().SetName("TryAgain");
    tryAgain = engine::Handle<ButtonS_UI>(button);
    button->SubscribeOnButtonClick(*this, [this](int) { OnTryAgain(); });
}

void PageNotOpenedCard::Update()
{
    // The card has no use without its page, and the handle turning null is how it learns that the
    // page is gone.
    if (!page.Get()) GetWorld().Destroy(GetObject());
}

void PageNotOpenedCard::OnTryAgain()
{
    // Read into a local first, because the handle is a member of the card that is about to be
    // destroyed; after Destroy only the local is used.
    TaskWebViewBehaviour* shownFor = page.Get();
    // The card goes first: a page that fails again at once shows a new one.
    GetWorld().Destroy(GetObject());
    if (shownFor) shownFor->TryAgain();
}

} // namespace pelluvia
