#include "player/PauseMenuTextWindow.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "ui/ButtonS_UI.h"
#include "ui/IPelText.h"
#include "ui/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

#include <utility>

namespace pelluvia
{

namespace
{

// The windows stand on the menu's dark overlay.
engine::Color TextColour()
{
    const auto found = ColorUtils::pelluviaColors.find(PelluviaColors::TextInverse);
    return found != ColorUtils::pelluviaColors.end() ? found->second : PelluviaController::defaultBlackColor;
}

// In front of the scroll view's masks.
constexpr float frontZ = -10.0f;

} // namespace

void PauseMenuTextWindow::Build(std::string scrollName, engine::Object* parent, engine::Vec3 localPos,
                                engine::Vec2 windowSize, std::string title, std::u16string text,
                                std::u16string reference)
{
    verseText = std::move(text);
    referenceText = std::move(reference);
    const float p = PelluviaController::padding;
    titleColor = TextColour();
    CreateBaseObj(std::move(scrollName), parent, localPos, windowSize, std::move(title), true, false);

    engine::World& world = GetWorld();
    engine::Object& view = world.CreateObject("oTextsScrolled", &GetObject());
    view.SetLocalPosition({0.0f, titleBottomYPos, -1.0f});
    const float textWidth = scrollViewSize.x - 2.0f * p;
    float y = 0.0f;
    if (IPelText* verse = UTextCreate::CreateUiTextGO(&view, "verseText", false))
    {
        verse->SetRichText(true);
        verse->SetColor(TextColour());
        verse->SetAlignment(0);
        verse->FontSize(34.0f);
        verse->SetTextContainerSize({textWidth, 10.0f});
        verse->SetText(std::u16string_view(verseText));
        const float h = verse->PreferredHeight();
        verse->SetTextContainerSize({textWidth, h});
        verse->Object().SetLocalPosition({0.0f, y - h / 2.0f, -1.0f});
        textObject = verse->Object();
        y -= h;
    }
    if (IPelText* ref = UTextCreate::CreateUiTextGO(&view, "referenceText", false))
    {
        ref->SetRichText(true);
        ref->SetColor(TextColour());
        ref->SetAlignment(2);
        ref->FontSize(30.0f);
        ref->SetTextContainerSize({textWidth, 10.0f});
        ref->SetText(std::u16string_view(referenceText));
        const float h = ref->PreferredHeight();
        ref->SetTextContainerSize({textWidth, h});
        ref->Object().SetLocalPosition({0.0f, y - h / 2.0f, -1.0f});
    }
    AddScroller(view, scrollViewSize, false, false, p);
    // The scroll view's masks reach the screen's edges: the title and its line stay in front,
    // the title drawn in the scene's order like the windows below it.
    if (IPelText* title = TitleText()) title->SetEnableCanvas(false);
    for (engine::Object* front : {textUIScpt.Get(), GetObject().Find("line")})
        if (front) front->SetLocalPosition({front->LocalPosition().x, front->LocalPosition().y, frontZ});

    // In front of the scrolled texts, so that a press on the view reaches the menu's ray first.
    engine::Object& touch = world.CreateObject(std::string(touchAreaName), &GetObject());
    touch.SetLocalPosition({0.0f, scrollViewYpos, -3.0f});
    auto& box = touch.AddComponent<engine::BoxCollider>();
    box.size = {scrollViewSize.x, scrollViewSize.y, 1.0f};
}

ButtonS_UI* PauseMenuTextWindow::AddPlayButton()
{
    if (ButtonS_UI* made = playButton.Get()) return made;
    ButtonS_UI* button = AddAudioPlayButton();
    if (!button) return nullptr;
    playButton = *button;
    engine::Object& object = button->GetObject();
    object.SetLocalPosition({object.LocalPosition().x, object.LocalPosition().y, frontZ});
    return button;
}

} // namespace pelluvia
