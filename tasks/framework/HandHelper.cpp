/*
 * Plays a drawn hand that points, presses, drags and types, for a demonstration or an automatic
 * test. ParseCommands or ParsePath turns a command string or a list of points into steps, and Play
 * gives them to DoSimulatePointActionIe, which moves the hand, calls the pointer handlers under
 * the fingertip and mirrors the input in InputS. Instance keeps a single hand, whose mode, size
 * and flags live in shared. Call Show or Init before an animation, since Init reads the mode the
 * parsers use. AnimHelperStop and DestroyGO end playback by setting interuptAnimation, which the
 * routine checks between its waits.
 */
#include "tasks/framework/HandHelper.h"

#include "app/ComponentS.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pelluvia
{

namespace
{

// A non-empty argument that does not read as a number gives 0 (as does an empty one; callers
// that default an empty argument check for it first).
float ReadNumber(std::string_view text)
{
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "1.5" gives 1.5, while "1.5s" gives 0. The decimal sign
    // is a point whatever the locale.
    if (error != std::errc() || end != text.data() + text.size()) return 0.0f;
    return value;
}

std::shared_ptr<engine::Texture> LoadTexture(engine::World& world, std::string_view path)
{
    auto& resources = world.GetOrAddSystem<engine::Resources>();
    // A missing or undecodable picture gives a plain white 2 by 2 texture instead of null. For the
    // hand picture, Build then takes those 2 units as the hand's size.
    if (const auto bytes = resources.LoadBytes(path, {".png"}))
        if (auto texture = engine::ImageCodec::Decode(*bytes, path)) return texture;
    engine::Log::Warning("HandHelper: no texture \"" + std::string(path) + "\"; drawn plain.");
    return engine::Texture::Solid(2, 2, engine::Color{1, 1, 1, 1});
}

// A step acts in the current mode unless its mode letter ("r" auto test, "f" demonstration)
// names the other mode.
bool Acts(char modeLetter, bool isInAutoTest)
{
    if (modeLetter == 'r') return isInAutoTest;
    if (modeLetter == 'f') return !isInAutoTest;
    // Other letters act in both modes: "mor" moves only in an automatic test, "mof" only outside
    // one, and "mov" in either.
    return true;
}

} // namespace

// Creates the hand on first use and again after it was destroyed, when the handle no longer
// resolves. Gives null when there is no current world, so callers have to check.
HandHelper* HandHelper::Instance()
{
    if (HandHelper* hand = shared.instance.Get()) return hand;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object* root = PelluviaController::oObjects.Get();
    engine::Object& handObj = world->CreateObject("oHelper", root);
    HandHelper& hand = handObj.AddComponent<HandHelper>();
    shared.instance = &hand;
    hand.Build();
    return &hand;
}

void HandHelper::Build()
{
    // The root carries position and rotation only. The picture and the click circle are children,
    // so a press can scale and fade them without disturbing a move of the root.
    engine::Object& root = GetObject();
    engine::World& world = GetWorld();
    root.SetLocalEulerAngles({0, 0, 0});

    auto handTexture = LoadTexture(world, handTexturePath);
    const engine::Vec2 handSize{static_cast<float>(handTexture->Width()),
                                static_cast<float>(handTexture->Height())};
    engine::Object& spriteObj = world.CreateObject("HelperSprite", &root);
    auto& renderer = spriteObj.AddComponent<engine::SpriteRenderer>();
    // Pivot at the top-left corner; the picture's fingertip lies a little inside it.
    renderer.SetSprite(engine::Sprite::Create(handTexture, {0.0f, 1.0f}));
    renderer.drawMode = engine::SpriteDrawMode::Sliced;
    renderer.size = handSize;
    // Invisible until Show fades the hand in.
    renderer.color = engine::Color{1, 1, 1, 0};
    // GetFingerPointPos and the move targets are worked out from this size, so it has to be set
    // before a step runs.
    shared.size = handSize;
    // The picture is moved up and left by the fingertip's inset (8 px of its 160), so that the
    // tip, drawn whole with its round end, stands where the corner stood.
    const float inset = 8.0f / 160.0f * handSize.x;
    // With a picture 160 square the inset is 8 and the picture's corner goes to (-88, 88), which
    // leaves the drawn tip at (-80, 80) from the root. GetFingerPointPos gives that same point for
    // an unrotated hand.
    spriteObj.SetLocalPosition({-handSize.x / 2 - inset, handSize.y / 2 + inset, 0});
    helperSpriteObj = &spriteObj;
    image = &renderer;

    root.SetPosition({PelluviaController::ScreenWidth / 2 - handSize.x, -50 - handSize.y, handPosZ});

    engine::Object& circles = world.CreateObject("circle", &root);
    auto& circleRenderer = circles.AddComponent<engine::SpriteRenderer>();
    circleRenderer.SetSprite(engine::Sprite::Create(LoadTexture(world, circlesTexturePath)));
    circleRenderer.drawMode = engine::SpriteDrawMode::Sliced;
    circleRenderer.size = {80, 80};
    circleRenderer.color = engine::Color{1, 1, 1, 0};
    circles.SetLocalPosition({-handSize.x / 2.7f, handSize.y / 2, 1});
    // The circle's resting scale. HandDownAnimation grows it to 1 and HandUpAnimation returns it
    // to this value, so the two numbers belong together.
    circles.SetLocalScale(engine::Vec3{0.3f});
    circlesTrf = &circles;
    circleSprite = &circleRenderer;
}

bool HandHelper::isAnimation()
{
    // Stays true after the last step has played, until the hand is stopped or destroyed, because a
    // normal end of the routine does not set interuptAnimation.
    return shared.instance && !shared.interuptAnimation;
}

void HandHelper::DestroyGO()
{
    // Set before the objects go, so isAnimation already answers false to code that runs during
    // their destruction.
    shared.interuptAnimation = true;
    if (HandHelper* hand = shared.instance.Get())
    {
        engine::World& world = hand->GetWorld();
        if (engine::Object* circles = hand->circlesTrf.Get()) world.DestroyImmediate(*circles);
        world.DestroyImmediate(hand->GetObject());
    }
    shared.instance = nullptr;
}

void HandHelper::SubscribeOnAnimFinishEvent(const engine::Instance& owner, std::function<void()> callback)
{
    // There is one callback, and a later one replaces it. The owner is kept as a slot that is
    // resolved before the call, so a callback is not run after its owner is gone.
    shared.OnAnimFinish = std::move(callback);
    shared.onAnimFinishOwner = owner.Slot();
}

void HandHelper::UnsubscribeOnAnimFinishEvent()
{
    shared.OnAnimFinish = nullptr;
    shared.onAnimFinishOwner = engine::InstanceSlot();
}

float HandHelper::LessIfTest(float x)
{
    // In an accelerated test a time shrinks to a fifth, but not below 0.07 s: 1 s becomes 0.2 s
    // and 0.3 s becomes 0.07 s. A time of zero also becomes 0.07 s there, so a step without a
    // delay still waits briefly.
    if (IsAcceleratedTest()) return std::max(0.07f, 0.2f * x);
    return x;
}

bool HandHelper::IsAcceleratedTest()
{
    return Settings::AutoTest() && Settings::AccelerateTest();
}

// Turns text such as "mov1(0.5);cli();pau(2)" into one step per piece: go to move1 in 0.5 s, click
// and wait the default time, wait 2 s. The first three characters choose the command, and a move's
// target is the digit just before the bracket. The hand itself is not touched.
std::vector<SimPoint> HandHelper::ParseCommands(std::string_view animBehaviour, engine::Vec3 move1,
                                                engine::Vec3 move2, engine::Vec3 move3, bool isInAutoTest,
                                                bool speedUpInTest, bool hasCallback, bool returnToStart,
                                                const engine::Vec3* hintButtonPos,
                                                float returnDurationDefault)
{
    std::string text;
    // Spaces go everywhere, also inside an argument, so text typed by "str" cannot contain them.
    // Nor can it contain ";", which splits pieces, or ")", which ends the argument.
    for (char c : animBehaviour)
        if (c != ' ') text.push_back(c);

    std::vector<std::string_view> pieces;
    std::string_view rest = text;
    while (!rest.empty())
    {
        const std::size_t cut = rest.find(';');
        const std::string_view piece = rest.substr(0, cut);
        if (!piece.empty()) pieces.push_back(piece);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }

    const float defaultDuration = speedUpInTest ? returnDurationDefault / 2 : returnDurationDefault;
    std::vector<SimPoint> steps;
    for (std::string_view piece : pieces)
    {
        const std::size_t open = piece.find('(');
        const std::size_t close = open == std::string_view::npos ? open : piece.find(')', open + 1);
        // One malformed piece rejects the whole string, and AnimHelper reads the empty result as
        // invalid. An unknown command with brackets, such as "xyz(1)", is kept as a step that does
        // nothing.
        if (piece.size() < 3 || close == std::string_view::npos) return {};
        const std::string_view command = piece.substr(0, 3);
        const std::string_view argument = piece.substr(open + 1, close - open - 1);
        const char mode = command[2];
        const bool acts = Acts(mode, isInAutoTest);
        // An empty argument waits the default duration where the command has one.
        const float waitOrDefault = argument.empty() ? defaultDuration : ReadNumber(argument);

        SimPoint step;
        if (command == "mov" || command == "mor" || command == "mof")
        {
            if (acts)
            {
                // A target other than 1, 2 or 3 leaves the position unset, and the hand stays
                // where it is.
                const char target = open > 0 ? piece[open - 1] : '\0';
                if (target == '1')
                    step.position = move1;
                else if (target == '2')
                    step.position = move2;
                else if (target == '3')
                    step.position = move3;
                if (target == '1' || target == '2' || target == '3')
                {
                    const float seconds = argument.empty() ? 0.0f : ReadNumber(argument);
                    step.moveDuraton = speedUpInTest ? seconds / 2 : seconds;
                }
            }
        }
        else if (command == "cli" || command == "clr" || command == "clf")
        {
            // In the other mode the press is only drawn: the hand and circle animate, but no
            // handler is called and InputS gets no button.
            step.action = acts ? PointAction::click : PointAction::clickCircle;
            step.afterActionDelay = acts ? waitOrDefault : defaultDuration;
        }
        else if (command == "dow" || command == "dor" || command == "dof")
        {
            step.action = acts ? PointAction::clickDown : PointAction::clickDownCircle;
            step.afterActionDelay = acts ? waitOrDefault : 0.0f;
        }
        else if (command == "up(" || command == "upr" || command == "upf")
        {
            step.action = acts ? PointAction::clickUp : PointAction::clickUpCircle;
            step.afterActionDelay = acts ? waitOrDefault : 0.0f;
        }
        else if (command == "pau")
        {
            step.afterActionDelay = waitOrDefault;
        }
        else if (command == "str")
        {
            if (!argument.empty())
            {
                step.action = PointAction::inputString;
                step.inputStr = std::string(argument);
            }
        }
        else if (command == "cal" || command == "car" || command == "caf")
        {
            // Without a callback to call, the step stays in the list and does nothing.
            if (acts && hasCallback)
            {
                step.action = PointAction::callback;
                step.cbString = std::string(argument);
            }
        }
        steps.push_back(std::move(step));
    }

    // Ends a demonstration by sliding the hand back to the hint button and hiding it. An automatic
    // test gets no such step, nor does a scene without a button position.
    if (returnToStart && !isInAutoTest && hintButtonPos)
    {
        SimPoint end;
        end.position = *hintButtonPos;
        end.moveDuraton = returnDurationDefault;
        end.action = PointAction::hide;
        steps.push_back(end);
    }
    return steps;
}

// Turns points into a drag that presses at the first one. For A, B and C an automatic test gets A
// with the press, B, C, then a release in place; a demonstration goes on from C back to B and
// releases at A.
std::vector<SimPoint> HandHelper::ParsePath(const std::vector<engine::Vec3>& moves, bool returnToStartAndHide,
                                            float moveDuration, bool isInAutoTest, bool speedUpInTest,
                                            const engine::Vec3* hintButtonPos)
{
    const float d = speedUpInTest ? moveDuration / 1.5f : moveDuration;
    std::vector<SimPoint> steps;
    for (std::size_t i = 0; i < moves.size(); ++i)
    {
        SimPoint step;
        step.position = moves[i];
        step.moveDuraton = d;
        // A step moves before it acts, so the press happens once the hand has reached the first
        // point.
        if (i == 0) step.action = PointAction::clickDown;
        steps.push_back(step);
    }
    // In a test the drop is meant to count, so the release comes at the last point. Its step has
    // no position and therefore no move.
    if (isInAutoTest)
    {
        SimPoint release;
        release.action = PointAction::clickUp;
        steps.push_back(release);
        return steps;
    }
    // With fewer than two points there is no way back to show, so the hand releases in place and
    // then waits half a move's time.
    if (moves.size() < 2)
    {
        SimPoint release;
        release.action = PointAction::clickUp;
        release.afterActionDelay = d / 2;
        steps.push_back(release);
    }
    else
    {
        // Back through the points, so the demonstrated drag is undone.
        for (std::size_t i = moves.size() - 1; i-- > 0;)
        {
            SimPoint back;
            back.position = moves[i];
            back.moveDuraton = d;
            if (i == 0) back.action = PointAction::clickUp;
            steps.push_back(back);
        }
    }
    if (returnToStartAndHide && hintButtonPos)
    {
        SimPoint end;
        end.position = *hintButtonPos;
        end.moveDuraton = d;
        end.action = PointAction::hide;
        steps.push_back(end);
    }
    return steps;
}

void HandHelper::Show(engine::Vec3 pos, engine::Vec3 rotation)
{
    if (PelluviaController::IsDisableHandHelper) return;
    isStop = false;
    Init(pos, rotation);
    FadeHand(1.0f, 0.3f);
}

void HandHelper::Init(engine::Vec3 pos, engine::Vec3 rotation)
{
    if (PelluviaController::IsDisableHandHelper) return;
    // Read once here, so the steps are parsed and played in the same mode even if the setting
    // changes meanwhile.
    shared.isInAutoTest = Settings::AutoTest();
    // Update stops a running hand as soon as simulation mode is off, so it has to be on from here.
    InputS::SetSimulationMode(true);
    shared.interuptAnimation = false;
    if (engine::SpriteRenderer* circles = circleSprite.Get()) circles->color = engine::Color{1, 1, 1, 0};
    // Earlier routines and tweens end before the position is set; a move still running would pull
    // the hand away from pos.
    StopAllRoutines();
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.Kill(GetObject());
    if (engine::Object* sprite = helperSpriteObj.Get()) tweens.Kill(*sprite);
    if (engine::Object* circles = circlesTrf.Get()) tweens.Kill(*circles);
    GetObject().SetPosition(pos);
    GetObject().SetLocalEulerAngles(rotation);
}

engine::Vec3 HandHelper::GetFingerPointPos() const
{
    // In the world's frame, as the targets and the rays are: the hand's parent may be offset.
    const engine::Vec3 p = GetObject().Position();
    const float r = GetObject().LocalEulerAngles().z;
    const engine::Vec2 s = shared.size;
    // The tip lies half a diagonal from the centre, 45 degrees off the axes for a square picture,
    // and turns with the hand. For 160 by 160, a is 113.1: rotation 0 gives (x - 80, y + 80) and
    // rotation 90 gives (x - 80, y - 80).
    const float a = std::sqrt(s.x * s.x / 4 + s.y * s.y / 4);
    const float u = (r - 45.0f) * 3.14159265358979f / 180.0f;
    return {p.x - a * std::cos(u), p.y - a * std::sin(u), p.z};
}

void HandHelper::FadeHand(float alpha, float duration)
{
    if (engine::SpriteRenderer* sprite = image.Get())
        GetWorld().GetOrAddSystem<engine::TweenManager>().Fade(*sprite, alpha, duration);
}

void HandHelper::FadeCircles(float alpha, float duration)
{
    if (engine::SpriteRenderer* circles = circleSprite.Get())
        GetWorld().GetOrAddSystem<engine::TweenManager>().Fade(*circles, alpha, duration);
}

void HandHelper::HandClickAnimation()
{
    engine::Object* sprite = helperSpriteObj.Get();
    engine::Object* circles = circlesTrf.Get();
    if (!sprite || !circles) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    const float d = shared.circleAnimDur;
    // Two yoyo loops go to the pressed look and back, so a click needs no matching call to
    // HandUpAnimation.
    tweens.Scale(*sprite, shared.handClickScale, d).SetLoops(2, engine::LoopType::Yoyo);
    if (engine::SpriteRenderer* ring = circleSprite.Get())
        tweens.Fade(*ring, 1.0f, 1.3f * d).SetLoops(2, engine::LoopType::Yoyo);
    tweens.Scale(*circles, 1.0f, d).SetLoops(2, engine::LoopType::Yoyo);
}

void HandHelper::HandDownAnimation()
{
    engine::Object* sprite = helperSpriteObj.Get();
    engine::Object* circles = circlesTrf.Get();
    if (!sprite || !circles) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // One way only: the pressed look stays through a drag until HandUpAnimation undoes it.
    tweens.Scale(*sprite, shared.handClickScale, shared.circleAnimDur);
    FadeCircles(1.0f, 1.3f * shared.circleAnimDur);
    tweens.Scale(*circles, 1.0f, shared.circleAnimDur);
}

void HandHelper::HandUpAnimation()
{
    engine::Object* sprite = helperSpriteObj.Get();
    engine::Object* circles = circlesTrf.Get();
    if (!sprite || !circles) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.Scale(*sprite, 1.0f, shared.circleAnimDur);
    FadeCircles(0.0f, 1.3f * shared.circleAnimDur);
    tweens.Scale(*circles, 0.3f, shared.circleAnimDur);
}

void HandHelper::AnimHelperStop(bool isImmediately)
{
    // Guarded so that a second stop neither restarts the fade nor drops a finish callback
    // subscribed since the first.
    if (!isStop)
    {
        isStop = true;
        DoSimulatePointActionCo.Stop();
        DoSimulatePointActionCo = {};
        auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
        // Killing the move leaves the hand where it is; completing it puts the hand at the move's
        // end.
        if (isImmediately)
            tweens.Kill(GetObject());
        else
            tweens.Complete(GetObject());
        FadeHand(0.0f, 0.3f);
        UnsubscribeOnAnimFinishEvent();
    }
    shared.speedUpInTest = false;
    InputS::InterruptSim();
    // Set even when the hand had already stopped, so a routine still between its waits ends at its
    // next check.
    shared.interuptAnimation = true;
    FadeCircles(0.0f, 0.1f);
}

bool HandHelper::HintButtonPos(engine::Vec3& pos)
{
    TaskScreenEvents::Scene scene;
    // The answer is read right after Raise, so a listener has to fill in the scene before it
    // returns. Without a navigation bar pos is left unchanged.
    TaskScreenEvents::sceneAsked.Raise(scene);
    if (!scene.naviBarExists) return false;
    pos = scene.hintButtonPos;
    return true;
}

void HandHelper::AnimHelper(engine::Vec3 move1, engine::Vec3 move2, engine::Vec3 move3,
                            std::string_view animBehaviour, bool returnToStartAndStop, StringCallback cb)
{
    if (PelluviaController::IsDisableHandHelper) return;
    engine::Vec3 hintPos{0.0f};
    const bool hasHintPos = returnToStartAndStop && HintButtonPos(hintPos);
    std::vector<SimPoint> steps = ParseCommands(
        animBehaviour, move1, move2, move3, shared.isInAutoTest, shared.speedUpInTest, static_cast<bool>(cb),
        returnToStartAndStop, hasHintPos ? &hintPos : nullptr, returnDurationDefault);
    // Returning here leaves an animation that is already playing undisturbed, since Play is what
    // replaces it.
    if (steps.empty())
    {
        engine::Log::Warning("HandHelper: invalid command string \"" + std::string(animBehaviour) + "\"");
        return;
    }
    Play(std::move(steps), std::move(cb));
}

void HandHelper::AnimHelperPath(const std::vector<engine::Vec3>& moves, bool returnToStartAndHide,
                                float moveDuration, std::function<void(std::vector<SimPoint>&)> modifyPath)
{
    if (PelluviaController::IsDisableHandHelper) return;
    engine::Vec3 hintPos{0.0f};
    const bool hasHintPos = returnToStartAndHide && !shared.isInAutoTest && HintButtonPos(hintPos);
    std::vector<SimPoint> steps = ParsePath(moves, returnToStartAndHide, moveDuration, shared.isInAutoTest,
                                            shared.speedUpInTest, hasHintPos ? &hintPos : nullptr);
    // Called after the return step was added, so the caller can change or remove that one too.
    if (modifyPath) modifyPath(steps);
    Play(std::move(steps), {});
}

void HandHelper::Play(std::vector<SimPoint> steps, StringCallback cb)
{
    // The earlier routine ends first, because two of them would move the same hand and write the
    // same InputS state.
    DoSimulatePointActionCo.Stop();
    DoSimulatePointActionCo = StartRoutine(DoSimulatePointActionIe(std::move(steps), std::move(cb)));
}

void HandHelper::SetMouseEvents(PointAction action)
{
    const engine::Vec3 tip = GetFingerPointPos();
    const engine::Ray ray{tip, {0, 0, 1}};
    // The collider under the finger: a 3D one, else a 2D one (a story's objects have only
    // those), as a finger's tap finds it.
    engine::Object* hitObject = nullptr;
    if (const engine::Physics* physics = GetWorld().GetSystem<engine::Physics>())
        if (const auto hit = physics->Raycast(ray, RayDistance); hit && hit->collider)
            hitObject = hit->object;
    if (!hitObject)
        if (const engine::Physics2D* physics2D = GetWorld().GetSystem<engine::Physics2D>())
            if (const auto hit = physics2D->GetRayIntersection(ray, RayDistance)) hitObject = hit->object;
    if (!hitObject) return;
    // Every pointer component of the object is told, as a finger's tap tells them: an icon's
    // button sits beside the icon's own component on the object the collider belongs to.
    std::vector<engine::Handle<ComponentS>> targets;
    for (ComponentS* each : hitObject->GetComponents<ComponentS>())
        targets.emplace_back(*each);
    if (targets.empty()) return;
    // Worked out before the handlers run, as one of them may destroy the object. A press and
    // release on A is a tap there; a press on A released over B gives B a plain mouse-up.
    const bool tapAtPress = action == PointAction::clickUp && downObject.Get() == hitObject;
    if (action == PointAction::clickDown) downObject = hitObject;
    for (const engine::Handle<ComponentS>& handle : targets)
    {
        // A handler may have destroyed the others (a tap that changes the screen).
        ComponentS* target = handle.Get();
        if (!target) continue;
        switch (action)
        {
        case PointAction::click:
            target->SetMouseUpAsButton();
            break;
        case PointAction::clickDown:
            target->SetMouseDown();
            break;
        case PointAction::clickUp:
            // A release over what the last press hit is a tap there.
            if (tapAtPress)
                target->SetMouseUpAsButton();
            else
                target->SetMouseUp();
            break;
        default:
            break;
        }
    }
}

// Each step runs in a fixed order: move, wait out a too quick repeat, announce the press, act,
// then delay. The hand can be stopped or destroyed during a wait, which is why shared.instance and
// interuptAnimation are looked at again before the routine goes on.
engine::Routine HandHelper::DoSimulatePointActionIe(std::vector<SimPoint> steps, StringCallback cb)
{
    InputS::SetSimulationMode(true);
    isStop = false;
    shared.interuptAnimation = false;
    // Clears a button that an interrupted drag may have left held.
    InputS::SetMouseButton(0, false);
    InputS::SetMouseButtonDown(0, false);
    InputS::SetMouseButtonUp(0, false);

    co_await engine::WaitSeconds(LessIfTest(0.3f));
    if (!InputS::IsSimulationMode())
    {
        AnimHelperStop(false);
        co_return;
    }
    co_await engine::NextFrame();
    if (!shared.instance) co_return;

    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    const float width = shared.size.x;
    for (const SimPoint& step : steps)
    {
        const float m = LessIfTest(step.moveDuraton);
        const float delay = LessIfTest(step.afterActionDelay);
        if (!shared.instance) co_return;
        if (shared.interuptAnimation)
        {
            co_await engine::NextFrame();
            co_return;
        }

        // The zero vector means "no move", so a real target must not lie exactly at the origin.
        if (step.position != engine::Vec3{0.0f})
        {
            const engine::Vec3 start = GetObject().Position();
            // The offset brings the fingertip, not the hand's centre, to the position. With a
            // width of 160 and a target of (100, 50) the root goes to (180, -30), and the tip of
            // an unrotated hand stands at (100, 50).
            const engine::Vec3 to{step.position.x + width / 2, step.position.y - width / 2, handPosZ};
            const float tweenTime = m * (Settings::AccelerateTest() ? 0.33f : 0.8f);
            tweens.Move(GetObject(), to, tweenTime);
            const float began = static_cast<float>(GetWorld().GetTime().time);
            int framesInPlace = 0;
            // The limit of 2 * m is longer than the tween, so the hand has arrived before the step
            // acts: for m = 0.5 at normal speed, 1 s against 0.4 s. Four frames without leaving
            // the start end the wait early, as when the hand is already at its target.
            while (static_cast<float>(GetWorld().GetTime().time) - began < 2 * m && framesInPlace < 4)
            {
                const engine::Vec3 tip = GetFingerPointPos();
                // Written each frame, so code that follows the mouse sees the drag's path and not
                // one jump.
                InputS::SetMousePosition({tip.x, tip.y});
                co_await engine::NextFrame();
                if (!shared.instance) co_return;
                if (shared.interuptAnimation)
                {
                    co_await engine::NextFrame();
                    co_return;
                }
                framesInPlace = GetObject().Position() == start ? framesInPlace + 1 : 0;
            }
        }
        const bool press = step.action == PointAction::click || step.action == PointAction::clickDown ||
                           step.action == PointAction::clickCircle ||
                           step.action == PointAction::clickDownCircle;
        if (press && shared.isInAutoTest)
        {
            const engine::Vec3 from = GetFingerPointPos() - shared.lastPressAt;
            const double since = GetWorld().GetTime().time - shared.lastPressTime;
            // Two presses close together in place must also be at least minRepressGap apart in
            // time; only the missing part is waited. Distances are compared squared, which saves
            // the root.
            if (from.x * from.x + from.y * from.y < pressSpot * pressSpot && since < minRepressGap)
            {
                co_await engine::WaitSeconds(static_cast<float>(minRepressGap - since));
                if (!shared.instance) co_return;
                if (shared.interuptAnimation)
                {
                    co_await engine::NextFrame();
                    co_return;
                }
            }
            // Noted after the wait, so the next gap is measured from this press and not from when
            // it was first due.
            shared.lastPressAt = GetFingerPointPos();
            shared.lastPressTime = GetWorld().GetTime().time;
        }
        // Raised a frame ahead of the action, so listeners can react before the press or the
        // typing arrives.
        if (press || step.action == PointAction::inputString) aboutToPress.Raise();
        co_await engine::NextFrame();
        if (!shared.instance) co_return;
        if (shared.interuptAnimation)
        {
            co_await engine::NextFrame();
            co_return;
        }

        switch (step.action)
        {
        case PointAction::click:
            HandClickAnimation();
            SetMouseEvents(PointAction::click);
            InputS::SetMouseButton(0, false);
            // The object's handlers have already run in SetMouseEvents; this part is for code that
            // polls InputS. It sees the button go down for a frame, then a frame with neither,
            // then up for a frame.
            InputS::SetMouseButtonDown(0, true);
            co_await engine::NextFrame();
            InputS::SetMouseButtonDown(0, false);
            co_await engine::NextFrame();
            InputS::SetMouseButtonUp(0, true);
            co_await engine::NextFrame();
            InputS::SetMouseButtonUp(0, false);
            break;
        case PointAction::clickDown:
            HandDownAnimation();
            SetMouseEvents(PointAction::clickDown);
            InputS::SetMouseButtonDown(0, true);
            // Stays held after this step, so the moves that follow are a drag until a clickUp step
            // releases it.
            InputS::SetMouseButton(0, true);
            co_await engine::NextFrame();
            InputS::SetMouseButtonDown(0, false);
            break;
        case PointAction::clickUp:
            HandUpAnimation();
            SetMouseEvents(PointAction::clickUp);
            InputS::SetMouseButton(0, false);
            InputS::SetMouseButtonUp(0, true);
            co_await engine::NextFrame();
            InputS::SetMouseButtonUp(0, false);
            break;
        case PointAction::clickCircle:
            HandClickAnimation();
            break;
        case PointAction::clickDownCircle:
            HandDownAnimation();
            break;
        case PointAction::clickUpCircle:
            HandUpAnimation();
            break;
        case PointAction::inputString:
            // One character a frame: a UTF-8 sequence is never split (Cyrillic letters are two bytes).
            for (std::size_t i = 0, length = 1; i < step.inputStr.size(); i += length)
            {
                length = 1;
                // Bytes of the form 10xxxxxx continue a character. For the pair D0 96 the second
                // byte masks to 0x80, so length becomes 2.
                while (i + length < step.inputStr.size() &&
                       (static_cast<unsigned char>(step.inputStr[i + length]) & 0xC0u) == 0x80u)
                    ++length;
                InputS::SetInputString(std::string_view(step.inputStr).substr(i, length));
                co_await engine::NextFrame();
                // Emptied after one frame, so the same character is not read twice.
                InputS::SetInputString("");
                co_await engine::WaitSeconds(0.2f);
                if (shared.interuptAnimation)
                {
                    co_await engine::NextFrame();
                    co_return;
                }
            }
            InputS::SetInputString("");
            co_await engine::WaitSeconds(0.2f);
            break;
        case PointAction::callback:
            if (cb) cb(step.cbString);
            break;
        case PointAction::hide:
            // This sets interuptAnimation, so the routine ends at the check after the delay: steps
            // behind a hide are not played and the finish callback is not called.
            AnimHelperStop(false);
            break;
        case PointAction::none:
            break;
        }
        const bool inputAction = step.action == PointAction::click || step.action == PointAction::clickDown ||
                                 step.action == PointAction::clickUp ||
                                 step.action == PointAction::inputString;
        // A handler run by the input may have stopped the hand; the routine then ends without the
        // step's delay.
        if (inputAction && shared.interuptAnimation)
        {
            co_await engine::NextFrame();
            co_return;
        }

        if (delay > 0) co_await engine::WaitSeconds(delay);
        co_await engine::NextFrame();
        if (shared.interuptAnimation) co_return;
        co_await engine::NextFrame();
        // Simulation mode was switched off elsewhere. Update notices the same and does the
        // stopping and fading.
        if (!InputS::IsSimulationMode()) co_return;
    }

    // Reached only when the last step has played without a stop, and skipped when the subscriber
    // no longer exists.
    if (shared.OnAnimFinish && engine::Instance::Resolve(shared.onAnimFinishOwner))
    {
        // A copy: the handler may subscribe again or stop the hand.
        auto finish = shared.OnAnimFinish;
        finish();
    }
    DoSimulatePointActionCo = {};
}

void HandHelper::Update()
{
    // Lets other code end the hand by leaving simulation mode. AnimHelperStop sets isStop, so this
    // does not repeat each frame.
    if (!InputS::IsSimulationMode() && !isStop) AnimHelperStop(false);
}

} // namespace pelluvia
