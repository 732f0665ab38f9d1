#pragma once

#include "engine/core/Signal.h"

namespace pelluvia
{

// Events of the languages' flag pictures for the screens above.
class LangFlagsEvents final
{
public:
    LangFlagsEvents() = delete;

    // The flag pictures of a new languages document finished downloading (each succeeded or
    // failed): an open language screen rebuilds its grid.
    static inline engine::Signal<> flagImagesArrived;
};

} // namespace pelluvia
