#pragma once

#include "games/minigame/MCtrl.h"

namespace engine
{
class SpriteRenderer;
}

namespace pelluvia::Korvel2d
{

// The virtual axes the joystick publishes: horizontal and vertical in -1..1, and the jump press.
struct MobileJoystickAxes
{
    float axisH = 0.0f;
    float axisV = 0.0f;
    bool isJump = false;
};

// The on-screen joystick (lower left) and jump area (lower right), driven by touches or the
// mouse, with the keyboard as fallback: arrows or WASD, Space to jump, Return or Right Control
// to throw or pick up, Escape for the exit question. Publishes the virtual axes (about
// -0.7..0.7) and the jump flag. Areas in screen pixels, y from the top.
class MobileJoystick final : public MCtrl
{
public:
    struct JoystickButton
    {
        engine::Rect defaultArea{0.0f, 0.0f, 0.0f, 0.0f};
        engine::Vec2 touchOffset{0.0f};
        engine::Vec2 currentTouchPos{0.0f};
        int touchID = -1;
        bool isActive = false;
    };

    using Axes = MobileJoystickAxes;
    static inline Axes axes;
    static void ResetForTests() { axes = Axes(); }
    static float GetAxisH() { return axes.axisH; }
    static float GetAxisV() { return axes.axisV; }
    static bool GetJump() { return axes.isJump; }

    engine::Handle<engine::Object> joystickTrf;
    engine::Handle<engine::Object> jumpButton;
    float MovementRange = 100.0f;
    JoystickButton moveTouch;
    JoystickButton jumpTouch;
    engine::Vec3 joystickCentrePos{0.0f};
    engine::Vec3 jumpBtnCentrePos{0.0f};
    float walkCoef = 0.7f;
    bool isTouchSupported = false;

    void Init();
    void InitOnOrient(bool isPortrait);
    void DemoAnim();
    void MobileButtonsCheck(float x, float y, int touchId);
    void MobileButtonStop(int touchId);
    void UpdateVirtualAxes(float a, float b);

    void Awake() override;
    void Update() override;

private:
    engine::Vec3 ScreenToLocal(engine::Object& visual, engine::Vec2 screenBottomUp) const;
    void Fade(engine::Object* visual, float alpha, float seconds);
    // Fades to alpha and back over 1 s four times, then rests at 0.2 alpha after 0.5 s.
    void Pulse(engine::Object* visual, float alpha);
    void ForButtons(bool begin, engine::Vec3 world, int id);
    void Keyboard(float& a, float& b);
};

} // namespace pelluvia::Korvel2d
