#pragma once

#include <string>

namespace engine
{
class Object;
}

namespace pelluvia
{

// The boy (Bodo) or girl (Lirra) of the reward screens, glad or sad: the app's animated
// skeleton of that character playing its mood in a loop, about 0.85 x `side` scene units
// tall, standing in the `side` x `side` box that the still picture would take; that still
// picture of the default collection ("RewardCharacter") when the skeleton cannot be built.
// The returned object, named `name` and made under `parent`, is placed like the picture:
// its origin is the box's lower centre when `middleAnchored` is false, else its centre.
// Null when neither can be made.
class RewardCharacter final
{
public:
    RewardCharacter() = delete;

    static engine::Object* Create(engine::Object& parent, const std::string& name, bool isGirl, bool glad,
                                  float side, bool middleAnchored);
};

} // namespace pelluvia
