#pragma once

#include "tasks/toolkit/ResultStarBase.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/ClippedSprite.h"
#include "engine/tween/TweenHandle.h"

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;
class PelSprite;

// The large result star: a rim "BorderStar" (the theme's ResultStarBorder) holding an empty
// grey body "GrayStar", a gold body "GoldStar" that shows from the bottom up to the fill level,
// and the points number "Points". Its size is 270 x 270 scene units at scale 1 (Size scales it,
// square). The fill (0..1) is the share of the inner height between two border-wide strips:
// 0 leaves a border-wide gold strip at the bottom, 1 a border-wide gap at the top (heights of
// Size().y). A new fill rises or falls at 150 scene units of fill height per second. The star owns its
// parts; a running fill tween ends with it. Main thread only.
class ResultStar final : public ResultStarBase
{
public:
    // Base edge of the star, scene units.
    static constexpr float baseSize = 270.0f;
    // Fill height animated per second, scene units of the unscaled star.
    static constexpr float fillSpeed = 150.0f;
    // Width of the strips the fill keeps free: 1.5 padding units (read at use).
    static float BorderWidth();

    // A new object "ResultStar" under pTrfm (a root when null) with its parts, the fill set at
    // once to fillValue and the score shown; null without a world.
    static ResultStar* Create(engine::Object* pTrfm, float fillValue, int score);
    // Answers TaskScreenEvents::resultStarRequested for as long as owner lives: a new star (fill
    // 0, the current task's points) under the lesson scene's object, none without a scene.
    static void Connect(const engine::Instance& owner);

    float Fill() const;
    // Clamps to 0..1 and tweens the fill there (duration |new - current height| / fillSpeed).
    void SetFill(float value) override;
    // The number shows score as a decimal; the text is active only for a score above 0.
    void SetScore(int score);
    int Score() const { return score; }
    // Base size times the star's own x scale.
    engine::Vec2 Size() const;
    // Scales the star uniformly to value.x / 270 (the star stays square).
    void SetSize(engine::Vec2 value);
    // Seconds a fill change from `from` to `to` takes on this star: |to - from| x the inner
    // height (Size().y - 2 BorderWidth) / fillSpeed, rising or falling alike.
    float FillDuration(float from, float to) const;

    PelSprite* BorderStar() const;
    PelSprite* GrayStar() const;
    engine::ClippedSprite* GoldStar() const;
    IPelText* PointsText() const { return points; }
    // Fill height in scene units of Size() (the mask of the gold body).
    float FillHeight() const { return fillHeight; }
    bool IsFilling() const { return fillTw.IsActive(); }

protected:
    void OnDestroy() override;

private:
    void Build();
    // Sets the fill at once.
    void SetFillNow(float value);

    engine::Handle<PelSprite> borderStar;
    engine::Handle<PelSprite> grayStar;
    engine::Handle<engine::ClippedSprite> goldStar;
    IPelText* points = nullptr;
    float fillHeight = 0.0f;
    int score = 0;
    engine::TweenHandle fillTw;
};

} // namespace pelluvia
