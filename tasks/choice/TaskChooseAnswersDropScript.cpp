#include "tasks/choice/TaskChooseAnswersDropScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "settings/Settings.h"
#include "tasks/choice/DropScript.h"
#include "tasks/framework/HandHelper.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace pelluvia
{

namespace
{

// The white card round a label's word and picture of `content` size (scene units): a little
// larger, and a padding more on each axis.
engine::Vec2 CardSize(engine::Vec2 content)
{
    return content * 1.05f + engine::Vec2(PelluviaController::padding);
}

} // namespace

std::u16string TaskChooseAnswersDropScript::KeyOf(const Answer& answer)
{
    return engine::Utf::ToUtf16(std::to_string(answer.id)) + answer.text;
}

ItemAnim* TaskChooseAnswersDropScript::LabelByKey(const std::u16string& key) const
{
    for (engine::Object* label : answerObjects)
        if (ItemAnim* anim = label ? label->GetComponent<ItemAnim>() : nullptr; anim && anim->text == key)
            return anim;
    return nullptr;
}

bool TaskChooseAnswersDropScript::IsCorrectKey(const std::u16string& key) const
{
    const ItemAnim* anim = LabelByKey(key);
    return anim && anim->isMarked;
}

engine::Vec2 TaskChooseAnswersDropScript::TriggerSize(const engine::Object& label) const
{
    const auto* trigger = label.GetComponent<engine::BoxCollider2D>();
    return trigger ? trigger->size : engine::Vec2(0.0f);
}

// ---- building ----

void TaskChooseAnswersDropScript::LoadTextures(std::shared_ptr<engine::Texture> imageTexture,
                                               const std::string& itemsBgImagePath)
{
    // The target is placed by the layout, so the layout is known before it is built.
    verticalLayout = !(PelluviaController::ScreenHeight < PelluviaController::ScreenWidth);
    // A picture that could not be loaded still gets its (invisible) target.
    if (task && !task->imagePath.empty()) imagePlaceholder = SetupPlaceHolder(std::move(imageTexture));
    TaskChooseAnswersScript::LoadTextures(nullptr, itemsBgImagePath);
}

engine::Object* TaskChooseAnswersDropScript::SetupPlaceHolder(std::shared_ptr<engine::Texture> texture)
{
    const float screenH = PelluviaController::ScreenHeight;
    const float screenW = PelluviaController::ScreenWidth;
    const float naviH = PelluviaController::NaviBarHeight();
    const float bottom = workArea ? workArea->Position().y - BoxSize(*workArea).y / 2.0f : -screenH / 2.0f;
    // The free height between the top of the navigation bar and the bottom of the work area.
    const float band = std::abs(naviH - screenH / 2.0f - bottom);

    engine::Object* target = nullptr;
    engine::Vec2 size{0.0f};
    if (texture && texture->Width() > 0 && texture->Height() > 0)
    {
        const float pixelW = static_cast<float>(texture->Width());
        const float pixelH = static_cast<float>(texture->Height());
        const float r = pixelW / pixelH;
        if (verticalLayout)
            size = {band * r * 0.95f, band * 0.95f};
        else
        {
            size.x = screenH * 0.38f;
            size.y = size.x / r;
        }
        if (size.x > pixelW || size.y > pixelH) size = {pixelW, pixelH};
        // One word at a time on the table: the picture it goes to fills most of its room,
        // whatever its pixels, with air left round its card.
        if (IsLoneDeal())
            size = loneRoomShare * FitCard(engine::Vec2(r, 1.0f) * screenH, bottom, band);
        else
            size = FitCard(size, bottom, band);
        if (PelSprite* sprite = PelSprite::CreateSpriteFromTexture("imagePlaceholder", &GetObject(), size,
                                                                   std::move(texture)))
            target = &sprite->GetObject();
    }
    if (!target) target = &GetWorld().CreateObject("imagePlaceholder", &GetObject());
    target->SetParent(&GetObject(), false);

    auto& trigger = target->AddComponent<engine::CircleCollider2D>();
    trigger.isTrigger = true;
    // The radius a circle fitted to the picture gets: half its longer side.
    const float fitted = std::max(size.x, size.y) / 2.0f;
    trigger.radius = fitted >= 100.0f ? fitted + PelluviaController::padding : 100.0f;

    // The target is drawn as a rimmed plate the words are brought to: a picture stands on a
    // rimmed card of its own, and without one a plate with a ring inside marks where it catches. Pale
    // marks over the pale lesson scene left the child nowhere to bring the words.
    if (!target->GetComponent<PelSprite>())
    {
        float side = verticalLayout ? std::min(2.0f * trigger.radius, band - PelluviaController::padding)
                                    : 2.0f * trigger.radius;
        // A lone word's target fills its room as a picture's card would, and catches all over.
        if (IsLoneDeal())
        {
            const engine::Vec2 room = FitCard(engine::Vec2(screenH), bottom, band);
            side = std::max(side, loneRoomShare * std::min(room.x, room.y));
            trigger.radius = std::max(trigger.radius, side / 2.0f);
        }
        AddPlate(*target, "dropMark", engine::Vec2(side), 1.0f, 0.56f);
    }
    else
        AddPlate(*target, "dropPlate", size + engine::Vec2(2.0f * PelluviaController::padding), 0.12f, 0.0f);
    if (verticalLayout)
        target->SetLocalPosition({0.0f, bottom - band / 2.0f, -1.0f});
    else
        target->SetLocalPosition({screenW * 0.25f, (bubbleAreaSize.y - naviH) / 2.0f, -1.0f});
    return target;
}

engine::Vec2 TaskChooseAnswersDropScript::FitCard(engine::Vec2 size, float bottom, float band) const
{
    const float p = PelluviaController::padding;
    const float screenH = PelluviaController::ScreenHeight;
    const float screenW = PelluviaController::ScreenWidth;
    const float margin = p;
    // The picture's card is a padding wider than the picture on every side. A picture as tall as
    // the band ran its card under the navigation bar (portrait) or over the title (landscape):
    // the card keeps a padding inside the room around the place it stands at, so that it stands
    // clearly apart from the bar.
    float halfRoom = band / 2.0f;
    float width = screenW;
    if (!verticalLayout)
    {
        const float centre = (bubbleAreaSize.y - PelluviaController::NaviBarHeight()) / 2.0f;
        const float top = workArea ? bottom + BoxSize(*workArea).y : screenH / 2.0f - bubbleAreaSize.y;
        halfRoom = std::min(top - centre, centre - PelluviaController::NaviBarTopYPos());
        width = screenW / 2.0f;
    }
    const engine::Vec2 room{width - 2.0f * (margin + p), 2.0f * (halfRoom - margin - p)};
    if (size.x <= 0.0f || size.y <= 0.0f || room.x <= 0.0f || room.y <= 0.0f) return size;
    return size * std::min({1.0f, room.x / size.x, room.y / size.y});
}

engine::Object* TaskChooseAnswersDropScript::AddPlate(engine::Object& target, const std::string& name,
                                                      engine::Vec2 size, float roundEdges, float ring)
{
    const float rim = std::max(6.0f, 0.06f * std::min(size.x, size.y));
    engine::Object* plate = TaskUtils::CreateSpriteQuadRounded(TaskUtils::CreateTexture2x2(plateRim), size,
                                                               nullptr, {}, roundEdges);
    if (!plate) return nullptr;
    plate->SetName(name);
    plate->SetParent(&target, false);
    // Behind a picture target; in front of an empty one, which draws nothing itself.
    plate->SetLocalPosition({0.0f, 0.0f, ring > 0.0f ? -0.1f : 0.5f});
    // Each layer lies a little in front of the one before, on the plate.
    const auto layer = [&](const engine::Color& colour, engine::Vec2 layerSize, float depth)
    {
        if (engine::Object* quad = TaskUtils::CreateSpriteQuadRounded(TaskUtils::CreateTexture2x2(colour),
                                                                      layerSize, nullptr, {}, roundEdges))
        {
            quad->SetParent(plate, false);
            quad->SetLocalPosition({0.0f, 0.0f, -depth});
        }
    };
    const engine::Vec2 inner = size - engine::Vec2(2.0f * rim);
    layer(plateFill, inner, 0.01f);
    if (ring <= 0.0f) return plate;
    layer(plateRim, inner * ring, 0.02f);
    layer(plateFill, inner * ring - engine::Vec2(rim), 0.03f);
    return plate;
}

void TaskChooseAnswersDropScript::CreateAnswersButtons(
    engine::Object* prefObj, engine::Object& parentArea,
    const std::vector<std::shared_ptr<engine::Texture>>& textures,
    const std::vector<std::shared_ptr<engine::Texture>>* bgTextures)
{
    TaskUtils::DestroyTrf(prefObj);
    verticalLayout = !(PelluviaController::ScreenHeight < PelluviaController::ScreenWidth);
    easyMode = task->easyModeLevelUpTo >= Settings::LevelOfDifficulty() || Settings::IsUniversalLevel();
    if (task->itemOverlaps > 0.0f) iconScale = task->itemOverlaps;

    correctAnswersLeft = 0;
    answerObjects.clear();
    for (std::size_t i = 0; i < answers.size(); ++i)
        BuildLabel(i, i < textures.size() ? textures[i] : nullptr, parentArea);

    if (easyMode)
    {
        std::vector<std::size_t> order(answers.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_partition(order.begin(), order.end(),
                              [this](std::size_t i) { return answers[i].isCorrect; });
        std::vector<engine::Object*> labels;
        std::vector<Answer> sorted;
        for (std::size_t i : order)
        {
            labels.push_back(answerObjects[i]);
            sorted.push_back(answers[i]);
        }
        answerObjects = std::move(labels);
        answers = std::move(sorted);
    }
    task->SetAnswerStarsCount(correctAnswersLeft);
    if (task->imagePath.empty()) imagePlaceholder = SetupPlaceHolder(nullptr);
    StartFillWorkArea();
}

void TaskChooseAnswersDropScript::BuildLabel(std::size_t i, const std::shared_ptr<engine::Texture>& texture,
                                             engine::Object& parentArea)
{
    const Answer& answer = answers[i];
    const float p = PelluviaController::padding;
    const float screenW = PelluviaController::ScreenWidth;
    const float screenH = PelluviaController::ScreenHeight;

    engine::Object& label = GetWorld().CreateObject("AnswerText_" + std::to_string(i), &parentArea);
    auto& trigger = label.AddComponent<engine::BoxCollider2D>();
    trigger.isTrigger = true;
    trigger.size = engine::Vec2(0.0f);
    ItemAnim& anim = label.AddComponent<ItemAnim>();

    IPelText* text = nullptr;
    const bool namedColor = !ColorUtils::IsClear(itemFontColorDef);
    if (!answer.text.empty())
    {
        text = UTextCreate::CreateUiTextGO(&label, "oTextUI", true);
        if (text)
        {
            // The words fall over the lesson's scene, which is pale: white words vanish on it, so a
            // lesson that names no colour gets the theme's text colour over a light shadow.
            text->SetColor(namedColor ? itemFontColorDef : ColorUtils::Theme(PelluviaColors::TextDefault));
            const engine::Color shadow =
                namedColor ? engine::Color(0.1f, 0.1f, 0.1f, 0.6f) : engine::Color(1.0f, 1.0f, 1.0f, 0.8f);
            text->SetShadow(ColorUtils::IsClear(itemFontShadowColorDef) ? shadow : itemFontShadowColorDef,
                            {4.0f, -6.0f});
            text->SetAlignment(static_cast<int>(TaskUtils::Anchor::MiddleCenter));
            const float f = PelluviaController::safeAspect < 0.56f ? 0.85f : 0.7f;
            const float containerW = f * (verticalLayout ? screenW : screenH);
            text->SetTextContainerSize({containerW, 60.0f});
            text->SetHorizontalOverflow(0);
            text->FontSize(60.0f, 30.0f);
            text->SetText(std::u16string_view(answer.text));
            trigger.size = {std::min(text->PreferredWidth() + 2.0f * p, containerW), text->PreferredHeight()};
        }
    }

    anim.idMark = answer.id;
    anim.text = KeyOf(answer);
    anim.itemId = static_cast<int>(i);
    anim.isMarked = answer.isCorrect;
    if (!answer.imageSoundPath.empty()) anim.tag1 = answer.imageSoundPath;
    if (answer.isCorrect) ++correctAnswersLeft;

    bool hasOwnPlate = false;
    if (text && !answer.itemBgColor.empty())
    {
        const std::string& spec = answer.itemBgColor;
        std::vector<std::string> parts;
        for (std::size_t start = 0; start <= spec.size();)
        {
            const std::size_t end = std::min(spec.find(';', start), spec.size());
            if (end > start) parts.push_back(spec.substr(start, end - start));
            start = end + 1;
        }
        const std::string chosen = parts.size() > 1 ? parts.front() : spec;
        const engine::Color color = ColorUtils::GetColorFromRGBAstr(chosen);
        if (!(color == TaskUtils::colorZero))
            if (engine::Object* plate = TaskUtils::CreateSpriteQuadRounded(
                    TaskUtils::CreateTexture2x2(color), trigger.size * 1.05f, nullptr, {}, 0.35f))
            {
                plate->SetParent(&label, false);
                plate->SetLocalPosition({0.0f, 0.0f, 0.0f});
                hasOwnPlate = true;
            }
    }

    if (texture && texture->Height() > 1)
    {
        const float r = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        engine::Vec2 iconSize{0.0f};
        engine::Vec3 iconAt{0.0f, 0.0f, -1.0f};
        if (text)
        {
            // Up to twice the word's height: at the word's own height the animal beside it was a
            // speck on a phone, and the picture is what a child who cannot read yet goes by.
            const float h = PictureShare(trigger.size, r, text->FontSizeUsedForBestFit()) * trigger.size.y;
            iconSize = {r * h, h};
            trigger.size = {trigger.size.x + iconSize.x, h};
            auto* textObject = dynamic_cast<engine::Component*>(text);
            if (textObject) textObject->GetObject().Translate({iconSize.x / 2.0f, 0.0f, 0.0f});
            iconAt.x = iconSize.x / 2.0f - trigger.size.x / 2.0f;
        }
        else
        {
            const float side = verticalLayout ? BoxSize(parentArea).y : BoxSize(parentArea).x;
            // A missing "answers_to_show" reads 0; the icons are then sized for one answer.
            const float s = (side - 2.0f * p) / static_cast<float>(std::max(task->answersToShow, 1));
            iconSize = {iconScale * r * s, iconScale * s};
            trigger.size = iconSize * 1.12f;
        }
        if (PelSprite* icon = PelSprite::CreateSpriteFromTexture("Icon", &label, iconSize, texture))
            icon->GetObject().SetLocalPosition(iconAt);
    }
    // A word with no plate colour of its own lies on a white card round its word and picture:
    // bare words over the lesson's scene, busy with its hills and houses, read as faint
    // writing, not as something to pick up. A lesson's own light text colour, meant for a dark
    // scene, keeps its words bare, as it styled them.
    static constexpr engine::Color cardColor{1.0f, 1.0f, 1.0f, 0.92f};
    if (text && !hasOwnPlate &&
        ColorUtils::ContrastRatio(text->Color(), {cardColor.r, cardColor.g, cardColor.b, 1.0f}) >= 4.5f)
        if (engine::Object* card = TaskUtils::CreateSpriteQuadRounded(
                TaskUtils::CreateTexture2x2(cardColor), CardSize(trigger.size), nullptr, {}, 0.35f))
        {
            card->SetName("card");
            card->SetParent(&label, false);
            card->SetLocalPosition({0.0f, 0.0f, 0.0f});
        }
    anim.defaultScale = FitScale(label);
    answerObjects.push_back(&label);
}

float TaskChooseAnswersDropScript::PictureShare(engine::Vec2 word, float aspect, float fontSize) const
{
    // Beside a word, a large picture makes the card wide and tall, so that it shrinks in its row
    // and takes the word down with it: the picture gives up height, down to 1.1 times the word's,
    // while the word would stand smaller than it reads well.
    float share = pictureToWord;
    for (; share > minPictureToWord; share -= 0.1f)
    {
        const float h = share * word.y;
        const engine::Vec2 card = CardSize({word.x + aspect * h, h});
        if (RowFit(Tilted(card)) * fontSize >= wordFloor) return share;
    }
    return minPictureToWord;
}

engine::Vec2 TaskChooseAnswersDropScript::Tilted(engine::Vec2 size)
{
    const float tilt = glm::radians(maxTilt);
    const float c = std::cos(tilt);
    const float s = std::sin(tilt);
    return {size.x * c + size.y * s, size.x * s + size.y * c};
}

engine::Vec2 TaskChooseAnswersDropScript::TiltedExtent(const engine::Object& label) const
{
    // The drawn label: its box, or the card round it where it has one.
    engine::Vec2 size = TriggerSize(label);
    if (const engine::Object* card = label.FindChild("card"))
        if (const auto* renderer = card->GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh)
        {
            const engine::Vec3 bounds = renderer->mesh->GetBounds().Size();
            size = glm::max(size, engine::Vec2(bounds.x, bounds.y));
        }
    return Tilted(size);
}

float TaskChooseAnswersDropScript::FitScale(const engine::Object& label) const
{
    const engine::Vec2 extent = TiltedExtent(label);
    const float fit = RowFit(extent);
    if (!IsLoneDeal() || extent.x <= 0.0f || extent.y <= 0.0f) return fit;
    // A word alone on the table is the one thing to pick up: it grows to a large card, up to
    // twice its size, a quarter of the room between the title and the bar high and inside its
    // half of a landscape screen or most of a portrait one's width.
    const float roomH =
        PelluviaController::ScreenHeight - bubbleAreaSize.y - PelluviaController::NaviBarHeight();
    const float roomW = (verticalLayout ? 0.8f : 0.4f) * PelluviaController::ScreenWidth;
    return std::max(fit, std::clamp(std::min(0.25f * roomH / extent.y, roomW / extent.x), 1.0f, loneGrowth));
}

bool TaskChooseAnswersDropScript::IsLoneDeal() const
{
    return task && task->answersToShow < 2;
}

TaskChooseAnswersDropScript::DealGrid TaskChooseAnswersDropScript::Grid() const
{
    const int toShow = std::max(task ? task->answersToShow : 1, 1);
    const float h = workArea ? BoxSize(*workArea).y : 0.0f;
    if (toShow <= std::max(1, static_cast<int>(h / minDealRow))) return {toShow, 1, h};
    // Beside the target of a landscape screen the labels take the room down to the bar.
    const float deal = verticalLayout || !workArea ? h
                                                   : std::max(h, workArea->Position().y + h / 2.0f -
                                                                     PelluviaController::NaviBarTopYPos() -
                                                                     PelluviaController::padding);
    const int fit = std::max(1, static_cast<int>(deal / minDealRow));
    const int columns = (toShow + fit - 1) / fit;
    return {(toShow + columns - 1) / columns, columns, deal};
}

engine::Vec2 TaskChooseAnswersDropScript::ColumnsSpan() const
{
    const float p = PelluviaController::padding;
    const float w = PelluviaController::ScreenWidth;
    if (verticalLayout) return {-w / 2.0f + p, w / 2.0f - p};
    // Left of the target, which stands a quarter of the width right of the middle and is at
    // most 0.38 of the screen's height wide.
    return {-w / 2.0f + p, 0.25f * w - 0.19f * PelluviaController::ScreenHeight - p};
}

float TaskChooseAnswersDropScript::RowFit(engine::Vec2 extent) const
{
    const float p = PelluviaController::padding;
    const DealGrid grid = Grid();
    const float row = grid.rows < 2 ? grid.height : grid.height / static_cast<float>(grid.rows);
    if (row <= 0.0f || extent.x <= 0.0f || extent.y <= 0.0f) return 1.0f;
    // Each label is dealt into a cell of its own: a label taller than its row, tilted, lay over
    // its neighbours and over the title, so it shrinks to stand half a padding clear inside it
    // and inside the screen's width or its column.
    const float roomH = row - 0.5f * p;
    const engine::Vec2 span = ColumnsSpan();
    const float roomW = grid.columns < 2 ? PelluviaController::ScreenWidth - 2.0f * p
                                         : (span.y - span.x) / static_cast<float>(grid.columns) - p;
    return std::clamp(std::min(roomH / extent.y, roomW / extent.x), 0.01f, 1.0f);
}

// ---- dealing ----

void TaskChooseAnswersDropScript::StartFillWorkArea()
{
    fillCo.Stop();
    fillCo = StartRoutine(FillWorkArea());
}

float TaskChooseAnswersDropScript::GetHorizontalOffset() const
{
    const float w = PelluviaController::ScreenWidth;
    const int low = static_cast<int>(std::floor(w * 0.3f * 0.5f / 50.0f));
    const int high = static_cast<int>(std::floor(w * 0.8f * 0.5f / 50.0f));
    int k = low;
    if (high > low) k = std::uniform_int_distribution<int>(low, high - 1)(TaskUtils::rnd());
    return static_cast<float>(k) * 50.0f / (2.0f * PelluviaController::safeAspect);
}

engine::Routine TaskChooseAnswersDropScript::FillWorkArea()
{
    for (engine::Object* label : answerObjects)
    {
        if (!label) continue;
        label->SetLocalScale({0.01f, 0.01f, 1.0f});
        label->SetActive(false);
    }
    std::vector<std::u16string> keys;
    for (const Answer& answer : answers)
        keys.push_back(KeyOf(answer));
    // A missing "answers_to_show" reads 0; the table then holds one label at a time in both
    // modes, so that an easy task without it still deals its answers.
    const int toShow = std::max(task->answersToShow, 1);
    const float h = workArea ? BoxSize(*workArea).y : 0.0f;
    // More labels than rows in which a word reads stand in columns, each row of a column a
    // label, filled column by column from the left.
    const DealGrid grid = Grid();
    const float step = grid.rows < 2 ? h : grid.height / static_cast<float>(grid.rows);
    const engine::Vec2 span = ColumnsSpan();
    const float column = (span.y - span.x) / static_cast<float>(grid.columns);
    const float wait = 0.25f / static_cast<float>(toShow);
    int row = 1;
    float side = 1.0f;
    int correctOnTable = 0;
    const float shiftX = verticalLayout ? 0.0f : PelluviaController::ScreenWidth * 0.17f;
    const auto nextPlace = [&]
    {
        const int inColumn = (row - 1) % grid.rows + 1;
        const float x =
            grid.columns < 2
                ? GetHorizontalOffset() * side - shiftX
                : span.x + column * (static_cast<float>((row - 1) / grid.rows % grid.columns) + 0.5f);
        const engine::Vec3 at{x, step / 2.0f + h / 2.0f - step * static_cast<float>(inColumn), -2.0f};
        ++row;
        side = -side;
        return at;
    };

    const std::size_t n = std::min(static_cast<std::size_t>(toShow), answers.size());
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    TaskUtils::ShuffleArray(order);

    if (easyMode)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            SetupAnswer(keys[order[i]], nextPlace());
            co_await engine::WaitSeconds(wait);
        }
        answers.erase(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(n));
    }
    else
    {
        std::mt19937& random = TaskUtils::rnd();
        const auto pick = [&random](std::size_t count)
        { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
        int placed = 0;
        while (placed < toShow - 1 && !answers.empty() && !keys.empty())
        {
            const std::size_t k = pick(keys.size());
            if (IsCorrectKey(keys[k])) ++correctOnTable;
            SetupAnswer(keys[k], nextPlace());
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(k));
            ++placed;
            co_await engine::WaitSeconds(wait);
        }
        if (!keys.empty())
        {
            // Drawing again until a correct label comes up picks uniformly among the correct
            // keys; choosing among them at once gives the same deal and always ends.
            std::vector<std::size_t> candidates;
            if (correctOnTable == 0 && correctAnswersLeft > 0)
                for (std::size_t i = 0; i < keys.size(); ++i)
                    if (IsCorrectKey(keys[i])) candidates.push_back(i);
            const std::size_t k =
                candidates.empty() ? pick(keys.size()) : candidates[pick(candidates.size())];
            SetupAnswer(keys[k], nextPlace());
        }
    }
    keys.clear();
    co_await engine::NextFrame();
}

ItemAnim* TaskChooseAnswersDropScript::SetupAnswer(const std::u16string& key, engine::Vec3 lPos)
{
    ItemAnim* anim = LabelByKey(key);
    if (!anim) return nullptr;
    engine::Object& label = anim->GetObject();
    // The label as drawn at any tilt, so that neither its card nor a corner leaves the screen.
    const float halfW = anim->defaultScale * TiltedExtent(label).x / 2.0f;
    const float limit = PelluviaController::ScreenWidth / 2.0f - PelluviaController::padding;
    const float excess = std::abs(lPos.x) + halfW - limit;
    if (excess > 0.0f) lPos.x -= std::copysign(excess, lPos.x);
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayNewAudioOnce(sounds->bubbleApear);
    label.SetLocalPosition(lPos);
    anim->startPosition = lPos;
    label.SetActive(true);
    const int angle =
        std::uniform_int_distribution<int>(minTilt, static_cast<int>(maxTilt))(TaskUtils::rnd());
    label.SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(angle)});
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    const float scale = anim->defaultScale;
    tweens.Scale(label, {scale, scale, 1.0f}, 0.3f).SetEase(engine::Ease::OutBounce);
    if (!label.GetComponent<DropScript>()) label.AddComponent<DropScript>();
    return anim;
}

// ---- per frame ----

void TaskChooseAnswersDropScript::Update()
{
    if (IsPaused() || !IsLoaded()) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    const engine::Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y});
    const engine::Vec2 origin{ray.origin.x, ray.origin.y};
    UpdateHelper(dragObj == nullptr);

    if (InputS::GetMouseButtonDown(0) && !dragObj)
        if (const auto* physics = GetWorld().GetSystem<engine::Physics2D>())
            if (const auto hit = physics->Raycast(origin, {ray.direction.x, ray.direction.y});
                hit && hit->object && hit->object->Name().find("AnswerText") != std::string::npos)
            {
                dragObj = hit->object;
                const engine::Vec3 at = dragObj->Position();
                dragObjOffset = origin - engine::Vec2(at.x, at.y);
                if (ItemAnim* anim = dragObj->GetComponent<ItemAnim>())
                {
                    anim->ScaleObjDefaultTo(1.25f, 5);
                    if (!anim->tag1.empty()) playVoiceover4Answer(anim->tag1);
                }
            }

    if (InputS::GetMouseButtonUp(0) && dragObj)
    {
        ItemAnim* anim = dragObj->GetComponent<ItemAnim>();
        placeholderScript = dragObj->GetComponent<DropScript>();
        auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
        if (anim && placeholderScript && placeholderScript->isStay && imagePlaceholder)
        {
            if (anim->isMarked)
                Drop(*anim);
            else
            {
                tweens.ShakePosition(*imagePlaceholder, 0.7f, {20.0f, 20.0f, 0.0f}, 10, 90.0f, true);
                if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
                    sounds->PlayNewAudioOnce(sounds->failureClip);
            }
        }
        if (anim && !anim->isSelected)
        {
            tweens.LocalMove(*dragObj, anim->startPosition, 0.3f).SetEase(engine::Ease::OutSine);
            anim->ScaleObjToDefault(5);
        }
        dragObj = nullptr;
    }

    if (dragObj)
    {
        dragObj->SetPosition({origin.x - dragObjOffset.x, origin.y - dragObjOffset.y, -50.0f});
        if (IPelText* text = dragObj->GetComponentInChildren<IPelText>())
            text->SetCanvasOverrideSorting(true);
    }
}

void TaskChooseAnswersDropScript::Drop(ItemAnim& label)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::Object& object = label.GetObject();
    const engine::Handle<ItemAnim> dropped(label);
    tweens.Move(object, imagePlaceholder->Position(), 0.2f)
        .OnComplete(
            [dropped]
            {
                ItemAnim* anim = dropped.Get();
                if (!anim) return;
                anim->GetObject().SetActive(false);
                if (auto* drop = anim->GetObject().GetComponent<DropScript>()) drop->isStay = false;
            });
    label.isSelected = true;
    --correctAnswersLeft;
    const engine::Vec3 scale = imagePlaceholder->LocalScale();
    tweens.Kill(*imagePlaceholder, true);
    tweens.Sequence(*imagePlaceholder)
        .Append(tweens.Scale(*imagePlaceholder, scale * 1.3f, 0.15f))
        .Append(tweens.Scale(*imagePlaceholder, scale, 0.15f));

    if (easyMode)
    {
        if (!answers.empty())
        {
            SetupAnswer(KeyOf(answers.front()), label.startPosition);
            answers.erase(answers.begin());
        }
    }
    else
    {
        const auto it = std::find_if(answers.begin(), answers.end(),
                                     [&label](const Answer& answer) { return answer.id == label.idMark; });
        if (it != answers.end()) answers.erase(it);
        StartFillWorkArea();
    }
    AddScore(5, true, imagePlaceholder->Position());
    CheckAllCorrect(false);
}

// ---- check, end, restore ----

bool TaskChooseAnswersDropScript::CheckAllCorrect(bool isLoad)
{
    const int stars = task->AnswerStarsCount();
    const int found = std::max(stars - correctAnswersLeft, 0);
    SetSelectedAnswCount(found);
    bool complete = true;
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
        if (const ItemAnim* anim = AnimAt(static_cast<int>(i)); anim && anim->isMarked && !anim->isSelected)
            complete = false;
    if (choiceSingle)
        forceHideDonePanelForOldNav = false;
    else if (task->minCorrectAnswers >= 1 && task->minCorrectAnswers <= found && found < stars)
        forceHideDonePanelForOldNav = true;
    else
        forceHideDonePanelForOldNav = task->allAnswersCorrect;
    if (complete && !task->keepAnswersOnDone) StartRoutine(TaskDoneAnim());
    showDonePanelDelayedForOldNav = true;
    const bool reported = complete || forceHideDonePanelForOldNav;
    NotifyOnNewAnswerGiven(reported, isLoad);
    return reported;
}

engine::Routine TaskChooseAnswersDropScript::TaskDoneAnim()
{
    co_await engine::WaitSeconds(0.6f);
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
    {
        engine::Object* label = answerObjects[i];
        if (!label || !label->ActiveInHierarchy()) continue;
        if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
            sounds->PlayRandomAudio(sounds->swipes, "swipe_");
        const engine::Vec3 at = label->LocalPosition();
        engine::Vec2 away{0.0f, w / 2.0f};
        if (at.x != 0.0f)
        {
            if (std::abs(at.x) > std::abs(at.y))
                away = {std::copysign(0.7f * w, at.x), at.y * 0.7f * w / std::abs(at.x)};
            else
                away = {at.x * 0.7f * h / std::abs(at.y), std::copysign(0.7f * h, at.y)};
        }
        // Once off the screen the label is hidden: left there it still took taps and stood
        // in the screen's layout though no child could see it.
        const engine::Handle<engine::Object> flown(*label);
        tweens.Move(*label, {away.x, away.y, label->Position().z}, 1.0f)
            .OnComplete(
                [flown]
                {
                    if (engine::Object* gone = flown.Get()) gone->SetActive(false);
                });
        tweens.LocalRotate(*label, label->LocalEulerAngles() * 10.0f, 1.0f);
        co_await engine::WaitSeconds(0.02f);
    }
}

void TaskChooseAnswersDropScript::LoadResult()
{
    if (chooseResult) currStatus = chooseResult->status();
    if (!chooseResult || !chooseResult->answerIds || chooseResult->answerIds->empty())
    {
        SetSelectedAnswCount(0);
        return;
    }
    for (const std::int32_t stored : *chooseResult->answerIds)
    {
        const auto it = std::find_if(answers.begin(), answers.end(),
                                     [stored](const Answer& answer) { return answer.id == stored; });
        // An id of no answer still in play (another version of the task, or one listed twice)
        // would count a drop that never happened.
        if (it == answers.end())
        {
            Dbg::LogWarning("TaskChooseAnswersDrop: stored answer id " + std::to_string(stored) + " dropped");
            continue;
        }
        answers.erase(it);
        --correctAnswersLeft;
        for (engine::Object* label : answerObjects)
            if (ItemAnim* anim = label ? label->GetComponent<ItemAnim>() : nullptr;
                anim && anim->idMark == stored)
                anim->isSelected = true;
    }
    StartFillWorkArea();
    if (task->taskId != task->belongsToGroupId) CheckAllCorrect(true);
}

// ---- the hand ----

bool TaskChooseAnswersDropScript::AnimHelperT(int targetAnswerIdx)
{
    ItemAnim* anim = AnimAt(targetAnswerIdx);
    HandHelper* hand = HandHelper::Instance();
    if (!anim || !hand || !imagePlaceholder) return true;
    const engine::Vec3 start = anim->GetObject().Position();
    const float h = answerObjects.front() ? TriggerSize(*answerObjects.front()).y : 0.0f;
    const engine::Vec3 move2{start.x, start.y - h / 2.0f, start.z};
    const engine::Vec3 goal = imagePlaceholder->Position();
    const bool autoTest = HandHelper::IsInAutoTest();
    const std::string script =
        autoTest ? "pause(0.1);move1(0.5);down(0.1);call(drag);move3(0.2);upreal(0.1);up(0.1);"
                 : "pause(0.2);move1(1.0);down(0.1);call(drag);move3(0.5);call(back);move1(0.6);up(0.1);";
    // The hand outlives the screen: the step callback reaches it and the label by handle.
    const engine::Handle<TaskChooseAnswersDropScript> self(this);
    const engine::Handle<ItemAnim> target(anim);
    hand->AnimHelper(start, move2, goal, script, true,
                     [self, target, start, goal, autoTest](const std::string& name)
                     {
                         TaskChooseAnswersDropScript* screen = self.Get();
                         ItemAnim* label = target.Get();
                         if (!screen || !label) return;
                         engine::Object& object = label->GetObject();
                         auto& tweens = screen->GetWorld().GetOrAddSystem<engine::TweenManager>();
                         if (name == "drag")
                         {
                             screen->dragObj = &object;
                             label->ScaleObjDefaultTo(1.25f, 5);
                             tweens.Move(object, goal, autoTest ? 0.2f : 0.5f);
                         }
                         else
                         {
                             tweens.Move(object, start, 0.5f)
                                 .OnComplete(
                                     [target]
                                     {
                                         if (ItemAnim* back = target.Get()) back->ScaleObjToDefault(5);
                                     });
                         }
                     });
    return true;
}

} // namespace pelluvia
