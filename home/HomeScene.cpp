#include "home/HomeScene.h"

#include "content/Lesson.h"
#include "home/LessonIconController.h"

#include "engine/core/World.h"

namespace pelluvia
{

std::vector<LessonIconController*> HomeScene::GetLessonIconControllers(const Lesson& lesson)
{
    std::vector<LessonIconController*> icons;
    engine::Object* home = gameObject.Get();
    if (!home) return icons;
    for (LessonIconController* icon : home->GetComponentsInChildren<LessonIconController>(true))
        if (icon->lesson && icon->lesson->number == lesson.number &&
            icon->lesson->language == lesson.language)
            icons.push_back(icon);
    return icons;
}

bool HomeScene::IsHidden()
{
    const engine::Object* home = gameObject.Get();
    return !home || !home->ActiveSelf();
}

void HomeScene::HideScene(bool value)
{
    if (engine::Object* home = gameObject.Get()) home->SetActive(!value);
}

void HomeScene::DestroyInstance()
{
    engine::Object* home = gameObject.Get();
    if (!home) return;
    if (engine::World* world = engine::World::Current()) world->DestroyImmediate(*home);
    gameObject.Reset();
}

} // namespace pelluvia
