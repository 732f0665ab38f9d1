/*
 * Builds the objects of the choice screens in code: answer plates, round items, cards, slide-out
 * buttons and the screens themselves. Sizes are multiples of the app's padding except for the
 * plate, which is 100 by 100. The sliced pictures mostly go through Face, which sets a centred
 * default look that callers then adjust, so their changes must follow the call. Register ties each
 * screen path to a builder that makes the screen object under a given parent and adds its script.
 */
#include "tasks/choice/ChoiceTemplates.h"

#include "app/PelluviaController.h"
#include "tasks/choice/AwButtonAnim.h"
#include "tasks/choice/TaskChooseAnswersOppositScript.h"
#include "tasks/choice/TaskChooseAnswersPositionedButtonsScript.h"
#include "tasks/choice/TaskClassifyChooseScript.h"
#include "tasks/choice/TaskClassifyScript.h"
#include "tasks/choice/TaskImageScript.h"
#include "tasks/choice/TaskMatchStickersScript.h"
#include "tasks/choice/TaskSortScript.h"
#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/SpineLoader.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Templates.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"

#include <string>

namespace pelluvia
{

namespace
{

engine::SlicedSprite& Face(engine::Object& object, std::string_view spriteName, engine::Vec2 size,
                           const engine::Color& color)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    // Without a picture the sprite still gets its size, anchor and colour. The border is read
    // before the picture is moved into the sprite, as the pointer is given up there.
    if (auto picture = ToolkitSprites::UnitSprite(object.GetWorld(), "ButtonIconCollection", spriteName))
    {
        sprite.border = ToolkitSprites::BorderFraction(*picture);
        sprite.SetSprite(std::move(picture));
    }
    sprite.dimensions = size;
    sprite.anchor = engine::Anchor::MiddleCenter;
    sprite.SetColor(color);
    return sprite;
}

// A slide-out answer button template: a rounded plate reaching away from its screen edge
// (anchored at that edge), its knob "Radio" near the edge with the icon "icon". Inactive: the
// screen copies it.
engine::Object& AnswerButton(engine::World& world, engine::Object& parent, std::string_view name, bool right)
{
    // The measures nest: the knob is 8 paddings wide, the plate 10, which leaves one padding round
    // the knob when both are centred, and the icon is 0.6 of the knob, 4.8 paddings.
    const float p = PelluviaController::padding;
    const float knob = 8.0f * p;
    engine::Object& button = world.CreateObject(std::string(name), &parent);
    // Face leaves a centred anchor. It is replaced on the returned sprite according to the side,
    // so the plate is not centred on its object while its knob is.
    Face(button, "circleR40", {knob + 2.0f * p, knob + 2.0f * p}, {1.0f, 0.97f, 0.9f, 0.95f}).anchor =
        right ? engine::Anchor::MiddleLeft : engine::Anchor::MiddleRight;
    button.AddComponent<engine::BoxCollider>().size = {knob + 2.0f * p, knob + 2.0f * p, 1.0f};
    button.AddComponent<ItemAnim>();
    button.AddComponent<AwButtonAnim>();
    engine::Object& radio = world.CreateObject("Radio", &button);
    radio.SetLocalPosition({0.0f, 0.0f, -1.0f});
    Face(radio, "circleR40", {knob, knob}, {0.85f, 0.3f, 0.25f, 1.0f});
    radio.AddComponent<engine::BoxCollider>().size = {knob, knob, 1.0f};
    engine::Object& icon = world.CreateObject("icon", &radio);
    icon.SetLocalPosition({0.0f, 0.0f, -0.5f});
    // A zero border turns slicing off, so the icon is scaled as one picture; with the border Face
    // takes from it, its edges would keep their own proportions.
    Face(icon, "questionIcon", {0.6f * knob, 0.6f * knob}, {1.0f, 1.0f, 1.0f, 1.0f}).border =
        engine::Vec4(0.0f);
    button.SetActive(false);
    return button;
}

} // namespace

// The plate is made at a nominal 100 by 100, with sprite and collider alike. Whoever resizes one
// has to resize the other, or touches will not match what is drawn.
engine::Object& ChoiceTemplates::AnswerPlate(engine::World& world)
{
    engine::Object& cell = world.CreateObject("prefArea3");
    auto& sprite = cell.AddComponent<engine::SlicedSprite>();
    // The result is not used: if the picture is not found, the plate is still returned with its
    // size and collider, just without that look.
    SetPlateLook(sprite, "texture_stroke1");
    sprite.dimensions = {100.0f, 100.0f};
    sprite.anchor = engine::Anchor::MiddleCenter;
    cell.AddComponent<engine::BoxCollider>().size = {100.0f, 100.0f, 0.0f};
    return cell;
}

// Changes the picture alone and leaves border, size, anchor and colour as they are. The lookup
// comes before any change, so on false the sprite keeps its former picture.
bool ChoiceTemplates::SetPlateLook(engine::SlicedSprite& sprite, std::string_view spriteName)
{
    auto picture = ToolkitSprites::UnitSprite(sprite.GetObject().GetWorld(), plateCollection, spriteName);
    if (!picture) return false;
    sprite.SetSprite(std::move(picture));
    return true;
}

engine::Object& ChoiceTemplates::Circle(engine::World& world, engine::Object* parent)
{
    // The collider, the disc and the selection ring derive from one side of 20 paddings, so a
    // change of size belongs here and keeps them in step.
    const float p = PelluviaController::padding;
    const float side = 20.0f * p;
    engine::Object& item = world.CreateObject("Circle", parent);
    item.AddComponent<engine::BoxCollider>().size = {side, side, 0.0f};
    item.AddComponent<ItemAnim>();
    item.AddComponent<CircleSprite>();
    // A disc behind the round picture, and a disc a little larger for the selection ring: a
    // rounded square showed its corners round the picture, and a darkened one read as a slab.
    engine::Object& background = world.CreateObject("circlebg", &item);
    background.SetLocalPosition({0.0f, 0.0f, 1.0f});
    // Stretched whole: its slices would keep their corners and draw a rounded square.
    Face(background, discSprite, {side, side}, {1.0f, 1.0f, 1.0f, 1.0f}).border = engine::Vec4(0.0f);
    engine::Object& contour = world.CreateObject(std::string(contourName), &item);
    contour.SetLocalPosition({0.0f, 0.0f, 0.5f});
    // The ring is a full disc of 21 paddings at depth 0.5, in front of the background disc at 1,
    // so what shows round the 20-padding item is a rim of half a padding. It starts disabled and
    // appears once a selection enables it.
    engine::SlicedSprite& ring = Face(contour, discSprite, {side + p, side + p}, {1.0f, 0.8f, 0.2f, 1.0f});
    ring.border = engine::Vec4(0.0f);
    ring.SetEnabled(false);
    engine::Object& bubble = world.CreateObject("shortBubble", &item);
    // The bubble's centre is 8.5 paddings below the middle and its height is 4, so it reaches from
    // 6.5 to 10.5 and hangs half a padding over the item's lower edge.
    bubble.SetLocalPosition({0.0f, -side / 2.0f + 1.5f * p, -12.0f});
    bubble.AddComponent<engine::BoxCollider>().size = {16.0f * p, 4.0f * p, 0.0f};
    Face(bubble, "circleR40", {16.0f * p, 4.0f * p}, {1.0f, 1.0f, 1.0f, 0.9f});
    return item;
}

engine::Object& ChoiceTemplates::OppositeCard(engine::World& world, engine::Object* parent)
{
    const float p = PelluviaController::padding;
    const float side = 20.0f * p;
    engine::Object& card = world.CreateObject("prefOpposit", parent);
    card.SetTag("item");
    card.AddComponent<engine::BoxCollider>().size = {side, side, 0.0f};
    card.AddComponent<ItemAnim>();
    card.AddComponent<CircleSprite>();
    // Midway between the two faces, so it rings the card from either side.
    engine::Object& contour = world.CreateObject(std::string(contourName), &card);
    contour.SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Unlike the ring of Circle, this one keeps the border from Face and so its rounded corners,
    // which suits a square card. It too starts disabled.
    Face(contour, "circleR40", {side + p, side + p}, {1.0f, 0.8f, 0.2f, 1.0f}).SetEnabled(false);
    engine::Object& bubble = world.CreateObject("shortBubble", &card);
    // Here the centre is 8 paddings below the middle, so the bubble spans 6 to 10 and ends level
    // with the card's lower edge.
    bubble.SetLocalPosition({0.0f, -side / 2.0f + 2.0f * p, -12.0f});
    bubble.AddComponent<engine::BoxCollider>().size = {14.0f * p, 4.0f * p, 0.0f};
    Face(bubble, "circleR40", {14.0f * p, 4.0f * p}, {1.0f, 1.0f, 1.0f, 0.9f});
    return card;
}

engine::Object& ChoiceTemplates::PositionedButtonsScreen(engine::World& world, engine::Object* parent)
{
    // The two button templates are created before the script is added, under the names the script
    // itself declares, so they are already in place when it joins the screen.
    engine::Object& screen = world.CreateObject("TaskChooseAnswersPositionedButtons", parent);
    AnswerButton(world, screen, TaskChooseAnswersPositionedButtonsScript::leftTemplateName, false);
    AnswerButton(world, screen, TaskChooseAnswersPositionedButtonsScript::rightTemplateName, true);
    screen.AddComponent<TaskChooseAnswersPositionedButtonsScript>();
    return screen;
}

void ChoiceTemplates::Register(engine::Templates& templates)
{
    // The builders capture nothing and work only from the world and parent passed to them. Their
    // return type is spelled out because a lambda would otherwise deduce a plain object and try to
    // copy the screen instead of returning a reference to it.
    templates.Register(std::string(oppositesScreenPath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& screen = world.CreateObject("TaskChooseAnswersOpposites", parent);
                           screen.AddComponent<TaskChooseAnswersOppositScript>();
                           return screen;
                       });
    templates.Register(std::string(positionedButtonsScreenPath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       { return PositionedButtonsScreen(world, parent); });
    // This screen, like the other classify, stickers and sort screens below, starts as a bare
    // object with its script; the builder gives it no children.
    templates.Register(std::string(classifyScreenPath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& screen = world.CreateObject("TaskClassify", parent);
                           screen.AddComponent<TaskClassifyScript>();
                           return screen;
                       });
    templates.Register(std::string(classifyChooseScreenPath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& screen = world.CreateObject("TaskClassifyChoose", parent);
                           screen.AddComponent<TaskClassifyChooseScript>();
                           return screen;
                       });
    templates.Register(std::string(matchStickersScreenPath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& screen = world.CreateObject("TaskMatchStickers", parent);
                           screen.AddComponent<TaskMatchStickersScript>();
                           return screen;
                       });
    templates.Register(std::string(sortScreenPath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& screen = world.CreateObject("TaskSort", parent);
                           screen.AddComponent<TaskSortScript>();
                           return screen;
                       });
    templates.Register(std::string(imageScreenPath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& screen = world.CreateObject("TaskImage", parent);
                           // The loader goes on first, so it is already on the object when
                           // TaskImageScript is added; keep this order.
                           screen.AddComponent<SpineLoader>();
                           screen.AddComponent<TaskImageScript>();
                           return screen;
                       });
}

} // namespace pelluvia
