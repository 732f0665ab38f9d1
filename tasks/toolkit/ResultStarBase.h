#pragma once

#include "app/PelluviaController.h"

namespace pelluvia
{

// The large result star of the new navigation style as an answer-stars row sees it: the lesson
// player builds it on request (TaskScreenEvents::resultStarRequested) and the row flies its
// stars into it. The star is a component of its own object, which it owns.
class ResultStarBase : public PelluviaController
{
public:
    // Clamps to 0..1 and tweens the fill there.
    virtual void SetFill(float value) = 0;
};

} // namespace pelluvia
