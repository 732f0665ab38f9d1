/*
 * Fills the template registry with builders, each of which creates an object or small object tree
 * and returns its root. The frame's own builders are lambdas here, while widgets, home icons and
 * shell screens bring theirs through their own functions. Progress bars and the background draw
 * with one shared white sprite and get their look from size and tint. Both progress bar paths lead
 * to the same helper, which a flag switches between a framed and a simple look.
 */
#include "shell/AppTemplates.h"

#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/TaskBehaviour.h"
#include "home/LessonIconController.h"
#include "shell/ShellScreens.h"
#include "tasks/framework/TaskErrorScript.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/SimpleTimer.h"
#include "ui/text/TextTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"

#include <memory>
#include <string>

namespace pelluvia
{
namespace
{
std::shared_ptr<engine::Sprite> WhiteSprite()
{
    // Created on the first call and then shared by all users, so a colour belongs on the component
    // and never on this sprite or its texture.
    static const auto sprite =
        engine::Sprite::Create(engine::Texture::Solid(2, 2, engine::Color{}), {0.5f, 0.5f}, 1.0f);
    return sprite;
}

// Returns the new component so that the caller can go on to tint it, as the highlight of the
// simple bar does.
engine::SlicedSprite& AddSliced(engine::Object& object, engine::Vec2 dimensions, engine::Anchor anchor)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    sprite.SetSprite(WhiteSprite());
    sprite.dimensions = dimensions;
    sprite.anchor = anchor;
    return sprite;
}

// Builds a track, a fill, an optional highlight and a mask that hides part of them. No positions
// are set here, so a user that needs offsets applies them to the returned tree.
engine::Object& ProgressBar(engine::World& world, engine::Object* parent, bool simple)
{
    engine::Object& root =
        world.CreateObject(simple ? "ProgressIndicatorSimple" : "ProgressIndicator", parent);
    AddSliced(root, {100.0f, 10.0f}, engine::Anchor::MiddleCenter);
    engine::Object& fill = world.CreateObject("Indicator", &root);
    // Anchored on its left, the fill keeps that edge in place when its width changes. In the
    // framed bar it is 8 high on a track of 10, which leaves 1 unit of track above and below; in
    // the simple bar it covers the full height.
    AddSliced(fill, {100.0f, simple ? 10.0f : 8.0f}, engine::Anchor::MiddleLeft);
    if (simple)
    {
        engine::Object& highlight = world.CreateObject("IndicatorHighlight", &root);
        // A thin white strip at 35 % opacity, so the fill's colour still shows through it.
        AddSliced(highlight, {100.0f, 2.0f}, engine::Anchor::MiddleLeft).color = {1.0f, 1.0f, 1.0f, 0.35f};
    }
    engine::Object& mask = world.CreateObject("IndicatorMask", &root);
    auto& depthMask = mask.AddComponent<engine::DepthMask>();
    // The hidden part runs leftwards from the mask's origin; its surface lies in front of the
    // fill (z -1) and the highlight (z -2) relative to the mask (z -0.5).
    depthMask.anchor = engine::Anchor::MiddleRight;
    // Measured from the mask at z -0.5, a depth of 2 puts the surface at -2.5, in front of the
    // highlight at -2. A depth of 1 would reach only -1.5 and hide the fill but not the highlight.
    depthMask.depth = 2.0f;
    return root;
}
} // namespace

void AppTemplates::Register(engine::Templates& templates)
{
    templates.Register("Prefabs/Common/AudioControl",
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& object = world.CreateObject("AudioControl", parent);
                           // The source below is built with this same object, so the component and
                           // its source share one owner in the scene.
                           auto& sound = object.AddComponent<AudioSoundControl>();
                           // Its own source, for the effects it plays as its current clip.
                           sound.SetAudioSource(
                               std::make_shared<StreamingAudioSourceInterop>("", object, false));
                           return object;
                       });
    templates.Register("Prefabs/Common/Background",
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& object = world.CreateObject("Background", parent);
                           auto& sprite = object.AddComponent<engine::SpriteRenderer>();
                           sprite.drawMode = engine::SpriteDrawMode::Sliced;
                           sprite.SetSprite(WhiteSprite());
                           // Tints the white sprite to a light blue, about 54, 167, 223 in 8-bit
                           // channels.
                           sprite.color = {0.212f, 0.655f, 0.875f, 1.0f};
                           return object;
                       });
    // A bare container: the builder adds no components and leaves its content to whoever creates
    // it.
    templates.Register("Prefabs/Common/Objects",
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       { return world.CreateObject("Objects", parent); });
    templates.Register("Prefabs/Common/ProgressIndicator",
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       { return ProgressBar(world, parent, false); });
    templates.Register("Prefabs/Common/ProgressIndicatorSimple",
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       { return ProgressBar(world, parent, true); });
    TextTemplates::Register(templates);
    BubbleUI_Script::RegisterTemplate(templates);
    // The static function already has the builder's signature, so it is registered directly,
    // without a lambda around it.
    templates.Register("Prefabs/Common/Button", &ButtonS_UI::BuildTemplate);
    templates.Register("Prefabs/Common/prefSimpleTimer", &SimpleTimer::BuildTemplate);
    // Registers two paths from one body. The flag is captured by value because the builder can run
    // long after the loop variable is gone; a reference would dangle.
    for (const bool isPanel : {false, true})
        templates.Register(isPanel ? "Prefabs/Common/MessagePanel" : "Prefabs/Common/MessageBox",
                           [isPanel](engine::World& world, engine::Object* parent) -> engine::Object&
                           {
                               // BuildTemplate takes no parent, unlike the other builders, so the
                               // finished object is attached afterwards. With a null parent it
                               // stays where BuildTemplate left it.
                               engine::Object& object = MessageBox::BuildTemplate(world, isPanel);
                               if (parent) object.SetParent(parent, false);
                               return object;
                           });
    // The screen of every task that could not be read or whose type has no screen.
    templates.Register(std::string(TaskBehaviour::errorTemplatePath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           // Holds just the script, which is left to provide whatever the error
                           // screen shows.
                           engine::Object& object = world.CreateObject("TaskError", parent);
                           object.AddComponent<TaskErrorScript>();
                           return object;
                       });
    // The last two calls add paths of their own that are not listed in this function.
    LessonIconController::RegisterTemplates(templates);
    ShellScreens::RegisterTemplates(templates);
}

} // namespace pelluvia
