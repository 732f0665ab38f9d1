#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>

namespace engine
{
class Object;
}

namespace pelluvia
{

class BackgroundImage;

// The shared task background, one object under the objects root. Only the placement and the
// picture choice are here so far; loading and fitting the picture come with the task-toolkit
// work.
class BackgroundImageScript final : public PelluviaController
{
public:
    // Created on first use (needs a world).
    static BackgroundImageScript& Instance();
    static bool IsInstance();
    // The background's object, or nullptr when there is none.
    static engine::Object* isGameObject();
    static void DestroyGO();

    // Places the background at the task object's position (under parentTrf, or the objects
    // root when null) and takes the task's picture (the lesson's shared one when the task
    // has none), unless isNoBgImage.
    void InitWithTask(const BackgroundImage& bgImage, engine::Vec3 taskObjPos, engine::Object* parentTrf,
                      bool isNoBgImage);

    // The picture last chosen, fit and anchor (as the task gave them).
    std::string imagePath;
    std::string fit;
    std::string anchor;

private:
    static inline engine::Handle<BackgroundImageScript> instance;
};

} // namespace pelluvia
