/*
 * Checks how a system scene gets from its task to its start and on to leaving. The fixture puts
 * one story in play; a test fills in its areas, objects and images, then calls Start, which adds a
 * recording scene and runs it for half a second. Without a loader the scene starts by itself,
 * while a handler of charactersAsked can hold the start back until SetSpineGO is called. The
 * pairing of pictures with images is tested directly, without a scene.
 */
#include "tasks/stories/SystemScene.h"

#include "content/CurrentTask.h"
#include "content/tasks/TEventObjectAudio.h"
#include "content/tasks/TEventObjectSpine.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "tests/tasks/stories/SystemStoryFixture.h"

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// A system scene that records the steps its base drives.
class RecordingSystemScene final : public SystemScene
{
public:
    // The overrides note their step and do not call the base, so nothing is drawn and `steps`
    // keeps the order of the calls. The first image would be noted as "image:title@0".
    void SetImage(std::shared_ptr<engine::Texture>, const storyImage& image, int index) override
    {
        steps.push_back("image:" + image.id + "@" + std::to_string(index));
    }
    void SetText(const storyImage& image) override { steps.push_back("text:" + image.id); }
    void SetBubbles(Task::Area&, int index) override { steps.push_back("bubble@" + std::to_string(index)); }
    void InitScene() override { steps.push_back("init"); }
    std::vector<std::string> steps;
};

// Only x varies, since that is what the images are sorted by. With `character` set the image gets
// a default prSpine, enough to mark it as having its own character.
storyImage Image(std::string id, float x, bool character = false)
{
    storyImage image;
    image.id = std::move(id);
    image.position = {x, 0.0f, 0.0f};
    if (character) image.storySpine = prSpine();
    return image;
}

// The layout names the areas by their type: title areas keep their name ("bubble"), the first
// work area is "work".
Task::Area Area(std::string name)
{
    Task::Area area;
    // The type is chosen before the next line moves `name` away; swapped, the comparison would
    // read a moved-from string.
    area.areaType = name == "work" ? Task::AreaType::Work : Task::AreaType::Title;
    area.name = std::move(name);
    area.rect = {0.0f, 0.0f, 100.0f, 50.0f};
    return area;
}

class SystemSceneTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, before `lesson` and `taskObject` are used below.
        FrameworkTest::SetUp();
        story.taskId = 1;
        story.lesson = lesson;
        story.isShowHandHelper = false;
        story.isBibleHintPanel = false;
        PlayStory(story, *taskObject);
    }

    void AddObject(const char* type)
    {
        std::unique_ptr<TEventObject> object;
        // Compared as a std::string, because == on two char pointers would compare addresses.
        // Every type other than "spine" becomes an audio object.
        if (std::string(type) == "spine")
            object = std::make_unique<TEventObjectSpine>();
        else
            object = std::make_unique<TEventObjectAudio>();
        object->type = type;
        // The id is text here and the same for every object; the loader test expects it as the
        // number 7 in the prSpine it is given.
        object->id = "7";
        story.taskObjects.push_back(std::move(object));
    }

    // The story must be filled in before this call, since the scene goes through its start during
    // the half second run here.
    RecordingSystemScene& Start()
    {
        engine::Object& obj = driver.world.CreateObject("SystemScene", taskObject);
        RecordingSystemScene& screen = obj.AddComponent<RecordingSystemScene>();
        Run(0.5);
        return screen;
    }

    // PlayStory stores this object's address, so tests change it in place between scenes.
    TaskAnimatedStory story;
};

// Pictures and images are sorted together, by x and then document order, so each picture lands
// on its own image; an image with a character of its own takes no picture.
TEST(SystemScenePairingTest, PicturesStayWithTheirImagesWhenSorted)
{
    const std::vector<storyImage> images{Image("c", 30.0f), Image("a1", 10.0f), Image("kid", 5.0f, true),
                                         Image("a2", 10.0f), Image("b", 20.0f)};
    std::vector<std::shared_ptr<engine::Texture>> textures;
    // The width tells the pictures apart: image i gets width 10 + i. Sorted by x, "a1" (index 1)
    // keeps 11, "a2" 13, "b" 14 and "c" 10. Width 12 belongs to "kid", which has its own
    // character, so four slots remain out of five.
    for (int i = 0; i < 5; ++i)
        textures.push_back(std::make_shared<engine::Texture>(10 + i, 10));
    const auto slots = SystemScene::PairAndSort(images, textures);
    ASSERT_EQ(slots.size(), 4u);
    const std::vector<std::pair<std::string, int>> expected{{"a1", 11}, {"a2", 13}, {"b", 14}, {"c", 10}};
    for (std::size_t k = 0; k < slots.size(); ++k)
    {
        EXPECT_EQ(slots[k].image->id, expected[k].first);
        ASSERT_NE(slots[k].texture, nullptr);
        EXPECT_EQ(slots[k].texture->Width(), expected[k].second) << "picture of " << expected[k].first;
    }
}

// Whatever the task holds, the scene starts: without a work area, without objects, with objects
// but no character, and with characters nobody loads.
TEST_F(SystemSceneTest, TheSceneStartsWhateverTheTaskHolds)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> areas;
        std::vector<const char*> objects;
        // `starts` is compared with both the scene's own count and the number of "init" steps, so
        // a second start or a repeated InitScene would show.
        int starts;
        std::size_t sounds;
    };
    // "bubble" and "header" both become title areas, which leaves the first case without a work
    // area. The last case expects one sound from two objects, as the spine object is not a sound.
    const Case cases[] = {
        {"no work area", {"bubble", "header"}, {"spine"}, 1, 0},
        {"no objects", {"work"}, {}, 1, 0},
        {"sounds but no character", {"work"}, {"audio", "audio"}, 1, 2},
        {"a character nobody loads", {"work"}, {"spine", "audio"}, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one story, so the areas and objects of the case before are cleared
        // first.
        story.areas.clear();
        for (const char* area : c.areas)
            story.areas.push_back(Area(area));
        story.taskObjects.clear();
        for (const char* object : c.objects)
            AddObject(object);
        story.storyImages = {Image("title", 0.0f)};
        RecordingSystemScene& screen = Start();
        EXPECT_EQ(screen.TaskSetCount(), c.starts);
        EXPECT_EQ(std::count(screen.steps.begin(), screen.steps.end(), "init"), c.starts);
        EXPECT_EQ(screen.soundsList.size(), c.sounds);
        // Removes this scene before the next pass changes the story it was made on. `screen` must
        // not be used after this.
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

// A loader that takes the characters starts the scene when it hands them over.
TEST_F(SystemSceneTest, ALoaderStartsTheSceneWithTheCharacters)
{
    story.areas = {Area("bubble"), Area("work")};
    AddObject("spine");
    AddObject("spine");
    story.storyImages = {Image("title", 0.0f)};
    std::vector<prSpine> asked;
    engine::Handle<SystemScene> pending;
    engine::Object& loader = driver.world.CreateObject("Loader");
    SystemScene::charactersAsked.Subscribe(
        loader,
        [&](SystemScene& asking, const std::vector<prSpine>& spines, bool& loading)
        {
            asked = spines;
            pending = &asking;
            // Setting `loading` tells the scene that someone will deliver the characters, so it
            // waits. The count is still 0 after Start has run its half second.
            loading = true;
        });
    RecordingSystemScene& screen = Start();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].id, 7);
    EXPECT_EQ(screen.TaskSetCount(), 0);
    ASSERT_TRUE(pending);
    engine::Object& kid = driver.world.CreateObject("kid");
    engine::Object& gift = driver.world.CreateObject("gift");
    // The start happens inside this call: the count is 1 with no further Run. Two objects answer
    // the two spines asked for.
    pending->SetSpineGO({&kid, &gift});
    EXPECT_EQ(screen.TaskSetCount(), 1);
    EXPECT_EQ(screen.skeletonObjs.size(), 2u);
    // The title area's bubble is set up before any image, text or init step.
    EXPECT_EQ(screen.steps.front(), "bubble@0");
}

// A reply is reported at once; leaving comes 0.2 s later and asks for the lesson restart.
TEST_F(SystemSceneTest, CloseSceneRepliesThenLeavesAfterItsDelay)
{
    story.areas = {Area("work")};
    story.storyImages = {Image("title", 0.0f)};
    std::vector<std::string> replies;
    std::vector<bool> leaves;
    engine::Object& listener = driver.world.CreateObject("Listener");
    SystemScene::replied.Subscribe(
        listener,
        [&](std::string_view sceneName, bool helping, std::string_view response, std::string_view) {
            // The reply is flattened to name, helping flag as 1 or 0, and response, giving
            // "system:1:accepted". The last argument is ignored.
            replies.push_back(std::string(sceneName) + ":" + (helping ? "1" : "0") + ":" +
                              std::string(response));
        });
    SystemScene::leaveAsked.Subscribe(listener, [&](bool restart) { leaves.push_back(restart); });
    RecordingSystemScene& screen = Start();
    screen.CloseScene(true, "accepted", "", true);
    // Checked before time advances, which proves the reply is sent within CloseScene itself.
    EXPECT_EQ(replies, (std::vector<std::string>{"system:1:accepted"}));
    // 0.1 s is short of the 0.2 s delay; the next run brings the total to 0.3 s, past it, and
    // exactly one request to leave is expected.
    Run(0.1);
    EXPECT_TRUE(leaves.empty());
    Run(0.2);
    EXPECT_EQ(leaves, (std::vector<bool>{true}));
}

} // namespace
} // namespace pelluvia::test
