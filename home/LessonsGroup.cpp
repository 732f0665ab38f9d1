#include "home/LessonsGroup.h"

#include "content/Lesson.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Canvas.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace pelluvia
{

namespace
{
// A finger's tap on screen: a sixteenth of the screen's shorter side (45 units at 1280 x 720).
float FingerSide()
{
    return std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight) / 16.0f;
}
} // namespace

LessonsGroup* LessonsGroup::Instance()
{
    if (LessonsGroup* existing = instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    return &world->CreateObject("LessonsGroupObj").AddComponent<LessonsGroup>();
}

void LessonsGroup::Awake()
{
    if (instance.IsAlive() && instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance = this;
}

void LessonsGroup::DestroyInstance()
{
    LessonsGroup* group = instance.Get();
    if (!group) return;
    instance.Reset();
    TaskUtils::DestroyTrf(&group->GetObject());
}

float LessonsGroup::FitScale(float panelHeight, float closeSide) const
{
    if (panelHeight <= 0.0f) return 1.0f;
    // The room about the panel's middle, a padding clear of each bar (without a home screen's
    // bars, of the screen's edges); the close button's upper half stands out above the panel, at
    // least a finger's size.
    const HomeScene* home = HomeScene::InstanceOrNull();
    const engine::Rect room = home
                                  ? home->BetweenBars()
                                  : engine::Rect{-ScreenWidth / 2.0f, objectsPosYoffset - ScreenHeight / 2.0f,
                                                 ScreenWidth, ScreenHeight};
    const float middle = GetObject().Position().y;
    const float above = room.YMax() - middle - padding;
    const float below = middle - room.y - padding;
    float fit = above / (panelHeight / 2.0f + closeSide / 2.0f);
    if (fit * closeSide < FingerSide()) fit = (above - FingerSide() / 2.0f) / (panelHeight / 2.0f);
    return std::clamp(std::min(fit, below / (panelHeight / 2.0f)), 0.01f, 1.0f);
}

ButtonS_UI* LessonsGroup::CloseButton() const
{
    return closeBtnS.Get();
}

void LessonsGroup::CreateIconsList(engine::Object& tappedIcon, const std::vector<int>& lessonsIds)
{
    const float pad = padding;
    const float closeSide = 4.0f * pad;
    if (!areaTrf.IsAlive())
    {
        // The home screen's object; the home screen is made when there is none.
        engine::Object* homeObject = HomeScene::isGameObject();
        if (!homeObject && HomeScene::Instance()) homeObject = HomeScene::isGameObject();
        GetObject().SetParent(homeObject, false);
        GetObject().SetLocalPosition({0.0f, 0.0f, -10.0f});
        // The panel with its overlay is a sorting group of its own, drawn after everything of
        // the grid (whose scaled icons can reach in front of its depth while a scroll ends), so
        // nothing of the grid shows through it.
        auto& canvas = GetObject().AddComponent<engine::Canvas>();
        canvas.overrideSorting = true;
        canvas.sortingOrder = 1;
        const engine::Vec2 size{ScreenWidth - pad, ScreenWidth + 2.0f * pad};
        // A screen whose room between the home screen's bars is lower than the panel with the
        // upper half of its close button shows it all at a smaller scale, centred as it is.
        fitScale = FitScale(size.y, closeSide);
        GetObject().SetLocalScale({fitScale, fitScale, 1.0f});
        if (PelSprite* overlay =
                TaskUtils::CreateOverlay(&GetObject(), {ScreenWidth, ScreenHeight}, {0.0f, 0.0f, 0.0f, 0.5f},
                                         "Panel2Overlay", true, false))
        {
            overlay->GetObject().SetLocalPosition({0.0f, 0.0f, -0.5f});
            // The overlay covers the screen whatever the panel's scale.
            overlay->GetObject().SetLocalScale({1.0f / fitScale, 1.0f / fitScale, 1.0f});
            overlayTrf = &overlay->GetObject();
        }
        engine::Object* area = TaskUtils::CreateSpriteFromCollection("BackGnd", &GetObject(), size,
                                                                     "ButtonIconCollection", "circleR40");
        if (!area) return;
        if (auto* sliced = area->GetComponent<engine::SlicedSprite>())
        {
            if (sliced->GetSprite()) sliced->border = ToolkitSprites::BorderFraction(*sliced->GetSprite());
            sliced->color = {1.0f, 1.0f, 1.0f, 0.8f};
        }
        area->SetLocalPosition(shownPosition);
        areaTrf = area;
        areaItemAnim = &area->AddComponent<ItemAnim>();
        iconTrf = &tappedIcon;
        if (ButtonS_UI* close = ButtonS_UI::CreateButtonS(
                area, {size.x / 2.0f - 2.0f * pad, size.y / 2.0f, 0.0f}, ButtonTypes::Close,
                {closeSide, closeSide}, ButtonColors::Blue, "", 0.0f, 45))
        {
            // A scaled panel keeps its close button a finger's size on screen.
            const float grow = std::max(1.0f, FingerSide() / (closeSide * fitScale));
            close->GetObject().SetLocalScale({grow, grow, 1.0f});
            closeBtnS = close;
        }
    }
    engine::Object* area = areaTrf.Get();
    std::vector<engine::Object*> objects;
    std::vector<engine::Vec2> sizes;
    for (std::size_t k = 0; k < lessonsIds.size(); ++k)
    {
        std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(lessonsIds[k]);
        if (!lesson) continue;
        LessonIconController* icon =
            LessonIconController::CreateInstance(GetObject(), std::move(lesson), static_cast<int>(k),
                                                 engine::Vec3(0.0f), false, true, false, true, false);
        if (!icon) continue;
        iconCtrls.emplace_back(icon);
        objects.push_back(&icon->GetObject());
        const auto* collider = icon->GetObject().GetComponent<engine::BoxCollider>();
        sizes.push_back(collider ? engine::Vec2(collider->size.x, collider->size.y)
                                 : LessonIconController::colliderSize);
    }
    if (!objects.empty()) TaskUtils::SetObjsInArea(objects, "Item", sizes, area, {pad, pad}, {pad, pad}, 4);

    area->SetLocalScale(engine::Vec3(0.01f));
    area->SetPosition(tappedIcon.Position());
    isShown = false;
    const engine::Handle<LessonsGroup> self = this;
    ItemAnim::OnEndEffect(*this,
                          [self]
                          {
                              if (LessonsGroup* group = self.Get(); group && !group->closing)
                                  group->isShown = true;
                          });
    areaItemAnim->DoTweenEffect(shownPosition, 3, animDuration, true);
}

void LessonsGroup::Update()
{
    if (!isShown)
    {
        // A tap while the panel grows or shrinks is dropped, not kept for the first poll.
        for (const auto& handle : iconCtrls)
            if (LessonIconController* icon = handle.Get())
                for (ButtonS* button : {icon->ButtonScrt(), icon->DwnlButtonScrt()})
                    if (button) button->IsUpCheckOnce();
        return;
    }
    for (const auto& handle : iconCtrls)
        if (LessonIconController* icon = handle.Get()) icon->UpdateClickIcon();
    if (ButtonS_UI* close = closeBtnS.Get(); close && close->IsUpCheckOnce()) HideAndDestroy();
}

void LessonsGroup::HideAndDestroy()
{
    ItemAnim* anim = areaItemAnim.Get();
    if (closing) return;
    closing = true;
    isShown = false;
    if (!anim)
    {
        DestroyInstance();
        return;
    }
    engine::Vec3 target{0.0f, 0.0f, -1.0f};
    if (engine::Object* tapped = iconTrf.Get())
        target = GetObject().InverseTransformPoint(tapped->Position());
    ItemAnim::OnEndEffect(*this, [] { LessonsGroup::DestroyInstance(); });
    anim->DoTweenEffect(target, 3, animDuration, false);
}

LessonIconController* LessonsGroup::GetLessonIconController(const Lesson& lesson) const
{
    for (LessonIconController* icon : GetObject().GetComponentsInChildren<LessonIconController>(true))
        if (icon->lesson.get() == &lesson) return icon;
    return nullptr;
}

} // namespace pelluvia
