#pragma once

#include "content/tasks/TEventObjectSpine.h"
#include "engagement/Captcha.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/stories/StoriesWiring.h"
#include "tasks/stories/SystemScene.h"
#include "tests/support/SourceDir.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "tests/tasks/stories/SystemStoryFixture.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/ZipArchive.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{

// A system scene of the engagement screens on its own task: its pictures (packed app pictures
// written into the data folder under "/scene/"), its texts and its characters (the rigged
// characters of resources/Spine, loaded as the lessons' files are), with every reply kept as
// "scene:helping:response:param".
class EngagementSceneTest : public FrameworkTest
{
protected:
    struct Picture
    {
        std::string resource; // under resources/, e.g. "Textures/helper.png"
        float x = 0.0f;
    };
    struct Text
    {
        std::string key;
        std::u16string text;
        float x = 0.0f;
    };

    void SetUp() override
    {
        FrameworkTest::SetUp();
        Features::ResetForTests();
        StoriesWiring::Connect(driver.world.CreateObject("wiring"));
        listener = &driver.world.CreateObject("Listener");
        SystemScene::replied.Subscribe(*listener,
                                       [this](std::string_view sceneName, bool helping,
                                              std::string_view response, std::string_view param)
                                       {
                                           replies.push_back(
                                               std::string(sceneName) + ":" + (helping ? "1" : "0") + ":" +
                                               std::string(response) + ":" + std::string(param));
                                       });
        SystemScene::leaveAsked.Subscribe(*listener, [this](bool) { ++leaves; });
    }

    void TearDown() override
    {
        Features::ResetForTests();
        FrameworkTest::TearDown();
    }

    // A file under resources/, or "lesson:<number>/<name>": a picture of a built sample lesson
    // (its 768 archive).
    static std::string ReadResource(std::string_view path)
    {
        if (path.starts_with("lesson:"))
        {
            const std::string rest(path.substr(7));
            const std::string number = rest.substr(0, rest.find('/'));
            const std::string name = rest.substr(rest.find('/') + 1);
            auto zip = engine::ZipArchive::OpenFile(::test::SourceDir() /
                                                    "content-build/server/lessons/images/raster" / number /
                                                    "768/images.zip");
            if (!zip) return {};
            const auto* entry = zip->FindEntry("lessons/images/raster/" + number + "/768/" + name);
            if (!entry) return {};
            const auto bytes = zip->ReadEntry(entry->index);
            return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        }
        std::ifstream file(::test::SourceDir() / "resources" / std::string(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Builds the story (a title area when titleHeight > 0) and adds the scene T on the task.
    template <class T>
    T& Open(const std::vector<Picture>& pictures, const std::vector<Text>& texts,
            const std::vector<std::string>& characters, float titleHeight = 12.0f)
    {
        MakeSystemStory(story, lesson, titleHeight);
        story.storyImages.clear();
        int id = 0;
        for (const Picture& picture : pictures)
        {
            const std::string path = "/scene/" + std::to_string(id) + ".png";
            WriteData(path, ReadResource(picture.resource));
            storyImage image;
            image.id = std::to_string(id++);
            image.position = {picture.x, 0.0f, 0.0f};
            image.imagePath = path;
            story.storyImages.push_back(image);
        }
        for (const Text& text : texts)
        {
            storyImage image = StoryText(std::to_string(id++), text.key, text.text);
            image.position = {text.x, 0.0f, 0.0f};
            story.storyImages.push_back(image);
        }
        story.taskObjects.clear();
        for (std::size_t i = 0; i < characters.size(); ++i)
        {
            const std::string folder = "/scene/" + characters[i] + "/";
            for (const char* file : {"skeleton.png", "skeleton_atlas.txt", "skeleton_json.json"})
                WriteData(folder + file, ReadResource("Spine/" + characters[i] + "/" + file));
            auto spine = std::make_unique<TEventObjectSpine>();
            spine->type = "spine";
            spine->id = std::to_string(i + 1);
            spine->texturePaths = {folder + "skeleton.png"};
            spine->dataPath = folder + "skeleton_atlas.txt";
            spine->jsonPath = folder + "skeleton_json.json";
            // The children are drawn small on their pages: the lessons give them a lower
            // reference height, as the sample lessons do.
            spine->referenceHeight = characters[i] == "girl" || characters[i] == "paper_kids" ? 300 : 1024;
            story.taskObjects.push_back(std::move(spine));
        }
        PlayStory(story, *taskObject);
        sceneObject = &driver.world.CreateObject("SystemScene", taskObject);
        return sceneObject->AddComponent<T>();
    }

    // Presses and releases the pointer at a world point (scene units), a frame each (the
    // simulated pointer).
    void Tap(engine::Vec2 world)
    {
        PressAt(world);
        Run(frame);
        Release();
        Run(frame);
    }
    void PressAt(engine::Vec2 world)
    {
        // A child's touch ends a running hint-hand demo first, as a real touch interrupts it.
        if (HandHelper::IsInstance()) HandHelper::Instance()->AnimHelperStop(true);
        InputS::SetSimulationMode(true);
        InputS::SetMousePosition(world);
        InputS::SetMouseButtonDown(0, true);
        InputS::SetMouseButton(0, true);
    }
    // The scene stopping the hand ends the simulation: the held pointer is injected again.
    void MoveTo(engine::Vec2 world)
    {
        InputS::SetSimulationMode(true);
        InputS::SetMouseButtonDown(0, false);
        InputS::SetMouseButton(0, true);
        InputS::SetMousePosition(world);
    }
    void Release()
    {
        InputS::SetSimulationMode(true);
        InputS::SetMouseButtonDown(0, false);
        InputS::SetMouseButton(0, false);
        InputS::SetMouseButtonUp(0, true);
        Run(frame);
        InputS::SetMouseButtonUp(0, false);
    }

    // Types the gate's answer on its keypad and confirms it.
    void PassGate(Captcha* gate)
    {
        ASSERT_NE(gate, nullptr);
        const std::string answer = Captcha::Answer();
        for (std::size_t i = 0; i < answer.size(); ++i)
            gate->OnMouseUpButton(std::u16string(1, static_cast<char16_t>(answer[i])), static_cast<int>(i));
        gate->OnOkClick();
        Run(0.1);
    }

    TaskAnimatedStory story;
    engine::Object* listener = nullptr;
    engine::Object* sceneObject = nullptr;
    std::vector<std::string> replies;
    int leaves = 0;
};

} // namespace pelluvia::test
