/*
 * Runs a find-the-pairs game: the cards lie face up for a preparation time, turn over, and the
 * child then turns two at a time until all pairs are found or the play time runs out.
 * CreateAnswersButtons lays out the cards, their backs, the board and the counter, and sets the
 * play time. Update drives both countdowns and passes input on only while userCanPlay is set. A
 * second chosen card leads through FlipCard to Compare, then CheckAllCorrect, and on a win to
 * FinalScoreCount, which reports the finished task at its end. The cards' isMarked flags, the two
 * selections, playTime and multiplier tie these steps together.
 */
#include "tasks/choice/TaskChooseAnswersImagePairsScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "audio/AudioSoundControl.h"
#include "content/LessonResult.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScoreFly.h"
#include "scores/Scores.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/choice/CardGrid.h"
#include "tasks/framework/BestResult.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "tasks/toolkit/ToolkitTemplates.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <limits>
#include <random>
#include <set>

namespace pelluvia
{

// ---- building ----

void TaskChooseAnswersImagePairsScript::SetOnStart()
{
    // Two cards make one pair and a pair earns one star, so 12 answers give 6 stars. The division
    // drops an odd card.
    if (task) task->SetAnswerStarsCount(static_cast<int>(answers.size() / 2));
}

// Merges the default areas, narrows the work area, and only then hands the areas to the base
// class, which has to see the final width.
void TaskChooseAnswersImagePairsScript::SetAreas(std::vector<Task::Area>& areasData,
                                                 engine::BoxCollider* bkgCollider)
{
    // The cards fill a square of the work area's height: with the default areas that was the
    // upper work area alone, a small grid over an empty second one.
    if (task) TaskAreasLayout::MergeDefaultWorkAreas(task->areas, areasData);
    // A tall window's work area spans the whole width: the grid keeps a margin from its sides.
    // The frame may lay the cards out before it returns, so the margin is taken first.
    const float room = PelluviaController::ScreenWidth - 2.0f * sideMargin * PelluviaController::padding;
    // Only areas named "work" that have a box collider are touched, and only their width. An area
    // already narrower than the room keeps its size.
    for (const Task::Area& area : areasData)
        if (auto* object = area.name == "work" ? static_cast<engine::Object*>(area.oArea) : nullptr)
            if (auto* box = object->GetComponent<engine::BoxCollider>())
                box->size.x = std::min(box->size.x, room);
    TaskChooseAnswersScript::SetAreas(areasData, bkgCollider);
}

engine::Object* TaskChooseAnswersImagePairsScript::GetAreaPrefabs()
{
    // Only the ratio of the cells counts: the frame reads it and destroys the object.
    engine::Object& size = GetWorld().CreateObject("ItemSize", &GetObject());
    // Without a work area the cell size is zero. Otherwise the ratio is 4 to 5: a work area 1000
    // high gives a cell of 80 by 100.
    const float h = workArea ? BoxSize(*workArea).y : 0.0f;
    size.AddComponent<engine::BoxCollider>().size = {0.08f * h, 0.1f * h, 1.0f};
    return &size;
}

void TaskChooseAnswersImagePairsScript::SetAreasGridProperty(engine::Vec2& areaPadding,
                                                             engine::Vec2& areaSpacing,
                                                             engine::Color& areasColor)
{
    areaSpacing = itemsSpacing;
    // The standard padding stands in only when both components are zero; a padding with just one
    // zero component is taken as given.
    areaPadding = itemsPadding.x == 0.0f && itemsPadding.y == 0.0f ? engine::Vec2(PelluviaController::padding)
                                                                   : itemsPadding;
    areasColor = {1.0f, 1.0f, 1.0f, 0.5f};
}

// Works in a fixed order: narrow the cells, let CreateImageTextPlholder fill them, then let
// FitPictures exchange the pictures it made. The task must be set by now, as its options are read
// directly.
void TaskChooseAnswersImagePairsScript::SetItemsToAreas(
    engine::Object* prefObj, const std::vector<std::shared_ptr<engine::Texture>>& textures,
    const std::vector<engine::Color>& areasColors, const std::vector<std::string>& texts, bool isBgTextures)
{
    for (engine::Object* cell : answerObjects)
    {
        auto* sprite = cell ? cell->GetComponent<engine::SlicedSprite>() : nullptr;
        if (!sprite) continue;
        // A card is at most 1.1 times as wide as high: a cell of 200 by 100 becomes 110 by 100,
        // while one of 90 by 100 keeps its width.
        sprite->dimensions.x = std::min(sprite->dimensions.x, 1.1f * sprite->dimensions.y);
        // The card is tapped, and its face filled, where it is drawn.
        if (auto* box = cell->GetComponent<engine::BoxCollider>())
        {
            // The collider follows the narrowed sprite in width and height and keeps its own
            // depth. FitPictures, the board and the counter's placement all measure the card by
            // this box.
            const engine::Vec2 drawn = sprite->Size();
            box->size = {drawn.x, drawn.y, box->size.z};
        }
    }
    TaskUtils::CreateImageTextPlholder(answerObjects, textures, texts, &areasColors,
                                       AppConstants::defaultBlackColor, PelluviaController::padding, nullptr,
                                       isBgTextures, !task->checkMarkDisable, false, true, task->itemType,
                                       task->sharedAnswersBackground, task->isFillShape);
    FitPictures(textures);
}

// Replaces each card's "Image" child with a rounded quad holding the whole picture, scaled to the
// room inside the card's inset. A card that lacks a part needed for this keeps the picture it has.
void TaskChooseAnswersImagePairsScript::FitPictures(
    const std::vector<std::shared_ptr<engine::Texture>>& textures)
{
    // Cut to a square card, a whale lost its head and tail and a fish its fins.
    for (engine::Object* card : answerObjects)
    {
        engine::Object* cut = card ? card->FindChild("Image") : nullptr;
        const auto* anim = card ? card->GetComponent<ItemAnim>() : nullptr;
        const auto* box = card ? card->GetComponent<engine::BoxCollider>() : nullptr;
        // itemId is the index into the textures, so a negative one or one past the end leaves the
        // card as it is.
        if (!cut || !anim || !box || anim->itemId < 0 ||
            static_cast<std::size_t>(anim->itemId) >= textures.size())
            continue;
        const std::shared_ptr<engine::Texture>& tex = textures[static_cast<std::size_t>(anim->itemId)];
        if (!tex || tex->Width() <= 1 || tex->Height() <= 1) continue;
        const float inset = cardInset * std::min(box->size.x, box->size.y);
        const engine::Vec2 room{box->size.x - 2.0f * inset, box->size.y - 2.0f * inset};
        // The picture fills the room's width unless that makes it too high. In a room of 90 by
        // 100, a 400 by 200 texture (ratio 2) becomes 90 by 45; a 100 by 200 one (ratio 0.5) would
        // need a height of 180, so it is sized by height to 50 by 100.
        const float a = static_cast<float>(tex->Width()) / static_cast<float>(tex->Height());
        const engine::Vec2 size =
            room.x / a > room.y ? engine::Vec2(room.y * a, room.y) : engine::Vec2(room.x, room.x / a);
        // The new quad is built before the old picture is destroyed, so a failure here leaves the
        // card with its old one.
        engine::Object* image = TaskUtils::CreateSpriteQuadRounded(tex, size, nullptr, {}, 0.15f);
        if (!image) continue;
        // The position has to be read before the next line destroys the object it comes from.
        const engine::Vec3 at = cut->LocalPosition();
        TaskUtils::DestroyTrf(cut);
        auto& collider = image->AddComponent<engine::BoxCollider>();
        collider.size = {size.x, size.y, 0.1f};
        // Disabled, so that the picture does not take taps beside the card's own collider.
        collider.SetEnabled(false);
        image->SetParent(card, false);
        // The name must stay "Image": CreateAnswersButtons finds the picture by it when a caption
        // takes its place.
        image->SetName("Image");
        image->SetLocalPosition(at);
    }
}

// The order matters. The base class makes the cards, Gather moves them, and the board and counter
// are then placed by where the cards ended up. The play time comes last, since it depends on
// whether textMode survived the check of the cards' texts.
void TaskChooseAnswersImagePairsScript::CreateAnswersButtons(
    engine::Object* prefObj, engine::Object& parentArea,
    const std::vector<std::shared_ptr<engine::Texture>>& textures,
    const std::vector<std::shared_ptr<engine::Texture>>* bgTextures)
{
    TaskChooseAnswersScript::CreateAnswersButtons(prefObj, parentArea, textures, bgTextures);
    // The cards, narrowed in their cells, stand a padding apart: rows of a tall grid stood with
    // a card's height of empty board between them.
    CardGrid::Gather(answerObjects, PelluviaController::padding);
    // Gather has just moved the cards, so their start positions are recorded anew; otherwise they
    // would still name the places in the wider grid.
    for (engine::Object* card : answerObjects)
        if (ItemAnim* anim = card ? card->GetComponent<ItemAnim>() : nullptr)
            anim->startPosition = card->LocalPosition();
    engine::World& world = GetWorld();
    const engine::Color backColor = itemFontShadowColorDef == TaskUtils::colorZero
                                        ? engine::Color(0.3f, 0.3f, 0.3f, 1.0f)
                                        : itemFontShadowColorDef;
    // Gives each card a back made from the answer cell template and removes the highlight and
    // checkbox, which this game does not use: a card's state shows by which side is up.
    for (engine::Object* card : answerObjects)
    {
        if (!card) continue;
        engine::Object& back = ToolkitTemplates::AnswerCell(world);
        back.SetName("CardBack");
        TaskUtils::DestroyTrf(card->FindChild("highlightSprite"));
        TaskUtils::DestroyTrf(back.FindChild("highlightSprite"));
        TaskUtils::DestroyTrf(card->FindChild("Checkbox"));
        // The back's collider goes at once, so that the card's own box is the only one that takes
        // taps and gives its bounds.
        if (auto* box = back.GetComponent<engine::BoxCollider>()) world.DestroyImmediate(*box);
        back.SetParent(card, false);
        // One unit behind the face. A half turn of the card about its y axis brings the back one
        // unit in front of it instead.
        back.SetLocalPosition({0.0f, 0.0f, 1.0f});
        const auto* face = card->GetComponent<engine::SlicedSprite>();
        if (auto* sprite = back.GetComponent<engine::SlicedSprite>())
        {
            if (face)
            {
                sprite->dimensions = face->dimensions;
                sprite->scale = face->scale * 1.03f;
            }
            sprite->SetColor(backColor);
        }
        // One card without text is enough to switch the whole game from word-and-picture pairs to
        // plain picture pairs.
        if (const auto* anim = card->GetComponent<ItemAnim>(); anim && anim->text.empty()) textMode = false;
    }

    // For every distinct text one card shows the word while its partner keeps the picture. Of two
    // cards with the text "cat", the one met first enters the set and gets the caption; the insert
    // fails for the second, which is skipped.
    if (textMode)
    {
        std::vector<std::size_t> order(answerObjects.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // The shuffle makes it random which card of a pair carries the word. Without it the word
        // would fall on the card that comes first in answerObjects.
        TaskUtils::ShuffleArray(order);
        std::set<std::u16string> captioned;
        std::vector<IPelText*> captions;
        for (std::size_t i : order)
        {
            engine::Object* card = answerObjects[i];
            const ItemAnim* anim = card ? card->GetComponent<ItemAnim>() : nullptr;
            if (!anim || !captioned.insert(anim->text).second || !card->FindChild("TextPanel")) continue;
            TaskUtils::DestroyTrf(card->FindChild("Image"));
            TaskUtils::DestroyTrf(card->FindChild("TextPanel"));
            IPelText* caption = UTextCreate::CreateUiTextGO(card, "AnswerCaption", true);
            if (!caption) continue;
            // The word keeps a margin inside its card, and grows with the card.
            if (const auto* box = card->GetComponent<engine::BoxCollider>())
            {
                const float inset = cardInset * std::min(box->size.x, box->size.y);
                caption->SetTextContainerSize({box->size.x - 2.0f * inset, box->size.y - 2.0f * inset});
            }
            caption->FontSize(captionMaxSize, captionMinSize);
            if (const auto* sprite = card->GetComponent<engine::SlicedSprite>())
            {
                // The word takes the inverse of the card's colour at full opacity: a white card
                // gets black text, a card of 1, 0.9, 0.6 gets text of 0, 0.1, 0.4.
                const engine::Color c = sprite->GetColor();
                caption->SetColor({1.0f - c.r, 1.0f - c.g, 1.0f - c.b, 1.0f});
            }
            caption->SetText(std::u16string_view(anim->text));
            captions.push_back(caption);
        }
        // Each word fits its card on its own; the game's words then take the smallest of those
        // sizes, so that a short word does not tower over a long one.
        float common = captionMaxSize;
        // With best-fit sizes of 60, 44 and 52 every word ends at 44. The search starts at
        // captionMaxSize, so the common size cannot exceed it.
        for (const IPelText* caption : captions)
            common = std::min(common, caption->FontSizeUsedForBestFit());
        for (IPelText* caption : captions)
            caption->FontSize(common);
    }

    // Has to follow Gather, because the board is measured from the cards' bounds.
    AddBoard(parentArea);

    // 0 means no stored result, or no lesson result at all; the best-result text is then left
    // empty.
    const int best = LessonResult::currentLessonResult
                         ? LessonResult::currentLessonResult->GetTaskBestResult(task->taskId)
                         : 0;
    bestResult =
        BestResult::Init(LocalDigits(std::to_string(static_cast<int>(prepareTime))),
                         best < 1 ? std::string() : BestResultText(best), BestResult::ShowBestResult);
    if (bestResult)
    {
        // The counter stands over the lesson's pale scene, where white did not read: a lesson
        // that names no colour gets the theme's text colour.
        bestResult->SetCounterColor(itemFontColorDef == TaskUtils::colorZero
                                        ? ColorUtils::Theme(PelluviaColors::TextDefault)
                                        : itemFontColorDef);
        engine::Object& widget = bestResult->GetObject();
        widget.SetParent(&parentArea, false);
        AddTimerBadge(widget);
        // Over the board, which stands where the cards gathered rather than at the area's top.
        const float p = PelluviaController::padding;
        // Half the area's height is only the fallback for when no card has a collider. Otherwise
        // the highest card's world top is turned into the area's own units: a top of 300, an area
        // at y 100 and a scale of 2 give (300 - 100) / 2 = 100, plus the board's margin.
        float boardTop = BoxSize(parentArea).y / 2.0f;
        float cardsTop = -std::numeric_limits<float>::max();
        for (const engine::Object* card : answerObjects)
            if (const auto* box = card ? card->GetComponent<engine::BoxCollider>() : nullptr)
                cardsTop = std::max(cardsTop, box->Bounds().Max().y);
        const float units = std::abs(parentArea.LossyScale().y);
        if (cardsTop > -std::numeric_limits<float>::max() && units > 0.0f)
            boardTop = (cardsTop - parentArea.Position().y) / units + boardMargin * p;
        // A first place only; the call that follows moves the counter if it meets the title there.
        widget.SetLocalPosition({0.0f, boardTop + 32.0f + 2.0f * p, 0.0f});
        KeepCounterClearOfTheTitle();
    }
    playTime = PlayTimeFor(static_cast<int>(answerObjects.size()));
}

// Puts one translucent plate behind all the cards, sized from the world bounds of their colliders
// plus a margin on every side.
void TaskChooseAnswersImagePairsScript::AddBoard(engine::Object& parentArea)
{
    constexpr float none = std::numeric_limits<float>::max();
    engine::Vec2 low{none}, high{-none};
    for (const engine::Object* card : answerObjects)
        if (const auto* box = card ? card->GetComponent<engine::BoxCollider>() : nullptr)
        {
            low = glm::min(low, engine::Vec2(box->Bounds().Min()));
            high = glm::max(high, engine::Vec2(box->Bounds().Max()));
        }
    // low still holds its start value when no card has a collider, and there is then nothing to
    // put a board behind.
    if (low.x == none) return;
    const float margin = boardMargin * PelluviaController::padding;
    engine::World& world = GetWorld();
    engine::Object& board = world.CreateObject("Board", &parentArea);
    auto& sprite = board.AddComponent<engine::SpriteRenderer>();
    if (auto plate = ToolkitSprites::UnitSprite(world, "ButtonIconCollection", "circleR40"))
        sprite.SetSprite(std::move(plate));
    sprite.drawMode = engine::SpriteDrawMode::Sliced;
    // The bounds are in world units but the sprite inherits the area's scale, so the size is
    // divided by it. Cards spanning 600 by 400 with a margin of 10 and a scale of 2 give 310 by
    // 210. A zero scale counts as 1 to avoid dividing by zero.
    const float units =
        std::abs(parentArea.LossyScale().x) > 0.0f ? std::abs(parentArea.LossyScale().x) : 1.0f;
    sprite.size = (high - low + engine::Vec2(2.0f * margin)) / units;
    sprite.SetColor({1.0f, 1.0f, 1.0f, 0.55f});
    const engine::Vec2 centre = 0.5f * (low + high);
    // Behind the cards and their backs.
    board.SetPosition({centre.x, centre.y, parentArea.Position().z});
    // The line above sets x and y in world space; this one keeps them and replaces only the depth,
    // which is meant in the area's local space.
    board.SetLocalPosition({board.LocalPosition().x, board.LocalPosition().y, 3.0f});
}

// The seconds grow with the number of cards and shrink with the difficulty. 12 cards at level 1
// and scale 1 give 2.5 * 12 + 1 = 31 s, and in text mode 31 * 1.75 = 54.25 s. A feature text that
// is no number counts as scale 1.
float TaskChooseAnswersImagePairsScript::PlayTimeFor(int cardCount) const
{
    const std::string text = Features::GetString("imagePairsPlayTimeScale", "1.0");
    const float scale = static_cast<float>(engine::Culture::ParseFloatInvariant(text).value_or(1.0));
    const int level = Settings::LevelOfDifficulty();
    const float perCard = level <= 0 ? 3.0f : level == 1 ? 2.5f : 2.0f;
    const float seconds = perCard * static_cast<float>(cardCount) * scale + 1.0f;
    return textMode ? seconds * 1.75f : seconds;
}

std::string TaskChooseAnswersImagePairsScript::BestResultText(int value) const
{
    std::string title = Localization::Translate("BestResult");
    std::replace(title.begin(), title.end(), '_', ' ');
    return title + ": " + LocalDigits(std::to_string(value));
}

// ---- per frame ----

std::string TaskChooseAnswersImagePairsScript::LocalDigits(std::string_view text)
{
    // PreprocessText works on UTF-16 while the counter's texts are UTF-8, hence the conversion
    // both ways.
    return engine::Utf::ToUtf8(TextUtils::PreprocessText(engine::Utf::ToUtf16(text), Settings::Language()));
}

std::string TaskChooseAnswersImagePairsScript::ClockText(float seconds)
{
    // Fractions are dropped and negative time reads as zero: 125.7 s shows as 2:05, -0.1 s as
    // 0:00.
    const int whole = static_cast<int>(std::max(seconds, 0.0f));
    const int rest = whole % 60;
    return LocalDigits(std::to_string(whole / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest));
}

void TaskChooseAnswersImagePairsScript::ShowClock()
{
    if (!bestResult) return;
    std::string text = ClockText(playTime);
    // The multiplier is shown from 1 upwards, as in "0:23 X3". At 0 the text is the bare clock,
    // under a different display flag.
    if (multiplier >= 1) text += " X" + LocalDigits(std::to_string(multiplier));
    bestResult->SetCounterText(text);
    bestResult->SetFlags(multiplier < 1 ? BestResult::ShowCounter : BestResult::CounterDefault);
}

// Runs at building time and again every frame, since the bubble's texts can change under the
// counter. It leaves the counter alone until the first conflict; from then on counterMoved stays
// set and the place is worked out anew on each call. All edges here are world coordinates.
void TaskChooseAnswersImagePairsScript::KeepCounterClearOfTheTitle()
{
    if (!bestResult) return;
    engine::Object& widget = bestResult->GetObject();
    const float scale = std::abs(widget.LossyScale().x);
    const engine::Vec2 size = bestResult->Size() * scale;
    const float p = PelluviaController::padding;
    // The cards' edges.
    constexpr float none = std::numeric_limits<float>::max();
    float right = -none, top = -none, bottom = none;
    for (const engine::Object* card : answerObjects)
        if (const auto* box = card ? card->GetComponent<engine::BoxCollider>() : nullptr)
        {
            right = std::max(right, box->Bounds().Max().x);
            top = std::max(top, box->Bounds().Max().y);
            bottom = std::min(bottom, box->Bounds().Min().y);
        }
    if (right == -none) return;
    // The lowest edge of the bubble's texts (title, sub-title and the chosen answers).
    const BubbleUI_Script* bubble =
        oBubbleUI ? oBubbleUI->GetComponentInChildren<BubbleUI_Script>() : nullptr;
    // The largest float stands for "no text found" and, below, for "no panel edge", so that taking
    // a minimum works without a separate flag.
    float foot = none;
    if (bubble)
        for (IPelText* text : {bubble->TitleTextMesh(), bubble->SubTitleTextMesh(), bubble->AnswerTextMesh()})
        {
            // Hidden and empty texts take no room on the screen and must not push the counter
            // down.
            if (!text || !text->Object().ActiveInHierarchy() || text->Text().empty()) continue;
            const engine::Object* parent = text->Object().Parent();
            const float units = parent ? std::abs(parent->LossyScale().y) : 1.0f;
            // The lower edge of a text is its centre less half its preferred height in world
            // units: a centre at 400 and a height of 60 at scale 1 give 370. The lowest one
            // counts.
            foot = std::min(foot, text->Object().Position().y - 0.5f * text->PreferredHeight() * units);
        }
    // The title's panel ends below its texts: a counter standing across that edge reads as cut
    // by it, so the gap over the cards is taken on one side of the edge only.
    float edge = none;
    if (const engine::Object* header = HeaderArea())
        if (const auto* box = header->GetComponent<engine::BoxCollider>(); box && box->Enabled())
            edge = box->Bounds().Min().y;
    // A task that keeps its answers out of the title gives no bubble to read: its title still
    // fills the panel, so the counter stays below the panel's edge.
    if (foot == none) foot = edge;
    const engine::Vec3 at = widget.Position();
    const float low = at.y - 0.5f * size.y;
    const float high = at.y + 0.5f * size.y;
    if (!counterMoved)
    {
        // The counter may stay when it is below the texts and does not straddle the panel's edge.
        // With the texts ending at 370 and the edge at 330, a counter from 310 to 350 clears the
        // texts but crosses the edge, so it moves.
        if (high <= foot && (high <= edge || low >= edge)) return;
        counterMoved = true;
    }
    // In the gap between the bubble's texts and the cards when it leaves two paddings round it
    // (the panel's edge splits it: below the edge first, else inside the panel); else beside the cards' upper
    // right corner when the screen is wide enough; else under the cards.
    const float centreX = answerObjects.front() && answerObjects.front()->Parent()
                              ? answerObjects.front()->Parent()->Position().x
                              : 0.0f;
    // An edge between the cards and the texts splits the gap in two, and the lower part is tried
    // first. For a counter 40 high and a padding of 10 a part needs 80: cards ending at 200 under
    // an edge at 300 leave 100, so the counter is centred at 250.
    std::vector<std::pair<float, float>> gaps{{top, foot}};
    if (edge > top && edge < foot) gaps = {{top, edge}, {edge, foot}};
    for (const auto& [gapLow, gapHigh] : gaps)
        if (gapHigh < none && gapHigh - gapLow >= size.y + 4.0f * p)
        {
            widget.SetPosition({centreX, 0.5f * (gapLow + gapHigh), at.z});
            return;
        }
    // Two paddings clear of the board round the cards, not of the cards, whose board edge it
    // otherwise touched.
    const float clear = (boardMargin + 2.0f) * p;
    // World x 0 is the middle of the screen, so the counter's far side plus one padding has to
    // stay within half the screen's width.
    if (right + clear + p + size.x <= 0.5f * PelluviaController::ScreenWidth)
        widget.SetPosition({right + clear + 0.5f * size.x, top - 0.5f * size.y, at.z});
    else
        widget.SetPosition({centreX, bottom - clear - 0.5f * size.y, at.z});
}

void TaskChooseAnswersImagePairsScript::AddTimerBadge(engine::Object& widget)
{
    // A bare number floating over the scene did not read as a countdown: while the time runs
    // the counter and an hourglass beside it stand together on a light rounded plate.
    engine::World& world = GetWorld();
    // Icon and plate are kept as handles, so PlaceTimerBadge finds null rather than a dangling
    // pointer once one of them is gone.
    if (PelSprite* icon =
            PelSprite::CreateSpriteFromTexture("timerIcon", &widget, engine::Vec2(timerIconSize),
                                               Storage::GetTextureFromPath("Textures/sandClock")))
        timerIcon = engine::Handle<engine::Object>(icon->GetObject());
    engine::Object& plate = world.CreateObject("timerPlate", &widget);
    auto& sprite = plate.AddComponent<engine::SpriteRenderer>();
    if (auto rounded = ToolkitSprites::UnitSprite(world, "ButtonIconCollection", "circleR40"))
        sprite.SetSprite(std::move(rounded));
    sprite.drawMode = engine::SpriteDrawMode::Sliced;
    sprite.SetColor(timerPlateColor);
    timerPlate = engine::Handle<engine::Object>(plate);
    PlaceTimerBadge();
}

void TaskChooseAnswersImagePairsScript::PlaceTimerBadge()
{
    engine::Object* icon = timerIcon.Get();
    engine::Object* plate = timerPlate.Get();
    if (!icon || !plate || !bestResult) return;
    // Only while the counter counts time down: the reward and the record it shows later are no
    // countdown.
    const bool counting = currStatus != TaskResult::Status::Done && !userWin &&
                          ((prepareTime > 0.0f && !userCanPlay) || userCanPlay);
    // After a loss the preparation time is 0 and userCanPlay is off, and after a win userWin is
    // set, so the badge disappears in both cases.
    icon->SetActive(counting);
    plate->SetActive(counting);
    if (!counting) return;
    const float p = PelluviaController::padding;
    const engine::Vec2 counter = bestResult->Size();
    // With a counter 100 wide, a padding of 10 and an icon of 40, the icon's centre is at 50 + 5 +
    // 20 = 75. The plate then runs from -55 to 105: 160 wide, centred at 25.
    const float iconX = counter.x / 2.0f + 0.5f * p + timerIconSize / 2.0f;
    icon->SetLocalPosition({iconX, 0.0f, -1.0f});
    // From half a padding before the counter to a padding past the hourglass, behind both.
    const float left = -counter.x / 2.0f - 0.5f * p;
    const float right = iconX + timerIconSize / 2.0f + p;
    if (auto* sprite = plate->GetComponent<engine::SpriteRenderer>())
        sprite->size = {right - left, std::max(counter.y, timerIconSize + p)};
    plate->SetLocalPosition({(left + right) / 2.0f, 0.0f, 0.5f});
}

// The layout calls come before the early return, so the counter is still moved and the badge still
// hidden when the task is paused or done. After that the game goes through preparation, play and,
// if the time runs out, loss.
void TaskChooseAnswersImagePairsScript::Update()
{
    KeepCounterClearOfTheTitle();
    PlaceTimerBadge();
    if (IsPaused() || !IsLoaded() || currStatus == TaskResult::Status::Done) return;
    const float dt = GetWorld().GetTime().deltaTime;
    if (prepareTime > 0.0f && !userCanPlay)
    {
        prepareTime -= dt;
        if (bestResult)
        {
            bestResult->SetFlags(BestResult::ShowCounter);
            // Adding 1 before dropping the fraction rounds up: 2.3 s left shows 3 and 0.4 s shows
            // 1, so the child does not see 0 while still waiting.
            bestResult->SetCounterText(LocalDigits(std::to_string(static_cast<int>(prepareTime + 1.0f))));
        }
    }
    // Starts the play exactly once. userCanPlay blocks a second start during play, userWin blocks
    // one after a win, and the test of playTime blocks one after a loss, which leaves it at 0.
    if (prepareTime <= 0.0f && playTime > 0.0f && !userCanPlay && !userWin)
    {
        prepareTime = 0.0f;
        StartFlipCards(false);
        userCanPlay = true;
    }
    if (userCanPlay)
    {
        const int cards = static_cast<int>(answerObjects.size());
        // At a scale of 0.75 the last 4 s on the clock take about 5.3 s of real time.
        if (cards - SelectedAnswCount() <= 4 && playTime <= 4.0f) timeScaler = 0.75f;
        playTime -= dt * timeScaler;
        ShowClock();
        // Input is handled only in this branch, so taps do nothing during the preparation or after
        // the game has ended.
        UpdateThis();
    }
    // The test is strictly below zero and playTime is set back to 0, so the loss is handled in one
    // frame only. The cards not found yet turn face up to show the solution.
    if (playTime < 0.0f)
    {
        playTime = 0.0f;
        userCanPlay = false;
        StartFlipCards(true);
        multiplier = 0;
        // A game lost on time is not done: it is stored as opened and earns nothing.
        currStatus = TaskResult::Status::Opened;
    }
}

// ---- cards ----

void TaskChooseAnswersImagePairsScript::ClickUpItemEffect(int idx, bool isClickOutsideButton)
{
    // Letting go outside the card does not count as choosing it.
    if (isClickOutsideButton) return;
    ItemAnim* card = AnimAt(idx);
    if (!card) return;
    // The first card is marked as soon as it is tapped. Marked cards are ignored in both branches,
    // so a card cannot be paired with itself and a found one cannot be chosen again. While two
    // cards await their comparison a third tap does nothing.
    if (!firstSelection && !card->isMarked)
    {
        firstSelection = card;
        card->isMarked = true;
        FlipCard(*card, true, false);
    }
    else if (!secondSelection && !card->isMarked)
    {
        secondSelection = card;
        // The comparison waits until the turn has finished, so that the child sees the second card
        // first. The handle covers the case that the screen is gone by then.
        const engine::Handle<TaskChooseAnswersImagePairsScript> self(this);
        FlipCard(*card, true, false,
                 [self, idx]
                 {
                     if (auto* screen = self.Get()) screen->Compare(idx);
                 });
    }
}

// Settles the two chosen cards, which belong together when their idMark is equal. A pair stays
// marked and face up; a miss turns both down again and ends the run of hits.
void TaskChooseAnswersImagePairsScript::Compare(int idx)
{
    if (!firstSelection || !secondSelection) return;
    if (firstSelection->idMark == secondSelection->idMark)
    {
        // The first card has been marked since its tap, so only the second is missing before
        // CheckAllCorrect counts the marks.
        secondSelection->isMarked = true;
        // The answer's own sound is played if it has one, otherwise a random bell. The index is
        // checked before the answers are read.
        const std::string sound =
            idx >= 0 && static_cast<std::size_t>(idx) < answers.size() ? answers[idx].imageSoundPath : "";
        if (!sound.empty())
            playVoiceover4Answer(sound);
        else if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
            sounds->PlayRandomAudio(sounds->bells, "bell_");
        if (CheckAllCorrect(false))
        {
            // Both flags are needed: with userCanPlay off alone, Update would see time left and no
            // game running, and would turn the cards down for a new start.
            userCanPlay = false;
            userWin = true;
        }
        else if (textMode)
            playTime += 3.5f;
        // After the check: a win is scored with the run before its last pair.
        if (!textMode) ++multiplier;
    }
    else
    {
        // The first card loses its mark so that it can be chosen again; the second was never
        // marked.
        firstSelection->isMarked = false;
        FlipCard(*firstSelection, false, false);
        FlipCard(*secondSelection, false, false);
        multiplier = 0;
    }
    // Clearing both selections, on a hit or a miss, is what lets the next pair be chosen.
    firstSelection = nullptr;
    secondSelection = nullptr;
}

// Turns one card with a swipe sound and switches its face halfway. The optional callback runs when
// the turn is complete.
void TaskChooseAnswersImagePairsScript::FlipCard(ItemAnim& item, bool faceup, bool carefully,
                                                 std::function<void()> callback)
{
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayRandomAudio(sounds->swipes, "swipe_");
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::Object& card = item.GetObject();
    // A turn still running on this card is ended first, so that two tweens do not pull its
    // rotation different ways.
    tweens.Kill(card);
    // A card turned by the child comes to rest up to 1.6 degrees askew; the ones turned together
    // by FlipCardsIE lie straight.
    const float tilt =
        carefully ? 0.0f : std::uniform_real_distribution<float>(-1.6f, 1.6f)(TaskUtils::rnd());
    // Texts draw over the pictures, so the face is switched when the card stands edge-on.
    const engine::Handle<engine::Object> turned(card);
    auto turn = tweens.Sequence(card)
                    .Append(tweens.LocalRotate(card, {0.0f, faceup ? 0.0f : 180.0f, tilt}, 0.3f))
                    .InsertCallback(0.15f,
                                    [turned, faceup]
                                    {
                                        if (engine::Object* object = turned.Get()) ShowFace(*object, faceup);
                                    });
    if (callback) turn.OnComplete(std::move(callback));
}

void TaskChooseAnswersImagePairsScript::ShowFace(engine::Object& card, bool shown)
{
    // Pictures, texts and captions are all children of the card, so they are switched together.
    // The back stays active, as it is what shows once the card is turned.
    for (const auto& child : card.Children())
        if (child->Name() != "CardBack") child->SetActive(shown);
}

void TaskChooseAnswersImagePairsScript::StartFlipCards(bool faceup)
{
    // Stops a wave still under way, so that cards are not turned up and down by two routines at
    // once.
    flipCardsCo.Stop();
    flipCardsCo = StartRoutine(FlipCardsIE(faceup));
}

// Turns the cards in random order, 0.02 s apart, so 12 cards start within about a quarter of a
// second. On the way up marked cards are passed over, as they already lie face up.
engine::Routine TaskChooseAnswersImagePairsScript::FlipCardsIE(bool faceup)
{
    std::vector<std::size_t> order(answerObjects.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    TaskUtils::ShuffleArray(order);
    for (std::size_t i : order)
    {
        ItemAnim* card = AnimAt(static_cast<int>(i));
        if (!card || (faceup && card->isMarked)) continue;
        FlipCard(*card, faceup, true);
        co_await engine::WaitSeconds(0.02f);
    }
    flipCardsCo = {};
}

// ---- check and score ----

bool TaskChooseAnswersImagePairsScript::CheckAllCorrect(bool isLoad)
{
    // Marks are counted from the cards themselves on each call instead of being kept as a running
    // total. An empty table never counts as solved.
    int found = 0;
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
        if (const ItemAnim* card = AnimAt(static_cast<int>(i)); card && card->isMarked) ++found;
    const bool all = !answerObjects.empty() && found == static_cast<int>(answerObjects.size());
    forceHideDonePanelForOldNav = !choiceSingle && task->allAnswersCorrect;
    showDonePanelDelayedForOldNav = true;
    if (!all)
    {
        if (playTime <= 0.0f) ShowBestResult();
        // The count is kept in pairs, so a single marked card adds nothing: 5 marked cards give 2.
        SetSelectedAnswCount(found / 2);
        NotifyOnNewAnswerGiven(false, isLoad);
        return false;
    }
    // A win in the last moment still counts as one full second. In text mode the multiplier is set
    // to 1, so the reward there is just the seconds left.
    playTime = std::max(playTime, 1.0f);
    if (textMode) multiplier = 1;
    const int start = static_cast<int>(playTime);
    // With 23.6 s left and a multiplier of 5 the reward is 5 * 23 = 115, and the count-up takes 1
    // s, since 1.25 is clamped. In text mode the same time gives 23 and 0.25 s.
    reward = multiplier * start;
    const float duration = std::clamp(static_cast<float>(multiplier) * 0.25f, 0.0f, 1.0f);
    const engine::Handle<TaskChooseAnswersImagePairsScript> self(this);
    // The finished task is reported only from the end of this routine, once the score has been
    // shown, although this method returns true at once.
    StartRoutine(FinalScoreCount(start, reward, duration,
                                 [self, isLoad]
                                 {
                                     if (auto* screen = self.Get())
                                         screen->NotifyOnNewAnswerGiven(true, isLoad);
                                 }));
    SetSelectedAnswCount(found / 2);
    return true;
}

// Plays the closing steps one after another: the clock stands for 0.5 s, the score counts up, the
// record or best result shows for 0.4 s, and then the points are added. With a duration of 1 s
// that is about 2 s in all. Without a counter it goes straight to the callback.
engine::Routine TaskChooseAnswersImagePairsScript::FinalScoreCount(int startScore, int finishScore,
                                                                   float duration,
                                                                   std::function<void()> callback)
{
    if (bestResult)
    {
        engine::Object& widget = bestResult->GetObject();
        auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
        bestResult->SetCounterText(ClockText(playTime));
        bestResult->SetFlags(textMode ? BestResult::ShowCounter : BestResult::CounterDefault);
        co_await engine::WaitSeconds(0.5f);

        const int shown = ShowBestResult();
        if (textMode)
        {
            tweens.Scale(widget, AppConstants::nearZeroVector, 0.2f).SetEase(engine::Ease::InOutSine);
            bestResult->SetCounterText(LocalDigits(std::to_string(finishScore)));
            bestResult->SetFlags(BestResult::CounterDefault);
        }
        else
            bestResult->IncreaseCounter(startScore, finishScore, duration);
        co_await engine::WaitSeconds(duration + 0.1f);

        // ShowBestResult returns the reward itself when no best result is stored, so a first win
        // is not announced as a record, nor is an equal score. A stored 80 against a new 115 is.
        if (shown < finishScore)
        {
            // The shrinking started in text mode must be ended before the scale is set, or it
            // would go on overwriting it.
            tweens.Kill(widget);
            widget.SetLocalScale(engine::Vec3(0.65f));
            bestResult->SetFlags(BestResult::CounterDefault);
            bestResult->SetCounterText(Localization::Translate("newrecord") + "! " +
                                       LocalDigits(std::to_string(finishScore)));
        }
        else
            bestResult->SetFlags(BestResult::CounterDefault | BestResult::ShowBestResult);
        co_await engine::WaitSeconds(0.4f);

        if (Scores* scores = Scores::currLangScores)
            scores->SetCurrentLangTotalAdditionalScore(scores->CurrentLangTotalAdditionalScore() +
                                                       finishScore);
        if (DiamondScorePanel* panel = DiamondScorePanel::Instance()) panel->AddAdditionalScore(finishScore);
        ScoreFly::Show(&widget, "+" + LocalDigits(std::to_string(finishScore)), widget.Position(), -1.0f,
                       {0.0f, 0.0f, 0.0f, 0.0f}, true);
    }
    if (callback) callback();
}

int TaskChooseAnswersImagePairsScript::ShowBestResult()
{
    int value = LessonResult::currentLessonResult
                    ? LessonResult::currentLessonResult->GetTaskBestResult(task->taskId)
                    : 0;
    // Without a stored best result this game's reward is shown in its place.
    if (value == 0) value = reward;
    if (bestResult)
    {
        bestResult->SetBestResultText(BestResultText(value));
        // The flag is added to those already set, so the counter stays visible beside the best
        // result.
        bestResult->SetFlags(bestResult->Flags() | BestResult::ShowBestResult);
    }
    return value;
}

// ---- restore, save, hand ----

void TaskChooseAnswersImagePairsScript::LoadResult()
{
    // Only the status comes back, not the cards or the time. A status of Done is enough to keep
    // Update from starting a game.
    if (chooseResult) currStatus = chooseResult->status();
}

void TaskChooseAnswersImagePairsScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskChooseAnswersResult>(task->taskId);
    // The reward is set only by a win, in CheckAllCorrect.
    saved->currentBestResult = reward;
    SaveCurrentResult(std::move(saved));
}

// Moves the helper hand from the target card to another card with the same idMark. If there is
// none, both moves end on the target itself.
bool TaskChooseAnswersImagePairsScript::AnimHelperT(int targetAnswerIdx)
{
    const ItemAnim* card = AnimAt(targetAnswerIdx);
    HandHelper* hand = HandHelper::Instance();
    if (!card || !hand) return true;
    const engine::Vec3 move1 = card->GetObject().Position();
    engine::Vec3 move2 = move1;
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
        if (const ItemAnim* other = AnimAt(static_cast<int>(i));
            other && static_cast<int>(i) != targetAnswerIdx && other->idMark == card->idMark)
            move2 = other->GetObject().Position();
    hand->AnimHelper(move1, move2, engine::Vec3(0.0f),
                     "pause(0.2);move1(0.7);clreal(0.4);move2(0.4);clreal(0.4)", true);
    return true;
}

} // namespace pelluvia
