#include "tasks/toolkit/BackgroundImageScript.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/tasks/BackgroundImage.h"
#include "content/tasks/Task.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace pelluvia
{

BackgroundImageScript& BackgroundImageScript::Instance()
{
    if (BackgroundImageScript* existing = instance.Get()) return *existing;
    return CreateGO();
}

BackgroundImageScript& BackgroundImageScript::CreateGO()
{
    engine::Object& object =
        engine::World::Current()->CreateObject("SharedBackgroundImage", PelluviaController::oObjects.Get());
    BackgroundImageScript& script = object.AddComponent<BackgroundImageScript>();
    instance = &script;
    return script;
}

bool BackgroundImageScript::IsInstance()
{
    return instance.Get() != nullptr;
}

engine::Object* BackgroundImageScript::isGameObject()
{
    BackgroundImageScript* script = instance.Get();
    return script ? &script->GetObject() : nullptr;
}

void BackgroundImageScript::DestroyGO()
{
    if (engine::Object* object = isGameObject()) object->GetWorld().Destroy(*object);
    instance = nullptr;
}

engine::Object* BackgroundImageScript::BackgroundQuad() const
{
    return bgSprObj.Get();
}

engine::Object* BackgroundImageScript::FillerStrip() const
{
    return overlayTrf.Get();
}

void BackgroundImageScript::Settled()
{
    bgTextureLoaded = true;
    AppRoot::HideLoadingIndicatorSimple();
}

void BackgroundImageScript::InitWithTask(const BackgroundImage& bgImage, engine::Vec3 taskObjPos,
                                         engine::Object* parentTrf, bool isNoBgImage)
{
    InitWithTask(&bgImage, taskObjPos, parentTrf, isNoBgImage);
}

void BackgroundImageScript::InitWithTask(const BackgroundImage* bgImage, engine::Vec3 taskObjPos,
                                         engine::Object* parentTrf, bool isNoBgImage)
{
    engine::Object& object = GetObject();
    if (!parentTrf) object.SetParent(PelluviaController::objectsTrf.Get(), false);
    object.SetLocalPosition({taskObjPos.x, taskObjPos.y, -0.4f});
    bgTextureLoaded = false;
    imagePath.clear();
    if (!bgImage)
    {
        // Nothing to load: callers waiting on the flag go on at once.
        Settled();
        return;
    }
    fit = bgImage->fit;
    anchor = bgImage->anchor;
    std::string path = bgImage->bgPath;
    if (path.empty() && !isNoBgImage && bgImage->task)
        if (const auto lesson = bgImage->task->syLesson.lock())
            path = !lesson->sharedBgImagePath.empty() ? lesson->sharedBgImagePath : lesson->imagePath;
    imagePath = path;
    if (path.empty())
    {
        Settled();
        return;
    }
    // A record is known by its address alone, which a later record may take over: only the
    // picture shown for it counts as its own.
    if (bgImageScrt == bgImage && bgTexturePath == path)
    {
        Settled();
        return;
    }
    bgImageScrt = bgImage;
    scaleHeight = bgImage->scaleHeight;
    if (fit.empty()) fit = "best";
    // The tasks of a lesson mostly share its picture: the one shown is laid out again rather
    // than read, decoded and, by the frame that first draws it, uploaded again (a screen-sized
    // picture costs milliseconds of that frame).
    if (bgTexture && bgTexturePath == path)
    {
        BackgroundTextureLoaded(bgTexture);
        return;
    }
    const engine::Handle<BackgroundImageScript> self = this;
    // A stored picture is read and decoded off the main thread: a screen-sized picture takes a
    // frame's time or more to decode, and the old picture shows until the new one is in. Reads
    // may end out of order: one overtaken by a later InitWithTask's picture is dropped.
    Storage::GetTexture(
        path,
        [self, path](std::shared_ptr<engine::Texture> texture)
        {
            BackgroundImageScript* script = self.Get();
            if (!script)
                engine::Log::Warning("Background image object has already been destroyed, doing nothing.");
            else if (script->imagePath == path)
                script->BackgroundTextureLoaded(std::move(texture));
        },
        false, false, 0, true);
}

void BackgroundImageScript::BackgroundTextureLoaded(std::shared_ptr<engine::Texture> tex)
{
    bgTexture = tex;
    bgTexturePath = tex ? imagePath : std::string();
    if (!tex)
    {
        Settled();
        return;
    }
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float tw = static_cast<float>(tex->Width());
    const float th = static_cast<float>(tex->Height());
    engine::Vec2 size;
    if (scaleHeight || fit == "width")
        size = {W + 1.0f, W / tw * th + 1.0f};
    else if (fit == "height")
        size = {H / th * tw + 1.0f, H + 1.0f};
    else if (fit == "stretch")
        size = {W + 1.0f, H + 1.0f};
    else if ((tw / th) / PelluviaController::safeAspect >= 1.0f)
        size = {H / th * tw + 1.0f, H + 1.0f};
    else
        size = {W + 1.0f, W / tw * th + 1.0f};

    if (engine::Object* old = bgSprObj.Get()) TaskUtils::DestroyTrf(old);
    if (engine::Object* old = overlayTrf.Get()) TaskUtils::DestroyTrf(old);
    engine::Object* quad = TaskUtils::CreateSpriteQuad(tex, size);
    if (!quad)
    {
        Settled();
        return;
    }
    auto& collider = quad->AddComponent<engine::BoxCollider>();
    collider.size = {size.x, size.y, 0.0f};
    const engine::Vec2 offset =
        scaleHeight ? engine::Vec2(0.0f) : TaskUtils::PositionFromAnchor(anchor, {W, H}, {size.x, size.y});
    quad->SetParent(&GetObject(), false);
    quad->SetName("background");
    quad->SetLocalPosition({offset.x, offset.y, 0.0f});
    bgSprObj = quad;

    if (size.y < H)
    {
        const float p = PelluviaController::padding;
        const int m = static_cast<int>(p * 0.25f);
        const engine::Color top = tex->GetPixel(m, static_cast<int>(th) - m);
        const float stripHeight = PelluviaController::ScreenHeightUnSafe / 2.0f -
                                  (size.y / 2.0f + offset.y + PelluviaController::objectsPosYoffset) +
                                  2.0f * static_cast<float>(m);
        engine::Object* strip =
            TaskUtils::CreateSpriteQuad(TaskUtils::CreateTexture2x2(top), {W + p, stripHeight});
        if (strip)
        {
            strip->SetName("bgdExTop");
            strip->SetParent(&GetObject(), false);
            strip->SetLocalPosition({0.0f, stripHeight / 2.0f + H / 2.0f, -0.2f});
            overlayTrf = strip;
        }
    }
    Settled();
    PelluviaController::UnloadHomeBackground();
}

} // namespace pelluvia
