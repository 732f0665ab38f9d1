#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class IPelText;
class PelSprite;

// A coloured button with a caption. So far a plain tinted sprite with a box collider and a
// caption text; the icons of the button types, the templates and the press animations come
// with the widget kit. A click (the pointer's, or Click() from the hand or a test) runs every
// subscribed handler with the button's id.
class ButtonS_UI final : public PelluviaController
{
public:
    using ClickHandler = std::function<void(int id)>;

    // A button under parent at (x, y, z); a zero size gives the default 6 x 1.5 padding units.
    static ButtonS_UI* CreateButtonS(engine::Object* parent, float x, float y, float z, ButtonTypes type,
                                     float width, float height, ButtonColors color, std::string_view caption,
                                     float borderWidth, float maxFontSize);

    int id = 0;
    ButtonTypes type = ButtonTypes::NoIcon;

    std::u16string ButtonCaptionText() const;
    void SetButtonCaptionText(std::string_view caption);
    engine::Vec2 Size() const { return size; }
    float ButtonWidth() const { return size.x; }

    void SubscribeOnButtonClick(ClickHandler handler);
    void Click();
    void OnMouseUpAsButtonS() override;
    // Returns and clears the report of a completed click, for owners that poll every frame.
    bool IsUpCheckOnce();
    // The on look (a child "offLine" mark hidden, the waves of a speaker visual on the button
    // free) or the off look (the mark shown, the waves frozen); the arguments have no effect.
    void SetButtonOn(bool enabled);
    void SetButtonOff(bool disabled);
    bool IsOnLook() const { return onLook; }
    // Shows or hides the button, its collider and its renderers.
    void SetVisible(bool value);

private:
    void SetLook(bool on);

    bool upCheck = false;
    bool onLook = true;
    engine::Vec2 size{0.0f};
    IPelText* caption = nullptr;
    std::vector<ClickHandler> handlers;
};

} // namespace pelluvia
