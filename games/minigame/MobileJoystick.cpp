/*
 * Turns fingers, or the mouse and keyboard, into the walking axes and the jump flag. A press
 * claims the walking or the jump area, Update follows the claiming finger and scales its distance
 * from the press point into the axes, and the release frees the area. InitOnOrient has to run
 * first, as it sets the areas and the movement range. Two directions of y are in play: the areas
 * and touchOffset count pixels from the top of the screen, while input positions and
 * currentTouchPos count from the bottom.
 */
#include "games/minigame/MobileJoystick.h"

#include "app/Dbg.h"
#include "games/minigame/BtnHelper.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/FollowCamera.h"
#include "games/minigame/FriendsCharacterController.h"
#include "games/minigame/MainMenu.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia::Korvel2d
{

void MobileJoystick::Awake()
{
    // InitOnOrient may have looked the visuals up already, in which case they are kept.
    if (!joystickTrf.Get()) Init();
}

void MobileJoystick::Init()
{
    joystickTrf = GetObject().FindChild("Joystick");
    jumpButton = GetObject().FindChild("JumpButton");
}

// Expects pixels counted from the bottom of the screen. Without a game camera it returns the
// visual's present position, so the visual stays where it is.
engine::Vec3 MobileJoystick::ScreenToLocal(engine::Object& visual, engine::Vec2 screen) const
{
    const engine::Camera* camera = state.f_camera.Get();
    if (!camera) return visual.LocalPosition();
    const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
    engine::Vec3 local = visual.Parent() ? visual.Parent()->InverseTransformPoint(world) : world;
    // Keeps the visual's own depth; the one from the conversion would shift it out of its HUD
    // layer.
    local.z = visual.LocalPosition().z;
    return local;
}

// Accepts null because callers pass what a handle gives, and the visual may be gone.
void MobileJoystick::Fade(engine::Object* visual, float alpha, float seconds)
{
    if (!visual) return;
    auto* sprite = visual->GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .Fade(*sprite, alpha, seconds)
        .SetEase(engine::Ease::InOutQuad);
}

void MobileJoystick::InitOnOrient(bool isPortrait)
{
    if (!joystickTrf.Get()) Init();
    const engine::Screen& screen = GetWorld().GetScreen();
    const float W = static_cast<float>(screen.width);
    const float H = static_cast<float>(screen.height);
    // On a 1000 by 500 landscape screen h is 185 and w is 600: walking takes {0, 315, 600, 185} at
    // the lower left, and jumping the remaining {600, 315, 400, 185}.
    const float h = 0.37f * H;
    const float w = (isPortrait ? 0.7f : 0.6f) * W;
    moveTouch.defaultArea = {0.0f, H - h, w, h};
    const engine::Camera* camera = state.f_camera.Get();
    // The finger travel that counts as full speed, in pixels: with w at 600 it is 60 on wide
    // screens and 120 on others or without a camera.
    MovementRange = camera && camera->Aspect() >= 1.7f ? w * 0.1f : w * 0.2f;
    Dbg::Log(yCyan("********* MovementRange = " + std::to_string(MovementRange)));
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (engine::Object* joy = joystickTrf.Get())
    {
        // The centre of the walking area counted from the bottom, as ScreenToLocal wants it. It is
        // stored because MobileButtonStop slides the joystick back to it.
        joystickCentrePos = ScreenToLocal(*joy, {w / 2.0f, h / 2.0f});
        tweens.LocalMove(*joy, joystickCentrePos, 0.1f);
    }
    jumpTouch.defaultArea = {w, H - h, W - w, h};
    if (engine::Object* jump = jumpButton.Get())
    {
        // With W at 1000 and w at 600 this is x = 800, the middle of the jump area.
        jumpBtnCentrePos = ScreenToLocal(*jump, {W - (W - w) / 2.0f, h / 2.0f});
        tweens.LocalMove(*jump, jumpBtnCentrePos, 0.1f);
    }
    if (!state.isGamePause) DemoAnim();
}

void MobileJoystick::Pulse(engine::Object* visual, float alpha)
{
    auto* sprite = visual ? visual->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    // The fade runs on after this call, and the component or the visual may be destroyed
    // meanwhile. The callback therefore holds handles and checks them, where a plain pointer could
    // dangle.
    const engine::Handle<MobileJoystick> self(this);
    const engine::Handle<engine::Object> target(visual);
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .Fade(*sprite, alpha, 1.0f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(4, engine::LoopType::Yoyo)
        .OnComplete(
            [self, target]
            {
                if (MobileJoystick* joystick = self.Get()) joystick->Fade(target.Get(), 0.2f, 0.5f);
            });
}

void MobileJoystick::DemoAnim()
{
    Pulse(joystickTrf.Get(), 0.1f);
    Pulse(jumpButton.Get(), 0.2f);
}

namespace
{
bool Inside(const engine::Rect& r, float x, float y)
{
    // The right and lower edges are left out, so a point on the border shared by the walking and
    // jump areas belongs to the jump area alone.
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}
} // namespace

// Takes y counted from the top. An area belongs to the first finger that presses it; a second
// finger there does not take it over, yet it can still claim the other area.
void MobileJoystick::MobileButtonsCheck(float x, float y, int touchId)
{
    if (Inside(moveTouch.defaultArea, x, y))
    {
        if (!moveTouch.isActive || moveTouch.touchID == touchId)
        {
            // A running pulse would dim the joystick under the finger.
            if (engine::Object* joy = joystickTrf.Get())
                if (auto* sprite = joy->GetComponent<engine::SpriteRenderer>())
                    GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*sprite);
            Fade(joystickTrf.Get(), 1.0f, 0.2f);
        }
        if (!moveTouch.isActive)
        {
            moveTouch.isActive = true;
            // The press point becomes the joystick's base. The current position is a stand-by
            // value still counted from the top; Update replaces it with one counted from the
            // bottom right after this call.
            moveTouch.touchOffset = moveTouch.currentTouchPos = {x, y};
            moveTouch.touchID = touchId;
        }
    }
    else if (Inside(jumpTouch.defaultArea, x, y) && !jumpTouch.isActive)
    {
        jumpTouch.isActive = true;
        jumpTouch.touchOffset = jumpTouch.currentTouchPos = {x, y};
        jumpTouch.touchID = touchId;
        Fade(jumpButton.Get(), 1.0f, 0.1f);
        // Stays set while the finger is down and is cleared when MobileButtonStop gets the same
        // finger's number.
        axes.isJump = true;
    }
}

// The number must match the claiming finger, so lifting another one changes nothing.
void MobileJoystick::MobileButtonStop(int touchId)
{
    if (moveTouch.isActive && moveTouch.touchID == touchId)
    {
        const engine::Handle<MobileJoystick> self(this);
        if (engine::Object* joy = joystickTrf.Get())
            GetWorld()
                .GetOrAddSystem<engine::TweenManager>()
                .LocalMove(*joy, joystickCentrePos, 0.2f)
                .OnComplete(
                    [self]
                    {
                        if (MobileJoystick* j = self.Get())
                            j->moveTouch = {j->moveTouch.defaultArea, {0, 0}, {0, 0}, -1, false};
                    });
        else
            moveTouch = {moveTouch.defaultArea, {0, 0}, {0, 0}, -1, false};
        Fade(joystickTrf.Get(), 0.1f, 0.2f);
    }
    if (jumpTouch.isActive && jumpTouch.touchID == touchId)
    {
        // The area is carried over, since it is computed only in InitOnOrient. What marks the
        // touch as free is the false flag and not the -1, which is also the mouse's number.
        jumpTouch = {jumpTouch.defaultArea, {0, 0}, {0, 0}, -1, false};
        Fade(jumpButton.Get(), 0.1f, 0.1f);
        axes.isJump = false;
    }
}

// Update limits the values to the range times walkCoef, so the axes end within plus or minus
// walkCoef: with a range of 120, a drag of 60 gives half of it. A range of zero is not divided by.
void MobileJoystick::UpdateVirtualAxes(float a, float b)
{
    axes.axisH = MovementRange != 0.0f ? a / MovementRange : a;
    axes.axisV = MovementRange != 0.0f ? b / MovementRange : b;
}

void MobileJoystick::ForButtons(bool begin, engine::Vec3 world, int id)
{
    // A button's callback may change the list.
    const auto buttons = BtnHelper::btnsList;
    // A button destroyed by an earlier callback is still in this copy, but its handle gives null
    // and it is passed over.
    for (const auto& handle : buttons)
        if (BtnHelper* button = handle.Get())
        {
            if (begin)
                button->CheckTouchBegin(world.x, world.y, world.z, id);
            else
                button->CheckTouchEnd(world.x, world.y, world.z, id);
        }
}

// Changes a and b only for keys that are held, so the caller has to start them at zero.
void MobileJoystick::Keyboard(float& a, float& b)
{
    const engine::Input& input = GetWorld().GetInput();
    if (input.GetKeyDown(engine::Key::Return) || input.GetKeyDown(engine::Key::RightControl))
        if (CharacterSettings* player = state.playerChSet.Get())
        {
            // One key serves both actions: something carried is thrown, and only with empty hands
            // is the object in EnteredKey picked up.
            if (engine::Object* carried = player->key.Get())
            {
                if (auto* ctrl = carried->GetComponent<FriendsCharacterController>()) ctrl->Throw(3.0f);
            }
            else if (engine::Object* key = state.EnteredKey.Get())
                if (auto* ctrl = key->GetComponent<FriendsCharacterController>()) ctrl->PickUpToInventory();
        }
    // UpdateVirtualAxes divides by the range again, so a held key gives exactly walkCoef, the same
    // as the joystick at full travel.
    const float full = MovementRange * walkCoef;
    if (input.GetKey(engine::Key::LeftArrow) || input.GetKey(engine::Key::A))
        a = -full;
    else if (input.GetKey(engine::Key::RightArrow) || input.GetKey(engine::Key::D))
        a = full;
    if (input.GetKey(engine::Key::DownArrow) || input.GetKey(engine::Key::S))
        b = -full;
    else if (input.GetKey(engine::Key::UpArrow) || input.GetKey(engine::Key::W))
        b = full;
}

void MobileJoystick::Update()
{
    if (state.isGamePause) return;
    const engine::Input& input = GetWorld().GetInput();
    const float H = static_cast<float>(GetWorld().GetScreen().height);
    const engine::Camera* camera = state.f_camera.Get();
    const auto worldOf = [&](engine::Vec2 screen) {
        return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f}) : engine::Vec3(screen, 0.0f);
    };
    float a = 0.0f;
    float b = 0.0f;
    // The back end reports real fingers (the first one is number 0, like the mouse standing in
    // for a touch); the mouse alone keeps the mouse and keyboard steering.
    if (input.TouchSupported()) isTouchSupported = true;
    // Update sets this flag but does not clear it, so once touch has been reported the mouse and
    // keyboard branch is no longer taken.
    if (isTouchSupported)
        for (const engine::Touch& touch : input.Touches())
        {
            const engine::Vec3 world = worldOf(touch.position);
            switch (touch.phase)
            {
            case engine::TouchPhase::Began:
                ForButtons(true, world, touch.fingerId);
                // Flips y, because the areas count from the top and the touch position from the
                // bottom.
                MobileButtonsCheck(touch.position.x, H - touch.position.y, touch.fingerId);
                if (moveTouch.isActive && moveTouch.touchID == touch.fingerId)
                    moveTouch.currentTouchPos = touch.position;
                if (jumpTouch.isActive && jumpTouch.touchID == touch.fingerId)
                    jumpTouch.currentTouchPos = touch.position;
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                if (moveTouch.isActive && moveTouch.touchID == touch.fingerId)
                    moveTouch.currentTouchPos = touch.position;
                break;
            case engine::TouchPhase::Ended:
            // A cancelled touch is released like a lifted finger; otherwise its area would stay
            // claimed.
            case engine::TouchPhase::Canceled:
                MobileButtonStop(touch.fingerId);
                ForButtons(false, world, touch.fingerId);
                break;
            }
        }
    else
    {
        // The keyboard steers only in frames without mouse button activity, so it cannot overwrite
        // a drag. The mouse has number -1 for the joystick areas but 0 for the buttons.
        const engine::Vec2 mouse = input.MousePosition();
        const engine::Vec3 world = worldOf(mouse);
        if (input.GetMouseButtonDown(0))
        {
            MobileButtonsCheck(mouse.x, H - mouse.y, -1);
            ForButtons(true, world, 0);
            if (moveTouch.isActive && moveTouch.touchID == -1) moveTouch.currentTouchPos = mouse;
        }
        else if (input.GetMouseButtonUp(0))
        {
            MobileButtonStop(-1);
            ForButtons(false, world, 0);
        }
        else if (input.GetMouseButton(0))
        {
            if (moveTouch.isActive && moveTouch.touchID == -1) moveTouch.currentTouchPos = mouse;
        }
        else
            Keyboard(a, b);
        // Outside the chain above, so jumping also works while the mouse drags the joystick.
        if (input.GetKeyDown(engine::Key::Space)) axes.isJump = true;
        if (input.GetKeyUp(engine::Key::Space)) axes.isJump = false;
    }

    if (moveTouch.isActive)
    {
        const float range = MovementRange;
        const float dx = moveTouch.currentTouchPos.x - moveTouch.touchOffset.x;
        // Positive when the finger is below the base. With H at 500, a press 100 from the bottom
        // stores 400; at 70 from the bottom d is 500 - 400 - 70 = 30, and the minus sign below
        // makes that a downward axis.
        const float d = H - moveTouch.touchOffset.y - moveTouch.currentTouchPos.y;
        a = std::clamp(dx, -range, range) * walkCoef;
        b = -std::clamp(d, -range, range) * walkCoef;
        if (engine::Object* joy = joystickTrf.Get())
            joy->SetLocalPosition(ScreenToLocal(*joy, moveTouch.currentTouchPos));
        // The base follows the finger, so it never leaves the range by more than a frame's move.
        if (dx > range) moveTouch.touchOffset.x += dx - range;
        // With a range of 60 and dx at -75 the base moves by -15. The next frame then starts from
        // -60, so turning back takes effect at once without first covering the extra 15.
        if (dx < -range) moveTouch.touchOffset.x += dx + range;
        // d grows as the finger goes down while touchOffset.y counts from the top: both move together.
        if (d > range) moveTouch.touchOffset.y += d - range;
        if (d < -range) moveTouch.touchOffset.y += d + range;
    }
    // The button is held at the press point, turned back to a height from the bottom; later finger
    // moves do not shift it.
    if (jumpTouch.isActive)
        if (engine::Object* jump = jumpButton.Get())
            jump->SetLocalPosition(
                ScreenToLocal(*jump, {jumpTouch.touchOffset.x, H - jumpTouch.touchOffset.y}));
    // Runs in each unpaused frame, also without input, when a and b are still zero and bring the
    // axes back to rest.
    UpdateVirtualAxes(a, b);

    if (input.GetKey(engine::Key::Escape))
    {
        if (MainMenu* menu = state.mainMenu.Get(); menu && state.useMainMenu) menu->Show(true);
        if (FollowCamera* follow = state.followCamera.Get()) follow->ShowExitMenu();
    }
}

} // namespace pelluvia::Korvel2d
