/*
 * Plays two choose-answers tasks of a sample lesson on a pixel shot, one where labels are dragged
 * to a picture and one where cards are paired, and saves a picture of each in mid-game.
 * UseLessonTask moves a task and its pictures into the fixture's lesson, and StartOnShot then
 * builds and runs the screen on it. The shot has to be open before that, because the main camera
 * is switched to the shot's own. The drop test drives the pointer, while the pairs test calls the
 * screen's click handler directly.
 */
#include "tasks/choice/TaskChooseAnswersDropScript.h"
#include "tasks/choice/TaskChooseAnswersImagePairsScript.h"

#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/io/ZipArchive.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Sample lesson 104 as the content build serves it in English: one of its tasks on the
// fixture's lesson, with its pictures (the 640 set) in the data folder.
class ChooseDropPairsPixelTest : public ChoiceViewTest
{
protected:
    static engine::Json Document()
    {
        std::ifstream in(::test::SourceDir() / "content-build/server/lessons/json/en-us/lesson-104.json");
        return engine::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    // The task of that id, as the fixture lesson's task 1 with its pictures in place.
    void UseLessonTask(int id)
    {
        // Stays null unless an entry has the wanted id, which the assertion after the loop relies
        // on.
        engine::Json taskJson;
        const engine::Json document = Document();
        for (const engine::Json& entry : document["tasks"])
            if (entry["id"] == id) taskJson = entry;
        ASSERT_FALSE(taskJson.is_null()) << "lesson 104 has no task " << id;
        // UseTask puts task 1 in play, so the copied entry has to carry that id.
        taskJson["id"] = 1;
        // This call clears the image paths of the answers, so the pictures can only be set after
        // it.
        UseTask(taskJson.dump());
        auto zip = engine::ZipArchive::OpenFile(
            ::test::SourceDir() / "content-build/server/lessons/images/raster/104/640/images.zip");
        ASSERT_NE(zip, nullptr);
        // Copies one picture from the archive to the data folder and returns its path there. An
        // entry that is absent or cannot be read gives an empty path.
        const auto picture = [&](const std::string& name)
        {
            const auto* entry = zip->FindEntry("lessons/images/raster/104/640/" + name);
            if (!entry) return std::string();
            const auto bytes = zip->ReadEntry(entry->index);
            if (!bytes) return std::string();
            const std::string path = "/pictures/104/" + name;
            WriteData(path, std::string(bytes->begin(), bytes->end()));
            return path;
        };
        const engine::Json& data = taskJson["data"];
        if (data.contains("image")) choose->imagePath = picture(data["image"]["raster"].get<std::string>());
        const engine::Json& answers = data["answers"];
        // Answers are matched by position, entry i of the JSON with parsed answer i, and the loop
        // stops at the shorter list.
        for (std::size_t i = 0; i < answers.size() && i < choose->answers.size(); ++i)
            if (answers[i].contains("image"))
                choose->answers[i].imagePaths = {picture(answers[i]["image"]["raster"].get<std::string>())};
    }

    // The shot's camera in place of the fixture's.
    bool OpenShot(::test::PixelShot& shot)
    {
        if (!shot.Open()) return false;
        PelluviaController::mainCamera = &shot.Camera();
        return true;
    }

    template <class Screen>
    Screen& StartOnShot(::test::PixelShot& shot)
    {
        engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
        auto& screen = obj.AddComponent<Screen>();
        shot.Steps(40);
        // An ASSERT cannot be used here, since it returns no value and this function must return
        // the screen.
        EXPECT_TRUE(screen.IsTaskSet());
        screen.RunTaskSafe();
        shot.Steps(10);
        return screen;
    }
};

// "Bring the animals into the boat": three labels dealt on the table, an animal on its way to
// the boat.
TEST_F(ChooseDropPairsPixelTest, TheDropTable)
{
    // The fixture's camera is removed at once, not at the end of a frame, so it is gone before the
    // shot opens with its own.
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    UseLessonTask(4);
    ASSERT_FALSE(choose->imagePath.empty());
    auto& screen = StartOnShot<TaskChooseAnswersDropScript>(shot);
    shot.Steps(60);
    ASSERT_EQ(screen.answerObjects.size(), 5u);
    ASSERT_NE(screen.imagePlaceholder, nullptr);
    EXPECT_NE(screen.imagePlaceholder->GetComponent<PelSprite>(), nullptr) << "the boat is the target";
    int shown = 0;
    for (const engine::Object* label : screen.answerObjects)
        if (label->ActiveInHierarchy()) ++shown;
    EXPECT_EQ(shown, 3);
    const engine::Object* animal = nullptr;
    // Takes the first label that is both dealt and marked; hidden labels may be marked too, but
    // cannot be dragged.
    for (const engine::Object* label : screen.answerObjects)
        if (!animal && label->ActiveInHierarchy() && label->GetComponent<ItemAnim>()->isMarked)
            animal = label;
    ASSERT_NE(animal, nullptr) << "a deal holds a correct answer";
    const engine::Vec3 from = animal->Position();
    const engine::Vec3 boat = screen.imagePlaceholder->Position();
    Press(from);
    // Goes half of the way in steps of at most 20 units: with the boat 300 away, 150 units take 8
    // frames. There is no Release, so the label is still held when dragObj is checked and the
    // picture saved.
    DragTo(from, from + (boat - from) * 0.5f, 20.0f);
    shot.Steps(5);
    EXPECT_EQ(screen.dragObj, animal);
    EXPECT_FALSE(shot.Save("choose-drop").empty());
}

// "Find the pairs": the game under way, one pair found and one card turned.
TEST_F(ChooseDropPairsPixelTest, TheImagePairsGame)
{
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    // Set before the screen is built, so the level is already in force when the cards are dealt.
    Settings::SetLevelOfDifficulty(0);
    UseLessonTask(5);
    auto& screen = StartOnShot<TaskChooseAnswersImagePairsScript>(shot);
    shot.Steps(6 * 60);
    ASSERT_TRUE(screen.userCanPlay);
    ASSERT_EQ(screen.answerObjects.size(), 8u);
    // Each picture stands whole inside its card, clear of the card's edges.
    int pictures = 0;
    for (const engine::Object* card : screen.answerObjects)
    {
        const engine::Object* image = card->FindChild("Image");
        // Cards without a picture child are passed over here; the count after the loop makes sure
        // that exactly four had one.
        if (!image) continue;
        ++pictures;
        const engine::Vec3 cardSize = card->GetComponent<engine::BoxCollider>()->size;
        const engine::Vec3 imageSize = image->GetComponent<engine::BoxCollider>()->size;
        // The inset is a share of the card's shorter side and is taken off at both edges: if it
        // comes to 15, a card of 200 by 150 leaves at most 170 by 120 for the picture.
        const float inset = TaskChooseAnswersImagePairsScript::cardInset * std::min(cardSize.x, cardSize.y);
        EXPECT_LE(imageSize.x, cardSize.x - 2.0f * inset + 1e-3f);
        EXPECT_LE(imageSize.y, cardSize.y - 2.0f * inset + 1e-3f);
    }
    EXPECT_EQ(pictures, 4) << "one card of each pair shows its picture";
    // Groups the card indices by mark: marks 3, 1, 1, 3 give 1 -> {1, 2} and 3 -> {0, 3}. The map
    // is ordered by mark, so its first two entries are two different pairs wherever the cards were
    // dealt.
    std::map<int, std::vector<int>> pairs;
    for (std::size_t i = 0; i < screen.answerObjects.size(); ++i)
        pairs[screen.answerObjects[i]->GetComponent<ItemAnim>()->idMark].push_back(static_cast<int>(i));
    const std::vector<int>& found = pairs.begin()->second;
    screen.ClickUpItemEffect(found[0], false);
    shot.Steps(30);
    screen.ClickUpItemEffect(found[1], false);
    shot.Steps(30);
    // The first card of another pair, turned without its partner, so the count below has to stay
    // at the one pair found.
    screen.ClickUpItemEffect(std::next(pairs.begin())->second[0], false);
    shot.Steps(40);
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
    EXPECT_FALSE(shot.Save("choose-image-pairs").empty());
}

} // namespace
} // namespace pelluvia::test
