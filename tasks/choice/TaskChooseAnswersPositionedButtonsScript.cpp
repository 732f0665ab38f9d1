/*
 * Builds and runs a choose-answers screen whose buttons peek out of the left and right screen
 * edges beside parts of a picture. The base's creation step first calls SetOnStart, which asks for
 * the picture, and later SetAreas, which fixes the vertical band open to the buttons and builds
 * them. The picture can arrive on either side of that, so both paths run the two fitting methods,
 * which do nothing until their picture and the band are known. The answers, their button objects
 * and their plate widths are parallel lists, so an index must mean the same answer in all three.
 * Per frame the plates are refitted and the pointer is handed to the input component on the
 * buttons' holder; saving reads the state back from the buttons.
 */
#include "tasks/choice/TaskChooseAnswersPositionedButtonsScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaColors.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/LessonResult.h"
#include "storage/Storage.h"
#include "tasks/choice/AnswerButtonsInput.h"
#include "tasks/choice/AwButtonAnim.h"
#include "tasks/choice/ChoiceSupport.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Color32.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cstdlib>

namespace pelluvia
{

void TaskChooseAnswersPositionedButtonsScript::SetOnStart()
{
    if (!task || task->imagePath.empty()) return;
    // The callback holds a handle instead of a bare this, because the picture may arrive after the
    // screen is gone; Get() then gives null and the picture is dropped.
    const engine::Handle<TaskChooseAnswersPositionedButtonsScript> self(this);
    Storage::GetTexture(task->imagePath,
                        [self](std::shared_ptr<engine::Texture> texture)
                        {
                            auto* screen = self.Get();
                            if (!screen || !texture) return;
                            // The pixels have to be read here, before the call below moves the
                            // texture pointer away.
                            const bool cutOut = HasPlainGround(*texture);
                            engine::Object* sprite = TaskUtils::CreateSpriteInScreen(
                                &screen->GetObject(), std::move(texture),
                                static_cast<int>(TaskUtils::Anchor::MiddleCenter));
                            if (sprite && cutOut)
                                screen->cutOutPicture = engine::Handle<engine::Object>(sprite);
                            else if (sprite)
                                screen->scenePicture = engine::Handle<engine::Object>(sprite);
                            // At most one of the two handles has been set, so the other call
                            // returns at its missing picture. If SetAreas has not run yet, top and
                            // bottom are both 0, both calls return, and SetAreas makes them again.
                            screen->FitCutOutPicture();
                            screen->FitScenePicture();
                        });
}

bool TaskChooseAnswersPositionedButtonsScript::HasPlainGround(const engine::Texture& texture)
{
    // A scene reaches its edges with sky, land or sea; a figure drawn on a plain or clear ground
    // has one colour all round its edge.
    const int w = texture.Width();
    const int h = texture.Height();
    // A picture under two pixels wide or high has no edge to judge and is treated as a scene.
    if (w < 2 || h < 2) return false;
    const engine::Color32 ground = texture.GetPixel32(0, 0);
    const auto same = [&ground](engine::Color32 c) { return ChoiceSupport::IsGround(c, ground); };
    // About 64 samples a side are enough and keep large pictures cheap: 1000 pixels give a step of
    // 15 and 67 samples, while 50 pixels give a step of 1, so that every pixel is read.
    const int stepX = std::max(1, w / 64);
    const int stepY = std::max(1, h / 64);
    for (int x = 0; x < w; x += stepX)
        if (!same(texture.GetPixel32(x, 0)) || !same(texture.GetPixel32(x, h - 1))) return false;
    for (int y = 0; y < h; y += stepY)
        if (!same(texture.GetPixel32(0, y)) || !same(texture.GetPixel32(w - 1, y))) return false;
    // The loops start at 0 and so cover the other three corners, but their steps may jump over the
    // last pixel: with 1000 pixels and a step of 15 they end at 990. The bottom right corner is
    // therefore tested by itself.
    return same(texture.GetPixel32(w - 1, h - 1));
}

void TaskChooseAnswersPositionedButtonsScript::FitCutOutPicture()
{
    // A scene fills the screen behind the buttons; a figure on a plain ground, stretched the
    // same way, ran under the title and past the sides. It stands whole in the work area
    // instead, clear of the knobs at both edges.
    engine::Object* picture = cutOutPicture.Get();
    const auto* box = picture ? picture->GetComponent<engine::BoxCollider>() : nullptr;
    // An empty or reversed band means that SetAreas has not run. The size checks also keep the
    // divisions below from dividing by zero.
    if (!box || box->size.x <= 0.0f || box->size.y <= 0.0f || buttonPosYtop <= buttonPosYbottom) return;
    const float margin = 2.0f * PelluviaController::padding;
    // knobWidth is set by SetButtonPositions, so SetAreas must build the buttons before it calls
    // this method; with the initial 0 the picture could reach under the knobs.
    const float width = PelluviaController::ScreenWidth - 2.0f * (knobWidth + margin);
    const float height = buttonPosYtop - buttonPosYbottom - 2.0f * margin;
    if (width <= 0.0f || height <= 0.0f) return;
    // The smaller ratio keeps the whole picture inside the room. Room 80 by 60 and picture 100 by
    // 50 give min(0.8, 1.2) = 0.8, so it stands 80 by 40. The scale comes from the collider's size
    // and not from the present scale, so that a second run does not shrink the picture again.
    const float scale = std::min(width / box->size.x, height / box->size.y);
    picture->SetLocalScale({scale, scale, 1.0f});
    const engine::Vec3 at = picture->LocalPosition();
    const float centreY = (buttonPosYtop + buttonPosYbottom) / 2.0f;
    picture->SetLocalPosition({0.0f, centreY, at.z});
    MoveButtonsWithPicture(centreY, scale);
}

void TaskChooseAnswersPositionedButtonsScript::FitScenePicture()
{
    // A scene centred on the screen stood its top part (a mast, a roof) under the title's
    // panel: it still covers the whole screen, centred in the room between the panel and the
    // navigation bar, and grows as much as that shift uncovers.
    engine::Object* picture = scenePicture.Get();
    const auto* box = picture ? picture->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box || box->size.y <= 0.0f || buttonPosYtop <= buttonPosYbottom) return;
    // The panel's bounds and the navigation bar's top are world heights; taking off the screen's
    // own y turns them into the local heights that the band and the picture use.
    const float originY = GetObject().Position().y;
    float foot = buttonPosYtop;
    // A title panel hanging lower than the top of the band lowers the upper limit. Without a
    // header, or with its collider off, the top of the band stands.
    if (const engine::Object* header = HeaderArea())
        if (const auto* panel = header->GetComponent<engine::BoxCollider>(); panel && panel->Enabled())
            foot = std::min(foot, panel->Bounds().Min().y - originY);
    const float barTop = PelluviaController::NaviBarTopYPos() - originY;
    if (foot <= barTop) return;
    const float centreY = (foot + barTop) / 2.0f;
    const float H = PelluviaController::ScreenHeight;
    // The shift uncovers a strip as high as itself at one end, and a picture grows equally at both
    // ends, so twice the shift is added. With H = 100, a picture 100 high and centreY = -5, the
    // scale is 1.1: the picture spans -60 to 50 and still covers -50 to 50. The floor of 1 keeps
    // it from being shrunk.
    const float scale = std::max(1.0f, (H + 2.0f * std::abs(centreY)) / box->size.y);
    picture->SetLocalScale({scale, scale, 1.0f});
    picture->SetLocalPosition({0.0f, centreY, picture->LocalPosition().z});
    MoveButtonsWithPicture(centreY, scale);
}

void TaskChooseAnswersPositionedButtonsScript::MoveButtonsWithPicture(float centreY, float scale)
{
    // The document's heights name parts of the picture as it covers the screen; the picture now
    // stands elsewhere, so each button goes to where its part of the picture went.
    for (std::size_t i = 0; i < answerObjects.size() && i < answers.size(); ++i)
    {
        engine::Object* button = answerObjects[i];
        ItemAnim* anim = button ? button->GetComponent<ItemAnim>() : nullptr;
        const auto* sprite = button ? button->GetComponent<engine::SlicedSprite>() : nullptr;
        if (!anim || !sprite) continue;
        // The height is worked out from the answer's stored offset, not from where the button
        // stands now, so repeated fits do not add up.
        const float y = ButtonHeight(answers[i].buttonOffset, sprite->dimensions.y, centreY, scale);
        // Start and target get the same height so that a button moves sideways only; changing one
        // of them alone would make it slide up or down between rest and pulled out.
        anim->startPosition.y = y;
        anim->targetPosition.y = y;
        const engine::Vec3 now = button->LocalPosition();
        button->SetLocalPosition({now.x, y, now.z});
    }
    // ButtonHeight clamps a button without regard to its neighbours, so several can land on the
    // same edge of the band and have to be spread out again.
    StackButtonsHeldAtAnEdge();
}

void TaskChooseAnswersPositionedButtonsScript::StackButtonsHeldAtAnEdge()
{
    // These helpers use the components without a null check. They may be called only with indices
    // that passed the component test in the loop below.
    const auto half = [this](std::size_t i)
    { return answerObjects[i]->GetComponent<engine::SlicedSprite>()->dimensions.y / 2.0f; };
    const auto heightOf = [this](std::size_t i)
    { return answerObjects[i]->GetComponent<ItemAnim>()->startPosition.y; };
    const auto place = [this](std::size_t i, float y)
    {
        engine::Object& button = *answerObjects[i];
        ItemAnim& anim = *button.GetComponent<ItemAnim>();
        anim.startPosition.y = y;
        anim.targetPosition.y = y;
        const engine::Vec3 now = button.LocalPosition();
        button.SetLocalPosition({now.x, y, now.z});
    };
    // Left and right buttons cannot cover each other at rest, so the sides are handled apart, and
    // on either side the bottom row is laid before the top one.
    for (const bool right : {false, true})
        for (const bool top : {false, true})
        {
            std::vector<std::size_t> held;
            std::vector<std::size_t> others;
            for (std::size_t i = 0; i < answerObjects.size() && i < answers.size(); ++i)
            {
                engine::Object* button = answerObjects[i];
                if (!button || !button->GetComponent<engine::SlicedSprite>() ||
                    !button->GetComponent<ItemAnim>() || (answers[i].buttonPosition == "right") != right)
                    continue;
                // ButtonHeight puts a clamped button exactly half its height from the edge; the
                // tolerance of 0.5 absorbs float rounding and also takes in a button that just
                // happens to stand there.
                const float edge = top ? buttonPosYtop - half(i) : buttonPosYbottom + half(i);
                (std::abs(heightOf(i) - edge) < 0.5f ? held : others).push_back(i);
            }
            if (held.empty()) continue;
            // At the top the smallest offset comes first, at the bottom the largest, so the row
            // keeps the order in which the buttons' picture parts lie. The stable sort leaves
            // equal offsets in answer order.
            std::stable_sort(held.begin(), held.end(),
                             [&](std::size_t a, std::size_t b)
                             {
                                 return top ? answers[a].buttonOffset < answers[b].buttonOffset
                                            : answers[a].buttonOffset > answers[b].buttonOffset;
                             });
            // The row grown from the edge moves on the buttons it reaches, nearest first, so that
            // none of them is left under it; a button it does not reach keeps its height.
            std::stable_sort(others.begin(), others.end(),
                             [&](std::size_t a, std::size_t b)
                             { return top ? heightOf(a) > heightOf(b) : heightOf(a) < heightOf(b); });
            // next is the inner end of the row so far. From a top of 40, two held buttons 10 high
            // go to 35 and 25 and leave next at 20. Another at 18 reaches up to 23, so it moves to
            // 15 and next becomes 10; one at 3 reaches only 8 and stays.
            float next = top ? buttonPosYtop : buttonPosYbottom;
            for (const std::size_t i : held)
            {
                const float y = top ? next - half(i) : next + half(i);
                place(i, y);
                next = top ? y - half(i) : y + half(i);
            }
            for (const std::size_t i : others)
            {
                const bool reached = top ? heightOf(i) + half(i) > next : heightOf(i) - half(i) < next;
                // The list runs from the edge inwards, so the first button that the row does not
                // reach ends the pass.
                if (!reached) break;
                const float y = top ? next - half(i) : next + half(i);
                place(i, y);
                next = top ? y - half(i) : y + half(i);
            }
        }
}

float TaskChooseAnswersPositionedButtonsScript::ButtonHeight(float offsetPercent, float buttonHeight,
                                                             float pictureCentreY, float pictureScale) const
{
    const float H = unclippedHeight;
    // An offset of 0 is the top of the picture and 100 its bottom. With H = 100 an offset of 20
    // gives 50 - 20 = 30; for a picture centred at -5 and scaled by 1.1 it gives -5 + 33 = 28.
    float y = pictureCentreY + pictureScale * (H / 2.0f - H * offsetPercent / 100.0f);
    const float e = buttonHeight / 2.0f;
    if (y + e > buttonPosYtop) y = buttonPosYtop - e;
    // The lower limit is applied last, so a button taller than the whole band rests on the bottom
    // of it.
    if (y - e < buttonPosYbottom) y = buttonPosYbottom + e;
    return y;
}

void TaskChooseAnswersPositionedButtonsScript::SetAreas(std::vector<Task::Area>& areasData,
                                                        engine::BoxCollider*)
{
    // Without areas of its own the task has two default work areas: its picture and buttons
    // take both, as the buttons' heights count from the whole screen.
    if (task) TaskAreasLayout::MergeDefaultWorkAreas(task->areas, areasData);
    engine::Object* work = nullptr;
    float height = 0.0f;
    for (Task::Area& area : areasData)
        if (area.name == "work" && area.oArea)
        {
            work = static_cast<engine::Object*>(area.oArea);
            // The height of the collider is preferred; the area's rectangle serves when there is
            // no collider or its height is zero.
            height = BoxSize(*work).y > 0.0f ? BoxSize(*work).y : area.rect.height;
        }
    if (work && height > 0.0f)
    {
        const float half = height / 2.0f;
        buttonPosYtop = work->LocalPosition().y + half;
        buttonPosYbottom = work->LocalPosition().y - half;
    }
    else
    {
        buttonPosYtop = PelluviaController::ScreenHeight / 2.0f;
        buttonPosYbottom = -PelluviaController::ScreenHeight / 2.0f;
    }
    // ButtonHeight counts its percentages from this value, so it must be set before the buttons
    // are built; at 0 the offsets would have no effect. It is the full screen height, not the
    // band's, because offsets refer to the whole picture.
    unclippedHeight = PelluviaController::ScreenHeight;
    SetButtonPositions();
    // The fits come after the buttons are built, since they need the knob width and move the
    // buttons along. They do nothing if the picture is still loading.
    FitCutOutPicture();
    FitScenePicture();
    trAwButtons = GetObject().FindChild("AwButtons");
    // CreateScreen set this flag from the task's choice mode before it asked for the areas; this
    // view overrides that value.
    isShowFinishEffect = false;
    const engine::Vec3 at = GetObject().LocalPosition();
    GetObject().SetLocalPosition({at.x, at.y, -10.0f});
    SetTask();
}

float TaskChooseAnswersPositionedButtonsScript::ScaleTextUIToFitWidth(IPelText* scptTextUI,
                                                                      std::u16string_view sText,
                                                                      float maxWidth, float maxHeight)
{
    if (!scptTextUI)
    {
        Dbg::LogWarning("! IPelText scptTextUI = null");
        // A width of 0 stands for a missing text; SetButtonPositions then ignores it and keeps the
        // maximum width.
        return 0.0f;
    }
    scptTextUI->SetColor(ColorUtils::pelluviaColors[PelluviaColors::TextDefault]);
    scptTextUI->SetLineSpacing(PelluviaController::defaultFontLineSpacing() * 0.85f);
    scptTextUI->SetAlignment(static_cast<int>(TaskUtils::Anchor::MiddleCenter));
    scptTextUI->SetTextContainerSize({maxWidth, maxHeight});
    scptTextUI->FontSize(40.0f, 15.0f);
    scptTextUI->SetText(sText);
    if (auto* component = dynamic_cast<engine::Component*>(scptTextUI))
        component->GetObject().SetLocalPosition({0.0f, 0.0f, 0.0f});
    return scptTextUI->PreferredWidth();
}

// Copies a template for each answer with a side, sizes it to its text, sets its rest and
// pulled-out places and restores its stored state. It runs once, from SetAreas, because it filters
// the answers list and destroys the templates at the end.
void TaskChooseAnswersPositionedButtonsScript::SetButtonPositions()
{
    engine::World& world = GetWorld();
    const float u = PelluviaController::padding;
    const float W = PelluviaController::ScreenWidth;
    engine::Object& holder = world.CreateObject("AwButtons", &GetObject());
    holder.SetLocalPosition({0.0f, 0.0f, -5.0f});
    AnswerButtonsInput& input = holder.AddComponent<AnswerButtonsInput>();
    input.SetTaskScript(*this);
    answerButtonsScript = &input;

    engine::Object* leftTemplate = GetObject().FindChild(leftTemplateName);
    engine::Object* rightTemplate = GetObject().FindChild(rightTemplateName);
    // a is the room the knob takes at the outer end of a button; it falls back to 10 when there is
    // no left template, or its radio part or that part's collider is missing. It is measured on
    // the left template and used for both sides.
    float a = 10.0f;
    if (engine::Object* radio = leftTemplate ? leftTemplate->FindChild("Radio") : nullptr)
        if (const auto* box = radio->GetComponent<engine::BoxCollider>()) a = box->size.y + 10.0f;
    const float maxTextWidth = W - a - 4.0f * u;
    chooseResult = dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));

    // Only answers with a button take part: the frame's list and items pair one to one.
    std::vector<Answer> shown;
    for (const Answer& answer : answers)
        if (!answer.buttonPosition.empty()) shown.push_back(answer);
    answers = std::move(shown);
    // An answer whose template is missing keeps its null entry, so that the indices of the
    // parallel lists stay matched.
    answerObjects.assign(answers.size(), nullptr);
    plateWidths.assign(answers.size(), 0.0f);

    for (std::size_t i = 0; i < answers.size(); ++i)
    {
        const Answer& answer = answers[i];
        const bool right = answer.buttonPosition == "right";
        engine::Object* source = right ? rightTemplate : leftTemplate;
        if (!source) continue;
        engine::Object& button = world.Instantiate(*source, &holder);
        button.SetActive(true);
        button.SetName("AwButton");
        answerObjects[i] = &button;
        auto* sprite = button.GetComponent<engine::SlicedSprite>();
        auto* box = button.GetComponent<engine::BoxCollider>();
        if (!box) box = &button.AddComponent<engine::BoxCollider>();
        // Buttons that overlap must report it, so that the covered one gives way.
        box->isTrigger = true;
        if (sprite) sprite->border = engine::Vec4(0.5f);
        const float h = sprite ? sprite->dimensions.y : 10.0f * u;

        IPelText* text = UTextCreate::CreateUiTextGO(&button, "Text", true);
        const float preferred =
            ScaleTextUIToFitWidth(text, TextUtils::ToTwoLines(answer.text), maxTextWidth, h - u);
        float c = maxTextWidth;
        if (text)
        {
            // The text gets its preferred width plus one padding, but not more than its container.
            // With padding 2 and a container of 80, a preferred 30 gives 32 and a preferred 79
            // gives 80.
            c = preferred + u < text->TextContainerSize().x ? preferred + u : text->TextContainerSize().x;
            text->SetTextContainerSize({c, text->TextContainerSize().y});
        }
        if (engine::Object* radio = button.FindChild("Radio"))
        {
            const engine::Vec3 at = radio->LocalPosition();
            radio->SetLocalPosition({at.x + (right ? a / 2.0f : -a / 2.0f), at.y, at.z});
        }
        // Places count in the parent's units, so the button's enlargement is taken in.
        const float k = 1.15f;
        // At rest the knob stands a margin in from its edge, so that its plate shows whole
        // instead of as a pill cut by the window; the text keeps that margin further out, so that
        // it stays beyond the edge until the button comes out.
        const float m = edgeMargin * u;
        if (engine::Object* label = button.FindChild("Text"))
        {
            // The label is a child of the button and is enlarged with it, so the margin m, which
            // counts in the parent's units, is divided by k.
            const engine::Vec3 at = label->LocalPosition();
            label->SetLocalPosition({at.x + (right ? 1.0f : -1.0f) * (c / 2.0f + a + u + m / k), 1.0f, at.z});
        }
        const float width = a + c + 2.0f * u;
        if (sprite) sprite->dimensions = {width, h};
        box->size = {width, h, 1.0f};
        // The touch area runs from the button's origin outwards, to the right on the right side
        // and to the left on the left side.
        box->center = {right ? width / 2.0f : -width / 2.0f, 0.0f, 0.0f};
        const engine::Vec3 scale = button.LocalScale();
        button.SetLocalScale(scale * k);

        ItemAnim* anim = button.GetComponent<ItemAnim>();
        AwButtonAnim* aw = button.GetComponent<AwButtonAnim>();
        if (!anim || !aw) continue;
        anim->isPreventSelect = true;
        // The two ids mean something else here than in the base's items: idMark is the place in
        // the task's own list, or -1, and itemId is the answer's id. The base stores the id in
        // idMark and the place in itemId.
        const auto at = std::find_if(task->answers.begin(), task->answers.end(),
                                     [&answer](const Answer& model) { return model.id == answer.id; });
        anim->idMark = at == task->answers.end() ? -1 : static_cast<int>(at - task->answers.begin());
        anim->itemId = answer.id;
        // The text field carries the side, not the answer's words; FitPlatesToEdges reads it back
        // to tell right from left.
        anim->text = engine::Utf::ToUtf16(answer.buttonPosition);

        const float y = ButtonHeight(answer.buttonOffset, h);
        // With W = 160, a = 10, k = 1.15 and m = 4, a right button rests at 80 - 11.5 - 4 = 64.5.
        // With c = 32 and u = 2 it comes out by 1.15 * 36 = 41.4, to 23.1.
        const float startX = right ? W / 2.0f - k * a - m : k * a - W / 2.0f + m;
        const float targetX = right ? startX - k * (c + 2.0f * u) : startX + k * (c + 2.0f * u);
        aw->buttonWidth = k * a;
        knobWidth = k * a;
        aw->buttonBkgWidth = width * k;
        anim->startPosition = {startX, y, -5.0f};
        anim->targetPosition = {targetX, y, -5.0f};
        button.SetLocalPosition(anim->startPosition);
        aw->IsEnabled(false);
        aw->Uncheck();
        // A pulled-out button's background still reaches past the screen edge.
        if (sprite) sprite->dimensions.x += W / 3.0f;
        // FitPlatesToEdges overwrites the sprite's width, so the full width is kept here as its
        // upper limit.
        plateWidths[i] = sprite ? sprite->dimensions.x : 0.0f;

        // A stored id means that the button had been pulled out: a positive one was checked, a
        // negative one unchecked. Buttons not named in the result stay disabled.
        if (chooseResult && chooseResult->answerIds)
            for (const std::int32_t stored : *chooseResult->answerIds)
                if (std::abs(stored) == answer.id)
                {
                    aw->IsEnabled(true);
                    if (stored >= 1)
                        aw->Check();
                    else
                        aw->Uncheck();
                    break;
                }
    }
    StackButtonsHeldAtAnEdge();
    if (chooseResult)
    {
        currStatus = chooseResult->status();
        CheckAllCorrect(true);
    }
    // The templates can go only now, after the last copy has been made from them.
    TaskUtils::DestroyTrf(leftTemplate);
    TaskUtils::DestroyTrf(rightTemplate);
    FitPlatesToEdges();
}

void TaskChooseAnswersPositionedButtonsScript::FitPlatesToEdges()
{
    // A plate reaching past the edge at rest was cut square by the window beside the knob. It
    // ends a margin in from the edge at rest and grows towards and past it twice as fast as the
    // button comes out, so that a pulled-out button's background still reaches past the edge.
    const float W = PelluviaController::ScreenWidth;
    const float m = edgeMargin * PelluviaController::padding;
    for (std::size_t i = 0; i < answerObjects.size() && i < plateWidths.size(); ++i)
    {
        engine::Object* button = answerObjects[i];
        auto* sprite = button ? button->GetComponent<engine::SlicedSprite>() : nullptr;
        const AwButtonAnim* aw = button ? button->GetComponent<AwButtonAnim>() : nullptr;
        const ItemAnim* anim = button ? button->GetComponent<ItemAnim>() : nullptr;
        const float k = button ? std::abs(button->LocalScale().x) : 0.0f;
        if (!sprite || !aw || !anim || k <= 0.0f) continue;
        const bool right = anim->text == u"right";
        const float x = button->LocalPosition().x;
        // This is the distance from the button's origin to the margin line, divided by the scale
        // to give the button's own units, in which the sprite's width counts.
        const float toEdge = (right ? W / 2.0f - m - x : x + W / 2.0f - m) / k;
        const float knob = aw->buttonWidth / k;
        // With W = 160, m = 4, k = 1.15 and a knob of 10, a right button at rest at x = 64.5 has
        // toEdge 10 and a plate of 20 - 10 = 10, just the knob. Pulled out to 23.1 it has toEdge
        // 46 and a plate of 82. The inner max keeps the upper limit from falling below the lower
        // one, which std::clamp does not allow.
        sprite->dimensions.x = std::clamp(2.0f * toEdge - knob, knob, std::max(knob, plateWidths[i]));
    }
}

void TaskChooseAnswersPositionedButtonsScript::UpdateThis()
{
    // The fit stands before the pause check, so the plates match their buttons even while the
    // screen is paused or still loading.
    FitPlatesToEdges();
    if (IsPaused() || !IsLoaded()) return;
    // The helper gets the flag that the input returned in the frame before, as this frame's input
    // is read after it.
    UpdateHelper(iscanAnimHelper);
    if (AnswerButtonsInput* input = answerButtonsScript.Get())
        iscanAnimHelper = input->UpdateAnswers(posMouse, posDrag);
}

bool TaskChooseAnswersPositionedButtonsScript::AnimHelperT(int targetAnswerIdx)
{
    AnswerButtonsInput* input = answerButtonsScript.Get();
    return input && input->AnimHelper(targetAnswerIdx);
}

void TaskChooseAnswersPositionedButtonsScript::RunAnimOnStart()
{
    // A task already past Opened gets no peeks; the start animation is reported as ended at once,
    // so that whatever follows it still runs.
    if (currStatus > TaskResult::Status::Opened || RunAnimOnStartCo.IsRunning())
    {
        OnEndAnimOfStart();
        return;
    }
    RunAnimOnStartCo = StartRoutine(RunAnimOnStartIe());
}

engine::Routine TaskChooseAnswersPositionedButtonsScript::RunAnimOnStartIe()
{
    co_await engine::WaitSeconds(0.6f);
    // The buttons are gathered after the wait, so no pointer to one is held across the pause.
    std::vector<AwButtonAnim*> buttons;
    for (engine::Object* object : answerObjects)
        if (AwButtonAnim* button = object ? object->GetComponent<AwButtonAnim>() : nullptr)
            buttons.push_back(button);
    if (buttons.empty())
    {
        OnEndAnimOfStart();
        co_return;
    }
    const engine::Handle<TaskChooseAnswersPositionedButtonsScript> self(this);
    // Only the last button's effect carries the end callback, so the end is reported once. It
    // fires after this routine has finished, hence the handle instead of this.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->DoAnimEffect(i + 1 < buttons.size() ? std::function<void()>()
                                                        : [self]
                                                          {
                                                              if (auto* screen = self.Get()) screen->OnEndAnimOfStart();
                                                          });
    // With the handle cleared, StopAnimOnStartCo no longer takes the routine for a running one;
    // from here on the end is reported by the last effect.
    RunAnimOnStartCo = {};
}

void TaskChooseAnswersPositionedButtonsScript::StopAnimOnStartCo()
{
    // A press before the peeks began still ends the start animation, so the hand and the
    // automatic test go on.
    if (!RunAnimOnStartCo.IsRunning()) return;
    RunAnimOnStartCo.Stop();
    RunAnimOnStartCo = {};
    OnEndAnimOfStart();
}

void TaskChooseAnswersPositionedButtonsScript::StopAnimOnStart()
{
    StopAnimOnStartCo();
    // The effect is ended before the button is put back, so that it does not go on moving a button
    // already at its start place.
    for (engine::Object* object : answerObjects)
    {
        if (!object) continue;
        if (AwButtonAnim* button = object->GetComponent<AwButtonAnim>()) button->DoKillAnimEffect();
        if (ItemAnim* anim = object->GetComponent<ItemAnim>()) anim->setToStartPos();
    }
}

void TaskChooseAnswersPositionedButtonsScript::ShowHelper(bool isHint)
{
    // The buttons are back at rest before the base shows the hand, so the hand does not aim at one
    // in mid-peek.
    StopAnimOnStart();
    TaskChooseAnswersScript::ShowHelper(isHint);
}

void TaskChooseAnswersPositionedButtonsScript::SetPause(bool value)
{
    TaskChooseAnswersScript::SetPause(value);
    // The base's pause disables this script, but the ItemAnim components live on the buttons and
    // have to be frozen one by one.
    for (engine::Object* object : answerObjects)
        if (ItemAnim* anim = object ? object->GetComponent<ItemAnim>() : nullptr) anim->freeze = value;
}

// The numbers returned are answer ids, not places in the list; they match itemId on this screen's
// buttons.
std::vector<int> TaskChooseAnswersPositionedButtonsScript::GetCorrectAnswIdxs() const
{
    std::vector<int> ids;
    for (const Answer& answer : answers)
        if (answer.isCorrect) ids.push_back(answer.id);
    return ids;
}

void TaskChooseAnswersPositionedButtonsScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no task init, can't save result!");
        return;
    }
    std::vector<std::int32_t> ids;
    for (engine::Object* object : answerObjects)
    {
        const AwButtonAnim* button = object ? object->GetComponent<AwButtonAnim>() : nullptr;
        const ItemAnim* anim = object ? object->GetComponent<ItemAnim>() : nullptr;
        if (!button || !anim || !button->IsEnabled()) continue;
        // The sign carries the check state, the form in which SetButtonPositions reads it back.
        // Buttons that are not enabled are left out, which is how an untouched button differs from
        // an unchecked one.
        ids.push_back(button->IsChecked() ? anim->itemId : -anim->itemId);
    }
    auto saved = std::make_unique<TaskChooseAnswersResult>(task->taskId);
    // With no enabled button answerIds stays unset, and SetButtonPositions tests for that before
    // it reads the list.
    if (!ids.empty()) saved->answerIds = std::move(ids);
    // Only a task standing at Opened or FullyViewed is raised to Done; another status is left as
    // it is, so saving again does not ask for the star score twice.
    if ((currStatus == TaskResult::Status::Opened || currStatus == TaskResult::Status::FullyViewed) &&
        isCorrectAllAnswers)
    {
        SetShowStarScoreOnExit(true);
        currStatus = TaskResult::Status::Done;
    }
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
