#pragma once

#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"

#include <memory>
#include <string>

namespace test
{

// A 64 x 64 page "page" with a 20 x 10 region "bar" and a 16 x 16 region "square".
inline std::shared_ptr<const engine::Atlas> SmallAtlas()
{
    auto texture = engine::Texture::Solid(64, 64, {1.0f, 1.0f, 1.0f, 1.0f});
    texture->name = "page";
    return engine::Atlas::Read(
        "page.png\nsize: 64,64\nfilter: Linear,Linear\nbar\n  rotate: false\n  xy: 0, 0\n"
        "  size: 20, 10\nsquare\n  xy: 20, 0\n  size: 16, 16\n",
        {texture});
}

// A skeleton document from its parts (each a JSON value).
inline std::string Document(const std::string& bones, const std::string& slots = "[]",
                            const std::string& skins = "{}", const std::string& animations = "{}",
                            const std::string& events = "{}")
{
    return R"({"skeleton":{"width":100,"height":100},"bones":)" + bones + R"(,"slots":)" + slots +
           R"(,"skins":)" + skins + R"(,"events":)" + events + R"(,"animations":)" + animations + "}";
}

inline std::shared_ptr<const engine::SkeletonData> ReadDocument(const std::string& json, float scale = 1.0f,
                                                                std::string* error = nullptr)
{
    return engine::SkeletonJson::Read(json, SmallAtlas(), scale, error);
}

// A test name made of the letters and digits of a case's description.
inline std::string CaseName(const char* description)
{
    std::string name;
    bool upper = true;
    for (const char* c = description; *c; ++c)
    {
        const bool alnum = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!alnum)
        {
            upper = true;
            continue;
        }
        name += upper && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        upper = false;
    }
    return name;
}

} // namespace test
