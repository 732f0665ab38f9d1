#pragma once

#include "app/PelluviaBehaviour.h"

#include <cstdint>

namespace pelluvia
{

// Reports a second pointer release on its object within delayMilliseconds of the first. Once
// per frame it casts a ray from the main camera through the pointer (all 3D hits up to 1000
// units) and counts releases of the real pointer (the engine's input, not InputS's
// simulation) while over an object of its object's name. The pair is timed out only while the
// pointer is over the object.
class DoubleClickHandler final : public PelluviaBehaviour
{
public:
    // Returns the double click and clears it.
    bool DoubleClicked();
    bool SingleClick() const { return singleClick; }

    int delayMilliseconds = 400;

    void Update() override;

private:
    bool singleClick = false;
    bool doubleClick = false;
    // Wall clock (UTC milliseconds) of the first release.
    std::int64_t timerForDoubleClick = 0;
};

} // namespace pelluvia
