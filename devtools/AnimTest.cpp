/*
 * Plays one of several numbered tween effects on the component's own object. Start launches
 * DoEffect, which chooses tweens by effect number and direction, hands them to the world's
 * TweenManager and ends without waiting for them to finish. Most effects are laid out on one
 * sequence, where Append continues after what is there and Insert places a tween at a given
 * second. DoEffectSequence is a separate entry that Start does not use.
 */
#include "devtools/AnimTest.h"

#include "app/DeveloperBuild.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

void AnimTest::Start()
{
    if constexpr (!kDeveloperBuild) return;
    const engine::Vec3 own = GetObject().LocalPosition();
    // Only x changes: an object at (4, 2, 0) heads for (1.5, 2, 0).
    StartRoutine(DoEffect(NumEffect, {1.5f, own.y, own.z}, duration, true));
}

engine::Routine AnimTest::DoEffect(int effect, engine::Vec3 endPos, float seconds, bool isAppear)
{
    engine::Object& object = GetObject();
    // Checked before the object is shrunk, so an instant placement leaves its scale alone;
    // negative times count as instant too.
    if (seconds <= 0.0f)
    {
        object.SetLocalPosition(endPos);
        co_return;
    }
    // Exactly these effects have a tween that grows the object back to full scale when appearing;
    // any other number would leave it at 0.1.
    if (isAppear && effect >= 1 && effect <= 5)
    {
        object.SetLocalScale({0.1f, 0.1f, 1.0f});
        co_await engine::NextFrame();
    }
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    using engine::Ease;
    const float d = seconds;
    const engine::Vec3 one{1.0f, 1.0f, 1.0f};
    const engine::Vec3 small{0.1f, 0.1f, 1.0f};
    const engine::Vec3 punch{0.0f, 10.0f, 0.0f};
    const engine::Vec3 shake{0.2f, 0.2f, 0.2f};
    engine::SequenceHandle sequence = tweens.Sequence(*this);
    switch (effect)
    {
    case 0:
        // Runs on its own, outside the sequence, and takes little more than half the time: about
        // 2.1 s of 4.
        tweens.LocalMove(object, endPos, d / 1.9f).SetEase(isAppear ? Ease::InOutQuad : Ease::OutQuad);
        break;
    // When disappearing, the insert times are fixed seconds and do not shrink with d. With d = 4,
    // effect 1 scales down from 0.4 to about 2.6 s, well inside the move. Effect 2 shakes for 0.3
    // s first, then moves to the mirrored x, so 1.5 becomes -1.5.
    case 1:
    case 2:
    case 4:
        // With d = 4 the move fills 0 to 4 s and the growth 0.8 to 4 s, so both end together. The
        // punch follows until 4.3 s, then effect 2 or 4 adds its shake.
        if (isAppear)
        {
            sequence.Append(tweens.LocalMove(object, endPos, d).SetEase(Ease::InOutQuad))
                .Insert(d / 5.0f, tweens.Scale(object, one, d * 4.0f / 5.0f).SetEase(Ease::InQuart))
                .Append(tweens.PunchPosition(object, punch, 0.3f));
            if (effect == 2) sequence.Append(tweens.ShakeScale(object, 0.3f, shake, 20));
            if (effect == 4) sequence.Append(tweens.ShakeScale(object, 0.2f, shake, 10));
        }
        else if (effect == 1)
            sequence.Append(tweens.LocalMove(object, endPos, d).SetEase(Ease::InQuart))
                .Insert(0.05f, tweens.PunchPosition(object, punch, 0.3f))
                .Insert(0.4f, tweens.Scale(object, small, d / 1.8f));
        else if (effect == 2)
            sequence.Append(tweens.ShakeScale(object, 0.3f, shake, 20))
                .Insert(0.2f,
                        tweens.LocalMove(object, {-endPos.x, endPos.y, endPos.z}, d).SetEase(Ease::InQuart))
                .Insert(0.4f, tweens.Scale(object, small, d / 1.8f));
        else
            sequence.Append(tweens.LocalMove(object, endPos, d).SetEase(Ease::InQuart))
                .Insert(0.2f, tweens.Scale(object, small, d / 2.0f))
                .Insert(0.05f, tweens.ShakeScale(object, 0.2f, shake, 10));
        break;
    // The same move and growth as effect 1 when appearing, without the punch at the end.
    case 3:
        if (isAppear)
            sequence.Append(tweens.LocalMove(object, endPos, d).SetEase(Ease::InOutQuad))
                .Insert(d / 5.0f, tweens.Scale(object, one, d * 4.0f / 5.0f).SetEase(Ease::InQuart));
        else
            sequence.Append(tweens.LocalMove(object, endPos, d).SetEase(Ease::InQuart))
                .Insert(0.2f, tweens.Scale(object, small, d / 2.0f));
        break;
    case 5:
        // Insert times count from the start of the sequence, not from the previous call: with d =
        // 4, turning and growing run from 0.8 to 4 s, and the shake appended after the move begins
        // once they are done.
        if (isAppear)
            sequence.Append(tweens.LocalMove(object, endPos, d).SetEase(Ease::OutQuad))
                .Append(tweens.ShakeScale(object, 0.3f, shake))
                .Insert(d / 5.0f, tweens.LocalRotate(object, {0.0f, 0.0f, 360.0f}, d * 4.0f / 5.0f,
                                                     engine::RotateMode::Full))
                .Insert(d / 5.0f, tweens.Scale(object, one, d * 4.0f / 5.0f));
        else
            sequence.Append(tweens.LocalMove(object, endPos, d).SetEase(Ease::InQuart))
                .Join(tweens.ShakeScale(object, d, shake))
                .Insert(d / 5.0f, tweens.Scale(object, small, d * 4.0f / 5.0f))
                .Insert(d / 5.0f, tweens.LocalRotate(object, {0.0f, 0.0f, 200.0f}, d * 4.0f / 5.0f,
                                                     engine::RotateMode::Full));
        break;
    case 6:
    {
        sequence.Append(tweens.LocalMove(object, endPos, d));
        // Four tilts to 10, -10, 10 and -10 degrees exactly fill the move: with d = 4 they start
        // at 0, 1, 2 and 3 s. The whole sequence then loops, so move and tilts stay in step.
        const float quarter = d / 4.0f;
        for (int k = 0; k < 4; ++k)
            sequence.Insert(quarter * static_cast<float>(k),
                            tweens.LocalRotate(object, {0.0f, 0.0f, k % 2 == 0 ? 10.0f : -10.0f}, quarter));
        sequence.SetLoops(-1, engine::LoopType::Yoyo);
        break;
    }
    case 7:
    {
        // Turns in place and ignores endPos; z keeps the angle it has now.
        const engine::Vec3 angles = object.LocalEulerAngles();
        tweens.LocalRotate(object, {344.0f, 360.0f, angles.z}, d, engine::RotateMode::Full)
            .SetEase(Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
        break;
    }
    case 8:
    {
        // Also ignores endPos: only y travels, to 10.55, while the turn takes the same time.
        const engine::Vec3 own = object.LocalPosition();
        sequence.Append(tweens.LocalMove(object, {own.x, 10.55f, own.z}, d).SetEase(Ease::Linear))
            .Join(tweens.LocalRotate(object, {0.0f, 0.0f, 300.0f}, d, engine::RotateMode::Full)
                      .SetEase(Ease::Linear))
            .SetLoops(-1, engine::LoopType::Yoyo);
        break;
    }
    // An unknown number starts no tween, so the object stays as it is.
    default:
        break;
    }
}

void AnimTest::DoEffectSequence(engine::Vec3 endPos)
{
    // Here endPos is an offset, unlike in DoEffect: from (1, 2, 0), an endPos of (0, 3, 0) leads
    // to (1, 5, 0). The tilt reaches 45 degrees halfway and returns to 0, whatever angle the
    // object had before.
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::Object& object = GetObject();
    tweens.Sequence(*this)
        .Append(
            tweens.LocalMove(object, object.LocalPosition() + endPos, 1.0f).SetEase(engine::Ease::InOutQuad))
        .Insert(0.0f, tweens.LocalRotate(object, {0.0f, 0.0f, 45.0f}, 0.5f))
        .Insert(0.5f, tweens.LocalRotate(object, {0.0f, 0.0f, 0.0f}, 0.5f));
}

} // namespace pelluvia
