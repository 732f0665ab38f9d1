#include "tasks/choice/TaskClassifyChooseScript.h"

#include "content/LessonResult.h"
#include "content/TaskClassifyResult.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceDir.h"
#include "tests/support/WorldBox.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The app's mood figure: a question badge and the answer cards "easy", "hard" and "cant".
const std::string animationGroups = R"([
    {"skeleton_name": "any", "animation_names": ["question"], "b_box_name": "question1_box"},
    {"skeleton_name": "any", "animation_names": ["easy"], "b_box_name": "easy1_box", "en": {"b_box_text": "Easy"}},
    {"skeleton_name": "any", "animation_names": ["hard"], "b_box_name": "hard1_box", "en": {"b_box_text": "Hard"}},
    {"skeleton_name": "any", "animation_names": ["cant"], "b_box_name": "cant1_box", "en": {"b_box_text": "No idea"}}])";

std::string Group(const std::string& items, bool picture = true, bool figure = true)
{
    std::string image;
    if (picture || figure)
    {
        image = R"(, "image": {)";
        if (picture) image += R"("raster": "q.png")";
        if (figure)
            image +=
                std::string(picture ? ", " : "") +
                R"("spine": {"textures": ["mood_spine.png"], "data": "mood_spine_atlas.txt", "json": "mood_spine.json",
                                  "animation_names": ["idle"]})";
        image += "}";
    }
    return R"({"items": [)" + items + "]" + image + "}";
}

// `areas` is the task's own list of areas ("" for none).
std::string ChooseTask(const std::string& layout, const std::vector<std::string>& groups,
                       const std::string& areas = "")
{
    std::string list;
    for (const std::string& group : groups)
        list += (list.empty() ? "" : ",") + group;
    return R"({"id": 1, "type": "classify", "points": 2, "additional_data": {"spine": {"animation_onclick": )" +
           animationGroups + R"(}}, "data": {"title": "How<br> was it?", "view": "smileys", "layout": ")" +
           layout + R"(", )" + (areas.empty() ? std::string() : R"("areas": )" + areas + ", ") +
           R"("groups": [)" + list + "]}}";
}

const std::string oneItem = R"({"text": "Building the boat"})";

class TaskClassifyChooseTest : public ChoiceTaskTest
{
protected:
    void SetUp() override
    {
        ChoiceTaskTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
    }

    // The task given, its figure's files and question picture in the data folder.
    // `bareBoxes` takes the answer cards' pictures out of the figure, leaving its answer boxes
    // with nothing drawn over them; `smallFigure` draws the whole figure at a quarter of its size
    // in its own units; `narrowBoxes` makes the answer boxes tall narrow strips beside the body.
    void UseTask(const std::string& json, bool bareBoxes = false, bool smallFigure = false,
                 bool narrowBoxes = false)
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(json)});
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        ASSERT_NO_FATAL_FAILURE(PlayTask(1));
        classify = dynamic_cast<TaskClassify*>(task);
        ASSERT_NE(classify, nullptr);
        std::string atlas = ::test::ResourceText("Spine/mood/skeleton_atlas.txt");
        atlas.replace(0, atlas.find('\n'), "mood_spine.png");
        for (const itemGroup& group : classify->itemGroups)
        {
            if (!group.imagePath.empty())
                WriteData(group.imagePath, ::test::ResourceText("Spine/sheep/skeleton.png"));
            if (!group.storySpine) continue;
            WriteData(group.storySpine->texturePaths.front(),
                      ::test::ResourceText("Spine/mood/skeleton.png"));
            WriteData(group.storySpine->dataPath, atlas);
            engine::Json skeleton =
                engine::Json::parse(::test::ResourceText("Spine/mood/skeleton_json.json"));
            if (bareBoxes)
            {
                for (engine::Json& slot : skeleton["slots"])
                    if (slot["name"] == "easy" || slot["name"] == "hard" || slot["name"] == "cant")
                        slot.erase("attachment");
                for (const char* card : {"easy", "hard", "cant"})
                    skeleton["skins"][0]["attachments"].erase(card);
            }
            if (narrowBoxes)
                for (const char* box : {"easy1_box", "hard1_box", "cant1_box"})
                {
                    engine::Json& vertices = skeleton["skins"][0]["attachments"][box][box]["vertices"];
                    for (std::size_t v = 0; v < vertices.size(); ++v)
                        vertices[v] = vertices[v].get<float>() * (v % 2 == 0 ? 0.45f : 1.9f);
                }
            if (smallFigure)
            {
                skeleton["bones"][0]["scaleX"] = 0.25;
                skeleton["bones"][0]["scaleY"] = 0.25;
            }
            WriteData(group.storySpine->jsonPath, skeleton.dump());
        }
    }

    TaskClassifyChooseScript& Start()
    {
        engine::Object& obj = driver.world.CreateObject("TaskClassifyChoose", taskObject);
        auto& screen = obj.AddComponent<TaskClassifyChooseScript>();
        Run(1.0);
        screen.RunTaskSafe();
        Run(1.0);
        return screen;
    }

    // World units from the label's side towards the figure's body to the nearest part the
    // figure draws beside it at its height (negative where one overlaps it).
    static float GapToBody(const engine::Object& cell, const engine::Object& figure,
                           const engine::Object& label)
    {
        const engine::Skeleton& skeleton = *figure.GetComponent<engine::SkeletonAnimation>()->GetSkeleton();
        const engine::Vec2 size = label.GetComponent<engine::BoxCollider2D>()->size;
        const float half = size.x * std::abs(label.LossyScale().x) / 2.0f;
        const float high = size.y * std::abs(label.LossyScale().y);
        const engine::Vec3 at = label.Position();
        const bool outer = at.x > cell.Position().x;
        const float inner = at.x + (outer ? -half : half);
        float gap = std::numeric_limits<float>::max();
        std::vector<engine::Vec2> points;
        for (std::size_t slot = 0; slot < skeleton.slots.size(); ++slot)
        {
            const engine::Attachment* part = skeleton.slots[slot].attachment;
            if (!part || part->kind == engine::AttachmentKind::BoundingBox) continue;
            skeleton.ComputeWorldVertices(static_cast<int>(slot), *part, points);
            engine::Aabb drawn;
            for (const engine::Vec2 point : points)
                drawn.Encapsulate(figure.TransformPoint({point, 0.0f}));
            if (drawn.max.y <= at.y - high / 2.0f || drawn.min.y >= at.y + high / 2.0f ||
                (drawn.Center().x > inner) == outer)
                continue;
            gap = std::min(gap, outer ? inner - drawn.max.x : drawn.min.x - inner);
        }
        return gap;
    }

    void TapAt(engine::Vec3 world)
    {
        driver.world.GetInput().InjectMouseMove({world.x + 640.0f, world.y + 360.0f});
        driver.Step(frame);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
    }

    // The middle of a tap area of group g's figure, as its follower placed it.
    engine::Vec3 AreaOf(const TaskClassifyChooseScript& screen, int g, const std::string& box)
    {
        const SpineAnimControl* figure = screen.Figure(g);
        EXPECT_NE(figure, nullptr);
        const engine::Object* area = figure ? figure->GetObject().FindChild(box) : nullptr;
        const auto* follower = area ? area->GetComponent<engine::BoundingBoxFollower>() : nullptr;
        const auto* collider = follower ? follower->CurrentCollider() : nullptr;
        EXPECT_NE(collider, nullptr) << box;
        return collider ? collider->Bounds().center : engine::Vec3(0.0f);
    }

    void Tap(const TaskClassifyChooseScript& screen, int g, const std::string& box)
    {
        TapAt(AreaOf(screen, g, box));
        Run(0.5);
    }

    std::string Current(const TaskClassifyChooseScript& screen, int g, int track = 0) const
    {
        const SpineAnimControl* figure = screen.Figure(g);
        const auto* animation =
            figure ? figure->GetObject().GetComponent<engine::SkeletonAnimation>() : nullptr;
        const auto entry = animation ? animation->GetState()->GetCurrent(track) : nullptr;
        return entry ? entry->GetAnimation().name : std::string();
    }

    // The figure's label of the named answer box; null when it has none.
    static const engine::Object* AnswerLabel(const engine::Object& figure, std::string_view box)
    {
        return figure.FindChild("answerLabel_" + std::string(box));
    }

    // The text with each occurrence of from replaced by to.
    static std::string Renamed(std::string text, std::string_view from, std::string_view to)
    {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }

    // The task's answers as one long word each: "Wonderful" for "Easy", "Miserable" for "Hard".
    static std::string WithLongWords(const std::string& json)
    {
        return Renamed(Renamed(json, R"("Easy")", R"("Wonderful")"), R"("Hard")", R"("Miserable")");
    }

    TaskClassify* classify = nullptr;
};

TEST_F(TaskClassifyChooseTest, NamesOfFiguresAndRestingPoses)
{
    EXPECT_EQ(TaskClassifyChooseScript::FigureGroup("0_mood_spine"), 0);
    EXPECT_EQ(TaskClassifyChooseScript::FigureGroup("12_mood_spine"), 12) << "the whole number counts";
    EXPECT_EQ(TaskClassifyChooseScript::FigureGroup("mood_spine"), -1);
    EXPECT_EQ(TaskClassifyChooseScript::FigureGroup("_spine"), -1);
    EXPECT_EQ(TaskClassifyChooseScript::FigureGroup("1a_spine"), -1);
    EXPECT_EQ(TaskClassifyChooseScript::RestingAnimation("easy1_box"), "easy_node");
    EXPECT_EQ(TaskClassifyChooseScript::RestingAnimation("cant1_box_left"), "cant_node");
    EXPECT_EQ(TaskClassifyChooseScript::RestingAnimation("easy"), "");
}

struct RefusedCase
{
    const char* what;
    std::string json;
    const char* warning;
};

TEST_F(TaskClassifyChooseTest, AMalformedTaskIsRefusedWithItsReason)
{
    const RefusedCase cases[] = {
        {"no groups", ChooseTask("2we", {}), "No Item Groups !"},
        {"no groups array",
         R"({"id": 1, "type": "classify", "points": 2, "data": {"view": "smileys", "layout": "2we"}})",
         " task.itemGroups is NULL"},
        {"three groups", ChooseTask("3", {Group(oneItem), Group(oneItem), Group(oneItem)}),
         "The number of groups is not yet supported if they are odd!"},
        {"a group without items", ChooseTask("2we", {Group(oneItem), Group("")}), "No Items !"},
        {"a grid of another size", ChooseTask("4", {Group(oneItem), Group(oneItem)}),
         "The product of the number of rows by the number of grid columns"},
        {"no figures", ChooseTask("2we", {Group(oneItem, true, false), Group(oneItem, true, false)}),
         "! No Spine objects !"},
    };
    for (const RefusedCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::LogCapture capture;
        ASSERT_NO_FATAL_FAILURE(UseTask(c.json));
        TaskClassifyChooseScript& screen = Start();
        EXPECT_TRUE(capture.Mentions(c.warning));
        EXPECT_FALSE(screen.IsTaskSet());
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskClassifyChooseTest, AnswerBoxesAnswerAndTheQuestionBoxTakesTheAnswerBack)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)})));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.Cells().size(), 2u);
    ASSERT_NE(screen.Figure(0), nullptr);
    ASSERT_NE(screen.Figure(1), nullptr);
    EXPECT_EQ(screen.Figure(1)->GetObject().Name().rfind("1_", 0), 0u) << "figures carry their group";

    Tap(screen, 0, "easy1_box");
    EXPECT_EQ(screen.cAnswers[0].textPartAnsw[0], "easy1_box");
    EXPECT_EQ(Current(screen, 0), "easy");
    EXPECT_TRUE(screen.selected_flags[0]);
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
    EXPECT_FALSE(screen.isCorrectAllAnswers);

    Tap(screen, 0, "question1_box");
    EXPECT_EQ(screen.cAnswers[0].textPartAnsw[0], "");
    EXPECT_FALSE(screen.selected_flags[0]);
    EXPECT_EQ(screen.SelectedAnswCount(), 0) << "the answer is taken back";
    EXPECT_EQ(Current(screen, 0), "question");

    Tap(screen, 1, "cant1_box");
    EXPECT_FALSE(screen.isCorrectAllAnswers);
    Tap(screen, 0, "hard1_box");
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    EXPECT_TRUE(screen.isCorrectAllAnswers);
}

std::vector<std::u16string> AnswerLabels(const SpineAnimControl& figure)
{
    std::vector<std::u16string> labels;
    for (const auto& child : figure.GetObject().Children())
        if (child->Name().rfind("answerLabel_", 0) == 0)
            labels.push_back(child->FindChild("CaptionText")->GetComponent<IPelText>()->Text());
    return labels;
}

// Answer boxes the figure draws nothing over show their texts, inside the boxes, so that a tap
// on a label answers; boxes under the figure's own cards, and the question box, show none.
TEST_F(TaskClassifyChooseTest, BareAnswerBoxesShowTheirTextsWhereATapAnswers)
{
    for (const bool bare : {false, true})
    {
        SCOPED_TRACE(bare ? "bare boxes" : "boxes under cards");
        ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)}), bare));
        TaskClassifyChooseScript& screen = Start();
        ASSERT_TRUE(screen.IsTaskSet());
        for (int g = 0; g < 2; ++g)
        {
            ASSERT_NE(screen.Figure(g), nullptr);
            const std::vector<std::u16string> labels = AnswerLabels(*screen.Figure(g));
            if (!bare)
            {
                EXPECT_TRUE(labels.empty());
                continue;
            }
            EXPECT_EQ(labels, (std::vector<std::u16string>{u"Easy", u"Hard", u"No idea"})) << "group " << g;
        }
        if (bare)
        {
            const engine::Object* label = screen.Figure(1)->GetObject().FindChild("answerLabel_hard1_box");
            ASSERT_NE(label, nullptr);
            const engine::Vec3 area = AreaOf(screen, 1, "hard1_box");
            // A label wider than its box, for a larger caption, still covers the box's middle.
            const float half =
                label->GetComponent<engine::BoxCollider2D>()->size.x * label->LossyScale().x / 2.0f;
            EXPECT_LE(std::abs(label->Position().x - area.x), half);
            EXPECT_NEAR(label->Position().y, area.y, 1.0f);
            TapAt(label->Position());
            Run(0.5);
            EXPECT_EQ(screen.cAnswers[1].textPartAnsw[0], "hard1_box");
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A figure drawn small (the cell's share of a window) still shows its answers' captions at a
// readable size, 22 px of a 720 px high screen, each word on one line: a label wider than its
// box where the caption needs it, and a tap on the label's own part beyond the box answers too.
TEST_F(TaskClassifyChooseTest, ACaptionReadsWhateverTheFiguresSize)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)}), true));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    const float shorter = std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight);
    for (int g = 0; g < 2; ++g)
    {
        ASSERT_NE(screen.Figure(g), nullptr);
        for (const char* box : {"easy1_box", "hard1_box", "cant1_box"})
        {
            SCOPED_TRACE(box);
            const engine::Object* label = AnswerLabel(screen.Figure(g)->GetObject(), box);
            ASSERT_NE(label, nullptr);
            auto* caption = label->FindChild("CaptionText")->GetComponent<IPelText>();
            // A text's size is its line height in its parent's units.
            EXPECT_GE(caption->GetFontSize() * label->LossyScale().y, 22.0f * shorter / 720.0f - 1e-3f);
            EXPECT_LE(caption->RenderedHeight(), caption->TextContainerSize().y + 1e-3f);
            if (std::string_view(box) == "hard1_box")
            {
                EXPECT_LT(caption->RenderedHeight(), 1.5f * caption->GetFontSize())
                    << "a word keeps to one line";
            }
        }
    }
    // "No idea" is wider than its box at that size: its label's edge, beyond the box, answers.
    const engine::Object* label = screen.Figure(0)->GetObject().FindChild("answerLabel_cant1_box");
    const auto* hit = label->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(hit, nullptr);
    const auto* box =
        screen.Figure(0)->GetObject().FindChild("cant1_box")->GetComponent<engine::BoundingBoxFollower>();
    const engine::Bounds area = box->CurrentCollider()->Bounds();
    // It grows away from the figure, off its body: its outer edge lies beyond the box.
    const float outwards = label->Position().x > area.center.x ? 1.0f : -1.0f;
    const engine::Vec3 edge = label->TransformPoint({outwards * 0.49f * hit->size.x, 0.0f, 0.0f});
    EXPECT_TRUE(outwards > 0.0f ? edge.x > area.Max().x : edge.x < area.Min().x) << "beyond the box";
    TapAt(edge);
    Run(0.5);
    EXPECT_EQ(screen.cAnswers[0].textPartAnsw[0], "cant1_box");
}

// A caption keeps a padding unit off each side of its answer card, on a wide and on a tall
// screen: fitted to the card's whole width, "Радостно" filled its card edge to edge.
TEST_F(TaskClassifyChooseTest, ACaptionKeepsOffItsCardsSides)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    for (const bool tall : {false, true})
    {
        SCOPED_TRACE(tall ? "tall" : "wide");
        PelluviaController::ScreenWidth = tall ? 720.0f : width;
        PelluviaController::ScreenHeight = tall ? 1280.0f : height;
        ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)}), true));
        TaskClassifyChooseScript& screen = Start();
        ASSERT_TRUE(screen.IsTaskSet());
        for (int g = 0; g < 2; ++g)
        {
            ASSERT_NE(screen.Figure(g), nullptr);
            for (const char* box : {"easy1_box", "hard1_box", "cant1_box"})
            {
                SCOPED_TRACE(box);
                const engine::Object* label = AnswerLabel(screen.Figure(g)->GetObject(), box);
                ASSERT_NE(label, nullptr);
                auto* caption = label->FindChild("CaptionText")->GetComponent<IPelText>();
                const float scale = std::abs(label->LossyScale().x);
                const float card = label->GetComponent<engine::BoxCollider2D>()->size.x * scale;
                EXPECT_LE(caption->RenderedWidth() * scale, card - 1.8f * PelluviaController::padding);
            }
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
}

// A long question keeps a margin off its card's sides, shrinking or wrapping within: fitted to
// the card's whole width it ran up to the card's edge. A little too long for one line, it
// shrinks a few sizes rather than leave its last word alone on a second line.
TEST_F(TaskClassifyChooseTest, AQuestionKeepsOffItsCardsSides)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    // A question that fits one line, and one that wraps and so takes its text's whole width.
    const std::string questions[] = {R"({"text": "Найти большой ковчег Ноя"})",
                                     R"({"text": "Найти большой ковчег Ноя и сосчитать всех зверей в нём"})"};
    for (const bool tall : {false, true})
        for (const std::string& question : questions)
        {
            SCOPED_TRACE(tall ? "tall" : "wide");
            SCOPED_TRACE(question);
            PelluviaController::ScreenWidth = tall ? 720.0f : width;
            PelluviaController::ScreenHeight = tall ? 1280.0f : height;
            ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(question), Group(oneItem)})));
            TaskClassifyChooseScript& screen = Start();
            ASSERT_TRUE(screen.IsTaskSet());
            for (int g = 0; g < 2; ++g)
            {
                SCOPED_TRACE(g);
                const engine::Object& cell = *screen.Cells()[static_cast<std::size_t>(g)];
                const engine::Object* bubble = cell.FindChild("BubblePlaceholder_" + std::to_string(g));
                ASSERT_NE(bubble, nullptr);
                IPelText* text = bubble->GetComponentInChildren<IPelText>(true);
                ASSERT_NE(text, nullptr);
                // In the cell's own units, as its box and the padding are; the text's widths are in
                // its holder's.
                const float cellScale = std::abs(cell.LossyScale().x);
                ASSERT_GT(cellScale, 0.0f);
                const engine::Object* holder = text->Object().Parent();
                ASSERT_NE(holder, nullptr);
                const float half =
                    0.5f * text->RenderedWidth() * std::abs(holder->LossyScale().x) / cellScale;
                const float off = std::abs(text->Object().Position().x - cell.Position().x) / cellScale;
                const float cellHalf = engine::BoxCollider::SizeXY(&cell).x / 2.0f;
                EXPECT_LE(off + half, cellHalf - 2.25f * PelluviaController::padding);
                if (!tall && question == questions[0])
                {
                    EXPECT_NEAR(text->RenderedWidth(), text->PreferredWidth(), 1.0f) << "on one line";
                }
            }
            driver.world.Destroy(screen.GetObject());
            driver.Step(frame);
        }
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
}

// A figure is the screen's own whatever its skeleton is called: one named without "spine"
// (a skeleton file "smiley.json") takes its answer box and its picture's taps too.
TEST_F(TaskClassifyChooseTest, AFigureNamedWithoutSpineTakesItsTaps)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)})));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_NE(screen.Figure(0), nullptr);
    screen.Figure(0)->GetObject().SetName("0_smiley");
    Tap(screen, 0, "easy1_box");
    EXPECT_EQ(screen.cAnswers[0].textPartAnsw[0], "easy1_box");
    TapAt(screen.Images()[0]->Position());
    Run(0.5);
    EXPECT_EQ(screen.cAnswers[0].textPartAnsw[0], "") << "its picture puts it back to the question";
}

TEST_F(TaskClassifyChooseTest, APictureTapPutsItsFigureBackToTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)})));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.Images().size(), 2u);
    Tap(screen, 0, "hard1_box");
    ASSERT_EQ(screen.cAnswers[0].textPartAnsw[0], "hard1_box");
    TapAt(screen.Images()[0]->Position());
    Run(0.5);
    EXPECT_EQ(screen.cAnswers[0].textPartAnsw[0], "");
    EXPECT_FALSE(screen.idle_flags[0]);
    EXPECT_TRUE(screen.idle_flags[1]) << "the other figure holds its idle pose";
    EXPECT_EQ(Current(screen, 0), "question");
    EXPECT_EQ(Current(screen, 1), "idle");
}

TEST_F(TaskClassifyChooseTest, AGroupOfTwoItemsIsAnsweredWhenBothAre)
{
    const std::string two = oneItem + R"(, {"text": "Feeding the animals"})";
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("1", {Group(two)})));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    Tap(screen, 0, "easy1_box");
    EXPECT_FALSE(screen.isCorrectAllAnswers);
    Run(2.0);
    Tap(screen, 0, "hard1_box");
    EXPECT_EQ(screen.cAnswers[0].textPartAnsw, (std::vector<std::string>{"easy1_box", "hard1_box"}));
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    EXPECT_EQ(screen.ShownAnswer(0), "hard1_box");
}

TEST_F(TaskClassifyChooseTest, ASingleGroupIdlesToo)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("1", {Group(oneItem)})));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    Run(3.0);
    EXPECT_EQ(Current(screen, 0), "idle");
}

TEST_F(TaskClassifyChooseTest, AnAnsweredFigureRestsInItsAnswersPoseBetweenIdleTurns)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)})));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    Tap(screen, 0, "easy1_box");
    bool rested = false;
    for (int second = 0; second < 20 && !rested; ++second)
    {
        Run(1.0);
        rested = Current(screen, 0) == "easy_node";
    }
    EXPECT_TRUE(rested);
}

TEST_F(TaskClassifyChooseTest, AnswersAreSavedAndShownAgain)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)})));
    {
        TaskClassifyChooseScript& screen = Start();
        ASSERT_TRUE(screen.IsTaskSet());
        Tap(screen, 1, "hard1_box");
        screen.SaveResult();
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    auto* stored = dynamic_cast<TaskClassifyResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->answers, (std::vector<std::u16string>{u"", u"hard1_box|"}));

    // A name the figure cannot answer with is not taken back in.
    stored->answers = {u"nonsense|", u"hard1_box|"};
    engine::LogCapture capture;
    TaskClassifyChooseScript& again = Start();
    ASSERT_TRUE(again.IsTaskSet());
    EXPECT_EQ(again.cAnswers[0].textPartAnsw[0], "");
    EXPECT_EQ(again.cAnswers[1].textPartAnsw[0], "hard1_box");
    EXPECT_TRUE(capture.Mentions("nonsense"));
    EXPECT_EQ(again.SelectedAnswCount(), 1);
    // The end pose of its answer, on the track of the box's group ("hard" is the third).
    EXPECT_EQ(Current(again, 1, 2), "hard") << "the answered figure shows its answer";
}

TEST_F(TaskClassifyChooseTest, EveryCellShowsItsOwnBackgroundWhenEveryGroupHasOne)
{
    std::string first = Group(oneItem);
    std::string second = Group(oneItem);
    for (std::string* group : {&first, &second})
        group->replace(group->find(R"("raster": "q.png")"), std::string(R"("raster": "q.png")").size(),
                       R"("raster": "q.png", "bg_raster": "/pictures/bg.png")");
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {first, second})));
    WriteData("/pictures/bg.png", ::test::ResourceText("Spine/sheep/skeleton.png"));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.Cells().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const auto* sprite = screen.Cells()[i]->GetComponent<engine::SlicedSprite>();
        ASSERT_TRUE(sprite && sprite->GetSprite()) << i;
        EXPECT_EQ(sprite->GetSprite()->name, "bgimage_" + std::to_string(i));
    }
}

// A figure drawn small in its skeleton's units fills most of the room its cell leaves under the
// question (and under the pictures, when there are any), tap areas included, and stays inside its
// cell: its answer cards are large enough to read and to tap. Figures grow alike, whatever
// picture stands above each.
TEST_F(TaskClassifyChooseTest, AFigureFillsTheRoomLeftInItsCell)
{
    struct Case
    {
        const char* name;
        bool firstPicture;
        bool secondPicture;
    };
    for (const Case& c : {Case{"without pictures", false, false}, Case{"with pictures", true, true},
                          Case{"one picture", true, false}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            UseTask(ChooseTask("2we", {Group(oneItem, c.firstPicture), Group(oneItem, c.secondPicture)}),
                    false, true));
        TaskClassifyChooseScript& screen = Start();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.Cells().size(), 2u);
        std::vector<float> scales;
        for (int g = 0; g < 2; ++g)
        {
            SCOPED_TRACE(g);
            const engine::Object& cell = *screen.Cells()[static_cast<std::size_t>(g)];
            ASSERT_NE(screen.Figure(g), nullptr);
            const engine::Object& figure = screen.Figure(g)->GetObject();
            scales.push_back(figure.LossyScale().y);
            const engine::Aabb extent = TaskClassifyChooseScript::FigureExtent(figure);
            ASSERT_FALSE(extent.empty);
            const engine::Vec3 lo = figure.TransformPoint(extent.min);
            const engine::Vec3 hi = figure.TransformPoint(extent.max);
            const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell);
            const engine::Vec3 at = cell.Position();
            EXPECT_GE(std::min(lo.x, hi.x), at.x - size.x / 2.0f - 0.5f);
            EXPECT_LE(std::max(lo.x, hi.x), at.x + size.x / 2.0f + 0.5f);
            EXPECT_GE(std::min(lo.y, hi.y), at.y - size.y / 2.0f - 0.5f);
            EXPECT_LE(std::max(lo.y, hi.y), at.y + size.y / 2.0f + 0.5f);
            const float width = std::abs(hi.x - lo.x);
            const float height = std::abs(hi.y - lo.y);
            const float room = (c.firstPicture || c.secondPicture ? 0.25f : 0.75f) * size.y;
            EXPECT_TRUE(width >= 0.8f * size.x || height >= 0.7f * room)
                << "the figure is " << width << " x " << height << " in a cell of " << size.x << " x "
                << size.y;
        }
        EXPECT_NEAR(scales[0], scales[1], 1e-4f) << "the figures are drawn alike";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The figure grows until its tap areas, which are invisible, reach the ends of the room under the
// question, or what is drawn of it fills nine tenths of that room: a margin kept round the tap
// areas left the drawn figure small in its cell.
TEST_F(TaskClassifyChooseTest, AFiguresTapAreasSpanTheRoomUnderTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(
        UseTask(ChooseTask("2we", {Group(oneItem, false), Group(oneItem, false)}), false, true));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.Cells().size(), 2u);
    const engine::Object& cell = *screen.Cells()[0];
    ASSERT_NE(screen.Figure(0), nullptr);
    const engine::Object& figure = screen.Figure(0)->GetObject();
    const engine::Object* bubble = cell.FindDeep("BubblePlaceholder_0");
    ASSERT_NE(bubble, nullptr);
    const auto* bubbleBox = bubble->GetComponentInChildren<engine::BoxCollider>();
    ASSERT_NE(bubbleBox, nullptr);
    const engine::Aabb extent = TaskClassifyChooseScript::FigureExtent(figure);
    ASSERT_FALSE(extent.empty);
    const float height = std::abs(figure.TransformPoint(extent.max).y - figure.TransformPoint(extent.min).y);
    const float width = std::abs(figure.TransformPoint(extent.max).x - figure.TransformPoint(extent.min).x);
    const engine::Aabb pictured =
        TaskClassifyChooseScript::FigureExtent(figure, TaskClassifyChooseScript::FigureParts::Drawn);
    ASSERT_FALSE(pictured.empty);
    const float drawn =
        std::abs(figure.TransformPoint(pictured.max).y - figure.TransformPoint(pictured.min).y);
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell);
    const float room = size.y - bubbleBox->size.y;
    EXPECT_TRUE(height >= 0.97f * room || drawn >= 0.88f * room || width >= 0.85f * size.x)
        << "the figure is " << width << " x " << height << " (drawn " << drawn << " high), the room "
        << size.x << " x " << room;
}

// Under a question picture the figure gets as much room as the picture: half the cell's height
// for the picture left the figure's answer cards too small to tap.
TEST_F(TaskClassifyChooseTest, AFigureUnderAPictureHasAsMuchRoomAsThePicture)
{
    ASSERT_NO_FATAL_FAILURE(
        UseTask(ChooseTask("2we", {Group(oneItem, true), Group(oneItem, true)}), false, true));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.Cells().size(), 2u);
    const engine::Object& cell = *screen.Cells()[0];
    const engine::Object* picture = cell.FindChild("img_0");
    ASSERT_NE(picture, nullptr);
    const auto* pictureBox = picture->GetComponent<engine::BoxCollider>();
    ASSERT_NE(pictureBox, nullptr);
    ASSERT_NE(screen.Figure(0), nullptr);
    const engine::Object& figure = screen.Figure(0)->GetObject();
    const engine::Aabb extent = TaskClassifyChooseScript::FigureExtent(figure);
    ASSERT_FALSE(extent.empty);
    const float height = std::abs(figure.TransformPoint(extent.max).y - figure.TransformPoint(extent.min).y);
    const float width = std::abs(figure.TransformPoint(extent.max).x - figure.TransformPoint(extent.min).x);
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell);
    EXPECT_TRUE(height >= 0.85f * pictureBox->size.y || width >= 0.85f * size.x)
        << "the figure is " << width << " x " << height << " under a picture " << pictureBox->size.y
        << " high in a cell of " << size.x << " x " << size.y;
    const engine::Aabb seen =
        TaskClassifyChooseScript::FigureExtent(figure, TaskClassifyChooseScript::FigureParts::Seen);
    ASSERT_FALSE(seen.empty);
    EXPECT_GE(picture->Position().y - pictureBox->size.y / 2.0f, figure.TransformPoint(seen.max).y - 0.5f)
        << "the figure stands under the picture";
    // A wide cell holds the figure back by its height alone: the picture gives it some of its
    // share, so that its answer cards grow.
    EXPECT_GT(std::abs(figure.TransformPoint(seen.max).y - figure.TransformPoint(seen.min).y),
              pictureBox->size.y)
        << "what is seen of the figure is taller than the picture";
}

// A task without areas of its own gives its figures both default work areas: standing in the
// upper one alone, the figures and their answer cards were drawn small over an empty lower half
// of the screen. Each answer's tap area is then a child's fingertip wide and tall.
TEST_F(TaskClassifyChooseTest, FiguresTakeBothDefaultWorkAreasAndTheirAnswersAreEasyToTap)
{
    const float least = 40.0f * PelluviaController::ScreenHeight / 720.0f;
    for (const char* layout : {"2we", "1"})
    {
        SCOPED_TRACE(layout);
        const std::vector<std::string> groups =
            std::string(layout) == "1"
                ? std::vector<std::string>{Group(oneItem, false)}
                : std::vector<std::string>{Group(oneItem, false), Group(oneItem, false)};
        ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask(layout, groups), true, true));
        TaskClassifyChooseScript& screen = Start();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.Cells().size(), groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g)
        {
            SCOPED_TRACE(g);
            const engine::Vec2 cell = engine::BoxCollider::SizeXY(screen.Cells()[g]);
            EXPECT_GE(cell.y, 0.5f * PelluviaController::ScreenHeight) << "both work areas under the title";
            EXPECT_NEAR(::test::WorldBox(*screen.Cells()[g]).y,
                        PelluviaController::NaviBarTopYPos() + PelluviaController::padding,
                        2.0f * PelluviaController::padding)
                << "down to the navigation bar";
            for (const char* box : {"easy1_box", "hard1_box", "cant1_box"})
            {
                SCOPED_TRACE(box);
                const engine::Object* label =
                    AnswerLabel(screen.Figure(static_cast<int>(g))->GetObject(), box);
                ASSERT_NE(label, nullptr);
                const auto* hit = label->GetComponent<engine::BoxCollider2D>();
                ASSERT_NE(hit, nullptr);
                const engine::Vec3 scale = label->LossyScale();
                EXPECT_GE(std::abs(hit->size.x * scale.x), least);
                EXPECT_GE(std::abs(hit->size.y * scale.y), least);
            }
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A lesson's own areas may reach under the navigation bar (a title of 14 % and a work area of
// 80 % of the screen): the cells ran under the bar and the answer cards touched it. The cells end
// a padding above the bar, on a wide screen and a tall one, and the cards stay inside them.
TEST_F(TaskClassifyChooseTest, CellsAndTheirAnswerCardsEndAboveTheNavigationBar)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    const std::string areas = R"([{"name": "bubble", "height": 14}, {"name": "work", "height": 80}])";
    for (const engine::Vec2 screenSize : {engine::Vec2(1280.0f, 720.0f), engine::Vec2(720.0f, 1280.0f)})
    {
        SCOPED_TRACE(screenSize.x);
        PelluviaController::ScreenWidth = screenSize.x;
        PelluviaController::ScreenHeight = screenSize.y;
        const float floor = PelluviaController::NaviBarTopYPos() + PelluviaController::padding;
        ASSERT_NO_FATAL_FAILURE(
            UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)}, areas), true, true));
        TaskClassifyChooseScript& screen = Start();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.Cells().size(), 2u);
        for (int g = 0; g < 2; ++g)
        {
            SCOPED_TRACE(g);
            const engine::Vec4 cell = ::test::WorldBox(*screen.Cells()[static_cast<std::size_t>(g)]);
            EXPECT_GE(cell.y, floor - 0.5f) << "the cell ends a padding above the bar";
            EXPECT_LT(cell.y, floor + 2.0f * PelluviaController::padding) << "and reaches close to it";
            ASSERT_NE(screen.Figure(g), nullptr);
            const engine::Object& figure = screen.Figure(g)->GetObject();
            const engine::Aabb seen =
                TaskClassifyChooseScript::FigureExtent(figure, TaskClassifyChooseScript::FigureParts::Seen);
            ASSERT_FALSE(seen.empty);
            EXPECT_GE(figure.TransformPoint(seen.min).y, cell.y) << "the answer cards inside their cell";
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
}

// Beside a figure whose answer boxes are narrow strips, the cell's room lets the labels widen
// outwards: their captions read at a child's size, and the labels stand off the body.
TEST_F(TaskClassifyChooseTest, NarrowAnswerBoxesGetLabelsWideEnoughForAChildsSize)
{
    ASSERT_NO_FATAL_FAILURE(
        UseTask(ChooseTask("2we", {Group(oneItem, false), Group(oneItem, false)}), true, true, true));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    for (int g = 0; g < 2; ++g)
    {
        SCOPED_TRACE(g);
        ASSERT_NE(screen.Figure(g), nullptr);
        const engine::Object& figure = screen.Figure(g)->GetObject();
        for (const char* box : {"easy1_box", "hard1_box"})
        {
            SCOPED_TRACE(box);
            const engine::Object* label = AnswerLabel(figure, box);
            ASSERT_NE(label, nullptr);
            const auto* caption = label->FindChild("CaptionText")->GetComponent<IPelText>();
            EXPECT_GE(caption->GetFontSize() * std::abs(label->LossyScale().y), 28.0f);
            const engine::Bounds area = figure.FindChild(box)
                                            ->GetComponent<engine::BoundingBoxFollower>()
                                            ->CurrentCollider()
                                            ->Bounds();
            const float half =
                label->GetComponent<engine::BoxCollider2D>()->size.x * std::abs(label->LossyScale().x) / 2.0f;
            const bool outer = area.center.x > figure.Position().x;
            const float inner = label->Position().x + (outer ? -half : half);
            EXPECT_TRUE(outer ? inner >= area.Min().x + PelluviaController::padding - 0.5f
                              : inner <= area.Max().x - PelluviaController::padding + 0.5f)
                << "a padding unit off the body's side of its box";
        }
    }
}

// Under pictures of different heights (or beside a question without one) the figures of a
// screen stand alike in the room the tallest picture leaves: each under its own picture, their
// answer cards stood at two heights.
TEST_F(TaskClassifyChooseTest, TheFiguresOfAScreenStandInOneRow)
{
    ASSERT_NO_FATAL_FAILURE(
        UseTask(ChooseTask("2we", {Group(oneItem, true), Group(oneItem, false)}), false, true));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.Cells().size(), 2u);
    std::vector<float> feet;
    for (int g = 0; g < 2; ++g)
    {
        ASSERT_NE(screen.Figure(g), nullptr);
        const engine::Object& figure = screen.Figure(g)->GetObject();
        const engine::Aabb seen =
            TaskClassifyChooseScript::FigureExtent(figure, TaskClassifyChooseScript::FigureParts::Seen);
        ASSERT_FALSE(seen.empty);
        feet.push_back(figure.TransformPoint(seen.min).y);
    }
    EXPECT_NEAR(feet[0], feet[1], 1.0f) << "the answer cards stand in one row";
}

// Side by side on a tall screen a figure's cell leaves no room beside it: its labels widen into
// the gap before the body instead, so that their captions read larger than the least size, and
// stay inside their cells and a padding unit clear of the body.
TEST_F(TaskClassifyChooseTest, OnATallScreenLabelsWidenTowardsTheBodyAndStayInTheirCells)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    // Answers of one long word each.
    const std::string json = WithLongWords(ChooseTask("2we", {Group(oneItem, false), Group(oneItem, false)}));
    ASSERT_NO_FATAL_FAILURE(UseTask(json, true, true));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    for (int g = 0; g < 2; ++g)
    {
        SCOPED_TRACE(g);
        ASSERT_NE(screen.Figure(g), nullptr);
        const engine::Object& cell = *screen.Cells()[static_cast<std::size_t>(g)];
        const float cellHalf = engine::BoxCollider::SizeXY(&cell).x / 2.0f;
        for (const char* box : {"easy1_box", "hard1_box"})
        {
            SCOPED_TRACE(box);
            const engine::Object* label = AnswerLabel(screen.Figure(g)->GetObject(), box);
            ASSERT_NE(label, nullptr);
            auto* caption = label->FindChild("CaptionText")->GetComponent<IPelText>();
            EXPECT_GE(caption->GetFontSize() * label->LossyScale().y, 22.0f) << "of a 720 px wide screen";
            const float half =
                label->GetComponent<engine::BoxCollider2D>()->size.x * label->LossyScale().x / 2.0f;
            EXPECT_LE(std::abs(label->Position().x - cell.Position().x), cellHalf + half)
                << "it stays in its cell";
            EXPECT_GE(GapToBody(cell, screen.Figure(g)->GetObject(), *label),
                      PelluviaController::padding - 0.5f)
                << "a padding unit clear of the body";
        }
    }
    driver.world.Destroy(screen.GetObject());
    driver.Step(frame);
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
}

// Answers beside a narrow body on a tall screen: short ones widened into the whole gap before
// the body and stood pressed against it, the body's side over the card's; long ones at their
// least size ran past their cells' sides, over the next figure's cards and off the screen.
TEST_F(TaskClassifyChooseTest, OnATallScreenNarrowAnswerCardsKeepClearOfTheBodyAndInTheirCells)
{
    ::test::TestScreen::UseMetrics({720.0f, 1280.0f});
    for (const bool longWords : {false, true})
    {
        SCOPED_TRACE(longWords ? "long words" : "short words");
        std::string json = ChooseTask("2we", {Group(oneItem, false), Group(oneItem, false)});
        if (longWords) json = WithLongWords(json);
        ASSERT_NO_FATAL_FAILURE(UseTask(json, true, true, true));
        TaskClassifyChooseScript& screen = Start();
        ASSERT_TRUE(screen.IsTaskSet());
        for (int g = 0; g < 2; ++g)
        {
            SCOPED_TRACE(g);
            ASSERT_NE(screen.Figure(g), nullptr);
            const engine::Object& figure = screen.Figure(g)->GetObject();
            const engine::Object& cell = *screen.Cells()[static_cast<std::size_t>(g)];
            const float cellHalf = engine::BoxCollider::SizeXY(&cell).x / 2.0f;
            for (const char* box : {"easy1_box", "hard1_box"})
            {
                SCOPED_TRACE(box);
                const engine::Object* label = AnswerLabel(figure, box);
                ASSERT_NE(label, nullptr);
                const float half =
                    label->GetComponent<engine::BoxCollider2D>()->size.x * label->LossyScale().x / 2.0f;
                EXPECT_LE(std::abs(label->Position().x - cell.Position().x) + half, cellHalf + 0.5f)
                    << "inside its cell";
                if (!longWords)
                {
                    EXPECT_GE(GapToBody(cell, figure, *label), PelluviaController::padding - 0.5f);
                }
            }
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Figures side by side on a tall screen are held back by the cells' width: each question stands
// just over its figure rather than far above it at the cell's top, the answer cards keep off the
// cells' sides, and every card of the screen reads at one size.
TEST_F(TaskClassifyChooseTest, OnATallScreenEachQuestionStandsOverItsFigure)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    const std::string json = Renamed(ChooseTask("2we", {Group(oneItem, false), Group(oneItem, false)}),
                                     R"("Hard")", R"("Miserable")");
    ASSERT_NO_FATAL_FAILURE(UseTask(json, true, true));
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    const float p = PelluviaController::padding;
    std::vector<float> sizes;
    for (int g = 0; g < 2; ++g)
    {
        SCOPED_TRACE(g);
        ASSERT_NE(screen.Figure(g), nullptr);
        const engine::Object& cell = *screen.Cells()[static_cast<std::size_t>(g)];
        const engine::Object& figure = screen.Figure(g)->GetObject();
        const engine::Object* bubble = cell.FindChild("BubblePlaceholder_" + std::to_string(g));
        ASSERT_NE(bubble, nullptr);
        IPelText* question = bubble->GetComponentInChildren<IPelText>(true);
        ASSERT_NE(question, nullptr);
        const float questionFloor = bubble->Position().y - 0.5f * question->PreferredHeight();
        const engine::Aabb seen =
            TaskClassifyChooseScript::FigureExtent(figure, TaskClassifyChooseScript::FigureParts::Seen);
        ASSERT_FALSE(seen.empty);
        const float figureTop = figure.TransformPoint(seen.max).y;
        EXPECT_GT(questionFloor, figureTop) << "over the figure";
        EXPECT_LT(questionFloor - figureTop, 3.0f * p) << "and close to it";
        const float cellHalf = engine::BoxCollider::SizeXY(&cell).x / 2.0f;
        for (const char* box : {"easy1_box", "hard1_box"})
        {
            SCOPED_TRACE(box);
            const engine::Object* label = AnswerLabel(figure, box);
            ASSERT_NE(label, nullptr);
            sizes.push_back(label->FindChild("CaptionText")->GetComponent<IPelText>()->GetFontSize());
            const float half =
                label->GetComponent<engine::BoxCollider2D>()->size.x * label->LossyScale().x / 2.0f;
            EXPECT_LE(std::abs(label->Position().x - cell.Position().x) + half, cellHalf - p / 2.0f)
                << "off the cell's side";
        }
    }
    for (const float size : sizes)
        EXPECT_EQ(size, sizes.front()) << "one size for every card";
    driver.world.Destroy(screen.GetObject());
    driver.Step(frame);
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
}

TEST_F(TaskClassifyChooseTest, TheHandTapsAnAnswerOfTheFirstOpenQuestion)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(ChooseTask("2we", {Group(oneItem), Group(oneItem)})));
    task->isShowHandHelper = true;
    Settings::SetAutoTest(true);
    TaskClassifyChooseScript& screen = Start();
    ASSERT_TRUE(screen.IsTaskSet());
    screen.StartAutoTestByHelper();
    Run(20.0);
    Settings::SetAutoTest(false);
    EXPECT_TRUE(screen.isCorrectAllAnswers) << "the hand answers every question";
    EXPECT_FALSE(screen.cAnswers[1].textPartAnsw[0].empty());
}

} // namespace
} // namespace pelluvia::test
