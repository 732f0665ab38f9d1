/*
 * Drives the classify task screen through whole lessons: a JSON task is parsed into the lesson,
 * played, and shown by a real TaskClassifyScript, and the tests then read the screen's objects,
 * sizes, colours and saved result. Answers are given by simulated mouse drags from the question
 * card to a cell. The order is parse, write picture files if needed, play, create the screen, run
 * it. Tests that build several screens destroy one before starting the next, while the restore
 * tests build a second screen over the same task so that it reads the stored result.
 */
#include "tasks/choice/TaskClassifyScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tasks/choice/PlateRim.h"

#include "tests/support/LogCapture.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pelluvia::test
{
namespace
{

// Two groups side by side ("2we"): Sky (Sun, Moon) and Earth (Tree, House), asked in order.
// `firstEmpty` puts an empty group in front (layout "3"); `pictures` makes every text empty.
std::string ClassifyTask(bool firstEmpty = false)
{
    // The title values matter to the tests that edit this text: they look for "Sky" with its
    // closing quote, which the task title "Sky or earth?" does not match, so the group is changed
    // and the task's heading stays.
    const std::string sky = R"({"title": "Sky", "items": [{"text": "Sun"}, {"text": "Moon"}]})";
    const std::string earth = R"({"title": "Earth", "items": [{"text": "Tree"}, {"text": "House"}]})";
    // The empty group's text ends in its own comma, so it can be put before Sky without leaving a
    // stray comma when it is absent. With it, Sky moves from index 0 to 1 and Earth from 1 to 2.
    const std::string groups =
        firstEmpty ? R"({"title": "Nothing", "items": []},)" + sky + "," + earth : sky + "," + earth;
    // The closing text ends the groups array, then "data", then the task. Tests that insert text
    // before the last character therefore add a key to the task itself, beside "data" and not
    // inside it.
    return R"({"id": 1, "type": "classify", "points": 4, "data": {"title": "Sky or earth?", "layout": ")" +
           std::string(firstEmpty ? "3" : "2we") + R"(", "show_in_order": true, "groups": [)" + groups +
           "]}}";
}

// Shared set-up for the classify tests. The helpers that return a screen hand back a reference to
// a component owned by its world object, so the reference is dead once a test destroys that
// object.
class TaskClassifyTest : public ChoiceTaskTest
{
protected:
    void SetUp() override
    {
        ChoiceTaskTest::SetUp();
        // The drags are injected into this same world's input, so the Input object is made in
        // driver.world, after the base fixture's own set-up has run.
        driver.world.CreateObject("Input").AddComponent<InputS>();
    }

    void TearDown() override
    {
        // The auto-test switch is a static setting that outlives a fixture. GoogleTest calls
        // TearDown even after a failed ASSERT, so resetting it here keeps the test that turns it
        // on from changing the ones that run after it.
        Settings::SetAutoTest(false);
        ChoiceTaskTest::TearDown();
    }

    // Parses one task into the lesson, plays it and returns its running screen. The JSON must
    // carry id 1, the id played here. Failures are reported with EXPECT because GoogleTest's
    // ASSERT macros return without a value and cannot be used in a function that returns a
    // reference.
    TaskClassifyScript& StartClassify(const std::string& json)
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        // The whole task array is replaced, so the lesson keeps the fixture's other settings but
        // holds just this one task, and later code can take it with tasks->front().
        document["tasks"] = engine::Json::array({engine::Json::parse(json)});
        EXPECT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        PlayTask(1);
        return Restart();
    }

    // The fixture's classify task with a 400x100 picture for its "Sky" group, cropped to its cell.
    TaskClassifyScript& StartWithAWideSkyPictureCropped()
    {
        std::string json = ClassifyTask();
        // Each replace relies on find succeeding: a miss gives npos, and std::string::replace then
        // throws out_of_range. Changing the wording in ClassifyTask therefore stops such tests
        // loudly instead of letting them run on an unedited task.
        json.replace(json.find(R"({"title": "Sky")"), std::string(R"({"title": "Sky")").size(),
                     R"({"title": "Sky", "image": {"raster": "wide.png"})");
        // The option goes beside "type", at the level of the task, while the picture above belongs
        // to a group inside "data".
        json.replace(json.find(R"("type": "classify")"), std::string(R"("type": "classify")").size(),
                     R"("type": "classify", "additional_data": {"crop_group_background_image": true})");
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(json)});
        EXPECT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        // The picture can be written only between parsing and playing: its path is taken from the
        // parsed model, and the screen needs the file when it is built. That is why this helper
        // repeats the steps of StartClassify instead of calling it.
        const auto* model = dynamic_cast<const TaskClassify*>(lesson->tasks->front().get());
        EXPECT_NE(model, nullptr);
        if (model)
        {
            const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(engine::Texture(400, 100));
            WriteData(model->itemGroups[0].imagePath, std::string(png.begin(), png.end()));
        }
        PlayTask(1);
        return Restart();
    }

    // Builds a fresh screen for the task already played, without parsing or playing again, so
    // results stored for that task in the meantime are what the new screen restores. It does not
    // remove an earlier screen; a test that wants the old one gone destroys it first.
    TaskClassifyScript& Restart()
    {
        engine::Object& obj = driver.world.CreateObject("TaskClassify", taskObject);
        auto& screen = obj.AddComponent<TaskClassifyScript>();
        // The new object gets a second of frames before the task is started, and two more
        // afterwards for the card and cells to come to rest, so callers can measure positions
        // straight away.
        Run(1.0);
        screen.RunTaskSafe();
        Run(2.0);
        return screen;
    }

    // Plays a complete drag with the mouse: press on the card, move to the middle of the cell,
    // release. There must be a card, since Card() is dereferenced unchecked. With settle false it
    // returns one frame after the release, while the card may still be moving.
    void DragCardTo(TaskClassifyScript& screen, const engine::Object& cell, bool settle = true)
    {
        // Both ends are copied before the press, because the card's own position changes as it
        // follows the mouse.
        const engine::Vec3 a = screen.Card()->Position();
        const engine::Vec3 b = cell.Position();
        // World positions are measured from the middle of the screen and mouse positions from a
        // corner, hence the shift. A card at (-100, 50) is pressed at mouse (540, 410).
        driver.world.GetInput().InjectMouseMove({a.x + 640.0f, a.y + 360.0f});
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
        // The way is cut into ten equal moves with a frame after each, so the screen sees a drag
        // and not a jump. The count starts at 1 because the press already happened at the start
        // point, and k = 10 lands exactly on the cell's middle.
        for (int k = 1; k <= 10; ++k)
        {
            const engine::Vec3 p = a + (b - a) * (static_cast<float>(k) / 10.0f);
            driver.world.GetInput().InjectMouseMove({p.x + 640.0f, p.y + 360.0f});
            driver.Step(frame);
        }
        // The button is released in a frame of its own, after the last move has been processed, so
        // the drop is judged at the target cell.
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
        if (settle) Run(2.0);
    }

    // Counts the filled answer slots over all groups. A slot holds the index of the item placed in
    // it, or -1 while it is empty, so index 0 counts as placed: {0, -1} and {-1, 1} give 2.
    int Placed(const TaskClassifyScript& screen) const
    {
        int placed = 0;
        for (const auto& group : screen.answerGroups)
            for (const int done : group.answerDoneIdxs)
                placed += done >= 0 ? 1 : 0;
        return placed;
    }
};

// Offers every card to the wrong group first and then to its own. A refused card must stay the
// current question, since the second drag takes it from Card() again, and the task must not count
// as solved before the fourth correct drop.
TEST_F(TaskClassifyTest, TheCardGoesOnlyToItsOwnGroupAndTheLastOneFinishes)
{
    TaskClassifyScript& screen = StartClassify(ClassifyTask());
    ASSERT_NE(screen.Card(), nullptr);
    ASSERT_EQ(screen.Cells().size(), 2u);
    for (int placed = 0; placed < 4; ++placed)
    {
        ASSERT_NE(screen.Card(), nullptr);
        // The group index is kept before dragging, because an accepted drop moves the screen on to
        // the next question and changes it. With exactly two groups, 1 - own is the other one: 0
        // gives 1 and 1 gives 0.
        const int own = screen.answGroupIdx;
        DragCardTo(screen, *screen.Cells()[1 - own]);
        EXPECT_EQ(Placed(screen), placed) << "a wrong group refuses the card";
        EXPECT_FALSE(screen.isCorrectAllAnswers);
        DragCardTo(screen, *screen.Cells()[own]);
        EXPECT_EQ(Placed(screen), placed + 1);
    }
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    EXPECT_EQ(screen.Card(), nullptr) << "nothing is left to ask";
    EXPECT_EQ(screen.GetAnswTexts(0), (std::vector<std::u16string>{u"Sun", u"Moon"}));
}

// The non-empty texts shown in group g's speech bubble.
std::vector<std::u16string> BubbleTexts(const TaskClassifyScript& screen, int g)
{
    std::vector<std::u16string> texts;
    // The bubble is looked up by its group's number anywhere below the cell. A bubble that is
    // missing and one without words both give an empty list.
    const engine::Object* bubble =
        screen.Cells()[static_cast<std::size_t>(g)]->FindDeep("BubblePlaceholder_" + std::to_string(g));
    if (!bubble) return texts;
    for (IPelText* text : bubble->GetComponentsInChildren<IPelText>(true))
        if (!text->Text().empty()) texts.push_back(text->Text());
    return texts;
}

// Checks the bubble before and after one drop. The item's words are copied while it is still the
// question; after the drop the screen's indices already point to the next one.
TEST_F(TaskClassifyTest, APlacedTextShowsAtOnceInItsGroupsBubble)
{
    TaskClassifyScript& screen = StartClassify(ClassifyTask());
    ASSERT_NE(screen.Card(), nullptr);
    const int own = screen.answGroupIdx;
    const std::u16string text = screen.answerGroups[static_cast<std::size_t>(own)]
                                    .texts[static_cast<std::size_t>(screen.answItemIdx)];
    EXPECT_TRUE(BubbleTexts(screen, own).empty());
    DragCardTo(screen, *screen.Cells()[static_cast<std::size_t>(own)]);
    EXPECT_EQ(BubbleTexts(screen, own), (std::vector<std::u16string>{text}));
    // The other group's bubble must stay empty, which catches an answer written under the wrong
    // group number.
    EXPECT_TRUE(BubbleTexts(screen, 1 - own).empty());
}

// Groups without colours of their own still show their places, and their names keep off the
// cell's sides: a tall place is headed by its name, centred along its top, the names of a screen
// at one height and the answers listed below them; a short place keeps its name at its outer
// side, clear of the question card in the middle, so that a band along its top does not take
// its answers' room.
TEST_F(TaskClassifyTest, PlacesShowAndTheirNamesKeepOffTheEdges)
{
    // One layout to try: JSON text put in front of "layout", and whether the names are expected to
    // head their places or stand at the sides.
    struct Case
    {
        const char* name;
        const char* areas;
        bool headed;
    };
    for (const Case& c :
         {Case{"tall places", "", true},
          Case{"short places",
               R"("areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 26}], )", false}})
    {
        SCOPED_TRACE(c.name);
        std::string json = ClassifyTask();
        // The areas text ends in a comma and a space so that "layout" can follow it. For the tall
        // places it is empty, and the replace leaves the task as it was.
        json.replace(json.find(R"("layout")"), std::string(R"("layout")").size(),
                     c.areas + std::string(R"("layout")"));
        TaskClassifyScript& screen = StartClassify(json);
        ASSERT_EQ(screen.Cells().size(), 2u);
        const float p = PelluviaController::padding;
        // The names' heights are gathered over both cells and compared after the loop, since
        // neither cell alone can show that they stand level.
        std::vector<float> heights;
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            engine::Object* cell = screen.Cells()[static_cast<std::size_t>(i)];
            ASSERT_NE(cell->FindDeep("BubblePlaceholder_" + std::to_string(i)), nullptr);
            const engine::Color colour = screen.PlaceholderColor(i);
            EXPECT_GT(colour.a, 0.8f);
            // One colour channel below 0.9 is enough to set the place off from white: (0.95, 0.97,
            // 0.85) passes, while (0.95, 0.95, 0.95) does not.
            EXPECT_LT(std::min({colour.r, colour.g, colour.b}), 0.9f) << "not white on a white page";
            // Its edge shows: it stands on a darker rim a rim's width larger all round.
            const engine::Object* rim = cell->FindChild("plateRim");
            ASSERT_NE(rim, nullptr);
            // The rim sticks out on both sides, so its width exceeds the place's by twice the rim
            // width. Larger z lies further back, so a positive local z keeps the rim from covering
            // the place.
            EXPECT_NEAR(rim->GetComponent<engine::SlicedSprite>()->Size().x,
                        cell->GetComponent<engine::SlicedSprite>()->Size().x + 2.0f * PlateRim::width, 0.5f);
            EXPECT_GT(rim->LocalPosition().z, 0.0f) << "behind the place";
            engine::Object* name = cell->FindChild("GroupName");
            ASSERT_NE(name, nullptr);
            auto* text = name->GetComponent<IPelText>();
            ASSERT_NE(text, nullptr);
            const auto* box = cell->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            // Comparing half widths leaves one and a half padding units on each side of the name's
            // box when it is centred. With a padding of 10, a cell 300 wide allows a name box of
            // up to 270.
            EXPECT_LE(text->TextContainerSize().x / 2.0f, box->size.x / 2.0f - 1.5f * p);
            EXPECT_GE(PelluviaController::ScreenWidth / 2.0f - std::abs(cell->Position().x) -
                          box->size.x / 2.0f,
                      2.0f * p - 0.5f)
                << "the place keeps off the window's side";
            heights.push_back(name->Position().y);
            if (c.headed)
            {
                EXPECT_EQ(text->Alignment(), static_cast<int>(TaskUtils::Anchor::MiddleCenter));
                EXPECT_NEAR(name->Position().x, cell->Position().x, 0.5f);
                // A heading must lie wholly in the top quarter of its place. For a box 200 high
                // centred at y 0, the name's lower edge must be above 50 and its upper edge at
                // most 100.5.
                const float top = cell->Position().y + box->size.y / 2.0f;
                EXPECT_LE(name->Position().y + text->TextContainerSize().y / 2.0f, top + 0.5f);
                EXPECT_GT(name->Position().y - text->TextContainerSize().y / 2.0f,
                          cell->Position().y + box->size.y / 4.0f)
                    << "along the place's top";
                // What follows applies to names at the outer side of short places, so headed
                // places stop here.
                continue;
            }
            const bool left = cell->Position().x < 0.0f;
            EXPECT_EQ(text->Alignment(), static_cast<int>(left ? TaskUtils::Anchor::MiddleLeft
                                                               : TaskUtils::Anchor::MiddleRight));
            ASSERT_NE(screen.Card(), nullptr);
            const float cardHalf = screen.Card()->GetComponent<engine::BoxCollider>()->size.x / 2.0f;
            const float cardX = screen.Card()->Position().x;
            const float nameWidth = text->PreferredWidth();
            // The words start at the container's outer edge and reach inwards by their preferred
            // width, not by the width of the container. For a left cell with the name at x -300, a
            // container of 200 and words 120 wide, they span -400 to -280, and -280 must lie left
            // of the card.
            const float outer =
                name->Position().x + (left ? -1.0f : 1.0f) * text->TextContainerSize().x / 2.0f;
            const float inner = outer + (left ? nameWidth : -nameWidth);
            EXPECT_TRUE(left ? inner < cardX - cardHalf : inner > cardX + cardHalf)
                << "the name ends at " << inner << ", the card spans " << cardX - cardHalf << " .. "
                << cardX + cardHalf;
        }
        EXPECT_NEAR(heights[0], heights[1], 0.01f) << "the names stand at one height";
        // The finished screen is destroyed and a frame is stepped before the next case, so two
        // screens do not take the same input or share the scene.
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A group name stays readable whatever size and colour the lesson gives it and however long it
// is: a tiny size, or a long name squeezed into a half-width cell, is not drawn below a child's
// reading size, and a colour as pale as its place gives way to one that reads on it, whether the
// items are texts or pictures.
TEST_F(TaskClassifyTest, GroupNamesStayReadable)
{
    // One name to try: the JSON object for the name's properties and the group title that carries
    // it.
    struct Case
    {
        const char* properties;
        const char* title;
    };
    // The cases keep bare pointers into this string, so it must be declared before them and stay
    // unchanged while they are in use.
    const std::string longName = "Animals that Noah took into the ark two by two before the rain began";
    const Case cases[] = {{R"({"font_size": 4})", "Sky"},
                          {R"({"font_size": 14})", longName.c_str()},
                          {R"({})", longName.c_str()},
                          {R"({"font_color": "#FFEB3B"})", "Sky"},
                          {R"({"font_color": "#D5E8F9"})", longName.c_str()},
                          {R"({"font_color": "255,0,0,128"})", "Sky"}};
    // Six cases in two modes make twelve screens. Both modes are needed because the screen takes a
    // different path when its items have no words, as isImageMode shows.
    for (const bool pictures : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(pictures ? "pictures " : "texts ") + c.properties + " " + c.title);
            std::string json = ClassifyTask();
            // Items without texts are pictures: the names stand on the same places.
            if (pictures)
                for (const std::string word : {"Sun", "Moon", "Tree", "House"})
                    json.replace(json.find("\"" + word + "\""), word.size() + 2, "\"\"");
            const std::string sky = R"("title": "Sky")";
            json.replace(json.find(sky), sky.size(), std::string(R"("title": ")") + c.title + "\"");
            // Inserting before the final brace puts additional_data beside "data" in the task. The
            // added closing brace ends additional_data, and the task's own brace follows it.
            json.insert(json.size() - 1, std::string(R"(, "additional_data": {"group_name_properties": )") +
                                             c.properties + "}");
            TaskClassifyScript& screen = StartClassify(json);
            ASSERT_EQ(screen.isImageMode, pictures);
            ASSERT_EQ(screen.Cells().size(), 2u);
            engine::Object* name = screen.Cells()[0]->FindChild("GroupName");
            ASSERT_NE(name, nullptr);
            auto* text = name->GetComponent<IPelText>();
            ASSERT_NE(text, nullptr);
            EXPECT_GE(text->GetFontSize(), TaskClassifyScript::minGroupNameFontSize);
            // The font size check alone could be met by text that runs out of its box, so the
            // height of the wrapped text is checked as well: a long name has to be both large
            // enough and inside.
            EXPECT_LE(text->PreferredHeight(), text->TextContainerSize().y + 1.0f) << "the name fits its box";
            // As drawn: the name's alpha lets its place show through it.
            const engine::Color place = screen.PlaceholderColor(0);
            // The name's colour is first laid over its place, because a half-transparent red with
            // good contrast on paper would look much paler on the plate. The ratio is then taken
            // between what is seen and the plate behind it.
            EXPECT_GE(ColorUtils::ContrastRatio(ColorUtils::Over(text->Color(), place), place), 4.5f)
                << "the name reads on its place";
            // Contrast could also be reached by turning the name black. Red must stay more than
            // four times the stronger of the other channels: (0.7, 0.1, 0.1) passes, (0.3, 0.1,
            // 0.1) does not.
            if (std::string(c.properties).find("255,0,0") != std::string::npos)
            {
                EXPECT_GT(text->Color().r, 4.0f * std::max(text->Color().g, text->Color().b))
                    << "a faint red deepens, still red";
            }
            driver.world.Destroy(screen.GetObject());
            driver.Step(frame);
        }
}

// The answers placed in a text place are listed clear of the group's name standing in a band
// along its top over the group's picture, and stay inside their place.
TEST_F(TaskClassifyTest, PlacedAnswersAreListedClearOfTheGroupName)
{
    TaskClassifyScript& screen = StartWithAWideSkyPictureCropped();
    ASSERT_EQ(screen.Cells().size(), 2u);
    // The loop also ends when there is no card, so a screen that finishes early or refuses an
    // answer leads to the assertion below and not to a null card being dragged.
    for (int placed = 0; placed < 4 && screen.Card(); ++placed)
        DragCardTo(screen, *screen.Cells()[static_cast<std::size_t>(screen.answGroupIdx)]);
    ASSERT_TRUE(screen.isCorrectAllAnswers);
    const engine::Object& cell = *screen.Cells()[0];
    const engine::Object* name = cell.FindChild("GroupName");
    const engine::Object* bubble = cell.FindDeep("BubblePlaceholder_0");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(bubble, nullptr);
    IPelText* nameText = name->GetComponent<IPelText>();
    ASSERT_NE(nameText, nullptr);
    // The name's span comes from its preferred height, the height of the words themselves, and not
    // from its container, which may be taller than they are.
    const float nameTop = name->Position().y + nameText->PreferredHeight() / 2.0f;
    const float nameBottom = name->Position().y - nameText->PreferredHeight() / 2.0f;
    const float cellHalf = engine::BoxCollider::SizeXY(&cell).y / 2.0f;
    int answers = 0;
    for (IPelText* text : bubble->GetComponentsInChildren<IPelText>(true))
    {
        // Text objects that hold no words are skipped, so they are neither measured nor counted as
        // answers.
        if (text->Text().empty()) continue;
        ++answers;
        const float y = text->Object().Position().y;
        const float half = text->PreferredHeight() / 2.0f;
        // An answer must lie wholly above or wholly below the name. With the name between 80 and
        // 100, an answer at y 60 with half height 15 spans 45 to 75 and passes; at y 70 it spans
        // 55 to 85 and fails.
        EXPECT_TRUE(y - half >= nameTop - 0.5f || y + half <= nameBottom + 0.5f)
            << "an answer spans y " << y - half << " .. " << y + half << ", the name " << nameBottom << " .. "
            << nameTop;
        EXPECT_LE(y + half, cell.Position().y + cellHalf + 0.5f);
        EXPECT_GE(y - half, cell.Position().y - cellHalf - 0.5f);
        EXPECT_GE(text->GetFontSize(), 0.02f * PelluviaController::ScreenHeight) << "a readable answer";
    }
    // Sky has two items, so two answers must have been measured. Without this count, an empty
    // bubble would pass the loop without a single check.
    EXPECT_EQ(answers, 2);
}

// A group without a picture or a name (its title "null") shows a clean place: no empty bubble
// drawn on its plate and no name, while its plate still shows where its cards go.
TEST_F(TaskClassifyTest, APlaceWithoutPictureOrNameShowsOnlyItsPlate)
{
    std::string json = ClassifyTask();
    // The title becomes the four-letter string "null", while the image becomes a real JSON null.
    // Sky is left alone, so the same screen still has one ordinary named group.
    json.replace(json.find(R"("title": "Earth")"), std::string(R"("title": "Earth")").size(),
                 R"("title": "null", "image": null)");
    TaskClassifyScript& screen = StartClassify(json);
    ASSERT_EQ(screen.Cells().size(), 2u);
    const engine::Object& cell = *screen.Cells()[1];
    EXPECT_EQ(cell.FindChild("GroupName"), nullptr);
    EXPECT_EQ(cell.FindChild("backgroundImage"), nullptr);
    EXPECT_GT(screen.PlaceholderColor(1).a, 0.8f);
    // Nothing has been placed yet, so both bubbles are empty and both are examined, the named
    // group's as well as the nameless one's.
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const engine::Object* bubble =
            screen.Cells()[static_cast<std::size_t>(i)]->FindDeep("BubblePlaceholder_" + std::to_string(i));
        ASSERT_NE(bubble, nullptr);
        int drawn = 0;
        for (const auto* sprite : bubble->GetComponentsInChildren<engine::SpriteRenderer>(true))
            if (sprite->GetObject().ActiveInHierarchy())
            {
                ++drawn;
                EXPECT_LT(sprite->color.a, 0.01f) << "an empty bubble draws nothing on the plate";
            }
        // At least one active sprite must have been looked at; otherwise the transparency check
        // would hold merely because there was nothing to check.
        EXPECT_GT(drawn, 0);
    }
}

// On a text place the group name lies inside the place's answer bubble, which is painted in the
// place's own colour: the name must be drawn in front of it, not veiled behind it.
TEST_F(TaskClassifyTest, AGroupNameIsDrawnInFrontOfItsPlacesBubble)
{
    TaskClassifyScript& screen = StartClassify(ClassifyTask());
    ASSERT_EQ(screen.Cells().size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        engine::Object& cell = *screen.Cells()[static_cast<std::size_t>(i)];
        const engine::Object* name = cell.FindChild("GroupName");
        const engine::Object* bubble = cell.FindDeep("BubblePlaceholder_" + std::to_string(i));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(bubble, nullptr);
        // A smaller z is nearer to the viewer. The bubble's mesh parts are compared one by one
        // too, since a child can stand in front of the bubble object it belongs to.
        EXPECT_LT(name->Position().z, bubble->Position().z);
        for (const auto* renderer : bubble->GetComponentsInChildren<engine::MeshRenderer>(true))
            EXPECT_LT(name->Position().z, renderer->GetObject().Position().z);
    }
}

// An empty strip place names its group as the card's heading: the name keeps a padding unit off
// each side of the card, so no letter lies in the rounded corner or past the card's edge.
TEST_F(TaskClassifyTest, AStripPlaceNamesItsGroupClearOfTheCardsEdges)
{
    TaskClassifyScript& screen = StartClassify(
        R"({"id": 1, "type": "classify", "points": 3, "data": {"title": "Land, water, sky", "layout": "3",
        "v_scroll": true, "groups": [
        {"title": "Land", "items": [{"text": "tree"}]},
        {"title": "Water", "items": [{"text": "fish"}]},
        {"title": "Sky", "items": [{"text": "bird"}]}]}})");
    // A scroll helper for each group shows that the task came up in strip mode; the card checks
    // below index into that list.
    ASSERT_EQ(screen.ScrollHelpers().size(), 3u);
    const float p = PelluviaController::padding;
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        engine::Object* card = screen.ScrollHelpers()[i]->ContentObject()->FindChild("cardPlaceholder");
        ASSERT_NE(card, nullptr);
        engine::Object* title = card->FindChild("TitleText");
        ASSERT_NE(title, nullptr);
        auto* text = title->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Alignment(), static_cast<int>(TaskUtils::Anchor::MiddleCenter));
        // The words are centred, so they reach equally far to both sides, by half of the narrower
        // of container and text. With a container of 300 and words 180 wide that is 90; words too
        // long for one line are bounded by the container.
        const float half = std::min(text->TextContainerSize().x, text->PreferredWidth()) / 2.0f;
        const auto* plate = card->GetComponent<PelSprite>();
        ASSERT_NE(plate, nullptr);
        const float width = plate->Size().x;
        // With a card 240 wide centred at 0 and a padding of 10, the name may reach from -110 to
        // 110, give or take half a unit.
        EXPECT_LE(title->Position().x + half, card->Position().x + width / 2.0f - p + 0.5f);
        EXPECT_GE(title->Position().x - half, card->Position().x - width / 2.0f + p - 0.5f);
    }
}

// An empty strip place spans its strip, a padding unit in from the cell's sides, whether the
// strips run across the screen or down two columns: a card-sized place in a screen-wide strip
// read as a stray card.
TEST_F(TaskClassifyTest, AnEmptyStripPlaceSpansItsStrip)
{
    // One strip layout to try. The scroll member is the JSON key that switches the strips on, and
    // the strip count also selects whether the task gets three groups or two.
    struct Case
    {
        const char* layout;
        const char* scroll;
        std::size_t strips;
        const char* areas;
    };
    // Three rows in a low work area: short strips, as wide as the screen.
    const char* low = R"("areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 60}], )";
    const std::string three = R"({"title": "Land", "items": [{"text": "tree"}]},
        {"title": "Water", "items": [{"text": "fish"}]}, {"title": "Sky", "items": [{"text": "bird"}]})";
    const std::string two = R"({"title": "Land", "items": [{"text": "tree"}]},
        {"title": "Sky", "items": [{"text": "bird"}]})";
    const float p = PelluviaController::padding;
    for (const Case& c : {Case{"3", "v_scroll", 3, ""}, Case{"3", "v_scroll", 3, low},
                          Case{"2ns", "h_scroll", 2, ""}, Case{"2we", "v_scroll", 2, ""}})
    {
        SCOPED_TRACE(c.layout);
        TaskClassifyScript& screen =
            StartClassify(R"({"id": 1, "type": "classify", "points": 3, "data": {"title": "Where?", )" +
                          std::string(c.areas) + R"("layout": ")" + c.layout + R"(", ")" + c.scroll +
                          R"(": true, "groups": [)" + (c.strips == 3 ? three : two) + "]}}");
        ASSERT_EQ(screen.ScrollHelpers().size(), c.strips);
        for (std::size_t i = 0; i < c.strips; ++i)
        {
            SCOPED_TRACE(i);
            const engine::Object& cell = *screen.Cells()[i];
            engine::Object* card = screen.ScrollHelpers()[i]->ContentObject()->FindChild("cardPlaceholder");
            ASSERT_NE(card, nullptr);
            const auto* plate = card->GetComponent<PelSprite>();
            ASSERT_NE(plate, nullptr);
            const float cellWidth = engine::BoxCollider::SizeXY(&cell).x;
            // The lower bound makes the place fill its strip, and the two checks after it keep
            // both of its ends inside the cell. A wide place shifted sideways would pass the first
            // and fail one of the others.
            EXPECT_GE(plate->Size().x, cellWidth - 2.0f * p - 0.5f) << "the place spans its strip";
            EXPECT_LE(card->Position().x + plate->Size().x / 2.0f,
                      cell.Position().x + cellWidth / 2.0f + 0.5f);
            EXPECT_GE(card->Position().x - plate->Size().x / 2.0f,
                      cell.Position().x - cellWidth / 2.0f - 0.5f);
            // These checks are for long, low cards, more than three times as wide as high. Of a
            // 600 by 150 and a 300 by 200 card, the first is checked and the second is not.
            if (plate->Size().x > 3.0f * plate->Size().y)
            {
                // A row's name reads as its label, clear above the plus.
                const engine::Object* title = card->FindChild("TitleText");
                const engine::Object* icon = card->FindChild("icon");
                ASSERT_TRUE(title && icon);
                const auto* text = title->GetComponent<IPelText>();
                EXPECT_GE(text->GetFontSize(), 30.0f) << "on a card " << plate->Size().y << " high";
                // Both positions are relative to the card, so they compare directly: the lower
                // edge of the name's box must not fall below the upper edge of the plus.
                EXPECT_GE(title->LocalPosition().y - text->TextContainerSize().y / 2.0f,
                          icon->LocalPosition().y + icon->GetComponent<PelSprite>()->Size().y / 2.0f - 0.5f);
                // The plus reads beside the name: a third of its card's height, at half strength.
                const auto* plus = icon->GetComponent<PelSprite>();
                EXPECT_GE(plus->Size().y, plate->Size().y / 3.0f);
                EXPECT_GE(plus->Color().a, 0.45f);
                // The card's middle is local zero and its lower edge is minus half its height. On
                // a card 90 high the plus must be at least 30 high and must not reach below -45.
                EXPECT_GE(icon->LocalPosition().y - plus->Size().y / 2.0f, -plate->Size().y / 2.0f)
                    << "inside its card";
            }
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The places are answer plates with edges drawn at a quarter of their sprite size, drawn as
// large as their drop cells; with the default areas they take both work areas (under the question
// card's band), leaving no empty half screen under them.
TEST_F(TaskClassifyTest, ThePlacesArePlatesFillingTheDefaultWorkAreas)
{
    TaskClassifyScript& screen = StartClassify(ClassifyTask());
    ASSERT_EQ(screen.Cells().size(), 2u);
    for (const engine::Object* cell : screen.Cells())
    {
        const auto* sprite = cell->GetComponent<engine::SlicedSprite>();
        const auto* box = cell->GetComponent<engine::BoxCollider>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(sprite->scale.x, 0.25f);
        EXPECT_FLOAT_EQ(sprite->scale.y, 0.25f);
        // A sliced sprite is drawn at its dimensions times its scale, so the dimensions must be
        // four times the box: 800 at a scale of 0.25 is drawn 200 high. If only one of them
        // changed, the visible place and the area that takes drops would differ.
        EXPECT_NEAR(sprite->dimensions.y * sprite->scale.y, box->size.y, 0.5f);
        // Both default work areas, less the band the question card rests in.
        EXPECT_GT(box->size.y, 0.38f * PelluviaController::ScreenHeight) << "two default work areas tall";
        // Down to the navigation bar, with no empty band between.
        const float bottom = cell->Position().y - box->size.y / 2.0f;
        // The two bounds together pin the lower edge: it must not go under the navigation bar, nor
        // stop more than three padding units above it.
        EXPECT_GE(bottom, PelluviaController::NaviBarTopYPos());
        EXPECT_LE(bottom, PelluviaController::NaviBarTopYPos() + 3.0f * PelluviaController::padding);
    }
}

// One column: the cells share the work area by their item counts, each drawn as tall as its box.
TEST_F(TaskClassifyTest, OneColumnCellsShareTheHeightByTheirItemCounts)
{
    const std::string groups = R"({"title": "A", "items": [{"text": "a"}]},
        {"title": "B", "items": [{"text": "b"}, {"text": "bb"}]},
        {"title": "C", "items": [{"text": "c"}, {"text": "cc"}, {"text": "ccc"}]})";
    // No scroll key is given, so this is the plain layout, where height follows the number of
    // items. Strips in the same layout share the height equally instead.
    TaskClassifyScript& screen = StartClassify(
        R"({"id": 1, "type": "classify", "points": 6, "data": {"title": "Which?", "layout": "3", "groups": [)" +
        groups + "]}}");
    ASSERT_EQ(screen.Cells().size(), 3u);
    std::vector<float> heights;
    for (const engine::Object* cell : screen.Cells())
    {
        const auto* sprite = cell->GetComponent<engine::SlicedSprite>();
        const auto* box = cell->GetComponent<engine::BoxCollider>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(sprite->dimensions.y * sprite->scale.y, box->size.y, 0.5f);
        heights.push_back(box->size.y);
    }
    // One, two and three items must give heights in the ratio 1 : 2 : 3, so boxes of 50, 100 and
    // 150 pass.
    EXPECT_NEAR(heights[1], 2.0f * heights[0], 1.0f);
    EXPECT_NEAR(heights[2], 3.0f * heights[0], 1.0f);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_LT(screen.Cells()[i]->Position().y + heights[i] / 2.0f,
                  screen.Cells()[i - 1]->Position().y - heights[i - 1] / 2.0f + 0.5f)
            << "stacked from the top without overlapping";
}

// Places two of the four items, saves, destroys the screen and builds a new one from the stored
// result. The group index is read anew for each drag, because the question changes in between.
TEST_F(TaskClassifyTest, PlacedItemsAreSavedPerGroupAndRestored)
{
    {
        // The screen lives in a block of its own, so the reference cannot be used after its object
        // has been destroyed.
        TaskClassifyScript& screen = StartClassify(ClassifyTask());
        DragCardTo(screen, *screen.Cells()[screen.answGroupIdx]);
        DragCardTo(screen, *screen.Cells()[screen.answGroupIdx]);
        screen.SaveResult();
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    auto* stored = dynamic_cast<TaskClassifyResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->answers.size(), 2u);
    // In order, one item of each group: each group's first item is placed.
    EXPECT_EQ(stored->answers[0], u"0||");
    EXPECT_EQ(stored->answers[1], u"0||");
    TaskClassifyScript& again = Restart();
    EXPECT_EQ(Placed(again), 2);
    // The restored group still reports both of its slots, with an empty string for the open one,
    // so texts and slots keep matching by index.
    EXPECT_EQ(again.GetAnswTexts(1), (std::vector<std::u16string>{u"Tree", u""}));
}

// Damaged stored answers must leave their slots empty without spoiling the valid entries beside
// them. In "7|1|" the 7 is dropped and the 1 is kept in the second slot; in "-3|x|" neither the
// negative number nor the letter is taken.
TEST_F(TaskClassifyTest, StoredIndicesOutOfRangeAreIgnored)
{
    // This first run is needed for its side effect: it plays the task, whose id the hand-made
    // result is created with.
    StartClassify(ClassifyTask());
    auto stored = std::make_unique<TaskClassifyResult>(task->taskId);
    stored->lesson = lesson;
    stored->answers = {u"7|1|", u"-3|x|"};
    // Ownership of the result passes to LessonResult, so the local pointer is empty from here on.
    // It must be stored before Restart, where the new screen picks it up.
    LessonResult::AddTaskResult(task, std::move(stored), true);
    TaskClassifyScript& again = Restart();
    EXPECT_EQ(again.answerGroups[0].answerDoneIdxs, (std::vector<int>{-1, 1}));
    EXPECT_EQ(again.answerGroups[1].answerDoneIdxs, (std::vector<int>{-1, -1}));
}

// Tests the edge of the range: a group of two items has indices 0 and 1, so 2 is the first one
// that is out. The text "2|" also has one entry for two slots, and the slot without an entry must
// stay at -1.
TEST_F(TaskClassifyTest, AStoredIndexOfTheItemCountIsIgnored)
{
    StartClassify(ClassifyTask());
    auto stored = std::make_unique<TaskClassifyResult>(task->taskId);
    stored->lesson = lesson;
    stored->answers = {u"2|", u"0|1|"};
    LessonResult::AddTaskResult(task, std::move(stored), true);
    TaskClassifyScript& again = Restart();
    EXPECT_EQ(again.answerGroups[0].answerDoneIdxs, (std::vector<int>{-1, -1}));
    EXPECT_EQ(again.answerGroups[1].answerDoneIdxs, (std::vector<int>{0, 1}));
}

// A task without a "groups" key and one with an empty list are refused for different reasons, and
// each must be named in the log. In both cases the screen object exists, but its task is not set.
TEST_F(TaskClassifyTest, ATaskWithoutGroupsIsRefusedWithItsReason)
{
    for (const auto& [groups, reason] : {std::pair{std::string(), " task.itemGroups is NULL"},
                                         {std::string(R"(, "groups": [])"), "No Item Groups !"}})
    {
        SCOPED_TRACE(reason);
        // The capture is created before the screen, so that it hears what is logged while the task
        // starts, and anew for each case, so that the first case's message cannot satisfy the
        // second.
        engine::LogCapture capture;
        TaskClassifyScript& screen = StartClassify(
            R"({"id": 1, "type": "classify", "points": 1, "data": {"title": "Sky or earth?", "layout": "2we")" +
            groups + "}}");
        EXPECT_TRUE(capture.Mentions(reason));
        EXPECT_FALSE(screen.IsTaskSet());
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A group without items has no words, yet it must not make the screen take the task for a picture
// task. The valid groups keep their own indices, {1, 2}, and are not renumbered, so they still
// match the cells.
TEST_F(TaskClassifyTest, AnEmptyFirstGroupTakesNoCardAndLeavesTheTextMode)
{
    TaskClassifyScript& screen = StartClassify(ClassifyTask(true));
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_FALSE(screen.isImageMode);
    EXPECT_EQ(screen.validAnswerGroupIdxs, (std::vector<int>{1, 2}));
    ASSERT_NE(screen.Card(), nullptr);
    EXPECT_NE(screen.answGroupIdx, 0);
}

// Sky (Sun, Moon, Stars) above Earth (Tree, House), each in a strip across the screen.
std::string StripTask()
{
    return R"({"id": 1, "type": "classify", "points": 5, "data": {"title": "Sky or earth?", "layout": "2ns",
        "h_scroll": true, "show_in_order": true, "groups": [
        {"title": "Sky", "items": [{"text": "Sun"}, {"text": "Moon"}, {"text": "Stars"}]},
        {"title": "Earth", "items": [{"text": "Tree"}, {"text": "House"}]}]}})";
}

// Lists the captions of the placed cards in a strip, in child order. The name must be exactly
// "card", so the empty strip's "cardPlaceholder" is passed over; every card found must have a
// CaptionText child.
std::vector<std::u16string> Captions(const engine::Object& content)
{
    std::vector<std::u16string> captions;
    for (const auto& card : content.Children())
        if (card->Name() == "card")
            captions.push_back(card->FindChild("CaptionText")->GetComponent<IPelText>()->Text());
    return captions;
}

TEST_F(TaskClassifyTest, InAStripModePlacedTextsBecomeCardsInTheirGroupsStrip)
{
    TaskClassifyScript& screen = StartClassify(StripTask());
    ASSERT_EQ(screen.ScrollHelpers().size(), 2u);
    engine::Object& sky = *screen.ScrollHelpers()[0]->ContentObject();
    ASSERT_NE(sky.FindChild("cardPlaceholder"), nullptr) << "an empty strip shows where cards go";
    EXPECT_EQ(screen.Cells()[0]->FindChild("GroupName"), nullptr) << "the cards carry the group's name";
    EXPECT_TRUE(screen.ScrollHelpers()[0]->IsHorizontal());
    // Three drops fill part of the task. How many of them belong to Sky is left to the question
    // order, so the checks below compare with the cards found and not with a fixed number.
    for (int placed = 0; placed < 3 && screen.Card(); ++placed)
        DragCardTo(screen, *screen.Cells()[screen.answGroupIdx]);
    EXPECT_EQ(sky.FindChild("cardPlaceholder"), nullptr);
    const std::vector<std::u16string> skyCards = Captions(sky);
    ASSERT_FALSE(skyCards.empty());
    EXPECT_EQ(skyCards.front(), u"Sun");
    // Cards start at 0 and repeat at card width plus one padding. With cards 200 wide and a
    // padding of 10 they stand at 0, 210 and 420.
    const float step = screen.itemSize.x + PelluviaController::padding;
    std::vector<float> xs;
    for (const auto& card : sky.Children())
        if (card->Name() == "card") xs.push_back(card->LocalPosition().x);
    for (std::size_t c = 0; c < xs.size(); ++c)
        EXPECT_FLOAT_EQ(xs[c], step * static_cast<float>(c)) << "each card one card's width further on";
    for (const auto& card : sky.Children())
    {
        const engine::Object* title = card->FindChild("TitleText");
        const engine::Object* words = card->FindChild("CaptionText");
        if (card->Name() != "card" || !title || !words) continue;
        auto* heading = title->GetComponent<IPelText>();
        auto* caption = words->GetComponent<IPelText>();
        ASSERT_TRUE(heading && caption);
        EXPECT_LE(words->LocalPosition().y + caption->TextContainerSize().y / 2.0f,
                  title->LocalPosition().y - heading->TextContainerSize().y / 2.0f + 0.5f)
            << "a placed card's words stand below its heading";
        EXPECT_LE(caption->PreferredHeight(), caption->TextContainerSize().y + 1.0f);
    }
    // The group's own counter must agree with the cards that really stand in the strip, or the
    // next card would be put in the wrong place.
    EXPECT_EQ(screen.answerGroups[0].currentCountItemsInGroup, static_cast<int>(skyCards.size()));

    screen.SaveResult();
    // The answers are copied out, because the result they came from is looked up again after the
    // restart. The last check then shows that restoring cards does not change what was saved.
    const std::vector<std::u16string> stored =
        dynamic_cast<TaskClassifyResult*>(LessonResult::GetTaskResult(task))->answers;
    driver.world.Destroy(screen.GetObject());
    driver.Step(frame);
    TaskClassifyScript& again = Restart();
    ASSERT_EQ(again.ScrollHelpers().size(), 2u);
    EXPECT_EQ(Captions(*again.ScrollHelpers()[0]->ContentObject()), skyCards);
    EXPECT_EQ(dynamic_cast<TaskClassifyResult*>(LessonResult::GetTaskResult(task))->answers, stored);
}

// Three strips of unequal item counts in the default work area, which is far lower than a
// card of the default size.
TEST_F(TaskClassifyTest, ThreeStripsShareTheWorkAreaAndTheirCardsFitTheirCells)
{
    TaskClassifyScript& screen = StartClassify(
        R"({"id": 1, "type": "classify", "points": 6, "data": {"title": "Land, water, sky", "layout": "3",
        "v_scroll": true, "show_in_order": true, "groups": [
        {"title": "Land", "items": [{"text": "tree"}, {"text": "hill"}]},
        {"title": "Water", "items": [{"text": "fish"}]},
        {"title": "Sky", "items": [{"text": "bird"}, {"text": "cloud"}, {"text": "star"}]}]}})");
    ASSERT_EQ(screen.Cells().size(), 3u);
    ASSERT_EQ(screen.ScrollHelpers().size(), 3u);
    // The first strip sets the height that the others must match, although the groups hold two,
    // one and three items.
    const float height = engine::BoxCollider::SizeXY(screen.Cells()[0]).y;
    for (std::size_t i = 0; i < 3; ++i)
    {
        const engine::Object& cell = *screen.Cells()[i];
        const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell);
        EXPECT_FLOAT_EQ(size.y, height) << "a strip needs the same height whatever its count";
        EXPECT_GE(PelluviaController::ScreenWidth / 2.0f - std::abs(cell.Position().x) - size.x / 2.0f,
                  2.5f * PelluviaController::padding)
            << "a strip keeps off the window's sides";
        EXPECT_LE(screen.itemSize.x, size.x);
        EXPECT_LE(screen.itemSize.y, size.y) << "a card stays inside its strip";
        const float top = cell.Position().y + size.y / 2.0f;
        const float bottom = cell.Position().y - size.y / 2.0f;
        const engine::Object* placeholder =
            screen.ScrollHelpers()[i]->ContentObject()->FindChild("cardPlaceholder");
        ASSERT_NE(placeholder, nullptr);
        // The placeholder stands where a first card will go, so a card's height laid around its
        // middle must stay between the strip's upper and lower edges.
        EXPECT_LE(placeholder->Position().y + screen.itemSize.y / 2.0f, top + 0.5f) << "group " << i;
        EXPECT_GE(placeholder->Position().y - screen.itemSize.y / 2.0f, bottom - 0.5f) << "group " << i;
    }
    // Cards are made smaller to fit the low strips, but width and height must shrink together: the
    // ratio is about 1.227, so a card 100 high is about 122.7 wide.
    EXPECT_NEAR(screen.itemSize.x / screen.itemSize.y, 22.5f / 18.34f, 1e-3f) << "the cards keep their shape";
    for (int placed = 0; placed < 6 && screen.Card(); ++placed)
        DragCardTo(screen, *screen.Cells()[screen.answGroupIdx]);
    EXPECT_EQ(Placed(screen), 6) << "each strip takes its cards where the card is dropped";
    EXPECT_TRUE(screen.isCorrectAllAnswers);
}

// A quick child catches the accepted card on its way to its place and drops it there again.
TEST_F(TaskClassifyTest, ACardOnItsWayToItsPlaceCannotBePlacedTwice)
{
    TaskClassifyScript& screen = StartClassify(StripTask());
    ASSERT_NE(screen.Card(), nullptr);
    const int own = screen.answGroupIdx;
    engine::Object& cell = *screen.Cells()[static_cast<std::size_t>(own)];
    // Without settling, the second drag starts one frame after the release, when the placed card
    // is still on its way. The drop has already been counted by then, as the next line checks.
    DragCardTo(screen, cell, false);
    ASSERT_EQ(Placed(screen), 1);
    DragCardTo(screen, cell);
    EXPECT_EQ(Captions(*screen.ScrollHelpers()[static_cast<std::size_t>(own)]->ContentObject()).size(), 1u)
        << "one card per placed item";
    EXPECT_EQ(screen.answerGroups[static_cast<std::size_t>(own)].currentCountItemsInGroup, 1);
    ASSERT_NE(screen.Card(), nullptr) << "the next question comes";
    // The new question must be an open slot. If the second drop had been taken as an answer, the
    // screen could be asking for an item that is already placed.
    EXPECT_EQ(screen.answerGroups[static_cast<std::size_t>(screen.answGroupIdx)]
                  .answerDoneIdxs[static_cast<std::size_t>(screen.answItemIdx)],
              -1);
}

// The stored text "0||2|" leaves a gap: items 0 and 2 are placed and item 1 is still open. The
// slots must keep that gap, while the strip shows just the two cards, Sun and Stars. "||" restores
// nothing, so Earth keeps its placeholder.
TEST_F(TaskClassifyTest, AStripKeepsEachPlacedItemsPositionWhenRestored)
{
    StartClassify(StripTask());
    auto stored = std::make_unique<TaskClassifyResult>(task->taskId);
    stored->lesson = lesson;
    stored->answers = {u"0||2|", u"||"};
    LessonResult::AddTaskResult(task, std::move(stored), true);
    TaskClassifyScript& again = Restart();
    EXPECT_EQ(again.answerGroups[0].answerDoneIdxs, (std::vector<int>{0, -1, 2}));
    EXPECT_EQ(Captions(*again.ScrollHelpers()[0]->ContentObject()),
              (std::vector<std::u16string>{u"Sun", u"Stars"}));
    EXPECT_NE(again.ScrollHelpers()[1]->ContentObject()->FindChild("cardPlaceholder"), nullptr);
}

// Nothing has been answered when this is checked, so the entry must come from the start of the
// task and not from a finished one.
TEST_F(TaskClassifyTest, TheForwardRingShowsFromTheStartWithoutACountdown)
{
    StartClassify(ClassifyTask());
    EXPECT_TRUE(scene->Has("forwardTimer(-1,0)"));
}

// Sky's picture is four times as wide as it is high; the cells of "2we" stand upright.
// The question card at rest stands clear of every place, inside the screen, and each place
// still takes its cards: it lay where the places meet, over two columns' pictures (a card of a
// picture between two baskets) or across two strips.
TEST_F(TaskClassifyTest, TheQuestionCardRestsClearOfEveryPlace)
{
    // One layout to try. The scroll text is a whole JSON member with its trailing comma, or empty,
    // so it can be put in front of "groups" unchanged.
    struct Case
    {
        const char* name;
        const char* layout;
        const char* scroll;
        bool pictures;
    };
    const Case cases[] = {{"text, two columns", "2we", "", false},
                          {"pictures, two columns", "2we", "", true},
                          {"pictures, two by two", "4", "", true},
                          {"text strips, three rows", "3", R"("v_scroll": true,)", false},
                          {"text, two rows", "2ns", "", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string layout = c.layout;
        // The number of groups must suit the layout: four for "4", three for "3", and two for the
        // others.
        const int groupCount = layout == "4" ? 4 : layout == "3" ? 3 : 2;
        // With pictures every item names one, and its file exists.
        const auto itemJson = [&c](const std::string& text, const std::string& picture)
        {
            const std::string image = c.pictures ? R"(, "image": ")" + picture + "\"" : std::string();
            return R"({"text": ")" + text + "\"" + image + "}";
        };
        std::string groups = R"({"title": "Sky", "items": [)" + itemJson("Sun", "a.png") + "," +
                             itemJson("Moon", "b.png") + R"(]}, {"title": "Earth", "items": [)" +
                             itemJson("Tree", "c.png") + "]}";
        if (groupCount >= 3) groups += R"(, {"title": "Sea", "items": [)" + itemJson("Fish", "d.png") + "]}";
        if (groupCount >= 4) groups += R"(, {"title": "Air", "items": [)" + itemJson("Bird", "e.png") + "]}";
        const std::string json =
            std::string(
                R"({"id": 1, "type": "classify", "points": 5, "data": {"title": "Where?", "layout": ")") +
            c.layout + R"(", "show_in_order": true, )" + c.scroll + R"( "groups": [)" + groups + "]}}";
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(json)});
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        const auto* model = dynamic_cast<const TaskClassify*>(lesson->tasks->front().get());
        ASSERT_NE(model, nullptr);
        if (c.pictures)
        {
            const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(engine::Texture(64, 64));
            // Every item's file is written before the task is played, at the path the model gives
            // for its picture.
            for (const itemGroup& group : model->itemGroups)
                for (const itemGroup::Items& item : group.items)
                    WriteData(model->RasterPath(item.imagePath), std::string(png.begin(), png.end()));
        }
        PlayTask(1);
        TaskClassifyScript& screen = Restart();
        ASSERT_EQ(screen.isImageQuestMode, c.pictures);
        ASSERT_NE(screen.Card(), nullptr);
        const auto* cardBox = screen.Card()->GetComponent<engine::BoxCollider>();
        ASSERT_NE(cardBox, nullptr);
        const engine::Vec3 card = screen.Card()->Position();
        const engine::Vec2 half{cardBox->size.x / 2.0f, cardBox->size.y / 2.0f};
        EXPECT_LE(std::abs(card.x) + half.x, PelluviaController::ScreenWidth / 2.0f);
        EXPECT_LE(std::abs(card.y) + half.y, PelluviaController::ScreenHeight / 2.0f);
        for (std::size_t i = 0; i < screen.Cells().size(); ++i)
        {
            const engine::Object& cell = *screen.Cells()[i];
            const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell);
            const engine::Vec3 at = cell.Position();
            // Two boxes are apart if they are separated along at least one axis. A place 400 wide
            // at x -300 and a card 100 wide at x 0 are 300 apart, more than 200 + 50, so their
            // heights no longer matter.
            const bool apart = std::abs(at.x - card.x) >= size.x / 2.0f + half.x - 0.5f ||
                               std::abs(at.y - card.y) >= size.y / 2.0f + half.y - 0.5f;
            EXPECT_TRUE(apart) << "the card at (" << card.x << ", " << card.y << ") covers place " << i
                               << " at (" << at.x << ", " << at.y << ")";
        }
        // Sky has two items and every further group has one, which makes one item more than there
        // are groups: 3, 4 or 5.
        const int items = groupCount + 1;
        for (int placed = 0; placed < items && screen.Card(); ++placed)
            DragCardTo(screen, *screen.Cells()[static_cast<std::size_t>(screen.answGroupIdx)]);
        EXPECT_EQ(Placed(screen), items) << "every place takes its cards";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A card asked for above or below the work area, on a task with the default areas, rests in view
// between the title and the navigation bar, clear of the places, rather than under the title or
// below the screen, and still goes to its places.
TEST_F(TaskClassifyTest, ACardAskedForAboveOrBelowThePlacesRestsInView)
{
    for (const char* alignment : {"center,top", "right,top", "left,bottom"})
    {
        SCOPED_TRACE(alignment);
        std::string json = ClassifyTask();
        // The alignment and offset are added to the task itself, beside "data", by inserting
        // before the last brace.
        json.insert(json.size() - 1, std::string(R"(, "additional_data": {"question_alignment": ")") +
                                         alignment + R"(", "question_v_offset": 2})");
        TaskClassifyScript& screen = StartClassify(json);
        ASSERT_NE(screen.Card(), nullptr);
        // The child's name ends in a space, and the lookup needs it exactly so.
        const engine::Object* title = screen.GetObject().FindChild("bubbleArea ");
        ASSERT_NE(title, nullptr);
        const float titleBottom = title->Position().y - engine::BoxCollider::SizeXY(title).y / 2.0f;
        const engine::Vec2 half = engine::BoxCollider::SizeXY(screen.Card()) / 2.0f;
        const engine::Vec3 card = screen.Card()->Position();
        EXPECT_LE(card.y + half.y, titleBottom + 0.5f) << "the card is clear of the title";
        EXPECT_GE(card.y - half.y,
                  -PelluviaController::ScreenHeight / 2.0f + PelluviaController::GetNaviBarHeight())
            << "the card is above the navigation bar";
        for (const engine::Object* cell : screen.Cells())
        {
            const engine::Vec2 size = engine::BoxCollider::SizeXY(cell);
            // Just the vertical distance is accepted here, unlike a plain overlap test: a card
            // standing beside the places would be clear of them but not above or below them as
            // asked.
            EXPECT_GE(std::abs(cell->Position().y - card.y), size.y / 2.0f + half.y - 0.5f)
                << "the card lies above or below the places";
        }
        for (int placed = 0; placed < 4 && screen.Card(); ++placed)
            DragCardTo(screen, *screen.Cells()[static_cast<std::size_t>(screen.answGroupIdx)]);
        EXPECT_EQ(Placed(screen), 4);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Among items with pictures, an item without one shows its text on the card, on a plate of the
// card's colour, instead of an empty card; a pictured item shows its picture alone.
TEST_F(TaskClassifyTest, AnItemWithoutAPictureShowsItsTextOnAPictureCard)
{
    std::string json = ClassifyTask();
    // A long word: it is fitted inside its card with a margin.
    json.replace(json.find(R"("Sun")"), std::string(R"("Sun")").size(), R"("Thunderstorms")");
    // One pictured item among four is enough to put the whole task into picture mode; the other
    // three then have to fall back on their words.
    json.replace(json.find(R"({"text": "Moon"})"), std::string(R"({"text": "Moon"})").size(),
                 R"({"text": "Moon", "image": "moon.png"})");
    engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
    document["tasks"] = engine::Json::array({engine::Json::parse(json)});
    ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
    const auto* model = dynamic_cast<const TaskClassify*>(lesson->tasks->front().get());
    ASSERT_NE(model, nullptr);
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(engine::Texture(64, 64));
    WriteData(model->RasterPath("moon.png"), std::string(png.begin(), png.end()));
    PlayTask(1);
    TaskClassifyScript& screen = Restart();
    ASSERT_TRUE(screen.isImageQuestMode);
    bool sawText = false;
    bool sawPicture = false;
    for (int placed = 0; placed < 4 && screen.Card(); ++placed)
    {
        const engine::Object& card = *screen.Card();
        // This refers to the text inside the screen's own group, so it is used up before the drag
        // moves the screen on to another item.
        const std::u16string& text = screen.answerGroups[static_cast<std::size_t>(screen.answGroupIdx)]
                                         .texts[static_cast<std::size_t>(screen.answItemIdx)];
        IPelText* caption = IPelText::Of(card.FindChild("questText"));
        const auto* plate = card.GetComponent<engine::SlicedSprite>();
        ASSERT_NE(plate, nullptr);
        if (text == u"Moon")
        {
            sawPicture = true;
            EXPECT_TRUE(!caption || caption->Text().empty()) << "a pictured item shows no text";
            // Behind a picture the plate is all but transparent, while under words it must be
            // nearly solid, since the contrast check below relies on the plate's colour being what
            // is seen.
            EXPECT_LT(plate->color.a, 0.1f);
        }
        else
        {
            sawText = true;
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->Text(), text);
            EXPECT_GT(plate->color.a, 0.8f) << "the text stands on a plate";
            EXPECT_GE(ColorUtils::ContrastRatio(caption->Color(), plate->color), 4.5f);
            EXPECT_LE(caption->PreferredWidth(), 0.8f * plate->Size().x + 0.5f)
                << "a tenth of the card stays free on each side";
        }
        DragCardTo(screen, *screen.Cells()[static_cast<std::size_t>(screen.answGroupIdx)]);
    }
    // Both kinds of card must have come up; otherwise one branch of the loop would have checked
    // nothing.
    EXPECT_TRUE(sawText && sawPicture);
    EXPECT_EQ(Placed(screen), 4);
}

// The cropped texture itself is measured, not the mesh it is drawn on. For a cell of 300 by 400 a
// block of 75 by 100 pixels would pass, while the whole 400 by 100 picture stretched over the cell
// would not.
TEST_F(TaskClassifyTest, AWideGroupPictureIsCroppedToItsCellWhenAsked)
{
    TaskClassifyScript& screen = StartWithAWideSkyPictureCropped();
    ASSERT_EQ(screen.Cells().size(), 2u);
    const engine::Object* picture = screen.Cells()[0]->FindChild("backgroundImage");
    ASSERT_NE(picture, nullptr);
    const auto* cellBox = screen.Cells()[0]->GetComponent<engine::BoxCollider>();
    ASSERT_NE(cellBox, nullptr);
    const auto* renderer = picture->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->material && renderer->material->mainTexture);
    const engine::Texture& shown = *renderer->material->mainTexture;
    // The picture keeps its proportions: a block of the cell's shape, not all of it squeezed.
    EXPECT_NEAR(static_cast<float>(shown.Width()) / static_cast<float>(shown.Height()),
                cellBox->size.x / cellBox->size.y, 0.05f);
    EXPECT_LT(shown.Width(), 400);
}

// A group's name stands clear of its picture, and the picture stands a padding unit above its
// cell's floor: a picture as high as its tall cell (cropped to fill it, or square) gives up a band
// along the cell's top for the name heading it and still fills most of the cell's height, and the
// other group's name stands at the same height; a low picture leaves that band free and keeps its
// size.
TEST_F(TaskClassifyTest, AGroupNameStandsClearOfItsPicture)
{
    // One picture to try: its size in pixels, whether it is cropped to the cell, and whether it is
    // expected to give up room for the name.
    struct Case
    {
        const char* name;
        int width, height;
        bool crop;
        bool shrinks;
    };
    for (const Case& c :
         {Case{"cropped to the cell", 400, 100, true, true}, Case{"low and wide", 400, 100, false, false},
          Case{"square in a wide cell", 100, 100, false, true}})
    {
        SCOPED_TRACE(c.name);
        std::string json = ClassifyTask();
        json.replace(json.find(R"({"title": "Sky")"), std::string(R"({"title": "Sky")").size(),
                     R"({"title": "Sky", "image": {"raster": "wide.png"})");
        if (c.crop)
            json.replace(json.find(R"("type": "classify")"), std::string(R"("type": "classify")").size(),
                         R"("type": "classify", "additional_data": {"crop_group_background_image": true})");
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(json)});
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        const auto* model = dynamic_cast<const TaskClassify*>(lesson->tasks->front().get());
        ASSERT_NE(model, nullptr);
        const std::vector<std::uint8_t> png =
            engine::ImageCodec::EncodePng(engine::Texture(c.width, c.height));
        WriteData(model->itemGroups[0].imagePath, std::string(png.begin(), png.end()));
        PlayTask(1);
        TaskClassifyScript& screen = Restart();
        ASSERT_EQ(screen.Cells().size(), 2u);
        const engine::Object& cell = *screen.Cells()[0];
        const engine::Object* picture = cell.FindChild("backgroundImage");
        const engine::Object* name = cell.FindChild("GroupName");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(name, nullptr);
        const auto* renderer = picture->GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh);
        // The mesh size is multiplied by the object's overall scale, because a picture that makes
        // room is shrunk by scaling and its mesh alone would still report the old size.
        const engine::Vec3 drawn = renderer->mesh->GetBounds().Size() * picture->LossyScale();
        const engine::Vec3 at = picture->Position();
        auto* text = name->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr);
        const engine::Vec2 box = text->TextContainerSize();
        const float width = std::min(text->PreferredWidth(), box.x);
        const float x = name->Position().x;
        const int alignment = text->Alignment();
        // The left edge of the words depends on how they are aligned in their box. For a box 200
        // wide at x 100 and words 80 wide it is 0 when aligned left, 120 when aligned right and 60
        // when centred.
        const float left = alignment == static_cast<int>(TaskUtils::Anchor::MiddleLeft) ? x - box.x / 2.0f
                           : alignment == static_cast<int>(TaskUtils::Anchor::MiddleRight)
                               ? x + box.x / 2.0f - width
                               : x - width / 2.0f;
        const float y = name->Position().y;
        // The four conditions are left of, right of, below and above the picture; one of them is
        // enough. Sideways the words count, upwards and downwards the whole text box.
        const bool apart = left + width <= at.x - drawn.x / 2.0f + 0.5f ||
                           left >= at.x + drawn.x / 2.0f - 0.5f ||
                           y + box.y / 2.0f <= at.y - drawn.y / 2.0f + 0.5f ||
                           y - box.y / 2.0f >= at.y + drawn.y / 2.0f - 0.5f;
        EXPECT_TRUE(apart) << "the name spans x " << left << " .. " << left + width << ", the picture "
                           << at.x - drawn.x / 2.0f << " .. " << at.x + drawn.x / 2.0f;
        const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell);
        EXPECT_GE(y - box.y / 2.0f, cell.Position().y - size.y / 2.0f - 0.5f) << "the name stays in its cell";
        EXPECT_NEAR(at.y - drawn.y / 2.0f, cell.Position().y - size.y / 2.0f + PelluviaController::padding,
                    0.5f)
            << "a padding above the floor";
        const engine::Object* other = screen.Cells()[1]->FindChild("GroupName");
        ASSERT_NE(other, nullptr);
        // Names must be level when the picture gives up a band, because the group without a
        // picture then has to follow the same band.
        if (c.shrinks)
        {
            EXPECT_NEAR(other->Position().y, y, 0.5f) << "the names stand at one height";
        }
        EXPECT_LE(at.y + drawn.y / 2.0f, cell.Position().y + size.y / 2.0f + 0.5f);
        if (c.shrinks)
            EXPECT_GE(drawn.y, 0.7f * size.y) << "the picture still fills most of its cell";
        else
            EXPECT_FLOAT_EQ(picture->LocalScale().y, 1.0f) << "a picture clear of the band keeps its size";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A text place whose picture leaves a band at its outer side shows its name centred in that
// band, clear of the picture and well in from the plate's side.
TEST_F(TaskClassifyTest, ANameBesideItsPictureStandsInTheBandBeyondIt)
{
    // Three low places, one above the other: the names stand at the places' sides.
    std::string json = ClassifyTask(true);
    // The empty group stands first in this task, so Sky and its picture are group 1, and the
    // model, cell and answer group below are all taken at that index.
    json.replace(json.find(R"({"title": "Sky")"), std::string(R"({"title": "Sky")").size(),
                 R"({"title": "Sky", "image": {"raster": "tall.png"})");
    engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
    document["tasks"] = engine::Json::array({engine::Json::parse(json)});
    ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
    const auto* model = dynamic_cast<const TaskClassify*>(lesson->tasks->front().get());
    ASSERT_NE(model, nullptr);
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(engine::Texture(60, 200));
    WriteData(model->itemGroups[1].imagePath, std::string(png.begin(), png.end()));
    PlayTask(1);
    TaskClassifyScript& screen = Restart();
    ASSERT_EQ(screen.Cells().size(), 3u);
    const engine::Object& cell = *screen.Cells()[1];
    ASSERT_NE(cell.FindChild("backgroundImage"), nullptr);
    const engine::Object* name = cell.FindChild("GroupName");
    ASSERT_NE(name, nullptr);
    auto* text = name->GetComponent<IPelText>();
    ASSERT_NE(text, nullptr);
    const float p = PelluviaController::padding;
    // Distances from the cell's middle, on the side the name stands.
    const float x = std::abs(name->Position().x - cell.Position().x);
    const float side = engine::BoxCollider::SizeXY(&cell).x / 2.0f;
    const float picture = screen.answerGroups[1].groupBgSize.x / 2.0f;
    const float width = text->PreferredWidth();
    EXPECT_LE(x + width / 2.0f, side - 3.0f * p + 0.5f) << "clear of the plate's side";
    EXPECT_GE(x - width / 2.0f, picture + p - 0.5f) << "clear of the picture";
    // The band runs from one padding beyond the picture to three paddings inside the cell's side.
    // With a half cell of 500, a half picture of 60 and a padding of 10 it runs from 70 to 470, so
    // the name stands at 270.
    EXPECT_NEAR(x, (side - 3.0f * p + picture + p) / 2.0f, 0.5f) << "in the middle of the band";
}

// Without the crop a wide group picture shrinks into its own cell, standing above its floor.
TEST_F(TaskClassifyTest, AnUncroppedWideGroupPictureStaysInsideItsCell)
{
    std::string json = ClassifyTask();
    json.replace(json.find(R"({"title": "Sky")"), std::string(R"({"title": "Sky")").size(),
                 R"({"title": "Sky", "image": {"raster": "wide.png"})");
    engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
    document["tasks"] = engine::Json::array({engine::Json::parse(json)});
    ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
    const auto* model = dynamic_cast<const TaskClassify*>(lesson->tasks->front().get());
    ASSERT_NE(model, nullptr);
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(engine::Texture(400, 100));
    WriteData(model->itemGroups[0].imagePath, std::string(png.begin(), png.end()));
    PlayTask(1);
    TaskClassifyScript& screen = Restart();
    ASSERT_EQ(screen.Cells().size(), 2u);
    const engine::Object* picture = screen.Cells()[0]->FindChild("backgroundImage");
    ASSERT_NE(picture, nullptr);
    const auto* cellBox = screen.Cells()[0]->GetComponent<engine::BoxCollider>();
    ASSERT_NE(cellBox, nullptr);
    const auto* renderer = picture->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh);
    const engine::Vec3 size = renderer->mesh->GetBounds().Size();
    // A padding unit off the cell's sides and floor: a drawing reaching its own edges read as cut.
    const float p = PelluviaController::padding;
    // The width sets the size and the height follows from the 4 : 1 shape. In a cell 420 wide with
    // a padding of 10 the picture is 400 by 100.
    EXPECT_NEAR(size.x, cellBox->size.x - 2.0f * p, 0.5f);
    EXPECT_NEAR(size.y, size.x / 4.0f, 0.5f) << "the picture keeps its shape";
    // Measured from the cell's middle, the picture's lower edge must lie one padding above the
    // floor, so in a cell 300 high with a padding of 10 it is at -140.
    EXPECT_NEAR(picture->LocalPosition().y - size.y / 2.0f, -cellBox->size.y / 2.0f + p, 0.5f);
    // The picture lies in front of its cell's plate (the place colour), which veiled it when it
    // lay behind; the group's name and its answers bubble stand in front of the picture (the
    // plate's rim stays behind it with the plate).
    const auto* plate = screen.Cells()[0]->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(plate, nullptr);
    EXPECT_GT(plate->color.a, 0.8f);
    EXPECT_LT(picture->Position().z, plate->GetObject().Position().z)
        << "the picture is in front of the plate";
    // The cards are placed before the depth check, so that the answers shown in the cell are among
    // the parts compared. The loop stops once the group index is negative, which leaves no cell to
    // drop on.
    for (int k = 0; k < 4 && screen.answGroupIdx >= 0; ++k)
        DragCardTo(screen, *screen.Cells()[static_cast<std::size_t>(screen.answGroupIdx)]);
    for (const engine::Drawable* part : screen.Cells()[0]->GetComponentsInChildren<engine::Drawable>())
        if (part->GetObject().Name() != "backgroundImage" && part->GetObject().Name() != "plateRim" &&
            part != plate)
        {
            EXPECT_LT(part->GetObject().Position().z, picture->Position().z) << part->GetObject().Name();
        }
}

// Compares the answer font size of two tasks that differ just in the length of Sky's texts, first
// before anything is placed and then after all four cards are in.
TEST_F(TaskClassifyTest, TheAnswerBubblesStartFromEmptyPlacesAndShrinkAsAnswersComeIn)
{
    int shortStart = 0;
    {
        TaskClassifyScript& screen = StartClassify(ClassifyTask());
        // The size is copied into a plain number, because the short task's screen is destroyed
        // before the long one is built.
        shortStart = screen.minFontSizeAnswer;
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    std::string json = ClassifyTask();
    for (const char* word : {"Sun", "Moon"})
    {
        // The search text covers the whole item object, so the word is lengthened where it is an
        // item's text and nowhere else.
        const std::string from = std::string(R"({"text": ")") + word + "\"}";
        json.replace(json.find(from), from.size(),
                     std::string(R"({"text": ")") + word +
                         " that shines over the hills and the sea at every hour\"}");
    }
    TaskClassifyScript& screen = StartClassify(json);
    ASSERT_TRUE(screen.IsTaskSet());
    const int start = screen.minFontSizeAnswer;
    EXPECT_EQ(start, shortStart) << "nothing is placed yet, whatever the answers' lengths";
    for (int placed = 0; placed < 4 && screen.Card(); ++placed)
        DragCardTo(screen, *screen.Cells()[screen.answGroupIdx]);
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    EXPECT_LT(screen.minFontSizeAnswer, start) << "long answers need a smaller size than empty places";
}

// Lets the built-in helper play the task instead of injecting a drag. The auto-test setting is on
// before the screen is built, and the hand is allowed on the task before the helper is started.
TEST_F(TaskClassifyTest, TheHandSolvesTheTask)
{
    Settings::SetAutoTest(true);
    TaskClassifyScript& screen = StartClassify(ClassifyTask());
    task->isShowHandHelper = true;
    screen.StartAutoTestByHelper();
    // The helper works over many frames, so the test gives it forty seconds of simulated time for
    // the four cards and looks just at the end result.
    Run(40.0);
    EXPECT_TRUE(screen.isCorrectAllAnswers);
}

} // namespace
} // namespace pelluvia::test
