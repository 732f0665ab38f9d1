#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class BackgroundImage;

// The one shared background picture behind the tasks of a lesson: the task's picture (or the
// lesson's shared one) fitted to the safe screen by the record's fit ("best", "width",
// "height", "stretch"; empty reads "best") and compass anchor, with a filler strip in the
// picture's top-left colour above a picture shorter than the screen. One object
// "SharedBackgroundImage" under the objects root owns the picture quad "background" and the
// strip "bgdExTop". isBgTextureLoaded is false while a picture is on its way and true once the
// background is settled (also when there is no picture or it fails to load). Main thread only.
class BackgroundImageScript final : public PelluviaBehaviour
{
public:
    // Created on first use (needs a world).
    static BackgroundImageScript& Instance();
    static bool IsInstance();
    static BackgroundImageScript& CreateGO();
    // The background's object, or nullptr when there is none.
    static engine::Object* isGameObject();
    static void DestroyGO();

    // Places the background at the task object's position (under parentTrf, or the objects
    // root when null) and shows the record's picture, or, unless isNoBgImage, the lesson's
    // shared picture (else its picture). A null record settles the background at once. The
    // same record with the same path keeps the picture shown; another record of the path whose
    // picture is shown lays that picture out anew for its fit and anchor and settles at once,
    // without reading the file again.
    void InitWithTask(const BackgroundImage* bgImage, engine::Vec3 taskObjPos,
                      engine::Object* parentTrf = nullptr, bool isNoBgImage = false);
    void InitWithTask(const BackgroundImage& bgImage, engine::Vec3 taskObjPos, engine::Object* parentTrf,
                      bool isNoBgImage);
    // The picture's arrival (none when it could not be loaded).
    void BackgroundTextureLoaded(std::shared_ptr<engine::Texture> tex);

    bool isBgTextureLoaded() const { return bgTextureLoaded; }
    const std::shared_ptr<engine::Texture>& BgTexture() const { return bgTexture; }
    engine::Object* BackgroundQuad() const;
    engine::Object* FillerStrip() const;

    // The picture last chosen, fit and anchor (as the task gave them).
    std::string imagePath;
    std::string fit;
    std::string anchor;

private:
    static inline engine::Handle<BackgroundImageScript> instance;

    // The record shown or loading; compared by identity only, never read after InitWithTask.
    const BackgroundImage* bgImageScrt = nullptr;
    bool scaleHeight = false;
    std::shared_ptr<engine::Texture> bgTexture;
    // The path bgTexture was loaded for; empty without one.
    std::string bgTexturePath;
    bool bgTextureLoaded = false;
    engine::Handle<engine::Object> bgSprObj;
    engine::Handle<engine::Object> overlayTrf;

    void Settled();
};

} // namespace pelluvia
