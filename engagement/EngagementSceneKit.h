#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine
{
class Object;
class SkeletonAnimation;
class Texture;
} // namespace engine

namespace pelluvia
{

class Captcha;
class PelSprite;
class SkeletonAnimation;

// What the phone prompts (rate, share) and the paper and laboratory scenes share: the pointer
// in the world, the size factor of narrow screens, the lesson pictures as quads, the phone's sway,
// and the parental gate with the layout these scenes give it. Scene units,
// seconds. Main thread only.
class EngagementSceneKit final
{
public:
    EngagementSceneKit() = delete;

    // The pointer's screen position taken into the world by the main camera (depth 0), world
    // units; the origin without a camera.
    static engine::Vec3 PointerWorld();
    // 0.89 when the main camera's width over height is 0.5 or less, else 0.95.
    static float AspectScale(float cameraAspect);
    // The main camera's width over height (the screen's when there is no camera).
    static float CameraAspect();
    // A picture as a sprite of `size` with a box collider of that size under `parent`, named
    // `name`; null without a texture.
    static PelSprite* PictureQuad(std::shared_ptr<engine::Texture> texture, engine::Vec2 size,
                                  engine::Object& parent, std::string_view name);
    // Every frame for the life of its owner: x moves by d * speedX per second and y by
    // d * speedY, d flipping whenever |x| > limit; the rotation about z is x / rotationDivisor.
    static engine::Routine PhoneMotion(engine::Object& phone, float limit, float speedX, float speedY,
                                       float rotationDivisor);
    // The gate of the engagement scenes: "Captcha" under `parent` at (0, 0, -200), sliding in
    // from (0, -1.1 H, -200), 0.9 W x 0.8 H, with the share gate's texts and the keypad
    // "123456789.0<". Null without a world.
    static Captcha* ShowGate(engine::Object& parent, std::string_view okCaption);
    // True while the hint hand plays its demo outside the automatic test: the pointer it moves
    // and presses is the demo's, not the child's (a real touch interrupts the demo first).
    static bool PointerIsDemo();
    // The first skeleton player on or under the object, or null.
    static SkeletonAnimation* Player(engine::Object* character);
    // The engine's skeleton component the player drives (on the player's object), or null.
    static engine::SkeletonAnimation* EngineSkeleton(const SkeletonAnimation* player);
    // Moves track 0 of the player to `seconds`, or changes its speed; nothing without one.
    static void SetTrackTime(SkeletonAnimation* player, float seconds);
    static void SetTimeScale(SkeletonAnimation* player, float timeScale);
};

} // namespace pelluvia
