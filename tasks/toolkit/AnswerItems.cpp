/*
 * Builds and animates a row of stars standing for the answers of a task. Each star is an
 * AnswerItemPoint, which swaps texture and visible part on its sprite, while AnswerItems lays the
 * stars out and drives them with coroutines. Call SetAnswerCount before SetAnswerSelected, since
 * selection only changes stars that already exist. When IsNewNavi is set, AnimToCorrectAnswer
 * starts a chain: stars turn gold, fly one after another into a result star, that star flies off,
 * and the lesson progress is refreshed. Coroutines and tween callbacks outlive the calls that
 * start them, so they reach objects through handles and check these again after waits.
 */
#include "tasks/toolkit/AnswerItems.h"

#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/tasks/Task.h"
#include "app/ProgressIndicator.h"
#include "scores/StarScorePanel.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/ResultStarBase.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "ui/drawing/CalcScaleIcon.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

namespace
{

// Does nothing when the sprite has no material, so callers need no check of their own.
void Tint(SpriteWithMask& sprite, const engine::Color& color)
{
    if (const auto material = sprite.Material()) material->color = color;
}

} // namespace

// ---- AnswerItemPoint ----

AnswerItemPoint::AnswerItemPoint()
{
    // The suffix selects one of two texture sets, so all three paths must exist both with and
    // without the "2". It is read once per point; changing IsNewNavi later does not affect
    // existing points.
    const std::string flat = PelluviaController::IsNewNavi ? "2" : "";
    spriteTextureBlank = "Textures/Stars/star_contour" + flat;
    spriteTextureGray = "Textures/Stars/star_gray_border" + flat;
    spriteTextureGold = "Textures/Stars/star_yellow_border" + flat;
}

void AnswerItemPoint::ItemState(State value)
{
    SpriteWithMask* star = sprite.Get();
    // Setting the current state again does nothing, so the sound and jump of Gold play once per
    // change, not on every refresh. Without a sprite the state stays as it was.
    if (value == _state || !star) return;
    _state = value;
    switch (value)
    {
    case State::Gray:
        star->SetTexture(spriteTextureGray);
        // Gray counts as selected too; SetAnswerSelectedIe uses this flag to skip the delay for
        // stars already lit.
        selected = true;
        break;
    case State::Gold:
        star->SetTexture(spriteTextureGold);
        selected = true;
        AnimGold();
        break;
    default:
        star->SetTexture(spriteTextureBlank);
        selected = false;
        break;
    }
}

void AnswerItemPoint::DisplayMode(Mode value)
{
    SpriteWithMask* star = sprite.Get();
    // Once isInvisible is set the mode is frozen, so later selection updates cannot reveal the
    // star.
    if (value == _mode || !star || isInvisible) return;
    _mode = value;
    switch (value)
    {
    case Mode::Half:
        star->SetDisplayMode(SpriteWithMask::DisplayMode::Half);
        break;
    case Mode::Full:
        star->SetDisplayMode(SpriteWithMask::DisplayMode::Full);
        break;
    default:
        star->SetDisplayMode(SpriteWithMask::DisplayMode::Hidden);
        break;
    }
}

void AnswerItemPoint::AnimGold()
{
    SpriteWithMask* star = sprite.Get();
    if (!star) return;
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
        sound->PlayNewAudioOnce(sound->bubbleApear);
    engine::Object& object = star->GetObject();
    engine::TweenManager& tweens = engine::TweenManager::Of(object);
    // Finishes running tweens first, such as the pulse of AnimBlank, so the new ones start from
    // settled values. The position is read only after this.
    tweens.Complete(object, true);
    Tint(*star, {1.0f, 1.0f, 1.0f, 1.0f});
    const float x = object.LocalPosition().x;
    // Two sequences run side by side for 0.6 s: one grows the star to 3 and back to 1, the other
    // moves it down by its own height and back. The end depth -5 is the one AddAnswerPoints gives
    // every star.
    tweens.Sequence(object).Append(tweens.Scale(object, 3.0f, 0.3f)).Append(tweens.Scale(object, 1.0f, 0.3f));
    tweens.Sequence(object)
        .Append(tweens.LocalMove(object, {x, -star->Size().y, -6.0f}, 0.3f))
        .Append(tweens.LocalMove(object, {x, 0.0f, -5.0f}, 0.3f));
}

// Marks the next star to earn: it is darkened and pulses until the loops end.
void AnswerItemPoint::AnimBlank()
{
    SpriteWithMask* star = sprite.Get();
    if (!star) return;
    engine::Object& object = star->GetObject();
    engine::TweenManager& tweens = engine::TweenManager::Of(object);
    tweens.Complete(object, true);
    Tint(*star, {0.4f, 0.4f, 0.4f, 1.0f});
    // The pulse lasts 3 s and the star may be destroyed meanwhile, so the callback holds a handle
    // rather than the pointer.
    const engine::Handle<SpriteWithMask> pulsing = star;
    tweens.Scale(object, 1.5f, 0.3f)
        .SetLoops(10, engine::LoopType::Yoyo)
        .OnComplete(
            [pulsing]
            {
                if (SpriteWithMask* done = pulsing.Get()) Tint(*done, {1.0f, 1.0f, 1.0f, 1.0f});
            });
    const engine::Vec3 at = object.LocalPosition();
    tweens.LocalMove(object, {at.x, -0.2f * star->Size().y, -6.0f}, 0.3f)
        .SetLoops(10, engine::LoopType::Yoyo);
}

// ---- AnswerItems ----

AnswerItems* AnswerItems::CreateNewObj(engine::Object* parentTrf, engine::Vec2 size, engine::Vec3 lPos,
                                       bool forceOneRow, bool isProgressAnim)
{
    engine::World* world = engine::World::Current();
    // Returns null when there is no current world. Otherwise the new object under parentTrf owns
    // the returned component.
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("AnswItemsArea", parentTrf);
    object.SetLocalPosition(lPos);
    AnswerItems& row = object.AddComponent<AnswerItems>();
    row.CreatePrefab(size, forceOneRow, isProgressAnim);
    return &row;
}

void AnswerItems::CreatePrefab(engine::Vec2 size, bool forceOneRow, bool)
{
    auto* collider = GetObject().GetComponent<engine::BoxCollider>();
    if (!collider) collider = &GetObject().AddComponent<engine::BoxCollider>();
    collider->size = {size.x, size.y, 0.0f};
    // The collider is disabled and just carries the size of the area; AddAnswerPoints shrinks it
    // to the part the stars use.
    collider->SetEnabled(false);
    pointsAreaSize = {size.x, size.y, 0.0f};
    _forceOneRow = forceOneRow;
}

std::vector<engine::Object*> AnswerItems::StarObjects() const
{
    std::vector<engine::Object*> stars;
    for (const auto& star : answerItemObjs)
        if (engine::Object* object = star.Get()) stars.push_back(object);
    return stars;
}

void AnswerItems::SetAnswerCount(int answerCount, int minCount, bool isInvisible)
{
    // Old stars go at once, and both lists are cleared together because they are parallel: index i
    // means the same star in each. A count below 1 leaves the row empty.
    for (engine::Object* star : StarObjects())
        GetWorld().DestroyImmediate(*star);
    answerItemObjs.clear();
    answerItemPoints.clear();
    if (answerCount >= 1) AddAnswerPoints(answerCount, minCount, isInvisible);
}

void AnswerItems::AddAnswerPoints(int answerCount, int minCount, bool isInvisible)
{
    // Works on copies, so pointsAreaSize keeps the full size and repeated calls do not shrink the
    // row further.
    float W = pointsAreaSize.x;
    float H = pointsAreaSize.y;
    int columns = answerCount;
    int rows = 1;
    if (!_forceOneRow)
    {
        // Up to five stars stay in one row of reduced height, e.g. 90 becomes 50. More go into two
        // rows: 6 gives 3 columns, 7 or 8 give 4, and 9 or more give 5, so 12 answers show 10
        // stars. With _forceOneRow there is one column per answer and nothing is cut.
        if (answerCount <= 5)
            H /= 1.8f;
        else
        {
            rows = 2;
            columns = answerCount == 6 ? 3 : (answerCount <= 8 ? 4 : 5);
        }
    }
    if (auto* collider = GetObject().GetComponent<engine::BoxCollider>())
        collider->size = {0.95f * W, 0.95f * H, 0.0f};
    const engine::Vec2 area{0.95f * W, 0.95f * H};
    // A row shows at most ten stars.
    const int shown = std::min(answerCount, columns * rows);
    std::vector<engine::Vec2> positions(static_cast<std::size_t>(shown));
    const engine::Vec2 paddings{0.1f * area.x, 0.4f * area.y};
    const float f = CalcScaleIcon::GetObjsScaleToFitArea(
        {50.0f, 50.0f}, shown, columns, rows, false, paddings, paddings, {0.0f, 0.0f, area.x, area.y}, 2.0f,
        positions, CalcScaleIcon::Anchor::MiddleCenter, true);
    const AnswerItemPoint blank;
    for (int j = 0; j < shown; ++j)
    {
        SpriteWithMask* star = SpriteWithMask::CreateSpriteFromTexture(
            "", &GetObject(), {50.0f * f, 50.0f * f}, blank.spriteTextureBlank, false, false, 0.0f, 0.0f, 4);
        // A star that could not be created is skipped in both lists, which keeps their indexes
        // aligned.
        if (!star) continue;
        engine::Object& object = star->GetObject();
        const engine::Vec2 at = positions[static_cast<std::size_t>(j)];
        object.SetLocalPosition({at.x, at.y, -5.0f});
        ItemAnim& anim = object.AddComponent<ItemAnim>();
        // Must follow SetLocalPosition, as it records the laid-out place.
        anim.startPosition = object.LocalPosition();
        AnswerItemPoint point;
        point.sprite = star;
        point.ItemState(AnswerItemPoint::State::Blank);
        // The star at index minCount is included: minCount 2 starts with stars 0, 1 and 2 whole
        // and the rest hidden. A negative minCount means no minimum and leaves the mode alone.
        if (minCount >= 0)
            point.DisplayMode(j <= minCount ? AnswerItemPoint::Mode::Full : AnswerItemPoint::Mode::Hidden);
        if (isInvisible)
        {
            // Hide first, then set the flag; the other way round DisplayMode would ignore the
            // call.
            point.DisplayMode(AnswerItemPoint::Mode::Hidden);
            point.isInvisible = true;
        }
        answerItemPoints.push_back(point);
        answerItemObjs.push_back(&object);
    }
}

void AnswerItems::SetAnswerSelected(int selectedAnswerCount, int minCount, bool isStarsAnswersCorrect)
{
    StartRoutine(SetAnswerSelectedIe(selectedAnswerCount, minCount, isStarsAnswersCorrect));
}

// Shows k answers as given: stars before k are lit, the others blank with a mode chosen from k and
// minCount. A negative k or an empty row changes nothing, and the loop stops at the first star
// that is gone.
engine::Routine AnswerItems::SetAnswerSelectedIe(int k, int minCount, bool isStarsAnswersCorrect)
{
    if (k < 0 || answerItemObjs.empty()) co_return;
    const int count = static_cast<int>(answerItemPoints.size());
    for (int i = 0; i < count && answerItemObjs[static_cast<std::size_t>(i)].Get(); ++i)
    {
        AnswerItemPoint& point = answerItemPoints[static_cast<std::size_t>(i)];
        if (i < k)
        {
            // Answers light up one by one while a task is being answered; a star already
            // lit, or a task all correct (or none), shows at once.
            const Task* task = Task::CurrentTask();
            if (!point.selected && task && !task->isAllCorrect) co_await engine::WaitSeconds(0.1f);
            point.ItemState(isStarsAnswersCorrect ? AnswerItemPoint::State::Gold
                                                  : AnswerItemPoint::State::Gray);
            point.DisplayMode(AnswerItemPoint::Mode::Full);
            continue;
        }
        point.ItemState(AnswerItemPoint::State::Blank);
        using M = AnswerItemPoint::Mode;
        M mode;
        // Star k is the next to earn: whole while the minimum is unmet, else half. With five
        // stars, k = 1 and minCount = 3, star 0 is lit, 1 and 2 are whole, 3 is half and 4 hidden.
        // With k = 3 and the same minimum, star 3 is half and 4 hidden. A negative minCount shows
        // all whole.
        if (i == k && minCount >= 0)
            mode = minCount > 0 && k < minCount ? M::Full : M::Half;
        else if (minCount < 0)
            mode = M::Full;
        else if (minCount == 0)
            mode = M::Hidden;
        else if (i == minCount)
            mode = M::Half;
        else
            mode = i < minCount ? M::Full : M::Hidden;
        point.DisplayMode(mode);
        // Reads the mode back from the point instead of testing the local value, because an
        // invisible point keeps Hidden and must not pulse. A lone star does not pulse either.
        if (count >= 2 && i == k && point.DisplayMode() == M::Full) point.AnimBlank();
    }
}

void AnswerItems::AnimToCorrectAnswer()
{
    StartRoutine(AnimToCorrectAnswerIe());
}

engine::Routine AnswerItems::AnimToCorrectAnswerIe()
{
    const bool newStyle = PelluviaController::IsNewNavi;
    if (newStyle) CreateResultStar();
    if (answerItemObjs.empty())
    {
        // Without stars no flight reaches ResultStarFlightIe, which otherwise updates the score,
        // so it is done here.
        if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->UpdateScore();
        if (newStyle) StartRoutine(FlightIe());
        co_return;
    }
    for (std::size_t i = 0; i < answerItemPoints.size(); ++i)
    {
        co_await engine::WaitSeconds(0.1f);
        engine::Object* object = answerItemObjs[i].Get();
        // Checked after each wait; if a star is gone the routine ends and no flight follows.
        if (!object) co_return;
        answerItemPoints[i].ItemState(AnswerItemPoint::State::Gold);
        answerItemPoints[i].DisplayMode(AnswerItemPoint::Mode::Full);
        engine::TweenManager::Of(*object).Scale(*object, 1.25f, 0.2f).SetLoops(2, engine::LoopType::Yoyo);
    }
    if (newStyle) StartRoutine(FlightIe());
}

void AnswerItems::CreateResultStar()
{
    // Subscribers are expected to put a star into rs. If none does, rs stays empty and the later
    // steps skip the result star.
    TaskScreenEvents::resultStarRequested.Raise(rs);
    ResultStarBase* star = rs.Get();
    if (!star) return;
    engine::Object& object = star->GetObject();
    object.SetLocalPosition(
        {0.0f, PelluviaController::doneStarPosY, GetObject().Position().z - PelluviaController::padding});
    // Starts almost at zero size so that the tween below can grow it to full size with a bounce.
    object.SetLocalScale(PelluviaController::nearZeroVector);
    engine::TweenManager::Of(object).Scale(object, 1.0f, 0.3f).SetEase(engine::Ease::OutBounce);
}

engine::Routine AnswerItems::FlightIe()
{
    co_await engine::WaitSeconds(0.2f);
    const std::size_t count = answerItemObjs.size();
    if (count > 0)
    {
        // The flights share one second whatever their number: four stars take 0.25 s each, and
        // each starts as the one before it is due to land.
        const float d = 1.0f / static_cast<float>(count);
        if (ResultStarBase* star = rs.Get())
        {
            engine::Object& object = star->GetObject();
            engine::TweenManager::Of(object).Scale(object, 1.0f, 0.3f).SetEase(engine::Ease::OutBounce);
            star->SetFill(0.0f);
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            if (engine::Object* object = answerItemObjs[i].Get())
            {
                const engine::Vec3 target{0.0f, PelluviaController::doneStarPosY, object->Position().z};
                const engine::Handle<engine::Object> flying = object;
                const engine::Handle<AnswerItems> self = this;
                engine::TweenManager::Of(*object)
                    .Move(*object, target, d)
                    .OnComplete(
                        [self, flying, i, count]
                        {
                            AnswerItems* row = self.Get();
                            if (!row) return;
                            if (engine::Object* arrived = flying.Get())
                                arrived->SetLocalScale(PelluviaController::nearZeroVector);
                            // The result star fills by one share per landing: with four stars
                            // 0.25, 0.5, 0.75 and 1.
                            if (ResultStarBase* star = row->rs.Get())
                                star->SetFill(static_cast<float>(i + 1) / static_cast<float>(count));
                            // The last landing hands over to the result star's own flight.
                            if (i + 1 == count)
                            {
                                row->isFlightFinished = true;
                                row->StartRoutine(row->ResultStarFlightIe());
                            }
                        });
            }
            co_await engine::WaitSeconds(d);
        }
    }
    // Waits for the last landing, but at most 300 frames, since that callback never comes for an
    // empty row or when the last star is gone.
    for (int frame = 0; frame < 300 && !isFlightFinished; ++frame)
        co_await engine::NextFrame();
}

engine::Routine AnswerItems::ResultStarFlightIe()
{
    if (!rs) co_return;
    co_await engine::WaitSeconds(1.2f);
    // Fetched again because the star may have been destroyed during the wait.
    ResultStarBase* star = rs.Get();
    if (!star) co_return;
    engine::Object& object = star->GetObject();
    // Shares of the screen size, so the goal scales with it: a 1000 by 2000 screen gives x = -420
    // and y = 970.
    const engine::Vec3 target{-0.42f * PelluviaController::ScreenWidth,
                              0.485f * PelluviaController::ScreenHeight,
                              object.LocalPosition().z - PelluviaController::padding};
    engine::TweenManager& tweens = engine::TweenManager::Of(object);
    if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->UpdateScore();
    // Delay and duration add up to 0.4 s, so shrinking ends together with the move.
    tweens.Scale(object, 0.2f, 0.36f).SetDelay(0.04f);
    tweens.LocalMove(object, target, 0.4f)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete(
            [self = engine::Handle<AnswerItems>(this)]
            {
                AnswerItems* row = self.Get();
                if (!row) return;
                // Destroy before Reset, as the handle is the way to the object. With rs empty,
                // OnDestroy has nothing left to remove.
                if (ResultStarBase* flown = row->rs.Get()) row->GetWorld().Destroy(flown->GetObject());
                row->rs.Reset();
                row->StartRoutine(row->ProgressUpdateIe());
            });
}

engine::Routine AnswerItems::ProgressUpdateIe()
{
    co_await engine::WaitSeconds(0.15f);
    ProgressIndicator* progress = ScorePanel::shared.lessonProgressInd.Get();
    if (!progress) co_return;
    TaskScreenEvents::StarredTasks starred;
    // The handlers fill in starred during Raise, and its done value is used right after.
    TaskScreenEvents::starredTasksAsked.Raise(starred);
    progress->SetProgressInPart(starred.done, true);
}

void AnswerItems::OnDestroy()
{
    // The result star can still exist here, for example when the row is destroyed before the final
    // flight has ended.
    if (ResultStarBase* star = rs.Get()) GetWorld().Destroy(star->GetObject());
    if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->UpdateScoreOnly();
}

void AnswerItems::DoFade(float value, float duration)
{
    // Fades star by star, since each has its own sprite and material to look up; those lacking
    // either are passed over.
    for (const AnswerItemPoint& point : answerItemPoints)
        if (SpriteWithMask* star = point.sprite.Get())
            if (const auto material = star->Material())
                engine::TweenManager::Of(star->GetObject()).Fade(*star, *material, value, duration);
}

} // namespace pelluvia
