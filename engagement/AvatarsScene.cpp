#include "engagement/AvatarsScene.h"

#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace pelluvia
{

void AvatarsScene::InitAvartarsList()
{
    engine::World* world = engine::World::Current();
    if (!world) return;
    auto text = world->GetOrAddSystem<engine::Resources>().LoadText("Avatars/avatars");
    if (!text || text->empty()) return;
    std::erase(*text, '\r');
    std::size_t start = 0;
    while (start <= text->size())
    {
        const auto end = std::min(text->find('\n', start), text->size());
        if (end > start) avatarList.push_back(text->substr(start, end - start));
        start = end + 1;
    }
}

} // namespace pelluvia
