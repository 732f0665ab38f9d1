#pragma once

#include "engine/core/FrameSystem.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Object;
class World;

// Object templates by resource path ("Prefabs/Common/AudioControl"): each is a builder
// function that creates the template's object tree under a parent. Registered by the app at
// start-up in one explicit list.
class Templates final : public FrameSystem
{
public:
    using Builder = std::function<Object&(World& world, Object* parent)>;

    explicit Templates(World& owner) : world(owner) {}

    void Register(std::string path, Builder builder);
    bool Has(std::string_view path) const;
    // The new object, or nullptr (logged as an error) when no template has that path.
    Object* Instantiate(std::string_view path, Object* parent = nullptr) const;
    std::vector<std::string> Paths() const;

private:
    World& world;
    std::map<std::string, Builder, std::less<>> builders;
};

} // namespace engine
