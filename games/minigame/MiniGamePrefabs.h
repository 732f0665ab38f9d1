#pragma once

#include "engine/core/Math.h"

namespace engine
{
class Object;
class World;
} // namespace engine

namespace pelluvia::Korvel2d
{

class LevelAssets;

// The mini-game's object templates. "Prefabs/MainController": the controller, the follow
// camera with its HUD ("GameMenu") and joystick, and the speech bubble with its buttons. Its
// pictures come with the level: DressHud puts the level's pictures named "background",
// "hud_heart", "hud_star", "hud_slot", "hud_score", "hud_bubble", "hud_pick", "hud_yes",
// "hud_no", "hud_joystick" and "hud_jump" on the template's sprites.
class MiniGamePrefabs final
{
public:
    MiniGamePrefabs() = delete;

    // Depth of the game camera: it draws after the app's cameras.
    static constexpr float cameraDepth = 50.0f;
    // Local depths under the game camera (at world depth -50): the HUD and on-screen controls
    // in front of the level, the background behind it.
    static constexpr float hudDepth = 40.0f;
    static constexpr float backgroundDepth = 30.0f;
    // The background strip: at least as wide as a level, so its follow (FollowCamera) never
    // shows its ends, and as tall as the tallest view.
    static constexpr engine::Vec2 backgroundSize{160.0f, 44.0f};

    static engine::Object& BuildMainController(engine::World& world, engine::Object* parent);
    // The menu template "Prefabs/MainMenu", inactive until shown: the menu, its camera, the
    // background "mBgd", the maker's logo "PelluviaLogo" with its collider and the demo's
    // "Demo" with its falling "toy", drawn with the app's own pictures.
    static engine::Object& BuildMainMenu(engine::World& world, engine::Object* parent);
    static void DressHud(engine::Object& root, const LevelAssets& assets);
};

} // namespace pelluvia::Korvel2d
