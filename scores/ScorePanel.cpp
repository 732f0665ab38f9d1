#include "scores/ScorePanel.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/ProgressIndicator.h"
#include "app/TextUtils.h"
#include "content/Lesson.h"
#include "platform/TimeUtils.h"
#include "scores/DiamondScorePanel.h"
#include "scores/StarScorePanel.h"
#include "scores/TopBarHelper.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/SoftShadow.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

float Now()
{
    return static_cast<float>(TimeUtils::RealtimeSinceStartup());
}

// The frame's height before the new style's reduction. Six padding units keep the classic
// counter within the navigation bar's height (6.4 units); in the top bar, where a counter hangs
// from the bar's top edge at 0.56 of this height, they bring its middle level with the lesson
// progress bar, with icon and number below the screen's top edge.
float FrameHeight()
{
    return 6.0f * PelluviaController::padding;
}

constexpr std::string_view scoreAnimationName = "1_score";

// Padding units the top bar's row of counters and progress bar stands lower than where it hangs
// from the bar's top edge, so the counters' icons, grown to a size a phone shows, keep clear of
// the window's top edge.
constexpr float counterRowDrop = 0.3f;

// The top bar's numbers' drop shadow, in the text's units: right and down, never up.
constexpr engine::Vec2 numberShadowOffset{2.0f, -2.0f};

} // namespace

void ScorePanel::CreateCounter(bool stars, std::string name, int direction)
{
    isStars = stars;
    DirectionToShiftScoreBoard = direction;
    spineName = name;
    engine::Object& object = GetObject();
    object.SetName(std::move(name));
    const float p = padding;
    if (isTopBar && !shared.topbarObj) BuildTopBar();
    engine::Object* parent = isTopBar ? shared.topbarObj.Get() : objectsTrf.Get();
    if (parent) object.SetParent(parent, false);
    object.SetLocalPosition({0.0f, isTopBar ? 0.0f : ScreenHeight, -0.5f * p});

    const float b = isTopBar ? 0.8f : 1.0f;
    scoreTextMesh = UTextCreate::CreateUiTextGO(&object, "Text", false);
    if (scoreTextMesh)
    {
        scoreTextMesh->SetTextContainerSize({ScreenWidth * 0.5f, 50.0f * b});
        scoreTextMesh->FontSize(std::floor(36.0f * b));
        scoreTextMesh->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
        scoreTextMesh->SetAlignment(4);
        // In a lesson the bar's background is lowered and the number stands on the task's own
        // picture, so it carries a drop shadow of the bar's white; cast downwards, it stays
        // inside the window's top edge, which the number nearly touches.
        if (isTopBar) scoreTextMesh->SetShadow(ColorUtils::Theme(PelluviaColors::White), numberShadowOffset);
        // The bar's numbers are its smallest texts (28 units, 14 px on a 640x360 phone): the bold
        // face's strokes keep a digit readable where the regular face's hairlines fade.
        if (isTopBar) scoreTextMesh->SetFontStyle(engine::FontStyle::Bold);
    }

    frame = &object.AddComponent<engine::SlicedSprite>();
    if (auto sprite = WidgetParts::CollectionSprite(object.GetWorld(), "Icon1Collection", "128xPanel",
                                                    engine::Anchor::MiddleCenter))
        frame->SetSprite(std::move(sprite));
    frame->border = {0.45f, 0.45f, 0.45f, 0.45f};
    const float frameHeight = FrameHeight() * (isTopBar ? 0.7f * b : 1.0f);
    frame->scale = {1.0f, 1.0f};
    frame->dimensions = {3.0f * p * 100.0f, frameHeight * 100.0f};
    if (frame->GetSprite()) frame->dimensions *= frame->GetSprite()->PixelsPerUnit() / 100.0f;
    // The new style draws the counters on the bar's own background.
    frame->SetEnabled(!isTopBar);
    if (!isTopBar)
    {
        // A soft rim round the white frame: on a pale title or picture the frame showed no edge,
        // and the counter's parts seemed to float by the window's edge.
        engine::Object& rimObject = object.GetWorld().CreateObject("FrameRim", &object);
        rimObject.SetLocalPosition({0.0f, 0.0f, 0.5f});
        rim = &rimObject.AddComponent<engine::SlicedSprite>();
        if (auto sprite = WidgetParts::CollectionSprite(object.GetWorld(), "Icon1Collection", "128xPanel",
                                                        engine::Anchor::MiddleCenter))
            rim->SetSprite(std::move(sprite));
        rim->border = frame->border;
        rim->scale = frame->scale;
        rim->color = rimColor;
    }
    panelCollider = &object.AddComponent<engine::BoxCollider>();
    panelCollider->size = {frame->Size().x, frame->Size().y, 0.0f};
    aminSprWidth = 3.0f * p;
    RefreshScore(true, true);
}

void ScorePanel::BuildTopBar()
{
    engine::World* world = engine::World::Current();
    if (!world) return;
    const float p = padding;
    const float naviH = NaviBarHeight();
    PelSprite* bar = PelSprite::CreateSpriteFromCollection(
        "TopBar", objectsTrf.Get(), {ScreenWidth + p, naviH}, "Icon1Collection", "128xNavibar", true, false,
        0.45f, 1.0f, engine::Anchor::UpperCenter);
    if (!bar) return;
    bar->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    engine::Object& barObj = bar->GetObject();
    PelSprite* bg = PelSprite::CreateSpriteFromCollection("BgSprite", &barObj, {ScreenWidth + p, naviH},
                                                          "Icon1Collection", "128xNavibar", false, false,
                                                          0.0f, 1.0f, engine::Anchor::UpperCenter);
    shared.topbarHightBase = naviH * 0.9f;
    const float h = shared.topbarHightBase + unsafeAreaTopHeight;
    bar->SetSize({ScreenWidth, h});
    if (bg)
    {
        bg->GetObject().SetLocalPosition({0.0f, 0.0f, -1.0f});
        bg->GetObject().SetLocalScale({1.0f, -1.0f, 1.0f});
        bg->SetColor(AppConfig::naviBarTransparent ? engine::Color{1.0f, 1.0f, 1.0f, 0.0f}
                                                   : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        bg->SetSize({ScreenWidth, h});
        shared.topbarBgObj = &bg->GetObject();
        // The page passes under the bar: a soft shadow, not a cut, where the bar's edge lies
        // over a title.
        if (!AppConfig::naviBarTransparent)
            shared.topbarShadowObj = &SoftShadow::Create(barObj, "BarShadow", ScreenWidth);
    }
    if (auto* collider = barObj.GetComponent<engine::BoxCollider>())
    {
        collider->size = {ScreenWidth, h, 0.0f};
        collider->center = {0.0f, shared.topbarHightBase, 0.0f};
    }
    shared.topbarHeight = h;
    shared.yHiddenPosition = ScreenHeight * 0.5f + p * 0.5f;
    barObj.SetLocalPosition({0.0f, ScreenHeight * 0.5f - shared.topbarHightBase + 0.1f * p, topBarPosZ});
    shared.topbarObj = &barObj;
    // A press on the resting bar brings it down from half hidden, or sends a shown bar away.
    barObj.AddComponent<TopBarHelper>().SubscribeOnEvent(
        [](bool isHalfHidden)
        {
            if (!StarScorePanel::IsInstance()) return;
            StarScorePanel* stars = StarScorePanel::Instance();
            if (isHalfHidden)
                stars->ShowPanel(false);
            else
                stars->HidePanel();
        });

    ProgressIndicator* progress = ProgressIndicator::CreateNewObj(
        &barObj, {(ScreenWidth + p) * 0.45f, 2.0f * p}, {0.0f, naviH - 2.1f * p - counterRowDrop * p, 0.0f},
        ColorUtils::Theme(PelluviaColors::ProgressIndicator), ColorUtils::Theme(PelluviaColors::ProgressBack),
        true);
    if (progress)
    {
        progress->SetProgressInPart(0, false);
        shared.lessonProgressInd = progress;
    }
}

void ScorePanel::OnDestroy()
{
    if (isStars && shared.topbarObj)
    {
        engine::Object* bar = shared.topbarObj.Get();
        bar->GetWorld().Destroy(*bar);
        shared.topbarObj = nullptr;
    }
}

std::u16string ScorePanel::ShownText() const
{
    return scoreTextMesh ? scoreTextMesh->Text() : std::u16string();
}

void ScorePanel::SetScoreText(int score, bool animate)
{
    actualScore = static_cast<float>(std::max(score, 0));
    RefreshScore(!animate, !animate);
}

void ScorePanel::MarkChanged()
{
    lastTimeActualScoreChanged = Now();
    isHidden = false;
}

void ScorePanel::AddAdditionalScore(int scoreToAdd)
{
    actualScore += static_cast<float>(scoreToAdd);
    MarkChanged();
}

void ScorePanel::UpdateScore()
{
    MarkChanged();
    ForceStayShown = false;
}

void ScorePanel::RefreshScore(bool final, bool forceUpdateSpr)
{
    if (final) shown = actualScore;
    const std::string text = AbbreviateScores() ? TextUtils::AbbreviateNumber(shown)
                                                : std::to_string(static_cast<long long>(std::trunc(shown)));
    if (scoreTextMesh) scoreTextMesh->SetText(std::string_view(text));
    RefreshTrebleClef();
    if (!scoreTextMesh || !frame) return;

    const bool isIncreaseScore = actualScore >= shown;
    RefreshScoreAnimation();
    const float scaleX = std::max(GetObject().LocalScale().x, 1e-6f);
    const float textWidth = scoreTextMesh->PreferredWidth();
    const float w =
        2.5f * padding + aminSprWidth + textWidth / scaleX + rightObjWidth + SignGap() + SignEnd();
    if (forceUpdateSpr || (isIncreaseScore && w > backgrdWidthPrev) ||
        (!isIncreaseScore && w < backgrdWidthPrev))
    {
        const float ppu = frame->GetSprite() ? frame->GetSprite()->PixelsPerUnit() : 100.0f;
        frame->dimensions.x = w * ppu / std::max(frame->scale.x, 1e-6f);
        backgrdWidthPrev = w;
        if (panelCollider) panelCollider->size = {frame->Size().x, frame->Size().y, 0.0f};
        if (rim)
            rim->dimensions =
                frame->dimensions + engine::Vec2{2.0f * RimWidth() * ppu / std::max(frame->scale.x, 1e-6f)};
        scoreWidthChanged = true;
        if (shared.lessonProgressInd) UpdateProgressBarWidth();
    }
    const float width = backgrdWidthPrev;
    if (engine::SkeletonAnimation* icon = scoreAnimation.Get())
        icon->GetObject().SetLocalPosition({padding - width / 2.0f + aminSprWidth / 2.0f, 0.0f, -1.0f});
    if (rightSprite)
        rightSprite->GetObject().SetLocalPosition(
            {width / 2.0f - 0.7f * padding - SignEnd() - rightObjWidth / 2.0f, 0.0f, -1.0f});
    const engine::Vec2 box = scoreTextMesh->TextContainerSize();
    scoreTextMesh->SetTextContainerSize({textWidth, box.y});
    const engine::Vec3 at = scoreTextMesh->Object().LocalPosition();
    scoreTextMesh->Object().SetLocalPosition(
        {width / 2.0f - padding - rightObjWidth - SignGap() - SignEnd() - textWidth / 2.0f, 0.0f, at.z});
    PlaceHorizontally();
}

void ScorePanel::RefreshScoreAnimation()
{
    aminSprWidth = 3.0f * padding;
    engine::Object& object = GetObject();
    if (!scoreAnimation && !scoreAnimationAsked && skeletonWanted.SubscriberCount() > 0)
    {
        scoreAnimationAsked = true;
        // The packed skeletons live under the resources' "Spine/" folder.
        const std::string path =
            std::string(isTopBar ? "Spine/scores_newNavi/" : "Spine/scores/") + spineName;
        skeletonWanted.Raise(path, object);
        if (auto* animation = object.GetComponentInChildren<engine::SkeletonAnimation>(true))
        {
            scoreAnimation = animation;
            engine::Object& icon = animation->GetObject();
            icon.SetLocalScale(icon.LocalScale() * engine::Vec3(iconScale, iconScale, 1.0f));
            icon.SetActive(partsShown);
        }
    }
    engine::SkeletonAnimation* animation = scoreAnimation.Get();
    if (!animation) return;
    // Measured at every refresh, so that the room kept stays the icon's once it exists.
    if (const engine::Object* canvas = animation->GetObject().FindChild("canvas"))
        if (const auto* area = canvas->GetComponent<engine::PolygonCollider2D>())
            aminSprWidth = area->Bounds().size.x;
}

engine::SkeletonAnimation* ScorePanel::ScoreAnimation() const
{
    return scoreAnimation.Get();
}

void ScorePanel::PlayScoreAnimation(bool counting)
{
    engine::SkeletonAnimation* animation = scoreAnimation.Get();
    if (!animation || !animation->IsValid() || visibilityMode == NEVER_VISIBLE) return;
    engine::AnimationState& tracks = *animation->GetState();
    const auto current = tracks.GetCurrent(0);
    const bool playing = current && current->GetAnimation().name == scoreAnimationName;
    if (counting && !playing)
        tracks.SetAnimation(0, scoreAnimationName, true);
    else if (!counting && playing)
        // An empty track without a mix: the icon is back in its setup pose at once.
        tracks.ClearTrack(0);
}

float ScorePanel::SignGap() const
{
    return rightSprite ? padding : 0.0f;
}

float ScorePanel::SignEnd() const
{
    return rightSprite ? 0.8f * padding : 0.0f;
}

void ScorePanel::PlaceHorizontally()
{
    // A classic counter keeps a padding from the window's side: on a pale task picture its white
    // frame hardly shows, and the sign at its outer end read as cut by the window's edge.
    const float m = isTopBar ? 0.0f : padding;
    engine::Object& object = GetObject();
    const engine::Vec3 at = object.LocalPosition();
    object.SetLocalPosition(
        {((Size().x - ScreenWidth) * 0.5f + m) * static_cast<float>(DirectionToShiftScoreBoard), at.y, at.z});
}

void ScorePanel::UpdateProgressBarWidth()
{
    ProgressIndicator* bar = shared.lessonProgressInd.Get();
    StarScorePanel* stars = StarScorePanel::IsInstance() ? StarScorePanel::Instance() : nullptr;
    DiamondScorePanel* diamonds = DiamondScorePanel::IsInstance() ? DiamondScorePanel::Instance() : nullptr;
    if (!bar || !stars || !diamonds) return;
    const float g = diamonds->LeftSidePosX() - stars->RightSidePosX();
    engine::Object& barObj = bar->GetObject();
    const engine::Vec3 at = barObj.LocalPosition();
    if (diamonds->LeftSidePosX() < g / 2.0f + padding || stars->RightSidePosX() > -g / 2.0f - padding)
        barObj.SetLocalPosition({stars->RightSidePosX() + g / 2.0f, at.y, at.z});
    bar->SetWidth(g);
}

engine::Vec2 ScorePanel::Size() const
{
    return panelCollider ? engine::Vec2{panelCollider->size.x, panelCollider->size.y} : engine::Vec2{0.0f};
}

float ScorePanel::LeftSidePosX() const
{
    return GetObject().LocalPosition().x - Size().x / 2.0f;
}

float ScorePanel::RightSidePosX() const
{
    return GetObject().LocalPosition().x + Size().x / 2.0f;
}

float ScorePanel::ShownLowerEdgeY() const
{
    const float h = Size().y;
    const float centre = shared.yShownPosition != -1.0f ? shared.yShownPosition : 0.5f * (ScreenHeight - h);
    return centre - 0.5f * h;
}

void ScorePanel::RefreshTrebleClef()
{
    if (!rightSprite) return;
    const bool bright = Lesson::IsSystemSceneDownloaded(SystemLesson::MusicScene) && actualScore >= 200.0f;
    const float k = bright ? 1.0f : 0.3f;
    rightSprite->SetColor({k, k, k, k});
}

void ScorePanel::ShowLessonProgressInd(bool show)
{
    ProgressIndicator* bar = shared.lessonProgressInd.Get();
    if (!bar) return;
    engine::Object& object = bar->GetObject();
    const engine::Vec3 at = object.LocalPosition();
    object.SetLocalPosition({at.x, at.y, show ? -0.2f * padding : ScreenHeight});
}

bool ScorePanel::TopBarDown()
{
    return isTopBar && shared.topbarObj && shared.topbarVisiblePosY > 0.0f;
}

bool ScorePanel::TopBarPassing()
{
    if (!TopBarDown()) return false;
    if (shared.topbarVisiblePosY < 1.0f) return true;
    const bool pinned = (StarScorePanel::IsInstance() &&
                         StarScorePanel::Instance()->CurrentVisibilityMode() == ALWAYS_VISIBLE) ||
                        (DiamondScorePanel::IsInstance() &&
                         DiamondScorePanel::Instance()->CurrentVisibilityMode() == ALWAYS_VISIBLE);
    return !ForceStayShown && !pinned;
}

// ==== per frame ====

void ScorePanel::Update()
{
    if (visibilityMode == NEVER_VISIBLE && prevVisibilityMode == NEVER_VISIBLE) return;
    prevVisibilityMode = visibilityMode;
    if (shared.yShownPosition == -1.0f) return;
    const float dt = std::min(0.1f, GetWorld().GetTime().deltaTime);
    const bool wasEqual = shown == actualScore;
    StepCount(dt);
    const bool idle = wasEqual && Now() - lastTimeActualScoreChanged >= animScoreFullTime;
    StepVisibility(dt, idle);
}

void ScorePanel::StepCount(float dt)
{
    PlayScoreAnimation(shown != actualScore);
    if (shown == actualScore) return;
    const float diff = actualScore - shown;
    const float factor = (std::fabs(diff) > 20.0f || std::fabs(diff) < 0.63f) ? 7.0f : 3.0f;
    const float k = std::min(1.0f, dt * 0.7f * factor);
    shown += diff * k;
    if (std::fabs(actualScore - shown) < 0.49f) shown = actualScore;
    const int n = static_cast<int>(std::trunc(shown));
    if (n != prevScoreShownInScorePanel)
    {
        prevScoreShownInScorePanel = n;
        RefreshScore(false, false);
    }
    timeIdle = 0.0f;
    if (isTopBar) shared.timeIdleSt = 0.0f;
}

void ScorePanel::StepVisibility(float dt, bool idle)
{
    if (isTopBar)
    {
        if (idle || isHidden)
        {
            shared.timeIdleSt += dt;
            if (shared.topbarVisiblePosY > 0.0f && shared.timeIdleSt > 1.4f && !ForceStayShown)
                shared.topbarVisiblePosY -= 2.0f * dt;
        }
        else
        {
            if (shared.topbarVisiblePosY < 1.0f) shared.topbarVisiblePosY += 3.0f * dt;
            shared.timeIdleSt = 0.0f;
        }
        if (visibilityMode == ALWAYS_VISIBLE) shared.topbarVisiblePosY = 1.0f;
        if (visibilityMode == NEVER_VISIBLE) shared.topbarVisiblePosY = 0.0f;
        engine::Object* bar = shared.topbarObj.Get();
        if (isStars && bar && shared.topbarVisiblePosY != shared.prevTopbarVisiblePosY)
        {
            shared.prevTopbarVisiblePosY = shared.topbarVisiblePosY;
            const float p = std::clamp(shared.topbarVisiblePosY, 0.0f, 1.0f);
            const engine::Vec3 at = bar->LocalPosition();
            bar->SetLocalPosition(
                {at.x, shared.yShownPosition * p + (1.0f - p) * shared.currentHiddenPosY, at.z});
            PlaceBg();
        }
        return;
    }
    if (idle || isHidden)
    {
        timeIdle += dt;
        if (timeIdle > 0.7f && panelVisiblePosY > 0.0f) panelVisiblePosY -= 2.0f * dt;
    }
    else
    {
        if (panelVisiblePosY < 1.0f) panelVisiblePosY += 3.0f * dt;
        timeIdle = 0.0f;
    }
    if (visibilityMode == ALWAYS_VISIBLE) panelVisiblePosY = 1.0f;
    if (visibilityMode == NEVER_VISIBLE) panelVisiblePosY = 0.0f;
    if (panelVisiblePosY != prevPanelVisiblePosY)
    {
        prevPanelVisiblePosY = panelVisiblePosY;
        const float p = std::clamp(panelVisiblePosY, 0.0f, 1.0f);
        engine::Object& object = GetObject();
        const engine::Vec3 at = object.LocalPosition();
        object.SetLocalPosition(
            {at.x, shared.yShownPosition * p + (1.0f - p) * (ScreenHeight - shared.yShownPosition + padding),
             at.z});
    }
}

// ==== visibility and placement ====

void ScorePanel::SetVisibilityMode(int mode)
{
    visibilityMode = mode;
    if (mode == NEVER_VISIBLE)
    {
        SetBgFill(true);
        isHidden = true;
    }
    else if (mode == ALWAYS_VISIBLE)
    {
        isHidden = false;
        SetBgFill(true);
        RefreshScore(true, true);
    }
    else if (mode == VISIBLE_ON_NEW_SCORE && isTopBar)
    {
        isHidden = false;
    }
    ForceStayShown = false;
}

void ScorePanel::SetBarShownPosition(float yShownPos)
{
    const float a = isTopBar ? shared.topbarHightBase - 0.1f * padding : Size().y * 0.5f + 0.25f * padding;
    shared.yShownPosition = yShownPos - a;
    prevPanelVisiblePosY = -1.0f;
    prevVisibilityMode = -1;
    engine::Object& object = GetObject();
    const engine::Vec3 at = object.LocalPosition();
    if (isTopBar)
    {
        shared.currentHiddenPosY = shared.yHiddenPosition;
        shared.yHalfHiddenPosition = ScreenHeight * 0.5f - shared.topbarHightBase * 0.5f;
        shared.prevTopbarVisiblePosY = -1.0f;
        object.SetLocalPosition({at.x,
                                 shared.topbarHightBase - Size().y * 0.5f + (0.2f - counterRowDrop) * padding,
                                 -0.5f * padding});
    }
    else
    {
        object.SetLocalPosition({at.x, at.y, donePanelPosZ});
    }
    PlaceHorizontally();
}

void ScorePanel::ShowPanel(bool isNaviMode)
{
    isHidden = false;
    if (!isTopBar) return;
    shared.prevTopbarVisiblePosY = -1.0f;
    lastTimeActualScoreChanged = Now();
    ForceStayShown = true;
    if (engine::Object* bar = shared.topbarObj.Get(); bar && isNaviMode)
    {
        const engine::Vec3 at = bar->LocalPosition();
        bar->SetLocalPosition({at.x, at.y, naviBarPosZ});
    }
}

void ScorePanel::HidePanel()
{
    isHidden = true;
    ForceStayShown = false;
    if (!isTopBar) return;
    // Already past the idle threshold, so the bar leaves at once.
    shared.timeIdleSt = 1.5f;
    shared.prevTopbarVisiblePosY = -1.0f;
    lastTimeActualScoreChanged = Now();
    if (engine::Object* bar = shared.topbarObj.Get())
    {
        const engine::Vec3 at = bar->LocalPosition();
        bar->SetLocalPosition({at.x, at.y, topBarPosZ});
    }
}

void ScorePanel::ForceHidePanel()
{
    HidePanel();
    if (!isTopBar)
    {
        // Each classic counter leaves by itself: at once just above the screen's top edge, so a
        // screen does not open on a counter caught sliding out through that edge.
        panelVisiblePosY = 0.0f;
        prevPanelVisiblePosY = 0.0f;
        if (shared.yShownPosition == -1.0f) return;
        engine::Object& object = GetObject();
        const engine::Vec3 at = object.LocalPosition();
        object.SetLocalPosition({at.x, ScreenHeight - shared.yShownPosition + padding, at.z});
        return;
    }
    shared.topbarVisiblePosY = 0.0f;
    if (engine::Object* bar = shared.topbarObj.Get())
    {
        const engine::Vec3 at = bar->LocalPosition();
        bar->SetLocalPosition({at.x, shared.currentHiddenPosY, at.z});
    }
    PlaceBg();
}

bool ScorePanel::SetFullHiddenMode(bool value)
{
    const bool previous = isFullHideMode;
    isFullHideMode = value;
    shared.currentHiddenPosY = value ? shared.yHiddenPosition : shared.yHalfHiddenPosition;
    shared.prevTopbarVisiblePosY = -1.0f;
    ForceStayShown = false;
    PlaceBg();
    return previous;
}

void ScorePanel::SetTopBarPosition(bool isHide)
{
    engine::Object* bar = shared.topbarObj.Get();
    if (!bar) return;
    const float y = !isHide ? shared.yShownPosition
                            : (isFullHideMode ? shared.yHiddenPosition : shared.yHalfHiddenPosition);
    bar->SetLocalPosition({0.0f, y, topBarPosZ});
    shared.topbarVisiblePosY = isHide ? 0.0f : 1.0f;
    PlaceBg();
}

void ScorePanel::SetBgFill(bool isFull)
{
    shared.bgFillChosen = isFull;
    PlaceBg();
}

void ScorePanel::PlaceBg()
{
    engine::Object* bg = shared.topbarBgObj.Get();
    if (!bg) return;
    // A lowered background is for the bar resting half hidden. Once the bar comes down (a new
    // score, the reward) its counters stand on the whole of it rather than above an empty band,
    // and a bar hidden fully leaves no band of it on the screen.
    const bool isFullyHidden =
        shared.yHiddenPosition != -1.0f && shared.currentHiddenPosY == shared.yHiddenPosition;
    const bool isFull = shared.bgFillChosen || shared.topbarVisiblePosY > 0.0f || isFullyHidden;
    const engine::Vec3 at =
        isFull ? engine::Vec3{0.0f, 0.0f, -1.0f} : engine::Vec3{0.0f, -2.4f * padding, -0.05f * padding};
    bg->SetLocalPosition(at);
    // Resting half hidden, the bar shows only its lower strip with the task's answer stars: the
    // counters in its upper half would stand cut by the window's top edge in its corners.
    const bool halfHiddenAtRest = shared.yHalfHiddenPosition != -1.0f &&
                                  shared.currentHiddenPosY == shared.yHalfHiddenPosition &&
                                  shared.topbarVisiblePosY <= 0.0f;
    if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->ShowParts(!halfHiddenAtRest);
    if (DiamondScorePanel::IsInstance()) DiamondScorePanel::Instance()->ShowParts(!halfHiddenAtRest);
    if (engine::Object* shadow = shared.topbarShadowObj.Get())
    {
        // The background grows upwards from its y: the shadow hangs below that edge.
        shadow->SetLocalPosition({0.0f, at.y - SoftShadow::Height() / 2.0f, at.z});
        shadow->SetActive(!(isFullyHidden && shared.topbarVisiblePosY <= 0.0f));
    }
}

void ScorePanel::ShowParts(bool show)
{
    partsShown = show;
    if (scoreTextMesh) scoreTextMesh->Object().SetActive(show);
    if (engine::SkeletonAnimation* icon = scoreAnimation.Get()) icon->GetObject().SetActive(show);
    if (rightSprite) rightSprite->GetObject().SetActive(show);
}

void ScorePanel::ResetForTests()
{
    shared = ScorePanelState{};
    StarScorePanel::state = StarScorePanelState{};
    DiamondScorePanel::state = DiamondScorePanelState{};
}

} // namespace pelluvia
