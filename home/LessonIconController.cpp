#include "home/LessonIconController.h"

#include "settings/Settings.h"

#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <string>

namespace pelluvia
{

std::optional<std::vector<std::uint8_t>> LessonIconController::GetPreloadedIconArchive()
{
    engine::World* world = engine::World::Current();
    if (!world) return std::nullopt;
    auto& resources = world->GetOrAddSystem<engine::Resources>();
    const std::string name =
        "Preloaded/lesson-icons-level" + std::to_string(Settings::Level()) + "-" + Settings::BestResolution();
    if (!resources.Exists(name, {".bytes", ".zip"})) return std::nullopt;
    return resources.LoadBytes(name, {".bytes", ".zip"});
}

} // namespace pelluvia
