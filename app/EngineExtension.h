#pragma once

#include <string>
#include <string_view>

namespace engine
{
class Camera;
class Component;
class Object;
} // namespace engine

namespace pelluvia
{

// Helpers over engine objects.
class EngineExtension final
{
public:
    EngineExtension() = delete;

    // The first direct child whose name equals searchString exactly; nullptr when none (or no
    // parent). Grandchildren are not searched.
    static engine::Object* GetChildByName(const engine::Object* parentObj, std::string_view searchString);
    // Destroys at the end of the frame; null is ignored.
    static void SmartDestroy(engine::Object* object);
    static void SmartDestroy(engine::Component* component);
    // Upper case by the rules of the app language: "tr" as tr-TR, "ro" as ro-RO, any other by
    // the current culture.
    static std::u16string ToUpperS(std::u16string_view text);
    // Area of the view at the near clip plane, scene units squared.
    static float GetCameraArea(const engine::Camera& camera);
};

} // namespace pelluvia
