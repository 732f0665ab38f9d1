#pragma once

#include "app/ButtonColors.h"
#include "app/ButtonTypes.h"
#include "app/ComponentS.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;
class PelSprite;

// A coloured button with a caption: a tinted sprite with a box collider and a caption text (the
// button type's icon is not drawn). A click (the pointer's, or Click() from the hand or a test)
// runs every subscribed handler with the button's id.
class ButtonS_UI final : public ComponentS
{
public:
    using ClickHandler = std::function<void(int id)>;

    // Raised by every button when its look is set, with the button's object and true for the
    // on look: a component on that object that follows the look (a speaker visual freezing
    // its waves) listens here, whichever of the two was added first.
    static inline engine::Signal<const engine::Object&, bool> lookChanged;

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
    // The on look (a child "offLine" mark hidden) or the off look (the mark shown), then
    // lookChanged; the arguments have no effect.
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
