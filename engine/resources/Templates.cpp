/*
 * Maps paths to builder functions and runs the requested one with the stored world and the
 * caller's parent.
 */
#include "engine/resources/Templates.h"

#include "engine/core/Log.h"

namespace engine
{

void Templates::Register(std::string path, Builder builder)
{
    // Registering a path again replaces its builder.
    builders[std::move(path)] = std::move(builder);
}

bool Templates::Has(std::string_view path) const
{
    return builders.find(path) != builders.end();
}

Object* Templates::Instantiate(std::string_view path, Object* parent) const
{
    // The map's std::less<> lets find compare a string_view without building a string.
    auto it = builders.find(path);
    if (it == builders.end())
    {
        Log::Error("No object template at '" + std::string(path) + "'");
        return nullptr;
    }
    return &it->second(world, parent);
}

std::vector<std::string> Templates::Paths() const
{
    std::vector<std::string> paths;
    // Map order, so the paths come out sorted.
    for (const auto& [path, builder] : builders)
        paths.push_back(path);
    return paths;
}

} // namespace engine
