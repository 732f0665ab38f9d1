/*
 * Runs one modal dialog at a time from a single static state record: the standard dialog, a timed
 * popup, a checkbox list or a rating. The Show overloads store custom content and meet in
 * MainShow, which builds a new dialog or lays out the one on screen again. UpdateContent stacks
 * icon or objects, texts and buttons downwards and returns the panel size, which decides where the
 * dialog comes to rest. Update polls the buttons and passes presses to the subscribed handler, or
 * closes the dialog without one. Destroy slides it out, and DestroyInstance clears the record when
 * the slide ends.
 */
#include "ui/dialogs/DialogM.h"

#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/drawing/TaskUtilsMasks.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelluvia
{
namespace
{

constexpr std::string_view panelCollection = "ButtonIconCollection";
constexpr std::string_view iconCollection = "Icon1Collection";
// The template's icon: its resting height and local y below the panel's top.
constexpr float iconHeight = 100.0f;

float P()
{
    return PelluviaController::padding;
}

IPelText* ChildText(const engine::Object& parent, std::string_view name)
{
    engine::Object* child = parent.FindChild(name);
    return child ? child->GetComponent<IPelText>() : nullptr;
}

std::u16string TrimEnd(std::u16string text)
{
    while (!text.empty() && (text.back() == u'\n' || text.back() == u' '))
        text.pop_back();
    return text;
}

// The largest size (collider size times scale) over the box colliders below an object.
engine::Vec2 ColliderExtent(const engine::Object& object)
{
    // Width and height are found separately, so boxes of 100 x 20 and 30 x 80 give 100 x 80.
    // Without a box the result stays 0 x 0.
    engine::Vec2 extent{0.0f};
    for (const engine::BoxCollider* box : object.GetComponentsInChildren<engine::BoxCollider>(true))
    {
        const engine::Vec3 scale = box->GetObject().LossyScale();
        extent.x = std::max(extent.x, box->size.x * scale.x);
        extent.y = std::max(extent.y, box->size.y * scale.y);
    }
    return extent;
}

PelSprite* PanelSprite(const engine::Object& dialog)
{
    return dialog.GetComponent<PelSprite>();
}

IPelText* CaptionOf(const ButtonS_UI& button)
{
    return button.ButtonTextObj();
}

// Stretches the button's body (and its shadow, drawn at the body's scale) and collider.
void SetButtonSize(ButtonS_UI& button, engine::Vec2 size)
{
    button.SetButtonWidth(size.x);
    const engine::SlicedSprite* body = button.ButtonSprite();
    if (!body || !body->GetSprite()) return;
    // Converts a height in scene units into the sliced sprite's own dimensions: at a scale of 0.5
    // and 1 pixel per unit a dimension is 0.5 units, so a height of 80 needs 160.
    const float unitsPerDimension = body->scale.y / body->GetSprite()->PixelsPerUnit();
    const float bodyScale = body->scale.y;
    // A part is stretched when its y scale equals the body's exactly; a child drawn at another
    // scale keeps its dimensions.
    for (engine::SlicedSprite* sliced :
         button.GetObject().GetComponentsInChildren<engine::SlicedSprite>(true))
        if (sliced->scale.y == bodyScale) sliced->dimensions.y = size.y / unitsPerDimension;
    if (auto* collider = button.GetObject().GetComponent<engine::BoxCollider>())
        collider->size = {size.x, size.y, collider->size.z};
}

} // namespace

DialogM::State DialogM::state;

// ---------------------------------------------------------------------------------------------
// The standard dialog

bool DialogM::Show(std::string_view type, std::string_view title, std::string_view description,
                   std::vector<std::string> buttonTitles, bool fromTop, int verticalAlignment,
                   bool isVertScroll)
{
    return MainShow(type, title, description, std::move(buttonTitles), fromTop, verticalAlignment != 0,
                    isVertScroll);
}

bool DialogM::Show(engine::Object* customObj, std::string_view title, std::string_view description,
                   std::vector<std::string> buttonTitles, bool fromTop, int verticalAlignment)
{
    return Show(std::vector<engine::Object*>{customObj}, title, description, std::move(buttonTitles), fromTop,
                verticalAlignment, false);
}

bool DialogM::Show(std::vector<engine::Object*> customObjList, std::string_view title,
                   std::string_view description, std::vector<std::string> buttonTitles, bool fromTop,
                   int verticalAlignment, bool isVertScroll)
{
    // A popup leaves its kind behind after it has gone by itself.
    if (state._type != Type::Default) DestroyInstance();
    // The objects go into the record before MainShow, which takes no list of its own: the layout
    // reads them from there. Null entries are dropped, so a list of nulls shows a plain dialog.
    state.customObjs.clear();
    for (engine::Object* object : customObjList)
        if (object) state.customObjs.emplace_back(object);
    return MainShow("", title, description, std::move(buttonTitles), fromTop, verticalAlignment != 0,
                    isVertScroll);
}

bool DialogM::Show(std::shared_ptr<engine::Texture> iconTexture, std::string_view title,
                   std::string_view description, std::vector<std::string> buttonTitles, bool fromTop,
                   int verticalAlignment)
{
    if (state._type != Type::Default) DestroyInstance();
    state.customIcon = std::move(iconTexture);
    return MainShow("", title, description, std::move(buttonTitles), fromTop, verticalAlignment != 0, false);
}

// With nothing shown, an old dialog that is still sliding out is finished off and a new one is
// built; with a standard dialog up, its content is replaced in place and no second entry slide
// runs. Recording the content, OnShow and handStopRequested follow either way, also without a
// world.
bool DialogM::MainShow(std::string_view type, std::string_view title, std::string_view description,
                       std::vector<std::string> buttonTitles, bool fromTop, bool verticalAlignment,
                       bool isVertScroll)
{
    // InitInstance and UpdateContent both read this flag for sizes and list layout, so it has to
    // be set before either runs.
    state.isVerticalScroll = isVertScroll;
    if (!isShown())
    {
        DestroyIfHidding();
        InitDialog(type, title, description, buttonTitles, fromTop, verticalAlignment);
    }
    else if (state._type == Type::Default)
    {
        UpdateContentConditions(title, description, buttonTitles);
    }
    // An icon type that survived the layout wins over the argument. Custom objects or a custom
    // icon clear it on an update, and then the argument is recorded.
    SetContent(state.iconType.empty() ? type : std::string_view(state.iconType), title, description,
               buttonTitles, fromTop);
    state._type = Type::Default;
    OnShow();
    handStopRequested.Raise();
    Dbg::Log("DialogM: " + state.content.title + " " + state.content.description);
    return true;
}

void DialogM::SetContent(std::string_view type, std::string_view title, std::string_view description,
                         const std::vector<std::string>& buttonTitles, bool fromTop)
{
    state.content = {std::string(type), std::string(title), std::string(description), buttonTitles, fromTop};
}

void DialogM::InitDialog(std::string_view type, std::string_view title, std::string_view description,
                         const std::vector<std::string>& buttonTitles, bool fromTop, bool verticalAlignment)
{
    state.shown = true;
    state.isHidding = false;
    state.showFromTop = fromTop;
    engine::World* world = engine::World::Current();
    // Without a world nothing can be drawn, but the record is still filled and isShown answers
    // true, so callers and ButtonPressed work as with a real dialog.
    state.headless = world == nullptr;
    if (!world)
    {
        state.iconType = std::string(type);
        state._verticalAlignment = verticalAlignment;
        return;
    }
    // The dialog template: a panel anchored at its upper centre with an "Icon" child.
    const bool newNavi = PelluviaController::IsNewNavi;
    PelSprite* panel = PelSprite::CreateSpriteFromCollection(
        "DialogM", nullptr, {1.0f, 1.0f}, panelCollection, newNavi ? "panelBorder" : "circleR40", false,
        false, 0.5f, 1.0f, engine::Anchor::UpperCenter, false);
    if (!panel) return;
    panel->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    engine::Object& dialog = panel->GetObject();
    engine::Object& icon = world->CreateObject("Icon", &dialog);
    icon.SetLocalPosition({0.0f, -2.0f * P() - iconHeight / 2.0f, -1.0f});
    auto& iconRenderer = icon.AddComponent<engine::SpriteRenderer>();
    iconRenderer.drawMode = engine::SpriteDrawMode::Sliced;
    iconRenderer.size = {iconHeight, iconHeight};
    // The handle must be in place before InitInstance, because UpdateContent finds the dialog
    // through it and would otherwise return a zero size.
    state.oDialog = &dialog;
    dialog.AddComponent<DialogM>().InitInstance(type, title, description, buttonTitles, verticalAlignment);
}

void DialogM::InitInstance(std::string_view type, std::string_view title, std::string_view description,
                           const std::vector<std::string>& buttonTitles, bool verticalAlignment)
{
    state.iconType = std::string(type);
    state._verticalAlignment = verticalAlignment;
    const float sw = PelluviaController::ScreenWidth;
    const float sh = PelluviaController::ScreenHeight;
    engine::Object& dialog = GetObject();
    PelSprite* panel = PanelSprite(dialog);
    // Only a provisional height: UpdateContent takes its width from the panel and so needs a size
    // set, but it replaces the height with the measured one.
    const float height = (state.isVerticalScroll ? 0.9f : 0.65f) * sh;
    if (panel) panel->SetSize({0.8f * sw, height});
    dialog.SetLocalPosition({0.0f, height / 2.0f, 500.0f});
    const float h = UpdateContent(title, description, buttonTitles, false).y;
    if (state.isVerticalScroll) state.showFromTop = false;
    // The panel hangs from its upper centre, so resting at y = h / 2 centres it: a height of 600
    // spans 300 to -300. Entering from the top starts at h + 1.5 * sh; entering from the side
    // starts two screen widths to the left, already at the resting height.
    state.initPos = state.showFromTop ? engine::Vec3{0.0f, h + 1.5f * sh, dialogPosZ}
                                      : engine::Vec3{-2.0f * sw, h / 2.0f, dialogPosZ};
    dialog.SetLocalPosition(state.initPos);
    state.slideTw = engine::TweenManager::Of(GetWorld())
                        .LocalMove(dialog, {0.0f, h / 2.0f, dialogPosZ}, state.acceleratedAnim ? 0.25f : 0.5f)
                        .SetEase(engine::Ease::OutSine);
    float alpha = PelluviaController::IsNewNavi ? 0.52f : 0.4f;
    if (state.acceleratedAnim) alpha /= 2.0f;
    state.dialogOverlay = WidgetParts::OverlayFadeIn(dialog.Parent(), dialogPosZ + 1.0f, alpha,
                                                     state.acceleratedAnim ? 0.15f : 0.3f);
}

// Applies what the last Show stored to the dialog on screen and picks the UpdateContent overload
// by it: objects first, then a custom icon, then texts alone. The first two go through CleanDialog
// and drop the named icon; the last keeps it.
void DialogM::UpdateContentConditions(std::string_view title, std::string_view description,
                                      const std::vector<std::string>& buttonTitles)
{
    if (!state.customObjs.empty())
    {
        std::vector<engine::Object*> objects;
        for (const auto& handle : state.customObjs)
            if (engine::Object* object = handle.Get()) objects.push_back(object);
        UpdateContent(std::move(objects), title, description, buttonTitles, true);
    }
    else if (state.customIcon)
    {
        // The pointer is passed by value, so the texture outlives CleanDialog clearing this very
        // field.
        UpdateContent(state.customIcon, title, description, buttonTitles, true);
    }
    else
    {
        UpdateContent(title, description, buttonTitles, true);
    }
}

engine::Vec2 DialogM::UpdateContent(engine::Object* customObj, std::string_view title,
                                    std::string_view description,
                                    const std::vector<std::string>& buttonTitles, bool updateDialogPosition)
{
    return UpdateContent(std::vector<engine::Object*>{customObj}, title, description, buttonTitles,
                         updateDialogPosition);
}

engine::Vec2 DialogM::UpdateContent(std::vector<engine::Object*> customObjList, std::string_view title,
                                    std::string_view description,
                                    const std::vector<std::string>& buttonTitles, bool updateDialogPosition)
{
    // An object shown again must not go with the old list: it waits on the dialog until the new
    // list takes it.
    if (engine::Object* dialog = state.oDialog.Get())
        for (engine::Object* object : customObjList)
            if (object) object->SetParent(dialog, false);
    CleanDialog();
    state.customObjs.clear();
    for (engine::Object* object : customObjList)
        if (object) state.customObjs.emplace_back(object);
    return UpdateContent(title, description, buttonTitles, updateDialogPosition);
}

engine::Vec2 DialogM::UpdateContent(std::shared_ptr<engine::Texture> iconTexture, std::string_view title,
                                    std::string_view description,
                                    const std::vector<std::string>& buttonTitles, bool updateDialogPosition)
{
    CleanDialog();
    state.customIcon = std::move(iconTexture);
    return UpdateContent(title, description, buttonTitles, updateDialogPosition);
}

// Lays the dialog out from top to bottom with one cursor: y starts at 0 at the panel's top and
// falls as parts are placed, so -y is the height at the end. Texts are reused when present,
// buttons are rebuilt, and an empty title or description is removed. With updateDialogPosition the
// change is animated, but the returned size is the final one. Without a dialog object the result
// is 0 x 0.
engine::Vec2 DialogM::UpdateContent(std::string_view title, std::string_view description,
                                    const std::vector<std::string>& buttonTitles, bool updateDialogPosition)
{
    engine::Object* dialog = state.oDialog.Get();
    if (!dialog) return {0.0f, 0.0f};
    SetContent(state.content.type, title, description, buttonTitles, state.content.fromTop);
    engine::World& world = dialog->GetWorld();
    PelSprite* panel = PanelSprite(*dialog);
    float w = panel ? panel->Size().x : 0.0f;
    const float h0 = panel ? panel->Size().y : 0.0f;
    const float p = P();
    const float sw = PelluviaController::ScreenWidth;
    const bool newNavi = PelluviaController::IsNewNavi;

    // 2. The top part.
    float y = 0.0f;
    engine::Object* icon = dialog->FindChild("Icon");
    auto* iconRenderer = icon ? icon->GetComponent<engine::SpriteRenderer>() : nullptr;
    const auto namedIcon =
        !state.iconType.empty() && iconRenderer
            ? WidgetParts::CollectionSprite(world, iconCollection, "icon-" + state.iconType,
                                            engine::Anchor::MiddleCenter)
            : nullptr;
    if (namedIcon)
    {
        icon->SetActive(true);
        iconRenderer->SetSprite(namedIcon);
        iconRenderer->size = {iconHeight, iconHeight};
        icon->SetLocalScale(engine::Vec3{1.1f, 1.1f, 1.0f});
        y = icon->LocalPosition().y - 1.1f * iconHeight / 2.0f;
    }
    else if (state.customIcon && icon)
    {
        icon->SetActive(true);
        if (iconRenderer)
        {
            iconRenderer->SetSprite(engine::Sprite::Create(state.customIcon));
            iconRenderer->size = {128.0f, 128.0f};
        }
        icon->SetLocalScale(engine::Vec3{1.0f});
        auto* box = icon->GetComponent<engine::BoxCollider>();
        if (!box) box = &icon->AddComponent<engine::BoxCollider>();
        box->size = {128.0f, 128.0f, 0.0f};
        icon->SetLocalPosition({icon->LocalPosition().x, -3.0f * p - 64.0f, -1.0f});
        y = -3.0f * p - 128.0f;
    }
    else if (!state.customObjs.empty())
    {
        if (icon) icon->SetActive(false);
        if (state.isVerticalScroll && panel)
        {
            panel->SetSize({0.95f * sw, panel->Size().y});
            w = panel->Size().x;
        }
        const float listHeight = ArrangeObjs(*dialog, w);
        // Scrolls to the third object; with fewer than three the call is ignored and the list
        // stays where it is.
        SetSelectedItemNum(2);
        y = -3.0f * p - listHeight;
    }

    // 3. Texts.
    const float tw = newNavi ? w - 4.0f * p : w - 2.0f * p;
    y -= p;

    // 4. The title.
    IPelText* titleText = ChildText(*dialog, "Title");
    if (!title.empty())
    {
        if (!titleText)
        {
            titleText = UTextCreate::CreateUiTextGO(dialog, "Title", false);
            if (titleText)
            {
                titleText->SetAlignment(1);
                titleText->SetPivot({0.5f, 1.0f});
                titleText->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
                titleText->SetTextContainerSize({tw, 5.0f * p});
                titleText->FontSize(40.0f);
            }
        }
        if (titleText)
        {
            engine::Object& object = titleText->Object();
            object.SetLocalPosition({object.LocalPosition().x, y, -1.0f});
            titleText->SetText(TrimEnd(engine::Utf::ToUtf16(title)));
            // Has to follow SetText, because the preferred height is that of the new string.
            y -= titleText->PreferredHeight() + 2.0f * p;
        }
    }
    else if (titleText)
    {
        world.DestroyImmediate(titleText->Object());
    }

    // 5. The description.
    IPelText* descriptionText = ChildText(*dialog, "Description");
    if (!description.empty())
    {
        const std::u16string text = engine::Utf::ToUtf16(description);
        std::u16string longest;
        std::size_t start = 0;
        // Finds the longest word, split at spaces and hair spaces. The loop runs one step past the
        // end so that the last word is closed too: in "to be seen" the pieces are 2, 2 and 4 units
        // long and "seen" wins. Of equal lengths the first stays.
        for (std::size_t i = 0; i <= text.size(); ++i)
        {
            if (i < text.size() && text[i] != u' ' && text[i] != u'\u200A') continue;
            if (i - start > longest.size()) longest = text.substr(start, i - start);
            start = i + 1;
        }
        if (!descriptionText)
        {
            descriptionText = UTextCreate::CreateUiTextGO(dialog, "Description", false);
            if (descriptionText)
            {
                descriptionText->SetPivot({0.5f, 1.0f});
                descriptionText->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
            }
        }
        if (descriptionText)
        {
            descriptionText->SetTextContainerSize({tw, 5.0f * p});
            const bool small = static_cast<int>(text.size()) > state.charCountTr;
            float fontSize = small ? 25.0f : 35.0f;
            descriptionText->FontSize(fontSize);
            descriptionText->SetAlignment(small ? 0 : 1);
            engine::Object& object = descriptionText->Object();
            object.SetLocalPosition({object.LocalPosition().x, y, -1.0f});
            // A word wider than the box has no space to wrap at, so the font shrinks until the
            // longest one fits. It goes down in steps of 5, six times at most: from 35 the sizes
            // tried are 30, 25, 20 and on.
            for (int shrink = 0; shrink < 6 && descriptionText->GetPreferredValues(longest).x > tw; ++shrink)
            {
                fontSize = std::trunc(fontSize) - 5.0f;
                descriptionText->FontSize(fontSize);
            }
            std::u16string shown = text;
            std::replace(shown.begin(), shown.end(), u'\u200A', u' ');
            // A longer text runs on below its box rather than being cut off; the layout below
            // it follows its rendered height.
            descriptionText->SetVerticalOverflow(1);
            descriptionText->SetText(TrimEnd(std::move(shown)));
            y -= descriptionText->RenderedHeight() + 1.5f * p;
        }
    }
    else
    {
        if (descriptionText) world.DestroyImmediate(descriptionText->Object());
        descriptionText = nullptr;
        y += p;
    }

    // 6. The buttons.
    for (const auto& old : state.buttons)
        if (ButtonS_UI* button = old.Get()) world.DestroyImmediate(button->GetObject());
    // Buttons are made afresh on each layout, so a pointer to one must not be kept across a
    // content update.
    state.buttons.clear();
    if (!buttonTitles.empty())
    {
        std::size_t longestTitle = 0;
        for (const std::string& buttonTitle : buttonTitles)
            longestTitle = std::max(longestTitle, engine::Utf::ToUtf16(buttonTitle).size());
        // Two short captions such as "Yes" and "No" share a row. Three or more buttons, a caption
        // of more than 12 UTF-16 units, or the vertical flag put them in a stack.
        const bool sideBySide = longestTitle <= 12 && buttonTitles.size() <= 2 && !state._verticalAlignment;
        engine::Object* container = dialog->FindChild("Buttons Container");
        if (!container) container = &world.CreateObject("Buttons Container", dialog);
        container->SetLocalScale(engine::Vec3{1.0f});
        container->SetLocalPosition({0.0f, y - 30.0f, -15.0f});
        float rowWidth = 0.0f;
        float s = 0.0f;
        float smallestFont = 100.0f;
        for (std::size_t i = 0; i < buttonTitles.size(); ++i)
        {
            const std::string caption =
                buttonTitles[i].empty() ? "Button " + std::to_string(i) : buttonTitles[i];
            ButtonS_UI* button =
                ButtonS_UI::CreateButtonS(dialog, 0.0f, -h0 / 2.0f + 60.0f, -1.0f, ButtonTypes::NoIcon,
                                          230.0f, 60.0f, ButtonColors::Blue, caption, 0.0f, 45.0f);
            if (!button) continue;
            engine::Object& object = button->GetObject();
            object.SetName("Button_" + std::to_string(i));
            object.SetParent(container, false);
            // The id is the index in buttonTitles, and handlers receive it. A button that could
            // not be made leaves a gap in the ids and does not shift the later ones.
            button->id = static_cast<int>(i);
            state.buttons.emplace_back(button);
            if (sideBySide)
            {
                // A lone button takes the middle of its row, on the container's line like a pair.
                const float x = buttonTitles.size() == 2 ? (i == 0 ? 115.0f : 230.0f + p + 115.0f)
                                                         : (230.0f + 0.5f * p) / 2.0f;
                object.SetLocalPosition({x, 0.0f, object.LocalPosition().z});
                // Each button adds its 230 units and half a padding. With a padding of 20 a pair
                // stands at 115 and 365 in a row of 480; shifted by -240 they end up at -125 and
                // 125, even about the middle. A lone button stands at 120 in a row of 240 and ends
                // at 0.
                rowWidth += 230.0f + 0.5f * p;
            }
            else
            {
                if (longestTitle > 12) SetButtonSize(*button, {w - 2.0f * p, 80.0f});
                const engine::Vec2 spriteSize = button->Size();
                const engine::Vec3 scale = object.LocalScale();
                const engine::Vec2 scaled{spriteSize.x * scale.x, spriteSize.y * scale.y};
                if (IPelText* text = CaptionOf(*button))
                {
                    text->SetTextContainerSize(scaled * 0.9f);
                    // Auto-fit between 30 and 10 is only the first pass: the loop after this one
                    // gives all captions one size.
                    text->FontSize(30.0f, 10.0f);
                }
                if (auto* box = object.GetComponent<engine::BoxCollider>())
                    box->size = {scaled.x, scaled.y, 1.0f};
                object.SetLocalPosition({0.0f, -s, 0.0f});
                s += 60.0f + p;
            }
            if (IPelText* text = CaptionOf(*button))
                smallestFont = std::min(smallestFont, text->GetFontSize());
        }
        // One size for all: if the captions fitted at 30, 22 and 30, each now gets 22. The call
        // with one size also ends their auto-fit, so the sizes stay equal.
        for (const auto& handle : state.buttons)
            if (ButtonS_UI* button = handle.Get())
                if (IPelText* text = CaptionOf(*button)) text->FontSize(smallestFont);
        const float limit = newNavi ? w - 5.0f * p : w - 2.0f * p;
        if (rowWidth > limit)
        {
            // Scaling the container shrinks buttons and gaps together: a row of 480 with a limit
            // of 360 gets a factor of 0.75. rowWidth is scaled too, because the centring below
            // needs the width as drawn.
            const float factor = limit / rowWidth;
            container->SetLocalScale({factor, factor, 1.0f});
            rowWidth *= factor;
        }
        const engine::Vec3 at = container->LocalPosition();
        container->SetLocalPosition({sideBySide ? -rowWidth / 2.0f : 0.0f, at.y, at.z});
        // A stack has s = count * (60 + p): with a padding of 20 and three buttons that is 240, so
        // y falls by 270 in all. A row leaves s at 0 and y falls by 30 + 30 + 2 * p = 100.
        y = s != 0.0f ? (y - 30.0f) - s : (y - 30.0f) - 30.0f - 2.0f * p;
    }
    else if (descriptionText)
    {
        // 7. Room below a description without buttons.
        y -= descriptionText->PreferredHeight() * descriptionText->Object().LocalScale().y - 1.2f * p;
    }

    // 8. The size.
    const engine::Vec2 size{w, -y};
    if (panel)
    {
        if (updateDialogPosition)
        {
            // Size and place change over the same 0.2 seconds, so they settle together. The
            // accessors hold a handle and not the raw pointer, because the dialog may be destroyed
            // before the tween ends.
            const engine::Handle<PelSprite> sprite = panel;
            engine::TweenManager::Of(world).To<engine::Vec2>(
                *panel, [sprite] { return sprite ? sprite->Size() : engine::Vec2{0.0f}; },
                [sprite](engine::Vec2 value)
                {
                    if (sprite) sprite->SetSize(value);
                },
                size, 0.2f);
            engine::TweenManager::Of(world).LocalMove(*dialog, {0.0f, -y / 2.0f, dialogPosZ}, 0.2f);
        }
        else
        {
            panel->SetSize(size);
        }
    }
    return size;
}

// Puts the live custom objects into a new "ObjsList" and returns the height it takes; with two or
// more it also adds a scroller. Dead handles are skipped without leaving a hole, since i counts
// only the objects placed. An earlier list has to be gone already, which is CleanDialog's part.
float DialogM::ArrangeObjs(engine::Object& dialog, float width)
{
    engine::World& world = dialog.GetWorld();
    const float sh = PelluviaController::ScreenHeight;
    const float p = P();
    // The distance between neighbours, used again to find and select the middle object: a width of
    // 400 gives 176, while 300 would give 132 and is raised to 165.
    state.customObjsStep = std::clamp(0.44f * width, 165.0f, 190.0f);
    // The list starts without a parent and joins the dialog only when filled, so the colliders are
    // measured free of any scale of the dialog.
    engine::Object& list = world.CreateObject("ObjsList");
    float listHeight = state.isVerticalScroll ? 0.7f * sh : 1.0f;
    int i = 0;
    for (const auto& handle : state.customObjs)
    {
        engine::Object* object = handle.Get();
        if (!object) continue;
        object->SetParent(&list, false);
        // The object's own scale is dropped first, so the extent is that of its full size and f
        // below is the whole scale it ends with.
        if (!state.isVerticalScroll) object->SetLocalScale(engine::Vec3{1.0f});
        const engine::Vec2 extent = ColliderExtent(*object);
        if (state.isVerticalScroll)
        {
            object->SetLocalPosition({0.0f, -(i + 1) * extent.y * 1.1f, -1.0f});
        }
        else
        {
            float f = 1.0f;
            // Limits the shorter side to 152 units and lets the longer one exceed it: 200 x 304
            // gets f = 0.76 and becomes 152 x 231. Smaller objects are not enlarged.
            if (extent.y > extent.x)
            {
                if (extent.x > 152.0f) f = 152.0f / extent.x;
            }
            else if (extent.y > 152.0f)
            {
                f = 152.0f / extent.y;
            }
            object->SetLocalScale(object->LocalScale() * f);
            object->SetLocalPosition({state.customObjsStep * i, 0.0f, 0.0f});
            listHeight = std::max(listHeight, f * extent.y);
        }
        ++i;
    }
    list.SetParent(&dialog, false);
    list.SetLocalPosition(state.isVerticalScroll
                              ? engine::Vec3{0.0f, 0.0f, -0.7f * p}
                              : engine::Vec3{0.0f, -listHeight / 2.0f - 2.3f * p, -0.7f * p});
    // Dropped before the early return, so that a list of one object is not driven by the scroller
    // of the list before it.
    state.iconsScroller.Reset();
    if (i <= 1) return listHeight;
    auto& helper = list.AddComponent<ScrollingHelper>();
    if (state.isVerticalScroll)
    {
        state.iconsScroller =
            helper.SetScrollController(DirectionMode::Vertical, {width, listHeight}, true, true, p, 0.0f);
        return listHeight;
    }
    state.iconsScroller = helper.SetScrollController(DirectionMode::Horizontal, {width, 200.0f}, false, true,
                                                     width / 2.0f, state.customObjsStep);
    const float sw = PelluviaController::ScreenWidth;
    const float listY = list.LocalPosition().y;
    // A mask is 3 * sw wide, so centred at maskX its inner edge lies at width / 2 - 1.2 * p. With
    // a width of 640, a padding of 20 and a screen width of 800, maskX is 1496 and the edge is at
    // 296.
    const float maskX = width / 2.0f - 1.2f * p + 1.5f * sw;
    TaskUtilsMasks::CreateTK2DMask("leftMask", &dialog, {3.0f * sw, 200.0f}, {-maskX, listY, -1.0f}, 15.0f, 4,
                                   true);
    TaskUtilsMasks::CreateTK2DMask("rightMask", &dialog, {3.0f * sw, 200.0f}, {maskX, listY, -1.0f}, 15.0f, 4,
                                   true);
    return listHeight;
}

// Forgets the named and the custom icon in any case, but removes the list and masks only when
// state.customObjs has entries, so that vector must be emptied after this call and not before. A
// new list of the same name may follow in the same pass, so the old one has to be gone by then.
void DialogM::CleanDialog()
{
    state.iconType.clear();
    state.customIcon = nullptr;
    engine::Object* dialog = state.oDialog.Get();
    if (!dialog || state.customObjs.empty()) return;
    for (const char* name : {"ObjsList", "leftMask", "rightMask"})
        if (engine::Object* child = dialog->FindChild(name)) dialog->GetWorld().DestroyImmediate(*child);
}

// Tells the selection from where the objects stand and not from the number last set. World x is
// compared with 0, so the answer holds only while the dialog itself rests at x = 0. The result is
// an index into state.customObjs, or -1 without a dialog, a list or an object within one step.
int DialogM::SelectedItemNum()
{
    engine::Object* dialog = state.oDialog.Get();
    engine::Object* list = dialog ? dialog->FindChild("ObjsList") : nullptr;
    if (!list || state.customObjs.empty()) return -1;
    // At rest the neighbours stand exactly one step from the centre, so the nearest object within
    // a step is the one in the middle; the first of equal distances wins.
    int nearest = -1;
    float nearestDistance = state.customObjsStep;
    for (std::size_t i = 0; i < state.customObjs.size(); ++i)
    {
        engine::Object* object = state.customObjs[i].Get();
        if (!object) continue;
        const float distance = std::abs(object->Position().x);
        if (distance < nearestDistance || (nearest < 0 && distance <= nearestDistance))
        {
            nearest = static_cast<int>(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Values outside the list are ignored. The objects take 0.3 seconds to arrive and SelectedItemNum
// goes by their positions, so right after this call it can still name the item before.
void DialogM::SetSelectedItemNum(int value)
{
    if (state.customObjs.empty() || value < 0 || value >= static_cast<int>(state.customObjs.size())) return;
    state._selectedItemNum = value;
    if (ScrollingHandler* scroller = state.iconsScroller.Get())
        // The scroller's first stop centres item 0 and each further stop lies one step lower,
        // so item `value` is centred that many steps below the first stop.
        scroller->AnimToPos({scroller->FirstCenterOffset() - state.customObjsStep * value, 0.0f}, 0.3f, false,
                            engine::Ease::Linear);
}

// ---------------------------------------------------------------------------------------------
// The special kinds

void DialogM::CreatePopup(engine::Object* parentTrf, engine::Vec2 size, std::string_view msg, float duration,
                          std::function<void(bool)> callback)
{
    // A popup does not replace a dialog: with one on screen the call ends here and the callback is
    // not run.
    if (isShown()) return;
    DestroyIfHidding();
    PelSprite* popup =
        PelSprite::CreateSpriteFromCollection("Popup", parentTrf, size, panelCollection,
                                              PelluviaController::IsNewNavi ? "panelCircle" : "circleR40",
                                              false, true, 0.5f, 1.0f, engine::Anchor::MiddleCenter, false);
    if (!popup) return;
    engine::Object& object = popup->GetObject();
    state.oDialog = &object;
    state.headless = false;
    object.SetLocalPosition({0.0f, size.y / 2.0f + PelluviaController::ScreenHeight / 2.0f, dialogPosZ});
    state._type = Type::Popup;
    state.shown = true;
    state.isHidding = false;
    SetContent("", "", msg, {}, true);
    object.AddComponent<DialogM>().PopupWindow(size, msg, duration, std::move(callback));
    state.popupOverlay = WidgetParts::OverlayFadeIn(object.Parent(), dialogPosZ + 1.0f, 0.4f, 0.5f);
    SetScenePause(true);
}

// Starts a chain: slide in, wait for the duration in PopupIe, slide out, then ClosePopup runs the
// callback. The handle is checked when the slide ends, so a popup destroyed in between stops the
// chain and its callback does not run.
void DialogM::PopupWindow(engine::Vec2 size, std::string_view msg, float duration,
                          std::function<void(bool)> callback)
{
    if (IPelText* caption = UTextCreate::CreateUiTextGO(&GetObject(), "Caption", true))
    {
        caption->SetTextContainerSize(size * 0.75f);
        caption->FontSize(45.0f, 10.0f);
        caption->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
        caption->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
        caption->SetAlignment(4);
        caption->SetText(msg);
    }
    popupAction = std::move(callback);
    const engine::Handle<DialogM> self = this;
    engine::TweenManager::Of(GetWorld())
        .LocalMoveY(GetObject(), 0.14f * PelluviaController::ScreenHeight, 0.25f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(
            [self, duration]
            {
                if (DialogM* dialog = self.Get()) dialog->StartRoutine(dialog->PopupIe(duration));
            });
}

engine::Routine DialogM::PopupIe(float delay)
{
    co_await engine::WaitSeconds(delay);
    PelSprite* overlay = state.popupOverlay.Get();
    if (!overlay) co_return;
    WidgetParts::OverlayFadeOut(overlay, 0.2f, nullptr);
    const engine::Handle<DialogM> self = this;
    engine::TweenManager::Of(GetWorld())
        .LocalMoveY(GetObject(), PelluviaController::ScreenHeight, 0.4f)
        .OnComplete(
            [self]
            {
                if (DialogM* dialog = self.Get()) dialog->ClosePopup(true);
            });
}

void DialogM::ClosePopup(bool completed)
{
    // The handler is moved out of the member before it runs, so it is called once at most, even if
    // it leads back here.
    if (popupAction) std::exchange(popupAction, nullptr)(completed);
    // Only the object goes; shown stays true in the record, and isShown turns false because the
    // handle is no longer alive.
    GetWorld().Destroy(GetObject());
}

void DialogM::CreateCheckBoxDialog(engine::Object* parentTrf, const std::vector<CbDialogItem>& cbItems,
                                   std::function<void(bool, std::string)> onCheckbox,
                                   std::function<void(std::string)> onOkBtn)
{
    if (isShown()) return;
    DestroyIfHidding();
    state.shown = true;
    state.isHidding = false;
    const float sw = PelluviaController::ScreenWidth;
    const float sh = PelluviaController::ScreenHeight;
    // The cast to int comes before the subtraction: with no items the unsigned size minus 2 would
    // wrap to a huge number, where this gives -2 and then 0. Five items give three extra rows,
    // which is 12 paddings more height.
    const float extraRows = static_cast<float>(std::max<int>(0, static_cast<int>(cbItems.size()) - 2));
    const engine::Vec2 size{0.8f * sw, 0.4f * sh + 4.0f * P() * extraRows};
    state.initPos = {0.0f, sh, dialogPosZ};
    PelSprite* panel =
        PelSprite::CreateSpriteFromCollection("CheckboxDialog", parentTrf, size, panelCollection,
                                              PelluviaController::IsNewNavi ? "panelCircle" : "circleR40",
                                              false, true, 0.5f, 1.0f, engine::Anchor::MiddleCenter, false);
    if (!panel) return;
    engine::Object& object = panel->GetObject();
    object.SetLocalPosition(state.initPos);
    state.oDialog = &object;
    state.headless = false;
    state._type = Type::Checkbox;
    SetContent("", "", "", {"OK"}, true);
    object.AddComponent<DialogM>().CheckboxWindow(cbItems, size, std::move(onCheckbox), std::move(onOkBtn));
}

void DialogM::CheckboxWindow(const std::vector<CbDialogItem>& cbItems, engine::Vec2 size,
                             std::function<void(bool, std::string)> onCheckbox,
                             std::function<void(std::string)> onOkBtn)
{
    engine::Object& dialog = GetObject();
    const float p = P();
    const float sw = PelluviaController::ScreenWidth;
    state.buttons.clear();
    if (ButtonS_UI* ok = ButtonS_UI::CreateButtonS(
            &dialog, 0.0f, 60.0f - size.y / 2.0f, -1.0f, ButtonTypes::NoIcon,
            std::clamp(0.425f * sw, 200.0f, 270.0f), 60.0f, ButtonColors::Blue, "OK", 0.0f, 45.0f))
    {
        ok->id = -1;
        state.buttons.emplace_back(ok);
        if (onOkBtn)
        {
            // The name is copied into the closure, so the handler needs neither the button nor
            // this dialog when it runs.
            const std::string name = ok->GetObject().Name();
            ok->SubscribeOnButtonClick([onOkBtn, name](int) { onOkBtn(name); });
        }
    }
    for (std::size_t i = 0; i < cbItems.size(); ++i)
    {
        const CbDialogItem& item = cbItems[i];
        CheckBoxWithLabel* row = CheckBoxWithLabel::CreateObj(item.id + "Checkbox", &dialog,
                                                              {0.75f * size.x, 4.0f * p}, item.text);
        if (!row) continue;
        row->GetObject().SetLocalPosition(
            {0.0f, size.y / 2.0f - 8.0f * p - 5.2f * p * static_cast<float>(i), -1.0f});
        row->SubscribeToToggleCheck(
            [onCheckbox](bool checked, const std::string& flag)
            {
                if (onCheckbox) onCheckbox(checked, flag);
            },
            item.id);
        if (item.state) row->Check();
    }
    engine::TweenManager::Of(GetWorld()).LocalMoveY(dialog, 0.0f, 0.4f);
    state.dialogOverlay = WidgetParts::OverlayFadeIn(dialog.Parent(), dialogPosZ + 1.0f, 0.4f, 0.5f);
    SetScenePause(true);
}

bool DialogM::CreateRating(engine::Object* parentTrf, const std::vector<engine::Object*>& ratings,
                           const std::vector<std::string>& ratingTitles, std::string_view title,
                           bool hideFeedbackBtn, float customZpos)
{
    if (isShown()) return false;
    DestroyIfHidding();
    // Zero stands for the default depth, so a rating cannot be asked for at depth 0 itself.
    const float z = customZpos == 0.0f ? dialogPosZ : customZpos;
    const float sw = PelluviaController::ScreenWidth;
    const float sh = PelluviaController::ScreenHeight;
    state.initPos = {0.0f, 1.5f * sh, z};
    PelSprite* panel =
        PelSprite::CreateSpriteFromCollection("Ratings", parentTrf, {0.8f * sw, 0.65f * sh}, panelCollection,
                                              PelluviaController::IsNewNavi ? "panelBorder" : "circleR40",
                                              false, false, 0.5f, 1.0f, engine::Anchor::UpperCenter, false);
    if (!panel) return false;
    engine::Object& object = panel->GetObject();
    object.SetLocalPosition(state.initPos);
    state.oDialog = &object;
    state.headless = false;
    state._type = Type::Rating;
    SetContent("", std::string(title), "", {}, true);
    SetScenePause(true);
    object.AddComponent<DialogM>().RatingDlg(ratings, ratingTitles, title, hideFeedbackBtn, z);
    return true;
}

// Stacks title, rating rows and buttons downwards with the same falling y as UpdateContent. The
// titles drive the rows: where there are several, a title without a widget still gets its line,
// while a widget beyond the last title is not placed. The height is known only after the buttons,
// so the panel is resized and slid to its resting place at the end.
void DialogM::RatingDlg(const std::vector<engine::Object*>& ratings,
                        const std::vector<std::string>& ratingTitles, std::string_view title,
                        bool hideFeedbackBtn, float z)
{
    state.shown = true;
    state.isHidding = false;
    engine::Object& dialog = GetObject();
    PelSprite* panel = PanelSprite(dialog);
    const float w = panel ? panel->Size().x : 0.0f;
    const float p = P();
    const bool newNavi = PelluviaController::IsNewNavi;
    float y = 0.0f;
    if (!title.empty())
    {
        if (IPelText* text = UTextCreate::CreateUiTextGO(&dialog, "Title", false))
        {
            text->SetPivot({0.5f, 1.0f});
            text->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
            text->SetTextContainerSize({newNavi ? w - 4.0f * p : w - 2.0f * p, 5.0f * p});
            text->SetAlignment(1);
            text->FontSize(40.0f);
            text->Object().SetLocalPosition({0.0f, -3.0f * p, -1.0f});
            text->SetText(title);
            y = -3.0f * p - text->PreferredHeight() - p;
        }
    }
    y -= 1.5f * p;
    for (std::size_t i = 0; i < ratingTitles.size(); ++i)
    {
        engine::Object* widget = i < ratings.size() ? ratings[i] : nullptr;
        if (ratingTitles.size() > 1)
        {
            const float firstWidth =
                !ratings.empty() && ratings[0] ? ColliderExtent(*ratings[0]).x : 0.75f * w;
            const float boxHeight = ratingTitles[i].empty() ? 1.0f : 3.0f * p;
            if (IPelText* text =
                    UTextCreate::CreateUiTextGO(&dialog, "RatingTitle_" + std::to_string(i), false))
            {
                text->SetPivot({0.5f, 1.0f});
                text->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
                text->SetTextContainerSize({firstWidth, boxHeight});
                text->SetAlignment(3);
                text->FontSize(25.0f, 20.0f);
                text->Object().SetLocalPosition({0.0f, y, -1.0f});
                text->SetText(ratingTitles[i]);
            }
            y -= boxHeight;
        }
        if (widget)
        {
            const float height = ColliderExtent(*widget).y;
            widget->SetParent(&dialog, false);
            y -= height / 2.0f;
            widget->SetLocalPosition({0.0f, y, -1.0f});
            y -= height + p;
        }
    }
    // Distance of the outer buttons from the middle: with a padding of 20 it is 80 without the
    // feedback button and 116 with it between them.
    const float x = p + 60.0f + (hideFeedbackBtn ? 0.0f : 1.8f * p);
    y -= 0.5f * p + 30.0f;
    state.buttons.clear();
    const struct
    {
        ButtonTypes type;
        ButtonColors color;
        float x;
        int id;
    } rows[] = {
        {ButtonTypes::Close, ButtonColors::Red, -x, -1},
        {ButtonTypes::Feedback, ButtonColors::Yellow, 0.0f, 1},
        {ButtonTypes::CheckMark, ButtonColors::Blue, x, 2},
    };
    for (const auto& row : rows)
    {
        ButtonS_UI* button = ButtonS_UI::CreateButtonS(&dialog, row.x, y, -1.0f, row.type, 60.0f, 60.0f,
                                                       row.color, "", 0.0f, 45.0f);
        if (!button) continue;
        button->id = row.id;
        state.buttons.emplace_back(button);
        // The hidden button is still made and stays in state.buttons, disabled and shrunk to
        // almost nothing.
        if (row.id == 1 && hideFeedbackBtn)
        {
            button->SetEnabled(false);
            button->GetObject().SetLocalScale(engine::Vec3{1e-6f});
        }
    }
    // Here y is the buttons' centre line, so 30 units reach their lower edge and three paddings
    // follow: y = -500 and a padding of 20 give 590.
    const float height = 3.0f * p + 30.0f - y;
    if (panel) panel->SetSize({w, height});
    engine::TweenManager::Of(GetWorld())
        .LocalMoveY(dialog, height / 2.0f, 0.3f)
        .SetEase(engine::Ease::OutSine);
    state.dialogOverlay = WidgetParts::OverlayFadeIn(dialog.Parent(), z + 1.0f, 0.4f, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Answers, closing, the per-frame step

void DialogM::SubscribeToButtonClick(ButtonHandler handler)
{
    // The two kinds of handler exclude each other, so OnButtonReleased finds one at most.
    // Subscribe after Show: opening a dialog while the old one slides out runs DestroyInstance,
    // which drops both.
    state.callback = std::move(handler);
    state.listCallback = nullptr;
}

void DialogM::SubscribeToButtonClick(ListHandler handler)
{
    state.listCallback = std::move(handler);
    state.callback = nullptr;
}

// Closes the dialog as well: Destroy drops the handlers and starts the slide out. With
// isPreventDestroy set, neither happens.
void DialogM::UnSubscribeToButtonClick()
{
    Destroy();
}

// A dialog that is sliding out no longer counts as shown, so a new one may open then. The handle
// test covers objects that went without the record being cleared, such as a popup that closed
// itself. Without a world there is no object, and headless stands in for it.
bool DialogM::isShown()
{
    return state.shown && !state.isHidding && (state.headless || state.oDialog.IsAlive());
}

const DialogM::Content& DialogM::Shown()
{
    return state.content;
}

engine::Object* DialogM::DialogObject()
{
    return state.oDialog.Get();
}

PelSprite* DialogM::Overlay()
{
    return state._type == Type::Popup ? state.popupOverlay.Get() : state.dialogOverlay.Get();
}

// Raises the event only on a change. Several closing steps call this with false, and listeners
// still hear of it once.
void DialogM::SetScenePause(bool value)
{
    if (state.taskPaused == value) return;
    state.taskPaused = value;
    onScenePause.Raise(value);
}

// Starts the way out; the object itself goes later, when the slide ends and DestroyInstance runs.
// Handlers are dropped and the pause is lifted at once. A second call during the slide finds the
// dialog no longer shown and returns before starting another tween. Without an object there is
// nothing to slide, so the record is cleared right away.
void DialogM::Destroy()
{
    if (state.isPreventDestroy) return;
    state.callback = nullptr;
    state.listCallback = nullptr;
    state._selectedItemNum = -1;
    SetScenePause(false);
    // Asked before isHidding is set, because isShown is false from then on.
    const bool wasShown = isShown();
    state.isHidding = true;
    engine::Object* dialog = state.oDialog.Get();
    if (!wasShown) return;
    if (!dialog)
    {
        DestroyInstance();
        return;
    }
    engine::TweenManager& tweens = engine::TweenManager::Of(dialog->GetWorld());
    // A dialog that came from the side leaves through the other one: entered from x = -1600, it
    // goes out to 1600. One from the top returns the way it came.
    const float x = state.showFromTop ? state.initPos.x : -state.initPos.x;
    state.slideTw = tweens.LocalMove(*dialog, {x, state.initPos.y, state.initPos.z}, 0.35f)
                        .OnComplete(
                            []
                            {
                                // A dialog opened in the meantime has set isHidding to false, and
                                // this end action must not remove it.
                                if (state.isHidding) DestroyInstance();
                            });
    if (PelSprite* overlay = state.dialogOverlay.Get())
    {
        if (auto* renderer = overlay->GetObject().GetComponent<engine::SpriteRenderer>())
            state.overlayTw =
                tweens.Fade(*overlay, *renderer, 0.0f, 0.3f).OnComplete([] { DestroyOverlay(); });
    }
}

// Clears the record for the next dialog. With neither an object nor headless it touches only the
// overlay, and the rest of the record stays. isHidding is left true until the next dialog opens;
// shown being false keeps isShown false all the same.
void DialogM::DestroyInstance()
{
    engine::Object* dialog = state.oDialog.Get();
    if (dialog || state.headless)
    {
        state.callback = nullptr;
        state.listCallback = nullptr;
        state._selectedItemNum = -1;
        SetScenePause(false);
        if (dialog) dialog->GetWorld().Destroy(*dialog);
        state.oDialog.Reset();
        state.headless = false;
        state.shown = false;
        state.buttons.clear();
        state.customIcon = nullptr;
        state.customObjs.clear();
        state.acceleratedAnim = false;
        state._type = Type::Default;
        state.isHidding = true;
    }
    DestroyOverlay();
}

void DialogM::DestroyOverlay()
{
    if (PelSprite* overlay = state.dialogOverlay.Get())
    {
        overlay->GetWorld().Destroy(overlay->GetObject());
        // With the overlay gone the back key works again.
        BackController::isBackPrevent = false;
    }
    state.dialogOverlay.Reset();
}

void DialogM::DestroyIfHidding()
{
    if (!state.isHidding) return;
    // Completing the slide and the fade runs their end actions, which remove the old dialog.
    state.slideTw.Complete(true);
    state.overlayTw.Complete(true);
    if (state.oDialog || state.dialogOverlay) DestroyInstance();
}

// With a handler the dialog stays open until the handler closes it; only without one does a press
// close it here. The list handler also gets the index of the object in the middle, or -1.
void DialogM::OnButtonReleased(int buttonId)
{
    Dbg::Log("DIALOGM: buttons[" + std::to_string(buttonId) + "].IsUpCheckOnce callback=" +
             (state.callback       ? "callback"
              : state.listCallback ? "listCallback"
                                   : ""));
    if (state.callback)
        state.callback(buttonId);
    else if (state.listCallback)
        state.listCallback(buttonId, SelectedItemNum());
    else
        Destroy();
}

void DialogM::ButtonPressed(int buttonId)
{
    if (!isShown()) return;
    OnButtonReleased(buttonId);
}

int DialogM::ButtonsUpdate()
{
    return Modal_Update();
}

// Serves a caller that polls in its own loop: the first pressed button closes the dialog and its
// id is returned. Subscribed handlers are not called on this path, as Destroy drops them.
int DialogM::Modal_Update()
{
    for (const auto& handle : state.buttons)
    {
        ButtonS_UI* button = handle.Get();
        if (button && button->IsUpCheckOnce())
        {
            const int id = button->id;
            Destroy();
            return id;
        }
    }
    return -1;
}

void DialogM::Update()
{
    if (ScrollingHandler* scroller = state.iconsScroller.Get()) scroller->ScrollController();
    // A handler may close the dialog, which clears the buttons.
    const std::vector<engine::Handle<ButtonS_UI>> polled = state.buttons;
    for (const auto& handle : polled)
    {
        ButtonS_UI* button = handle.Get();
        if (!button || !button->IsUpCheckOnce()) continue;
        // Decided before the call, since a handler may subscribe another one or drop itself.
        const bool closes = !state.callback && !state.listCallback;
        OnButtonReleased(button->id);
        if (closes) break;
    }
}

void DialogM::OnDestroy()
{
    // A dialog removed while a newer one is up leaves the newer one's hold alone.
    if (!state.oDialog || state.oDialog.Get() == &GetObject()) SetScenePause(false);
}

void DialogM::ResetForTests()
{
    // Forgets the dialog without destroying its objects or raising the pause event.
    state = State{};
}

} // namespace pelluvia
