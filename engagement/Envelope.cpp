/*
 * Builds the envelope from three stacked layers and plays two animations on it: a filling loop
 * that repeats while the dialog waits, and a single flight that ends it. SetImage must come before
 * either one, as it takes over the picture and records the start and end positions both animations
 * use. FinishAnimation stops the loop and its tweens before the flight starts. When the flight is
 * over, the static OnAnimEnd signal tells the subscribers and is emptied.
 */
#include "engagement/Envelope.h"

#include "engagement/EngagementSceneKit.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{
namespace
{

using Kit = EngagementSceneKit;

// The layers' picture size: the envelope's own proportion.
constexpr engine::Vec2 pictureSize{256.0f, 192.0f};

} // namespace

Envelope* Envelope::CreateInstance(std::string_view name, engine::Object* parent, engine::Vec2 parentSize)
{
    if (!parent) return nullptr;
    engine::Object& object =
        parent->GetWorld().CreateObject(name.empty() ? "Envelope" : std::string(name), parent);
    Envelope& envelope = object.AddComponent<Envelope>();
    const auto layer = [&object](const char* layerName, float z)
    {
        PelSprite* sprite = PelSprite::CreateSpriteFromTexture(
            layerName, &object, pictureSize, std::string("Textures/") + layerName, false, false,
            engine::Vec4(0.0f), 0.0f, engine::Anchor::MiddleCenter, false);
        if (!sprite) return engine::Handle<engine::Object>();
        sprite->GetObject().SetLocalPosition({0.0f, 0.0f, z});
        return engine::Handle<engine::Object>(sprite->GetObject());
    };
    // The picture drops between the back (behind it) and the front and flap (before it).
    envelope.envBackTrf = layer("env_back", 0.0f);
    // SetImage puts the picture at z -0.5, so the front at -1 covers it while the back at 0 stays
    // behind it. The flap at -1.1 lies over the front.
    envelope.envFrontTrf = layer("env_front", -1.0f);
    envelope.envAngTrf = layer("env_ang", -1.1f);
    envelope.size = pictureSize;
    envelope.parentSize = parentSize;
    envelope.Open();
    return &envelope;
}

void Envelope::SetSize(engine::Vec2 value)
{
    size = value;
    for (const auto& layer : {envBackTrf, envFrontTrf, envAngTrf})
        if (engine::Object* object = layer.Get())
            if (auto* sprite = object->GetComponent<PelSprite>()) sprite->SetSize(value);
}

void Envelope::SetImage(engine::Object& picture, float width, float height)
{
    picture.SetParent(&GetObject(), false);
    // A picture 512 wide and 384 high in an envelope 256 wide gets k = 0.45 and becomes 172.8
    // high. It then starts at y = 86.4 and drops to about y = -62.8. A width of zero or less keeps
    // the picture's scale.
    const float k = width > 0.0f ? size.x / width * 0.9f : 1.0f;
    picture.SetLocalScale(picture.LocalScale() * k);
    imageStartPos = {0.0f, height * k * 0.5f, -0.5f};
    imageEndPos = {0.0f, -height * k / 2.75f, -0.5f};
    // The envelope's place is read here and both animations return to it, so the envelope must be
    // positioned before SetImage is called.
    envelopeStartPos = GetObject().LocalPosition();
    // This takes the parent's origin as its centre: a parent 800 wide gives x = 400 less 0.4 of
    // the padding.
    envelopeEndPos = {parentSize.x / 2.0f - 0.4f * padding, 0.0f, envelopeStartPos.z};
    picture.SetLocalPosition(imageStartPos);
    picture.SetActive(false);
    imageForShareTrf = picture;
}

void Envelope::Open()
{
    if (envBackTrf) envBackTrf->SetActive(true);
    if (envFrontTrf) envFrontTrf->SetActive(true);
    if (envAngTrf) envAngTrf->SetActive(false);
}

void Envelope::Close()
{
    if (envBackTrf) envBackTrf->SetActive(false);
    if (envFrontTrf) envFrontTrf->SetActive(true);
    if (envAngTrf) envAngTrf->SetActive(true);
}

void Envelope::StartAnimation()
{
    isAnim = true;
    // A second start replaces the running loop; two loops would move and fade the same picture
    // against each other.
    if (AnimationOfEnvelopFillingCo) AnimationOfEnvelopFillingCo.Stop();
    AnimationOfEnvelopFillingCo = StartRoutine(AnimationOfEnvelopFilling());
}

Envelope& Envelope::FinishAnimation()
{
    // The flag stays true during the flight, so IsAnim reports the send as well as the filling.
    isAnim = true;
    sendFinished = false;
    // The loop has to stop before its tweens are killed. Left running, it would wake up during the
    // flight, open the envelope and set it back to its start position.
    if (AnimationOfEnvelopFillingCo) AnimationOfEnvelopFillingCo.Stop();
    StopMoves();
    StartRoutine(AnimationOfEnvelopSend());
    return *this;
}

void Envelope::OnEnd(const engine::Instance& subscriber, std::function<void()> callback)
{
    OnAnimEnd.Subscribe(subscriber, [callback = std::move(callback)] { callback(); });
}

void Envelope::OnDestroy()
{
    isAnim = false;
    PelluviaController::OnDestroy();
}

void Envelope::FadePicture(float alpha, float seconds)
{
    if (engine::Object* picture = imageForShareTrf.Get())
        if (auto* sprite = picture->GetComponent<PelSprite>()) sprite->DoFade(alpha, seconds);
}

void Envelope::StopMoves()
{
    engine::TweenManager::Of(GetObject()).Kill(GetObject());
    if (engine::Object* picture = imageForShareTrf.Get()) engine::TweenManager::Of(*picture).Kill(*picture);
}

// One pass takes 4.4 s of waits (0.8 + 1.5 + 0.5 + 0.25 + 1.25 + 0.1), after 0.3 s at the start.
// The flag is tested once per pass, so StopAnimation lets the current pass finish.
engine::Routine Envelope::AnimationOfEnvelopFilling()
{
    engine::Object& self = GetObject();
    FadePicture(0.0f, 0.1f);
    co_await engine::WaitSeconds(0.3f);
    if (engine::Object* picture = imageForShareTrf.Get()) picture->SetActive(true);
    while (isAnim)
    {
        FadePicture(1.0f, 0.3f);
        co_await engine::WaitSeconds(0.8f);
        // The drop lasts 1 s and the wait after it 1.5 s, so the picture rests inside for half a
        // second before the flap closes.
        if (engine::Object* picture = imageForShareTrf.Get())
            engine::TweenManager::Of(*picture).LocalMove(*picture, imageEndPos, 1.0f);
        co_await engine::WaitSeconds(1.5f);
        Close();
        co_await engine::WaitSeconds(0.5f);
        FadePicture(0.0f, 0.1f);
        co_await engine::WaitSeconds(0.25f);
        engine::TweenManager::Of(self).PunchRotation(self, {0.0f, 0.0f, 15.0f}, 1.0f, 10, 1.0f);
        co_await engine::WaitSeconds(1.25f);
        Open();
        // Picture, rotation, scale and position all go back to the start while the picture is
        // faded out, so no pass inherits what the shake left behind.
        if (engine::Object* picture = imageForShareTrf.Get()) picture->SetLocalPosition(imageStartPos);
        self.SetLocalEulerAngles(engine::Vec3(0.0f));
        engine::TweenManager::Of(self).Scale(self, engine::Vec3(1.0f), 0.05f);
        self.SetLocalPosition(envelopeStartPos);
        co_await engine::WaitSeconds(0.1f);
    }
}

engine::Routine Envelope::AnimationOfEnvelopSend()
{
    engine::Object& self = GetObject();
    if (engine::Object* picture = imageForShareTrf.Get()) picture->SetActive(false);
    Close();
    self.SetLocalEulerAngles(engine::Vec3(0.0f));
    engine::TweenManager::Of(self).Scale(self, engine::Vec3(1.0f), 0.05f);
    self.SetLocalPosition(envelopeStartPos);
    // The wait outlasts the 0.05 s scale tween, so the shrinking below starts from full size.
    co_await engine::WaitSeconds(0.3f);
    engine::TweenManager::Of(self).LocalMove(self, envelopeEndPos, 0.6f);
    engine::TweenManager::Of(self).Scale(self, engine::Vec3(0.02f), 0.6f);
    engine::TweenManager::Of(self).LocalRotate(self, {0.0f, 0.0f, 90.0f}, 0.6f);
    // The flight takes 0.6 s of these 2 s, so subscribers hear of the end about 1.4 s after the
    // envelope has arrived.
    co_await engine::WaitSeconds(2.0f);
    sendFinished = true;
    // Subscriptions last one send: a fresh signal replaces the raised one.
    engine::Signal<> ended = std::move(OnAnimEnd);
    // The signal is replaced before it is raised, so a callback that calls OnEnd again joins the
    // next send and not the one being reported.
    OnAnimEnd = engine::Signal<>();
    ended.Raise();
}

} // namespace pelluvia
