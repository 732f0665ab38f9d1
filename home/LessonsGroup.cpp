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
// z under the home screen's object: nearer than anything of the grid, whose icons' parts reach
// about -4 - 3 x the icon's scale once a scroll has scaled their depth too (-10 and more on a
// large screen), and behind the bars (-100 and nearer).
constexpr float panelDepth = -50.0f;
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

ButtonS_UI* LessonsGroup::CloseButton() const
{
    return closeBtnS.Get();
}

void LessonsGroup::CreateIconsList(engine::Object& tappedIcon, const std::vector<int>& lessonsIds)
{
    const float pad = padding;
    // Five paddings, a sixteenth of the screen's height, keep the button a finger's size in
    // either orientation; at 1280 x 720 it is the close button's own 45 units.
    const float closeSide = 5.0f * pad;
    if (!areaTrf.IsAlive())
    {
        // The home screen's object; the home screen is made when there is none.
        engine::Object* homeObject = HomeScene::isGameObject();
        if (!homeObject && HomeScene::Instance()) homeObject = HomeScene::isGameObject();
        GetObject().SetParent(homeObject, false);
        GetObject().SetLocalPosition({0.0f, 0.0f, panelDepth});
        // The panel with its overlay is a sorting group of its own, drawn at its depth after
        // everything of the grid, so nothing of it shows through.
        GetObject().AddComponent<engine::Canvas>().overrideSorting = true;
        if (PelSprite* overlay =
                TaskUtils::CreateOverlay(&GetObject(), {ScreenWidth, ScreenHeight}, {0.0f, 0.0f, 0.0f, 0.5f},
                                         "Panel2Overlay", true, false))
        {
            overlay->GetObject().SetLocalPosition({0.0f, 0.0f, -0.5f});
            overlayTrf = &overlay->GetObject();
        }
        // The panel stands between the home screen's bars, a padding clear of each, with the
        // upper half of its close button standing out above it; without a home screen's bars
        // it has the safe screen.
        const HomeScene* home = HomeScene::InstanceOrNull();
        const engine::Rect room =
            home ? home->BetweenBars()
                 : engine::Rect{-ScreenWidth / 2.0f, objectsPosYoffset - ScreenHeight / 2.0f, ScreenWidth,
                                ScreenHeight};
        const float height = room.height - 2.0f * pad - closeSide / 2.0f;
        engine::Vec2 size{ScreenWidth - pad, ScreenWidth + 2.0f * pad};
        // A screen lower than the portrait panel gives it the height it has, with the portrait
        // panel's proportions.
        if (size.y > height) size = {std::min(size.x, height * size.x / size.y), height};
        const engine::Vec2 centre = room.Center();
        shownPosition = GetObject().InverseTransformPoint({centre.x, centre.y - closeSide / 4.0f, 0.0f});
        shownPosition.z = -1.0f;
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
                area, {size.x / 2.0f - closeSide / 2.0f, size.y / 2.0f, -2.0f}, ButtonTypes::Close,
                {closeSide, closeSide}, ButtonColors::Blue, "", 0.0f, 45))
            closeBtnS = close;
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
    // The icons keep clear of the close button's lower half, at the top and, centred, at the
    // bottom.
    if (!objects.empty())
        TaskUtils::SetObjsInArea(objects, "Item", sizes, area, {pad, pad}, {pad, closeSide / 2.0f}, 4);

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
        if (icon->lesson && icon->lesson->number == lesson.number &&
            icon->lesson->language == lesson.language)
            return icon;
    return nullptr;
}

} // namespace pelluvia
