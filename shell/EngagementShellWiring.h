#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Answers the first-run wizard's asks with the shell's screens and the social layer: the
// language step opens the language screen over the wizard, a confirmed age goes to the back-end
// account and the analytics user properties, the wizard's end (first-run or avatar step)
// reaches Main; the push helper on the root object answers the engagement flow's push asks; and the automatic
// test's run answers the wizard's open step. For as long as `owner` lives (at start-up the root object). Call
// once per owner.
class EngagementShellWiring final
{
public:
    EngagementShellWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
