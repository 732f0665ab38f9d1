/*
 * Lays out a page with a title, a scroll view, navigation buttons and separator lines, and manages
 * the list of captioned buttons inside it. CreateBaseObj comes first: it computes the page's size,
 * title width, view rectangle and button positions that the Add functions read. AddScroller then
 * attaches scrolling, which Update advances and ScroolToPos moves. CreateButtonWithLabel stacks
 * list buttons and collects their captions, and FitListCaptions, run after the last of them, gives
 * the captions one common size. Positions are relative to the page's centre, so its edges lie at
 * plus and minus half its size.
 */
#include "ui/scrolling/ScrollArea.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "settings/Localization.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/ClickProtection2d.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

// Both sizes are worked out from the controller's padding and screen width at construction; a
// later change of those values does not reach an existing page.
ScrollArea::ScrollArea()
    : buttonSize(4.9f * 1.1f * PelluviaController::padding, 4.9f * 1.1f * PelluviaController::padding),
      btnWithLabelSize(PelluviaController::ScreenWidth / 1.4f, 6.5f * PelluviaController::padding)
{
}

IPelText* ScrollArea::TitleText() const
{
    const engine::Object* object = textUIScpt.Get();
    return object ? object->GetComponent<IPelText>() : nullptr;
}

// Captions that were destroyed or have lost their text component are skipped, so the result can be
// shorter than buttonTexts and its indices need not match the order of creation.
std::vector<IPelText*> ScrollArea::ButtonTexts() const
{
    std::vector<IPelText*> texts;
    for (const auto& handle : buttonTexts)
        if (const engine::Object* object = handle.Get())
            if (IPelText* text = object->GetComponent<IPelText>()) texts.push_back(text);
    return texts;
}

// Returns the largest size up to fontSize at which the caption fits its box on one line, assuming
// width grows in proportion to size. A caption 150 wide at size 30 in a box 100 wide gives 30 x
// 100 / 150 = 20. The caption is left at fontSize, so the caller has to apply the result itself.
float ScrollArea::OneLineCaptionSize(IPelText& caption, float fontSize)
{
    const engine::Vec2 box = caption.TextContainerSize();
    caption.FontSize(fontSize);
    // Measured in a box ten times as wide, where the caption takes one line.
    caption.SetTextContainerSize({10.0f * box.x, box.y});
    caption.ForceMeshUpdate();
    const float width = caption.PreferredWidth();
    // The real box is put back before either return; otherwise the caption would stay laid out ten
    // times too wide.
    caption.SetTextContainerSize(box);
    // A caption without measurable width also returns fontSize, which avoids a division by zero
    // and keeps an empty caption from shrinking the whole list.
    if (width <= box.x || width <= 0.0f) return fontSize;
    return fontSize * box.x / width;
}

// Starts from minFontSize, the smallest size among the captions created so far. If that is 30 and
// the widest caption needs 26.7 for one line, the list gets 26, provided 26.7 reaches
// minOneLineCaptionSize; below that limit it stays at 30 and the long caption may wrap.
void ScrollArea::FitListCaptions()
{
    const std::vector<IPelText*> captions = ButtonTexts();
    // A caption that the fitted size breaks onto two lines gets the whole list a size that keeps
    // every caption on one line, as long as that size stays readable on a phone.
    float fitted = static_cast<float>(minFontSize);
    float oneLine = fitted;
    for (IPelText* caption : captions)
        oneLine = std::min(oneLine, OneLineCaptionSize(*caption, fitted));
    // Rounding down keeps the size at or below the measured limit; rounding 26.7 up to 27 could
    // wrap the longest caption again.
    if (oneLine >= minOneLineCaptionSize) fitted = std::floor(oneLine);
    for (IPelText* caption : captions)
    {
        // Applied to every caption, including those that fit already, because OneLineCaptionSize
        // may have changed the sizes while measuring.
        caption->FontSize(fitted);
        if (engine::Object* plate = caption->Object().Parent())
            if (auto* button = plate->GetComponent<ButtonS_UI>())
                button->SetButtonCaptionTextColor(PelluviaColors::DarkBlack);
    }
}

void ScrollArea::ShowListButtonEnabled(ButtonS_UI* button, bool on, ButtonColors listColor)
{
    if (!button) return;
    // A disabled entry keeps its name whole, in near black or white, whichever reads on the
    // theme's grey disabled plate (a faded name sank into it); the grey plate and the faded icon
    // show that it is off.
    const engine::Color plate = ColorUtils::buttonColors[ButtonS_UI::LookColor(listColor, false)];
    // The comparison is strict, so equal contrast goes to near black. With white at 5.2 and black
    // at 4.0 the disabled name turns white and, being above 4.5, loses its rim; with white at 3.9
    // and black at 3.5 it turns white but keeps it. An enabled button gets DarkBlack whatever the
    // comparison says.
    const float white = ColorUtils::ContrastRatio(ColorUtils::Theme(PelluviaColors::TextInverse), plate);
    const bool whiteReads =
        white > ColorUtils::ContrastRatio(ColorUtils::Theme(PelluviaColors::DarkBlack), plate);
    button->SetButtonCaptionTextColor(!on && whiteReads ? PelluviaColors::TextInverse
                                                        : PelluviaColors::DarkBlack);
    button->SetDisabledCaptionAlpha(1.0f);
    button->EnableButtonUI(on);
    // A white name that reads on the dark plate by itself goes without the kit's rim for light
    // captions, which only made its letters look outlined.
    if (!on && whiteReads && white >= 4.5f)
        if (IPelText* caption = button->ButtonTextObj()) caption->SetOutline({0.0f, 0.0f, 0.0f, 0.0f});
}

void ScrollArea::SetTitleText(std::string_view text)
{
    // An empty text leaves the title as it is instead of clearing it. Nothing happens either on a
    // page that was built without a title.
    if (text.empty()) return;
    if (IPelText* title = TitleText()) title->SetText(text);
}

// Works from the edges inward: the bottom area and the title box are measured first, and the
// scroll view takes the height between them. A colour wanted for the title must be in titleColor
// before this call, because it is applied here.
void ScrollArea::CreateBaseObj(std::string scrollName, engine::Object* parentTrf, engine::Vec3 posA,
                               engine::Vec2 sizeA, std::string sTitle, bool isPlayButton, bool isBackButton,
                               bool isHomeButton, bool isLine, bool isBottomLine, TitleProp titleProp)
{
    const float p = PelluviaController::padding;
    engine::Object& page = GetObject();
    page.SetName(std::move(scrollName));
    page.SetParent(parentTrf, false);
    page.SetLocalPosition(posA);
    titleStr = std::move(sTitle);
    size = sizeA;
    const float w = sizeA.x;
    const float h = sizeA.y;
    const bool bottomArea = isBackButton || isHomeButton || isBottomLine;
    // Navigation buttons or a bottom line reserve the button height plus three paddings, otherwise
    // one padding. With padding 10 that is 53.9 + 30 = 83.9 against 10, so on a page 800 high
    // bottomAreaTopYPos is -316.1 or -390.
    const float bottom = bottomArea ? buttonSize.y + 3.0f * p : p;
    bottomAreaTopYPos = bottom - h / 2.0f;

    float viewH = 0.0f;
    float top = 0.0f;
    if (!titleStr.empty())
    {
        IPelText* title = UTextCreate::CreateUiTextGO(&page, "titleText", true);
        float boxH = 0.0f;
        float boxW = 0.0f;
        // A title height of 0 means none was given, and the box is then derived from the play
        // button or the padding.
        if (titleProp.titleHeight != 0.0f)
        {
            boxH = titleProp.titleHeight;
            // Leaves room for an audio button and one padding on both sides, so the title stays
            // centred although AddAudioPlayButton places a button on the right alone.
            boxW = isPlayButton ? w - 2.0f * (audioButtonHeight + p) - p : 0.9f * w;
        }
        else if (isPlayButton)
        {
            boxH = audioButtonHeight + p;
            boxW = w - 2.0f * boxH - p;
        }
        else
        {
            // A title of its own height still gets most of the page's width to show in.
            boxH = 5.8f * p;
            boxW = 0.9f * w;
        }
        shiftTitlePosY = AppConfig::EnableHomeSceneBorder ? 2.0f * p : 0.0f;
        titleWidth = boxW;
        if (title)
        {
            textUIScpt = title->Object();
            title->Object().SetLocalPosition(
                {0.0f, h / 2.0f - p / 2.0f - boxH / 2.0f - shiftTitlePosY, -1.0f});
            title->SetTextContainerSize({boxW, boxH});
            title->SetShadow({0.0f, 0.0f, 0.0f, 0.0f});
            title->FontSize(46.0f, 15.0f);
            title->SetText(titleStr);
            // Four zero components mark the colour as not set, so transparent black cannot be
            // requested as a title colour. The theme's default text colour is used then, or
            // defaultBlackColor if the theme has no entry.
            const bool unset =
                titleColor.r == 0.0f && titleColor.g == 0.0f && titleColor.b == 0.0f && titleColor.a == 0.0f;
            const auto theme = ColorUtils::pelluviaColors.find(PelluviaColors::TextDefault);
            title->SetColor(
                !unset ? titleColor
                       : (theme != ColorUtils::pelluviaColors.end() ? theme->second : defaultBlackColor));
            title->SetAlignment(4);
        }
        // With h 800, padding 10, title box 58, no extra area and bottom 10, the view is 722 high
        // and its top lies at 332. Its lower edge is 332 - 722 = -390, exactly the top of the
        // bottom area, so a change to one formula needs the same change in the other.
        viewH = h - p - boxH - titleProp.titleExtAreaHeight - bottom;
        top = h / 2.0f - p - boxH - titleProp.titleExtAreaHeight;
    }
    else
    {
        // Without a title the view starts 1.5 paddings below the page's top but gives up 1.8 in
        // height, which leaves a gap of 0.3 paddings above the bottom area.
        viewH = h - 1.8f * p - bottom;
        top = h / 2.0f - 1.5f * p;
    }
    scrollViewYpos = top - viewH / 2.0f;
    scrollViewSize = {0.9f * w, viewH};
    titleBottomYPos = top;
    sliderOffset = w * 0.095f / 2.0f;

    const bool newNavi = PelluviaController::IsNewNavi;
    const PelluviaColors lineColor = newNavi ? PelluviaColors::BrownTransp : PelluviaColors::BlackTransp;
    if (isLine)
        if (PelSprite* line =
                TaskUtilsAreas::CreatePanel(&page, {0.0f, top + 0.5f - shiftTitlePosY, -2.0f},
                                            {newNavi ? w - 6.0f * p : w, 1.0f}, 0.0f, lineColor))
            line->GetObject().SetName("line");

    // Zero means no position was chosen, and the button then sits one padding above the page's
    // lower edge. A value set beforehand is kept as the base, and the adjustments below are added
    // to it as well.
    if (naviBtnPosY == 0.0f) naviBtnPosY = buttonSize.y / 2.0f - size.y / 2.0f + p;
    if (newNavi) naviBtnPosY += p / 6.0f;
    if (AppConfig::EnableHomeSceneBorder) naviBtnPosY -= 2.0f * p;
    // The distance from the centre to a button one padding inside the right edge; AddBackButton
    // negates it to place its button on the left.
    naviBtnPosX = size.x / 2.0f - p - buttonSize.x / 2.0f;

    // The buttons read naviBtnPosX and naviBtnPosY, so they have to be added after both are final.
    if (isBackButton) AddBackButton();
    if (isHomeButton) AddHomeButton();
    if (isBackButton || isHomeButton || isBottomLine) AddBootomLine(bottom);
}

void ScrollArea::AddScroller(engine::Object& scrollObj, engine::Vec2 viewSize, bool isBotProtect,
                             bool isTopProtect, float contentExt)
{
    ScrollingHelper& helper = scrollObj.AddComponent<ScrollingHelper>();
    // The masks go under the grandparent of the scrolled object, outside the object that moves;
    // when there is no parent or grandparent, nullptr is passed on.
    engine::Object* maskParent = scrollObj.Parent() ? scrollObj.Parent()->Parent() : nullptr;
    ScrollingHandler* handler =
        helper.SetScrollController(DirectionMode::Vertical, viewSize, true, true, contentExt, 0.0f,
                                   maskParent, isBotProtect, isTopProtect);
    scrollingHelper = helper;
    if (handler) scroller = *handler;
    // ScroolToPos needs this height for its centring and its limit, so it has to match the size
    // given to the controller.
    viewHeight = viewSize.y;
}

// Scrolls so that content position posY, measured downward as a negative value, comes to the
// middle of the view. With a view 400 high and content 1000, posY -500 gives -200 + 500 = 300,
// while -100 gives -100, which is clamped to 0. Positive positions, or a page without a scroller,
// are ignored.
void ScrollArea::ScroolToPos(float posY)
{
    ScrollingHelper* helper = scrollingHelper.Get();
    if (posY > 0.0f || !helper || !scroller) return;
    // Content shorter than the view would give a negative limit; raising it to 0 keeps the clamp's
    // range valid and the content at its start.
    const float limit = std::max(0.0f, helper->ContentSize().y - viewHeight);
    const float target = std::clamp(-viewHeight / 2.0f - posY, 0.0f, limit);
    helper->SetPosition({helper->Position().x, target});
}

void ScrollArea::Update()
{
    // The scrolling flag is refreshed before OnUpdate so that the hook sees this frame's state.
    // Once the helper is gone, the flag keeps its last value.
    if (ScrollingHelper* helper = scrollingHelper.Get()) scrolling = helper->UpdateScrolling();
    OnUpdate();
}

// The button's left edge lies half a padding to the right of the title box, so titleWidth must
// already have been set by CreateBaseObj for a page with a title.
ButtonS_UI* ScrollArea::AddAudioPlayButton()
{
    const float p = PelluviaController::padding;
    return ButtonS_UI::CreateButtonS(
        &GetObject(), {titleWidth / 2.0f + audioButtonHeight / 2.0f + p / 2.0f, size.y / 2.0f - 30.0f, -2.0f},
        ButtonTypes::Play, {audioButtonHeight, audioButtonHeight}, ButtonColors::Blue, "", 0.0f, 45);
}

ButtonS_UI* ScrollArea::AddBackButton()
{
    const float p = PelluviaController::padding;
    const float x = PelluviaController::IsNewNavi ? -naviBtnPosX + p / 12.0f : -naviBtnPosX;
    ButtonS_UI* button =
        ButtonS_UI::CreateButtonS(&GetObject(), {x, naviBtnPosY, -20.0f}, ButtonTypes::Backward, buttonSize,
                                  ButtonColors::Red, "", 0.0f, 45);
    if (button)
        button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int id) { OnBackBtnClick(id); }));
    return button;
}

ButtonS_UI* ScrollArea::AddHomeButton()
{
    ButtonS_UI* button =
        ButtonS_UI::CreateButtonS(&GetObject(), {0.0f, naviBtnPosY, -PelluviaController::padding},
                                  ButtonTypes::Home, buttonSize, ButtonColors::Red, "", 0.0f, 45);
    if (!button) return nullptr;
    button->GetObject().SetName("Home");
    button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int id) { OnClickHomeBtn(id); }));
    return button;
}

void ScrollArea::AddBootomLine(float bottomHeight)
{
    const float p = PelluviaController::padding;
    const bool newNavi = PelluviaController::IsNewNavi;
    // The line is one unit high and centred 0.25 below the top of the bottom area, so it reaches
    // 0.25 into the view's side. For a bottom height of 83.9 on a page 800 high its centre is at
    // -316.35.
    if (PelSprite* line =
            TaskUtilsAreas::CreatePanel(&GetObject(), {0.0f, bottomHeight - size.y / 2.0f - 0.25f, -2.0f},
                                        {newNavi ? size.x - 6.0f * p : size.x, 1.0f}, 0.0f,
                                        newNavi ? PelluviaColors::BrownTransp : PelluviaColors::BlackTransp))
        line->GetObject().SetName("line");
}

ButtonS_UI* ScrollArea::AddAboutButton()
{
    const float p = PelluviaController::padding;
    // The subtracted 11 and added 2.5 paddings are half the button's own size, which leaves its
    // right and lower edges two paddings inside the page.
    return ButtonS_UI::CreateButtonS(
        &GetObject(), {size.x / 2.0f - 2.0f * p - 11.0f * p, 2.0f * p - size.y / 2.0f + 2.5f * p, -5.0f},
        ButtonTypes::NoIcon, {22.0f * p, 5.0f * p}, ButtonColors::Blue,
        Localization::Translate("AboutLessonsButton"), 0.0f, 45);
}

void ScrollArea::SetBoxColliders(engine::Vec2 colliderSize)
{
    engine::Object& page = GetObject();
    // A second call resizes the page's one collider instead of adding another.
    auto* box = page.GetComponent<engine::BoxCollider>();
    if (!box) box = &page.AddComponent<engine::BoxCollider>();
    box->size = {colliderSize.x, colliderSize.y, 0.0f};
    engine::Object& protect = GetWorld().CreateObject("ClickProtection2d", &page);
    protect.AddComponent<ClickProtection2d>().SetSize(colliderSize);
}

ButtonS_UI* ScrollArea::CreateButtonWithLabel(ButtonTypes btnType, std::string_view keyForLocalization,
                                              engine::Vec3& lpos,
                                              std::function<void(const std::string&)> OnClick,
                                              ButtonColors btnColor)
{
    // lpos is both input and output: it moves down by one button and one gap before the button is
    // placed, so passing the same variable again stacks the next one below. With a height of 65
    // and a gap of 10, a start at 0 gives -75, then -150. It moves even if no button can be
    // created.
    lpos.y -= buttonShiftYpos + btnWithLabelSize.y;
    // A page that keeps no content transform stacks its buttons on itself.
    engine::Object* parent = scrollAreaTrf ? scrollAreaTrf.Get() : &GetObject();
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(parent, lpos, btnType, btnWithLabelSize, btnColor,
                                                   Localization::Translate(keyForLocalization), 0.0f, 45);
    if (!button) return nullptr;
    button->GetObject().SetName(std::string(ButtonTypeName(btnType)));
    // A button without a handler or without a caption still counts in textIdx, but only a
    // caption joins buttonTexts and minFontSize.
    if (OnClick) button->SubscribeOnButtonClick(*this, ButtonS::NameHandler(std::move(OnClick)));
    if (IPelText* caption = button->ButtonTextObj())
    {
        // Kept as a handle so that ButtonTexts can drop a caption whose object has been destroyed.
        buttonTexts.emplace_back(caption->Object());
        // The cast cuts off the fraction, 27.8 becoming 27, so the common size does not exceed
        // what this caption was fitted to.
        minFontSize = std::min(minFontSize, static_cast<int>(caption->GetFontSize()));
    }
    textIdx += 1;
    return button;
}

} // namespace pelluvia
