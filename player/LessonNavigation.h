#pragma once

#include "app/PelluviaBehaviour.h"

namespace pelluvia
{

// Stand-in: the lesson scene's task sequencing, for later work; a derived navigation overrides
// the query the encouragement choice reads.
class LessonNavigation : public PelluviaBehaviour
{
public:
    // The next task is the last relevant one and is not a postroll, or is a postroll not
    // viewed yet. False here.
    virtual bool isNextPostrollLastAndNotViewed() const { return false; }
};

} // namespace pelluvia
