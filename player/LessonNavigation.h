#pragma once

#include "app/PelluviaController.h"

namespace pelluvia
{

// The task sequencing of the lesson scene. Only the query the encouragement choice reads is
// here; the navigation comes with the lesson-player work, which overrides it.
class LessonNavigation : public PelluviaController
{
public:
    // The next task is the last relevant one and is not a postroll, or is a postroll not
    // viewed yet. False until the navigation exists.
    virtual bool isNextPostrollLastAndNotViewed() const { return false; }
};

} // namespace pelluvia
