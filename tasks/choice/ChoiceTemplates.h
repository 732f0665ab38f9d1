#pragma once

#include <string_view>

namespace engine
{
class Object;
class SlicedSprite;
class Templates;
class World;
} // namespace engine

namespace pelluvia
{

// The object templates of the choose-answers views, built in code. Sizes are scene units in
// padding units p; main thread only.
class ChoiceTemplates final
{
public:
    ChoiceTemplates() = delete;

    // The sprite set of the answer plates, which holds the plate looks the views switch between
    // ("texture_stroke1", "texture_ylw_stroke1").
    static constexpr std::string_view plateCollection = "FrameCollection";
    // "prefArea3": a white answer plate with a grey lip 100 x 100 (sliced sprite of
    // plateCollection anchored at its centre, box collider); the grid sizes and tints it.
    static engine::Object& AnswerPlate(engine::World& world);
    // The plate look `spriteName` of plateCollection on `sprite`; false, leaving the sprite as it
    // is, when the set has no such look.
    static bool SetPlateLook(engine::SlicedSprite& sprite, std::string_view spriteName);

    // The child of a round item that shows its selection contour.
    static constexpr std::string_view contourName = "contourSprite";
    // The disc of the button icon set that round items stand on.
    static constexpr std::string_view discSprite = "128x128_circle";

    // "Circle": a round answer item 20p across (box collider, ItemAnim, CircleSprite) with the
    // children "circlebg" (a round white background, sliced sprite), the selection contour
    // "contourSprite" (hidden) and, below the picture, the caption bubble "shortBubble"
    // (16p x 4p, with a box collider). Under parent, or as a root.
    static engine::Object& Circle(engine::World& world, engine::Object* parent);
    // "prefOpposit": a round two-sided card 20p across tagged "item" (box collider, ItemAnim,
    // CircleSprite) with the selection contour "contourSprite" (hidden) and the caption bubble
    // "shortBubble" (14p x 4p, with a box collider) in the lower part. Under parent, or as a root.
    static engine::Object& OppositeCard(engine::World& world, engine::Object* parent);

    // The screen templates of the views that the behaviour builds from a template path.
    static constexpr std::string_view oppositesScreenPath =
        "Prefabs/Tasks/ChooseAnswers/TaskChooseAnswersOpposites";
    static constexpr std::string_view positionedButtonsScreenPath =
        "Prefabs/Tasks/ChooseAnswers/TaskChooseAnswersPositionedButtons";
    static constexpr std::string_view classifyScreenPath = "Prefabs/Tasks/Classify/TaskClassify";
    static constexpr std::string_view classifyChooseScreenPath = "Prefabs/Tasks/Classify/TaskClassifyChoose";
    static constexpr std::string_view matchStickersScreenPath = "Prefabs/Tasks/Match/TaskMatchStickers";
    static constexpr std::string_view imageScreenPath = "Prefabs/Tasks/Image/TaskImage";
    // The screen of "sort" tasks: the sort view's plates, made from the task's items.
    static constexpr std::string_view sortScreenPath = "Prefabs/Tasks/Sort/TaskSort";
    // The positioned-buttons screen with its two inactive button templates
    // "ButtonLeftPrefab" and "ButtonRightPrefab" as children.
    static engine::Object& PositionedButtonsScreen(engine::World& world, engine::Object* parent);
    static void Register(engine::Templates& templates);
};

} // namespace pelluvia
