#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Collider;
class SpriteRenderer;
} // namespace engine

namespace pelluvia
{

class HandHelper;

// What a step of a hand script does after its movement.
enum class PointAction
{
    none = 0,
    click = 1,
    clickDown = 2,
    clickUp = 3,
    clickCircle = 4,
    clickDownCircle = 5,
    clickUpCircle = 6,
    inputString = 7,
    callback = 8,
    hide = 9,
};

// One step of a hand script. position is a world point; the zero vector means no movement.
// Durations in seconds.
struct SimPoint
{
    engine::Vec3 position{0.0f};
    float moveDuraton = 0.0f;
    PointAction action = PointAction::none;
    float afterActionDelay = 0.0f;
    std::string inputStr;
    std::string cbString;
    friend bool operator==(const SimPoint&, const SimPoint&) = default;
};

// The hand's shared state, with its values before the hand is first used.
struct HandHelperShared
{
    engine::Handle<HandHelper> instance;
    // width and height of the hand sprite, world units.
    engine::Vec2 size{0.0f};
    bool interuptAnimation = true;
    bool _isTaskHelper = true;
    bool isInAutoTest = false;
    bool speedUpInTest = false;
    // Where and when (frame-time seconds) the hand last pressed.
    engine::Vec3 lastPressAt{0.0f};
    double lastPressTime = -1000.0;
    // Called when a script has run to its end; stays set until cleared.
    std::function<void()> OnAnimFinish;
    engine::InstanceSlot onAnimFinishOwner;
    float circleAnimDur = 0.3f;
    float handClickScale = 0.8f;
};

// The pointing hand that demonstrates a task and plays it in automatic tests. It plays a
// command string ("move1(1.0);down(0.5);move2(1.0);up(0.5)") against up to three world
// targets as real simulated input: while a script runs InputS is in simulation mode, the hand
// writes the pointer position and the primary button's flags that every widget reads there,
// and it fires the press, release and tap operations (ComponentS) of the collider under its
// fingertip. Any real input ends the simulation (InputS's rule); the hand then fades out.
//
// The command language: blanks are dropped; ";" separates steps; a step's command is its first
// three characters and its argument the text between its first "(" and the next ")". The
// third character of a move, tap, press, release or callback limits it: "r" acts only in
// auto-test mode, "f" only in demonstration mode; a step that does not act is neutralised
// (ParseCommands). A piece shorter than three characters or without its brackets makes the
// whole string invalid. Numbers read with a point, whatever the device's language.
//
// One hand for the whole app (Instance), under PelluviaController::oObjects; it lives until
// DestroyGO. One script at a time, one routine stepped once per frame. Main thread only.
class HandHelper final : public PelluviaController
{
    static inline HandHelperShared shared;

public:
    using StringCallback = std::function<void(const std::string&)>;

    // Raised when the hand has reached a point and is about to press there, one frame before
    // the press: the screen stands as a child would see it before tapping.
    static inline engine::Signal<> aboutToPress;

    // In the automatic test two presses at one spot (within pressSpot world units) are at least
    // minRepressGap frame-time seconds apart, as a child's: a task's demonstration that retries
    // at once must not hammer a button many times a second.
    static constexpr double minRepressGap = 0.5;
    static constexpr float pressSpot = 8.0f;

    static constexpr std::string_view handTexturePath = "Textures/helper";
    static constexpr std::string_view circlesTexturePath = "Textures/hand-circles";

    // The hand, built on first use (nullptr without a world or when the Objects root is
    // missing and no world exists).
    static HandHelper* Instance();
    static bool IsInstance() { return static_cast<bool>(shared.instance); }
    static HandHelper* isGameObject() { return shared.instance.Get(); }
    // The hand object exists and no interrupt was requested.
    static bool isAnimation();
    static void DestroyGO();
    static bool IsTaskHelper() { return shared._isTaskHelper; }
    static void SetIsTaskHelper(bool value) { shared._isTaskHelper = value; }
    static bool IsInAutoTest() { return shared.isInAutoTest; }
    static bool SpeedUpInTest() { return shared.speedUpInTest; }
    static void SetSpeedUpInTest(bool value) { shared.speedUpInTest = value; }
    static engine::Vec2 Size() { return shared.size; }
    // The callback runs while `owner` lives.
    static void SubscribeOnAnimFinishEvent(const engine::Instance& owner, std::function<void()> callback);
    static void UnsubscribeOnAnimFinishEvent();
    // x, or max(0.07, 0.2 x) while an accelerated automatic test runs.
    static float LessIfTest(float x);
    // The steps of a command string in the given mode, targets move1..move3, callback present
    // or not, with the end step at `hintButtonPos` when asked for (returnToStartAndStop outside
    // auto-test mode). Empty when the string is invalid. Pure: reads no hand state.
    static std::vector<SimPoint> ParseCommands(std::string_view animBehaviour, engine::Vec3 move1,
                                               engine::Vec3 move2, engine::Vec3 move3, bool isInAutoTest,
                                               bool speedUpInTest, bool hasCallback, bool returnToStart,
                                               const engine::Vec3* hintButtonPos,
                                               float returnDurationDefault = 0.5f);
    // The steps of a path drag (AnimHelperPath) before modifyPath sees them.
    static std::vector<SimPoint> ParsePath(const std::vector<engine::Vec3>& moves, bool returnToStartAndHide,
                                           float moveDuration, bool isInAutoTest, bool speedUpInTest,
                                           const engine::Vec3* hintButtonPos);
    // Restores the shared state (tests); the hand object, if any, is the world's.
    static void ResetForTests() { shared = HandHelperShared(); }

    // ---- instance ----
    void Show(engine::Vec3 pos, engine::Vec3 rotation);
    void Init(engine::Vec3 pos, engine::Vec3 rotation);
    void OnceSetAutoTest() { shared.isInAutoTest = true; }
    engine::Vec3 GetFingerPointPos() const;
    void HandClickAnimation();
    void HandDownAnimation();
    void HandUpAnimation();
    void AnimHelperStop(bool isImmediately);
    // Plays the command string; nothing when the hand is disabled or the string is invalid
    // (a running script then goes on). A running script is replaced.
    void AnimHelper(engine::Vec3 move1, engine::Vec3 move2, engine::Vec3 move3,
                    std::string_view animBehaviour, bool returnToStartAndStop, StringCallback cb = {});
    void AnimHelperPath(const std::vector<engine::Vec3>& moves, bool returnToStartAndHide, float moveDuration,
                        std::function<void(std::vector<SimPoint>&)> modifyPath = {});
    bool IsScriptRunning() const { return DoSimulatePointActionCo.IsRunning(); }
    bool IsStopped() const { return isStop; }

    void Update() override;

    // Set by task screens while the hand runs as a hint; the hand never reads it.
    bool isHintHelper = false;
    float returnDurationDefault = 0.5f;

private:
    void Build();
    void Play(std::vector<SimPoint> steps, StringCallback cb);
    engine::Routine DoSimulatePointActionIe(std::vector<SimPoint> steps, StringCallback cb);
    void SetMouseEvents(PointAction action);
    void FadeHand(float alpha, float duration);
    void FadeCircles(float alpha, float duration);
    static bool IsAcceleratedTest();
    static bool HintButtonPos(engine::Vec3& pos);

    engine::Handle<engine::Object> helperSpriteObj;
    engine::Handle<engine::SpriteRenderer> image;
    engine::Handle<engine::Object> circlesTrf;
    engine::Handle<engine::SpriteRenderer> circleSprite;
    // The object the last simulated press went down on.
    engine::Handle<engine::Object> downObject;
    bool isStop = false;
    engine::RoutineHandle DoSimulatePointActionCo;
};

} // namespace pelluvia
