#pragma once

#include "app/PelluviaController.h"

namespace pelluvia
{

// The companion of one answer label of the drop view: whether the drop target (a 2D trigger
// area on an object whose name contains "imagePlaceholder") overlaps the label. The flag
// follows the engine's trigger contacts, which are reported once per fixed step, so it reads
// the overlap of the last fixed step.
class DropScript final : public PelluviaController
{
public:
    bool isStay = false;

    void OnTriggerStay(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

private:
    static bool IsTarget(const engine::Component& other);
};

} // namespace pelluvia
