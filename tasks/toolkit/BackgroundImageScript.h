#pragma once

#include "app/PelluviaBehaviour.h"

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

// Stand-in: holds the shared task background's placement and picture choice for later work.
// One object under the objects root; it does not load or draw the picture.
class BackgroundImageScript final : public PelluviaBehaviour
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
