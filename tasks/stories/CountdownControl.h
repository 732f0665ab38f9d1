#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string_view>

namespace engine
{
class Material;
}

namespace pelluvia
{

class IPelText;

// The developer countdown before a story's camera: a number inside a ring that fills once a
// second. The owner advances it (CoundownUpdate) and destroys its object when done. Scene
// units; the view lies in the child "prefCountDown" (ring "overlay" and number "titleText"),
// scaled 1.8. Main thread only.
class CountdownControl final : public engine::Component
{
public:
    // Side of the ring before the template's 1.8 scale.
    static constexpr float ringSide = 100.0f;

    // An object `name` under parentTrf showing timeCount in an empty ring; null without a parent.
    static CountdownControl* CreateObj(std::string_view name, engine::Object* parentTrf, int timeCount);

    // A full ring starts again empty with the number one lower; then the fill grows by
    // timeStep (clamped to 1).
    void CoundownUpdate(float timeStep);

    int TimeCount() const { return _timeCount; }
    float FillAmount() const { return fill; }

private:
    void CreatePrefab(int timeCount);
    void SetFill(float value);

    IPelText* titleText = nullptr;
    std::shared_ptr<engine::Material> overlayImage;
    int _timeCount = 0;
    float fill = 0.0f;
};

} // namespace pelluvia
