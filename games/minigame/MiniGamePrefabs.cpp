/*
 * Builds the mini-game's two object trees in code and later gives the controller's HUD its
 * pictures. The controller's sprites start without pictures; DressHud finds them by object name
 * once a level's assets are there, so a name changed in BuildMainController must change in
 * DressHud's table too. The menu needs no such second step, as its pictures are loaded while it is
 * built. DressHud sizes the sprites by the unitsPerTarget in MCtrl's shared state, which therefore
 * has to hold the level's scale before the call.
 */
#include "games/minigame/MiniGamePrefabs.h"

#include "games/minigame/BubbleText.h"
#include "games/minigame/FollowCamera.h"
#include "games/minigame/HealthHandler.h"
#include "games/minigame/MainMenu.h"
#include "games/minigame/LevelBuilder.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MobileJoystick.h"
#include "games/minigame/ScoreHandler.h"
#include "storage/Storage.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ClippedSprite.h"
#include "engine/render/SpriteRenderer.h"

#include <utility>

namespace pelluvia::Korvel2d
{

namespace
{

engine::Object& Child(engine::World& world, engine::Object& parent, const char* name, engine::Vec3 at)
{
    engine::Object& o = world.CreateObject(name, &parent);
    o.SetLocalPosition(at);
    return o;
}

// The collider depends on the width alone: the default size of zero gives a sprite without one,
// and {3, 3} gives a box of 3 by 3 by 1.
engine::Object& SpriteChild(engine::World& world, engine::Object& parent, const char* name, engine::Vec3 at,
                            engine::Vec2 boxSize = engine::Vec2(0.0f))
{
    engine::Object& o = Child(world, parent, name, at);
    o.AddComponent<engine::SpriteRenderer>();
    if (boxSize.x > 0.0f) o.AddComponent<engine::BoxCollider>().size = {boxSize.x, boxSize.y, 1.0f};
    return o;
}

} // namespace

engine::Object& MiniGamePrefabs::BuildMainController(engine::World& world, engine::Object* parent)
{
    engine::Object& top = world.CreateObject("MainControllerPrefab", parent);
    engine::Object& controller = Child(world, top, "MainController", engine::Vec3(0.0f));
    controller.AddComponent<MainController>();

    engine::Object& cameraObj = Child(world, top, "GameCamera", {0.0f, 0.0f, -50.0f});
    auto& camera = cameraObj.AddComponent<engine::Camera>();
    camera.orthographicSize = 13.0f;
    camera.depth = cameraDepth;
    camera.backgroundColor = {0.62f, 0.83f, 0.96f, 1.0f};
    camera.farClip = 2000.0f;
    // The camera stands at depth -50 and the level at 0: the HUD lies between them, the
    // background far behind the level.
    engine::Object& menu = Child(world, cameraObj, "GameMenu", {0.0f, 0.0f, hudDepth});
    // Counted from the template's own depth, the menu lies at -50 + 40 = -10 and the background at
    // -10 + 30 = 20, behind the level at 0.
    engine::Object& back = SpriteChild(world, menu, "BackGrd", {0.0f, 0.0f, backgroundDepth},
                                       {backgroundSize.x, backgroundSize.y});
    // In sliced mode the size set here decides how large the picture is drawn, whatever the pixel
    // size of the picture a level brings.
    back.GetComponent<engine::SpriteRenderer>()->drawMode = engine::SpriteDrawMode::Sliced;
    back.GetComponent<engine::SpriteRenderer>()->size = backgroundSize;
    SpriteChild(world, menu, "SkyStar", {0.0f, 0.0f, 1.0f});
    // The drawn size below equals this box, so the area that reacts is the area that is seen.
    // Change both together.
    engine::Object& slot = SpriteChild(world, menu, "Inventory", {0.0f, 0.0f, -1.0f}, {3.0f, 3.0f});
    slot.GetComponent<engine::SpriteRenderer>()->drawMode = engine::SpriteDrawMode::Sliced;
    slot.GetComponent<engine::SpriteRenderer>()->size = {3.0f, 3.0f};
    // The panels hang from their position: their pictures and colliders lie below it, and the
    // heart panel's left of it too, so that it fits at the right edge of a portrait screen.
    engine::Object& score = SpriteChild(world, menu, "ScorePanel", {0.0f, 0.0f, -1.0f}, {4.0f, 2.0f});
    // A box 2 high centred at -1 covers local heights 0 to -2, in line with the upper-edge pivot
    // DressHud gives this panel's picture.
    score.GetComponent<engine::BoxCollider>()->center = {0.0f, -1.0f, 0.0f};
    score.AddComponent<ScoreHandler>();
    // Made with Child and not SpriteChild because this panel draws through a ClippedSprite; a
    // SpriteRenderer would be a second, unused picture on it.
    engine::Object& heart = Child(world, menu, "HeartPanel", {0.0f, 0.0f, -1.0f});
    auto& heartBox = heart.AddComponent<engine::BoxCollider>();
    heartBox.size = {4.0f, 2.0f, 1.0f};
    heartBox.center = {HealthHandler::heartPanelShift, -1.0f, 0.0f};
    heart.AddComponent<engine::ClippedSprite>();
    heart.AddComponent<HealthHandler>();

    engine::Object& controls = Child(world, cameraObj, "Controls", {0.0f, 0.0f, hudDepth});
    SpriteChild(world, controls, "Joystick", engine::Vec3(0.0f));
    SpriteChild(world, controls, "JumpButton", engine::Vec3(0.0f));
    // Added after the two visuals, since MobileJoystick looks them up by name among this object's
    // children when it wakes.
    controls.AddComponent<MobileJoystick>();
    cameraObj.AddComponent<FollowCamera>();

    // A child of the template and not of the camera, so it stays in the level while the view
    // moves. Its depth of -5 puts it in front of the level at 0 and behind the HUD at -10.
    engine::Object& bubble = Child(world, top, "Bubble", {0.0f, 0.0f, -5.0f});
    auto& bubbleSprite = bubble.AddComponent<engine::SpriteRenderer>();
    bubbleSprite.drawMode = engine::SpriteDrawMode::Sliced;
    engine::Object& buttons = Child(world, bubble, "YesNoBtns", engine::Vec3(0.0f));
    // This button's box spans -1.25 to 1.25 and overlaps both of the next two. Those leave a gap
    // of 0.7 between them, from -0.35 to 0.35.
    SpriteChild(world, buttons, "btnPic", {0.0f, 0.0f, -1.0f}, {2.5f, 2.5f});
    SpriteChild(world, buttons, "btnYes", {-1.6f, 0.0f, -1.0f}, {2.5f, 2.5f});
    SpriteChild(world, buttons, "btnNo", {1.6f, 0.0f, -1.0f}, {2.5f, 2.5f});
    bubble.AddComponent<BubbleText>();
    return top;
}

engine::Object& MiniGamePrefabs::BuildMainMenu(engine::World& world, engine::Object* parent)
{
    engine::Object& top = world.CreateObject("MainMenu", parent);
    // Set before the first component is added, so the whole tree is put together while it is
    // inactive.
    top.SetActive(false);
    top.AddComponent<MainMenu>();
    engine::Object& cameraObj = Child(world, top, "MenuCamera", {0.0f, 0.0f, -50.0f});
    auto& camera = cameraObj.AddComponent<engine::Camera>();
    camera.orthographicSize = 13.0f;
    // One above the game camera, 51 against 50, so the menu is drawn over a running game.
    camera.depth = cameraDepth + 1.0f;
    // The background is 60 units from this camera, from -50 to 10, and so lies well within the far
    // plane.
    camera.farClip = 200.0f;
    // The loading screen's view masks let the clear colour through: the background's cream.
    camera.backgroundColor = {1.0f, 0.965f, 0.898f, 1.0f};
    const auto picture = [&world](engine::Object& o, const char* path, engine::Vec2 size)
    {
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        // Without the texture the object keeps an empty sprite, and the menu is still built.
        if (auto texture = Storage::GetTextureFromPath(path))
        {
            // The height alone sets the scale: a texture 200 pixels high asked to be 5 units high
            // gets 40 pixels per unit. The width then follows from the picture's own proportions,
            // not from size.x.
            const float ppu = static_cast<float>(texture->Height()) / size.y;
            sprite.SetSprite(engine::Sprite::Create(texture, {0.5f, 0.5f}, ppu));
        }
        (void)world;
        return &sprite;
    };
    engine::Object& back = Child(world, top, "mBgd", {0.0f, 0.0f, 10.0f});
    picture(back, "Textures/fon", {46.0f, 26.0f});
    engine::Object& logo = Child(world, top, "PelluviaLogo", {0.0f, 0.0f, -1.0f});
    picture(logo, "Textures/star", {5.0f, 5.0f});
    logo.AddComponent<engine::BoxCollider>().size = {5.0f, 5.0f, 1.0f};
    engine::Object& demo = Child(world, top, "Demo", {0.0f, 0.0f, 5.0f});
    engine::Object& toy = Child(world, demo, "toy", engine::Vec3(0.0f));
    picture(toy, "Textures/diamond_100", {2.0f, 2.0f});
    return top;
}

// Works on any tree that holds these names. An object or picture that is missing is skipped, and
// its sprite keeps what it had.
void MiniGamePrefabs::DressHud(engine::Object& root, const LevelAssets& assets)
{
    static const std::pair<const char*, const char*> pictures[] = {
        {"BackGrd", "background"},   {"SkyStar", "hud_star"},  {"Inventory", "hud_slot"},
        {"ScorePanel", "hud_score"}, {"Bubble", "hud_bubble"}, {"btnPic", "hud_pick"},
        {"btnYes", "hud_yes"},       {"btnNo", "hud_no"},      {"Joystick", "hud_joystick"},
        {"JumpButton", "hud_jump"}};
    for (const auto& [objectName, pictureName] : pictures)
    {
        engine::Object* o = root.FindDeep(objectName);
        const auto it = assets.textures.find(pictureName);
        if (!o || it == assets.textures.end()) continue;
        auto* sprite = o->GetComponent<engine::SpriteRenderer>();
        if (!sprite) continue;
        const auto& texture = it->second;
        // A string_view, so that the comparisons below compare the text; two const char pointers
        // would compare addresses.
        const std::string_view name(objectName);
        // The background is stretched whole; the panels and bubble are 9-sliced.
        const float border = name == "BackGrd" ? 0.0f : static_cast<float>(texture->Width()) / 3.0f;
        // The bubble stands on its lower edge, the score panel hangs from the top of the screen.
        const engine::Vec2 pivot = name == "Bubble"       ? engine::Vec2(0.5f, 0.0f)
                                   : name == "ScorePanel" ? engine::Vec2(0.5f, 1.0f)
                                                          : engine::Vec2(0.5f);
        // Pixels per unit is the inverse of unitsPerTarget, so 0.02 gives 50; the value must not
        // be zero. The border, a third of the texture's width, goes on all four sides: 96 pixels
        // wide gives 32 each.
        sprite->SetSprite(std::make_shared<engine::Sprite>(
            texture,
            engine::Rect{0.0f, 0.0f, static_cast<float>(texture->Width()),
                         static_cast<float>(texture->Height())},
            pivot, 1.0f / MCtrl::state.unitsPerTarget, engine::Vec4(border)));
    }
    // The loop above looks for a SpriteRenderer, so the heart panel is handled apart. Its pivot
    // {1, 1} puts the upper right corner of the picture at the panel's position.
    if (engine::Object* heart = root.FindDeep("HeartPanel"))
        if (auto* clipped = heart->GetComponent<engine::ClippedSprite>())
            if (const auto it = assets.textures.find("hud_heart"); it != assets.textures.end())
                clipped->SetSprite(
                    engine::Sprite::Create(it->second, {1.0f, 1.0f}, 1.0f / MCtrl::state.unitsPerTarget));
}

} // namespace pelluvia::Korvel2d
