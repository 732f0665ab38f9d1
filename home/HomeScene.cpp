#include "home/HomeScene.h"

#include "content/Lesson.h"
#include "home/LessonIconController.h"
#include "settings/Settings.h"

#include "engine/core/World.h"

#include <utility>

namespace pelluvia
{

HomeScene::KeptCatalogue HomeScene::kept;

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

void HomeScene::StoreNewLessonsJson(std::string_view json, std::string_view language,
                                    const std::optional<engine::Json>& parsed)
{
    if (json.empty()) return;
    kept = {std::string(json), std::string(language), parsed};
}

void HomeScene::ClearNewLessonsJson()
{
    kept = KeptCatalogue{};
}

void HomeScene::MaybeRefreshLessons(bool)
{
    if (kept.json.empty() || kept.language != Settings::Language()) return;
    const KeptCatalogue catalogue = std::exchange(kept, KeptCatalogue{});
    Lesson::InitializeLessonsFromJson(catalogue.json, true, catalogue.parsed ? &*catalogue.parsed : nullptr);
    Lesson::DownloadFirstAvailableLesson();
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
