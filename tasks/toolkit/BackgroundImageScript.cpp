#include "tasks/toolkit/BackgroundImageScript.h"

#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/tasks/BackgroundImage.h"
#include "content/tasks/Task.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{

BackgroundImageScript& BackgroundImageScript::Instance()
{
    if (BackgroundImageScript* existing = instance.Get()) return *existing;
    engine::Object& object =
        engine::World::Current()->CreateObject("BackgroundImage", PelluviaController::objectsTrf.Get());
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

void BackgroundImageScript::InitWithTask(const BackgroundImage& bgImage, engine::Vec3 taskObjPos,
                                         engine::Object* parentTrf, bool isNoBgImage)
{
    engine::Object& object = GetObject();
    object.SetParent(parentTrf ? parentTrf : PelluviaController::objectsTrf.Get(), false);
    object.SetLocalPosition(taskObjPos);
    fit = bgImage.fit;
    anchor = bgImage.anchor;
    imagePath.clear();
    if (isNoBgImage) return;
    imagePath = bgImage.bgPath;
    if (imagePath.empty() && bgImage.task)
        if (const auto lesson = bgImage.task->syLesson.lock()) imagePath = lesson->sharedBgImagePath;
}

} // namespace pelluvia
