/*
 * Exercises the level objects that walk, talk, get carried, get thrown, unlock each other or are
 * collected. The Friend helper makes an object from settings and starts its controller; the tests
 * then call the trigger handlers directly with a collider, in place of real contacts, and step
 * frames where time matters. Controllers, player and inventory share state: the player's settings
 * hold the carried key and the id of the touched friend, Inventory holds the carried controller,
 * and MCtrl::state links the scene together. Frames run at 60 per second, which is what the step
 * counts rely on.
 */
#include "games/minigame/FriendsCharacterController.h"

#include "games/minigame/CharacterSettings.h"
#include "games/minigame/HealthHandler.h"
#include "games/minigame/Inventory.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/ScoreHandler.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using pelluvia::Korvel2d::CharacterSettings;
using pelluvia::Korvel2d::FriendsCharacterController;
using pelluvia::Korvel2d::MCtrl;

// A level's "Friends" with objects placed by hand and the player, whose trigger collider sits
// on a child of its object; nothing under the objects, so only what a test does moves them.
class FriendsCharacterControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetAppState();
        world.GetOrAddSystem<engine::Physics>();
        MCtrl::state.FriendsTrf = friends;
        MCtrl::state.inventoryTrf = world.CreateObject("Inventory");
        engine::Object& playerObject = world.CreateObject("AnimatedPlayer");
        player = &playerObject.AddComponent<CharacterSettings>();
        // A throw takes its direction from this sprite's flipX: true sends the object right, false
        // left.
        playerSprite = &playerObject.AddComponent<engine::SpriteRenderer>();
        MCtrl::state.playerChSet = *player;
        engine::Object& collider = world.CreateObject("PlayerCollider", &playerObject);
        // The tag goes on the child, because its collider is the one handed to the trigger
        // handlers.
        collider.SetTag("Player");
        playerCollider = &collider.AddComponent<engine::BoxCollider>();
    }
    void TearDown() override { test::ResetAppState(); }

    // An object tagged "Friend" whose settings `set` fills in before its controller starts.
    FriendsCharacterController& Friend(const char* name, const std::function<void(CharacterSettings&)>& set)
    {
        engine::Object& o = world.CreateObject(name, &friends);
        o.SetTag("Friend");
        set(o.AddComponent<CharacterSettings>());
        o.AddComponent<engine::BoxCollider>();
        auto& controller = o.AddComponent<FriendsCharacterController>();
        // Both fields have to be set before Created(), so that the controller starts with them.
        // Layer 10 is the solid one that the tests look for on locked friends.
        controller.backgroundLayer = 10;
        // There is no ground in this scene, so gravity would add a fall to the movement being
        // measured.
        controller.isGravity = false;
        // Started by hand so that the layer and walking speed can be read straight away, without
        // stepping a frame.
        controller.Created();
        return controller;
    }
    // Follows the controller's handle directly, so call it only while the friend's object exists.
    static CharacterSettings& SettingsOf(FriendsCharacterController& c) { return *c.thisChSet.Get(); }

    // The order of these members matters: world refers into driver, and friends is created in
    // world.
    test::FrameDriver driver;
    engine::World& world = driver.world;
    engine::Object& friends = world.CreateObject("Friends");
    CharacterSettings* player = nullptr;
    engine::SpriteRenderer* playerSprite = nullptr;
    engine::BoxCollider* playerCollider = nullptr;
};

// A locked friend walking right stops on the player's touch, stands solid, and walks back the
// way it came (left) once the player leaves.
TEST_F(FriendsCharacterControllerTest, ALockedFriendStopsAndWalksBackWhenThePlayerLeaves)
{
    FriendsCharacterController& lamb = Friend("Lamb",
                                              [&](CharacterSettings& c)
                                              {
                                                  c.isLocked = true;
                                                  c.Text = "Нужен ключ";
                                              });
    EXPECT_EQ(lamb.GetObject().Layer(), 10) << "a locked friend is solid";
    // The walk must start to the right, otherwise the leftward speed at the end would not prove a
    // turn.
    ASSERT_GT(lamb.Velocity().x, 0.0f);

    lamb.OnTriggerEnter(*playerCollider);
    EXPECT_EQ(lamb.Velocity().x, 0.0f);
    // The player remembers whom it touches by instance id, and -1 stands for nobody.
    EXPECT_EQ(player->enterInstanceId, lamb.GetObject().GetInstanceID());
    // Half a second without an exit event, to show that the stop is not a momentary one.
    driver.Steps(30);
    EXPECT_EQ(lamb.Velocity().x, 0.0f) << "it stands while the player stays";

    lamb.OnTriggerExit(*playerCollider);
    EXPECT_EQ(player->enterInstanceId, -1);
    // Full walking speed with the sign reversed, not a slow start.
    EXPECT_FLOAT_EQ(lamb.Velocity().x, -lamb.movement.walkSpeed);
}

// A thrown object moves only at its throw speed, which decays by 1 per second, and walks on
// in the throw's direction once it lands.
TEST_F(FriendsCharacterControllerTest, AThrownObjectSlowsAndWalksOnAfterLanding)
{
    FriendsCharacterController& key = Friend("Key",
                                             [&](CharacterSettings& c)
                                             {
                                                 c.isKey = true;
                                                 c.Text = "Ключ";
                                             });
    // Picking up pauses the object, moves it under the inventory and records it in the player's
    // key slot.
    key.PickUpToInventory();
    EXPECT_TRUE(key.Pause());
    EXPECT_EQ(player->key.Get(), &key.GetObject());
    EXPECT_EQ(key.GetObject().Parent(), MCtrl::state.inventoryTrf.Get());

    playerSprite->flipX = true; // facing right
    // Away from the origin, so that the release point checked below can only come from the player.
    player->GetObject().SetLocalPosition({5.0f, 1.0f, 0.0f});
    key.Throw(3.0f);
    EXPECT_FALSE(key.Pause());
    EXPECT_EQ(key.GetObject().Parent(), &friends);
    // It leaves from the player's x and y, at z -0.25.
    EXPECT_EQ(key.GetObject().LocalPosition(), engine::Vec3(5.0f, 1.0f, -0.25f));
    // Both records of the carried object, the player's key and the inventory's controller, have to
    // be emptied by a throw.
    EXPECT_FALSE(player->key.Get());
    EXPECT_FALSE(pelluvia::Korvel2d::Inventory::currentObjScrt.Get());
    EXPECT_TRUE(key.wasThrow);

    driver.Steps(60);
    // After 60 steps, or 1 s, the speed has gone from 3 to 2. The tolerance of 0.02 leaves room
    // for one step's decay, 1/60 or about 0.017.
    EXPECT_NEAR(key.throwVelocity, 2.0f, 0.02f);
    EXPECT_NEAR(key.Velocity().x, key.throwVelocity, 1e-4f) << "no walking while thrown";
    // The average speed over that second is 2.5, so the object travels about 2.5 units, to roughly
    // x = 7.5.
    EXPECT_GT(key.GetObject().LocalPosition().x, 5.0f + 2.0f);

    // Nothing lies below the object, so the landing is set by hand and handled in the next step.
    key.grounded = true;
    driver.Step();
    EXPECT_FALSE(key.wasThrow);
    EXPECT_EQ(key.throwVelocity, 0.0f);
    // About 2 of the rightward throw was left at landing, so the walk continues with a positive
    // sign.
    EXPECT_FLOAT_EQ(key.Velocity().x, key.movement.walkSpeed);
}

// A throw that has run out before the object lands counts as a throw to the right.
TEST_F(FriendsCharacterControllerTest, AnObjectLandingAfterItsThrowRanOutWalksRight)
{
    FriendsCharacterController& key = Friend("Key",
                                             [](CharacterSettings& c)
                                             {
                                                 c.isKey = true;
                                                 c.Text = "Ключ";
                                             });
    playerSprite->flipX = false; // facing left
    // Throw works without a pick-up first; facing left turns the given 3 into -3.
    key.Throw(3.0f);
    EXPECT_FLOAT_EQ(key.throwVelocity, -3.0f);
    // From -3 at 1 per second the throw needs 180 steps to run out. The 20 extra steps show that
    // it stays at zero instead of running on to the right.
    driver.Steps(200);
    EXPECT_EQ(key.throwVelocity, 0.0f);
    // Losing its speed does not end the throw; landing does.
    EXPECT_TRUE(key.wasThrow);
    key.grounded = true;
    driver.Step();
    EXPECT_FALSE(key.wasThrow);
    // A speed of zero no longer tells the direction, so the object walks right although it was
    // thrown left.
    EXPECT_FLOAT_EQ(key.Velocity().x, key.movement.walkSpeed);
}

// The puzzle: the key carried to its locked friend is thrown at it, and when it reaches the
// friend's trigger the friend is unlocked; a key without thanks vanishes, one with thanks
// stays as a talking object.
TEST_F(FriendsCharacterControllerTest, CarryingTheKeyToItsFriendUnlocksIt)
{
    // The two passes differ in the key's thanks text alone, which decides whether the key vanishes
    // or stays.
    for (const char* thanks : {"", "Я снова дома"})
    {
        SCOPED_TRACE(thanks);
        // Created before its friend, whose settings refer to the key's object.
        FriendsCharacterController& key = Friend("Key",
                                                 [&](CharacterSettings& c)
                                                 {
                                                     c.isKey = true;
                                                     c.Text = "Ключ";
                                                     c.thanksText = thanks;
                                                 });
        FriendsCharacterController& lamb = Friend("Lamb",
                                                  [&](CharacterSettings& c)
                                                  {
                                                      c.isLocked = true;
                                                      c.Text = "Нужен ключ";
                                                      c.thanksText = "Спасибо";
                                                      c.healthScore = -5;
                                                      // This link is what makes the carried object the
                                                      // right key for this friend.
                                                      c.key = key.GetObject();
                                                  });

        key.PickUpToInventory();
        // First half of the puzzle: the player's touch throws the key but does not yet unlock
        // anything.
        lamb.OnTriggerEnter(*playerCollider);
        EXPECT_TRUE(key.wasThrow) << "touching the friend throws the carried key";
        EXPECT_FALSE(player->key.Get());

        // Second half: the key's own collider reaches the friend. Calling the handler spares the
        // test the flight.
        lamb.OnTriggerEnter(*key.GetObject().GetComponent<engine::BoxCollider>());
        const CharacterSettings& lambSettings = SettingsOf(lamb);
        EXPECT_FALSE(lambSettings.isLocked);
        // Remembers that the friend used to be locked, now that isLocked is false.
        EXPECT_TRUE(lambSettings.isWasLocked);
        EXPECT_FALSE(lambSettings.key.Get());
        // The -5 set above is cleared, so the unlocked friend no longer costs health.
        EXPECT_EQ(lambSettings.healthScore, 0);
        EXPECT_NE(lamb.GetObject().Layer(), 10) << "the player can pass";

        // A handle can be asked whether its object still exists, while a plain reference could not
        // be used after the destruction.
        const engine::Handle<engine::Object> keyObject(&key.GetObject());
        if (std::string(thanks).empty())
        {
            // 20 steps are about 0.33 s, comfortably past the 0.2 s, which is 12 steps.
            driver.Steps(20);
            EXPECT_FALSE(keyObject.Get()) << "gone after 0.2 s";
        }
        else
        {
            EXPECT_EQ(SettingsOf(key).Text, thanks);
            EXPECT_FALSE(SettingsOf(key).isKey);
            // The helper had switched gravity off, so true here is a change made by the unlocking.
            EXPECT_TRUE(key.isGravity);
            world.DestroyImmediate(key.GetObject());
        }
        // Leaving before the friend is destroyed clears the player's record of it, so the next
        // pass starts with nobody touched.
        lamb.OnTriggerExit(*playerCollider);
        world.DestroyImmediate(lamb.GetObject());
    }
}

// Picking up a second object throws the first one out of the slot.
TEST_F(FriendsCharacterControllerTest, OnlyOneObjectIsCarried)
{
    FriendsCharacterController& first = Friend("First",
                                               [&](CharacterSettings& c)
                                               {
                                                   c.isKey = true;
                                                   c.Text = "Ключ";
                                               });
    FriendsCharacterController& second = Friend("Second",
                                                [](CharacterSettings& c)
                                                {
                                                    c.isKey = true;
                                                    c.Text = "Ключ";
                                                });
    first.PickUpToInventory();
    second.PickUpToInventory();
    // The first object goes through a real throw, not just a swap of the slot, so it is active
    // again and back in the level.
    EXPECT_TRUE(first.wasThrow);
    EXPECT_FALSE(first.Pause());
    EXPECT_TRUE(second.Pause());
    EXPECT_EQ(player->key.Get(), &second.GetObject());
    // The slot is kept twice, as an object in the player's settings and as a controller in
    // Inventory, and both must name the second one.
    EXPECT_EQ(pelluvia::Korvel2d::Inventory::currentObjScrt.Get(), &second);
}

// A collectable gives its health and points on touch and can never be touched again.
TEST_F(FriendsCharacterControllerTest, ACollectableGivesHealthAndPointsOnce)
{
    FriendsCharacterController& apple = Friend("Apple",
                                               [&](CharacterSettings& c)
                                               {
                                                   // Takes the object on touch, so no PickUpToInventory
                                                   // call is needed in this test.
                                                   c.isPickImmediatly = true;
                                                   c.healthScore = 5;
                                                   c.point = 7;
                                               });
    // Health and score are shared by the whole process, so known starting values are set first: 50
    // + 5 gives 55 and 0 + 7 gives 7.
    pelluvia::Korvel2d::HealthHandler::shared.points = 50;
    pelluvia::Korvel2d::ScoreHandler::shared.points = 0;
    apple.OnTriggerEnter(*playerCollider);
    EXPECT_EQ(pelluvia::Korvel2d::HealthHandler::shared.points, 55);
    EXPECT_EQ(pelluvia::Korvel2d::ScoreHandler::shared.points, 7);
    // A disabled collider is what keeps the player from collecting the same object twice.
    EXPECT_FALSE(apple.GetObject().GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(apple.Pause());
    EXPECT_EQ(player->enterInstanceId, -1) << "a collectable opens no bubble";
}

} // namespace
