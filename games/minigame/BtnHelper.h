#pragma once

#include "games/minigame/MCtrl.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class BoxCollider;
}

namespace pelluvia
{
class IPelText;
}

namespace pelluvia::Korvel2d
{

// A text button of the mini-game. Buttons on the touch list (btnsList) react only to the
// joystick's touch checks (CheckTouchBegin, CheckTouchEnd); others to pointer events.
class BtnHelper final : public MCtrl
{
public:
    static inline std::vector<engine::Handle<BtnHelper>> btnsList;

    engine::Handle<engine::Component> tm; // its IPelText, when it has one
    engine::Handle<engine::BoxCollider> boxColl;
    bool isTouchEvent = false;
    int touchId = -1;
    bool isClick = false;
    std::function<void()> OnClick;
    std::function<void(const std::string&)> OnMseOver;

    // A text button under parentTrf at (x, y, z): container (15, 3.8), font fitted 1..4,
    // colour defColor, with a box collider.
    static BtnHelper* CreateBtn(engine::Object* parentTrf, const std::string& nameBtn, float x, float y,
                                float z, bool isAddToTouchList);
    void AddToTouchList();
    void SetText(const std::string& text);
    // The text's colour; white without a text.
    engine::Color Color() const;
    void SetColor(const engine::Color& color);
    void SubscriberOnMouse(std::function<void(const std::string&)> onMouseOver,
                           std::function<void()> onClickBtn);
    void ResetColor();
    // World point (x, y, z) of a touch; the bounds' depth is ignored. A touch clicks when it
    // began and ended on the button; its end anywhere forgets it.
    void CheckTouchBegin(float x, float y, float z, int id);
    void CheckTouchEnd(float x, float y, float z, int id);

    void Awake() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;

private:
    bool Contains(float x, float y) const;
    IPelText* Text() const;
};

} // namespace pelluvia::Korvel2d
