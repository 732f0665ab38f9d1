#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <functional>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class PelSprite;

// The envelope of the picture-sharing dialog: three layers ("env_back", "env_front" and
// "env_ang", the packed pictures "Textures/env_*") that show it open or closed, and the
// picture that drops into it again and again while the dialog waits (StartAnimation), and the
// send animation that closes it and flies it to its parent's right edge (FinishAnimation).
// Scene units (local to the envelope), seconds. Owned by its object. Main thread only.
class Envelope final : public PelluviaController
{
public:
    // Raised once when the send animation ends, then cleared (its subscriptions last one send).
    static inline engine::Signal<> OnAnimEnd;

    // A new object `name` ("Envelope" when empty) under `parent` with the three layers;
    // parentSize is the parent's width and height (the flight target is its right edge).
    static Envelope* CreateInstance(std::string_view name, engine::Object* parent, engine::Vec2 parentSize);

    engine::Vec2 Size() const { return size; }
    void SetSize(engine::Vec2 value);
    // The picture goes under the envelope, scaled to 0.9 of its width, hidden at its start.
    void SetImage(engine::Object& picture, float width, float height);
    void Open();
    void Close();
    void StartAnimation();
    void StopAnimation() { isAnim = false; }
    Envelope& FinishAnimation();
    // The callback joins OnAnimEnd.
    void OnEnd(const engine::Instance& subscriber, std::function<void()> callback);
    bool IsAnim() const { return isAnim; }
    engine::Object* Picture() const { return imageForShareTrf.Get(); }

    void OnDestroy() override;

    // ---- state (tests) ----
    engine::Handle<engine::Object> envBackTrf, envFrontTrf, envAngTrf;
    engine::Vec3 imageStartPos{0.0f}, imageEndPos{0.0f}, envelopeStartPos{0.0f}, envelopeEndPos{0.0f};
    bool sendFinished = false;

private:
    engine::Routine AnimationOfEnvelopFilling();
    engine::Routine AnimationOfEnvelopSend();
    void FadePicture(float alpha, float seconds);
    void StopMoves();

    engine::Vec2 size{0.0f};
    engine::Vec2 parentSize{0.0f};
    engine::Handle<engine::Object> imageForShareTrf;
    bool isAnim = false;
    engine::RoutineHandle AnimationOfEnvelopFillingCo;
};

} // namespace pelluvia
