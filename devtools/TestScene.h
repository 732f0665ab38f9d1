#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

// Marks an empty developer test scene: logs "Test scene loaded." on its first frame. Test
// scenes are engine data that no screen of the app reaches; they exist only in developer
// builds.
class TestScene final : public engine::Component
{
public:
    void Start() override;
};

} // namespace pelluvia
