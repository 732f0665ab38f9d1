#include "tasks/letters/TaskWriteFirstLetterScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/tasks/TaskWriteFirstLetter.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextBox.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Color32.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelluvia
{

namespace
{

constexpr engine::Color slateColor{1.0f, 1.0f, 1.0f, 0.95f};
constexpr engine::Color inkColor{0.12f, 0.2f, 0.55f, 1.0f};
// The guide letter: a pale peach letter that the dark ink reads over, drawn round with a rim
// of burnt orange that stands out from the white slate, so it reads as an outline to trace.
constexpr engine::Color guideColor{0.99f, 0.86f, 0.74f, 1.0f};
constexpr engine::Color guideRimColor{0.78f, 0.36f, 0.05f, 1.0f};
// The rim's width as a share of the guide's em: a clear line on a letter the slate's height.
constexpr float guideRimShare = 0.02f;
constexpr engine::Color cardColor{1.0f, 0.98f, 0.94f, 0.97f};
constexpr engine::Color wordColor{0.35f, 0.2f, 0.06f, 1.0f};
constexpr engine::Color letterColor{0.91f, 0.45f, 0.1f, 1.0f};

// The title band above the slate and the navigation bar below it, as shares of the height.
constexpr float titleShare = 0.17f;
constexpr float bottomShare = 0.1f;

float DotSide()
{
    return 2.0f * PelluviaController::padding;
}

} // namespace

void TaskWriteFirstLetterScript::CreateScreen()
{
    auto* model = dynamic_cast<TaskWriteFirstLetter*>(InitCurrentTask());
    if (!model) return;
    guide = model->FirstLetter();
    if (!guide.empty())
    {
        rest = model->AfterFirstLetter();
        LoadPicture(model->imagePath);
        return;
    }
    const std::shared_ptr<Lesson> lesson = model->lesson.lock();
    // Without an alphabet the title still gives a letter: no download message.
    WithAlphabet(lesson ? lesson->language : Settings::Language(), false,
                 [this]
                 {
                     const auto* task = dynamic_cast<const TaskWriteFirstLetter*>(CurrentTask());
                     if (!task) return;
                     LoadPicture(ChooseAlphabetLetter(*task));
                 });
}

std::string TaskWriteFirstLetterScript::ChooseAlphabetLetter(const TaskWriteFirstLetter& model)
{
    // Without a word the task still asks for a letter: one of the alphabet's, shown with its
    // picture as the first-letter screens show it. The task's id picks it, so two such tasks of
    // a lesson ask for different letters and a replay for the same one.
    const Alphabet& alphabet = Alphabet::GetByLanguage(Settings::Language());
    std::vector<const alphabets::Letter*> pictured;
    std::vector<const alphabets::Letter*> any;
    for (const auto& letter : alphabet.letters)
    {
        if (TaskWriteFirstLetter::FirstLetterOf(engine::Utf::ToUtf16(letter->letter)).empty()) continue;
        any.push_back(letter.get());
        if (letter->FirstImage()) pictured.push_back(letter.get());
    }
    const std::vector<const alphabets::Letter*>& from = pictured.empty() ? any : pictured;
    if (from.empty())
    {
        // No alphabet either: the first letter of the title the child sees.
        guide = TaskWriteFirstLetter::FirstLetterOf(model.title);
        return {};
    }
    const auto pick = static_cast<std::size_t>(std::max(model.taskId, 0)) % from.size();
    const alphabets::Letter& chosen = *from[pick];
    guide = TaskWriteFirstLetter::FirstLetterOf(engine::Utf::ToUtf16(chosen.letter));
    const alphabets::Image* image = chosen.FirstImage();
    return image ? image->imagePath : std::string();
}

void TaskWriteFirstLetterScript::LoadPicture(const std::string& path)
{
    if (path.empty() || guide.empty())
    {
        Build(nullptr);
        return;
    }
    const engine::Handle<TaskWriteFirstLetterScript> self(this);
    Storage::GetTexture(path,
                        [self](std::shared_ptr<engine::Texture> picture)
                        {
                            // A picture that did not load still leaves the letter to write.
                            if (TaskWriteFirstLetterScript* screen = self.Get()) screen->Build(picture);
                        });
}

void TaskWriteFirstLetterScript::Build(const std::shared_ptr<engine::Texture>& picture)
{
    LoadTaskAreas(
        [this, picture](std::vector<Task::Area>&, engine::BoxCollider*)
        {
            // The slate and the card fill the screen between the title and the navigation bar:
            // a letter written with a finger needs room, whatever the areas of the template.
            const float H = PelluviaController::ScreenHeight;
            const float W = PelluviaController::ScreenWidth;
            const float p = PelluviaController::padding;
            const float top = H / 2.0f - titleShare * H;
            const float bottom = -H / 2.0f + bottomShare * H;
            const float room = top - bottom;
            const float middle = (top + bottom) / 2.0f;
            if (guide.empty())
            {
                BuildSlate(GetObject(), engine::Vec2(std::min(0.9f * room, 0.9f * W)));
                if (engine::Object* board = slate.Get())
                    board->SetPosition({0.0f, middle, board->Position().z});
                TakeTheRoom(middle, room);
                SetTask();
                return;
            }
            const float gap = 3.0f * p;
            if (W >= room)
            {
                // Side by side: the card at the left, the slate at the right, the pair centred.
                const float side = std::min(0.9f * room, 0.5f * (W - gap) - 2.0f * p);
                const engine::Vec2 card{std::min(0.8f * side, W - side - gap - 4.0f * p), side};
                BuildWordCard(GetObject(), card, picture);
                BuildSlate(GetObject(), engine::Vec2(side));
                const float left = -(card.x + gap + side) / 2.0f;
                if (engine::Object* shown = wordCard.Get())
                    shown->SetPosition({left + card.x / 2.0f, middle, shown->Position().z});
                if (engine::Object* board = slate.Get())
                    board->SetPosition({left + card.x + gap + side / 2.0f, middle, board->Position().z});
            }
            else
            {
                // One above the other: the card above, the slate below.
                const float cardHeight = std::min(0.3f * room, 0.45f * W);
                const float side = std::min(0.9f * W, room - cardHeight - gap - 2.0f * p);
                const engine::Vec2 card{std::min(0.9f * W, side), cardHeight};
                BuildWordCard(GetObject(), card, picture);
                BuildSlate(GetObject(), engine::Vec2(side));
                const float upper = middle + (cardHeight + gap + side) / 2.0f;
                if (engine::Object* shown = wordCard.Get())
                    shown->SetPosition({0.0f, upper - cardHeight / 2.0f, shown->Position().z});
                if (engine::Object* board = slate.Get())
                    board->SetPosition({0.0f, upper - cardHeight - gap - side / 2.0f, board->Position().z});
            }
            TakeTheRoom(middle, room);
            SetTask();
        });
}

void TaskWriteFirstLetterScript::TakeTheRoom(float middle, float room)
{
    engine::Object* area = WorkArea();
    auto* box = area ? area->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return;
    // The card and the slate stand in the whole room whatever the template's areas: the work
    // area's box is that room, so that what the screen holds is measured against it.
    const engine::Vec3 at = area->Position();
    const engine::Vec3 scale = area->LossyScale();
    if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f) return;
    box->size = {PelluviaController::ScreenWidth / scale.x, room / scale.y, box->size.z};
    box->center = {-at.x / scale.x, (middle - at.y) / scale.y, box->center.z};
}

void TaskWriteFirstLetterScript::BuildWordCard(engine::Object& parent, engine::Vec2 size,
                                               const std::shared_ptr<engine::Texture>& picture)
{
    LetterTiles::Look look;
    look.collection = "ButtonIconCollection";
    look.sprite = "circleR40";
    look.face = cardColor;
    engine::Object& card = LetterTiles::Create(parent, "wordCard", u"", size, look);
    card.SetLocalPosition({0.0f, 0.0f, -1.0f});
    wordCard = engine::Handle<engine::Object>(&card);
    const float p = PelluviaController::padding;
    const bool wide = size.y > size.x;
    // The picture takes the card's upper part when the card is tall, its left part when wide.
    const float labelShare = wide ? 0.26f : 0.0f;
    if (picture && picture->Width() > 1 && picture->Height() > 1)
    {
        const engine::Vec2 room =
            wide ? engine::Vec2{size.x - 2.0f * p, (1.0f - labelShare) * size.y - 3.0f * p}
                 : engine::Vec2{0.5f * size.x - 2.0f * p, size.y - 2.0f * p};
        const float aspect = static_cast<float>(picture->Width()) / static_cast<float>(picture->Height());
        engine::Vec2 shown = room;
        if (aspect > room.x / room.y)
            shown.y = room.x / aspect;
        else
            shown.x = room.y * aspect;
        if (engine::Object* quad = TaskUtils::CreateSpriteQuad(picture, shown))
        {
            quad->SetName("picture");
            quad->SetParent(&card, false);
            const engine::Vec2 at = wide ? engine::Vec2{0.0f, size.y / 2.0f - 1.5f * p - room.y / 2.0f}
                                         : engine::Vec2{-size.x / 4.0f, 0.0f};
            quad->SetLocalPosition({at.x, at.y, -0.5f});
        }
    }
    else
    {
        Dbg::LogWarning("The word's picture could not be loaded; the card shows the word only.");
    }
    // The word with its first letter in the guide's colour: the letter the child writes.
    IPelText* label = UTextCreate::CreateUiTextGO(&card, "word", false);
    if (!label) return;
    const engine::Vec2 box = wide ? engine::Vec2{size.x - 2.0f * p, labelShare * size.y}
                                  : engine::Vec2{0.5f * size.x - 2.0f * p, 0.6f * size.y};
    label->SetRichText(true);
    label->Init(box, 0.3f * box.y, 0.62f * box.y, wordColor,
                engine::Utf::ToUtf16(std::string(UTextCreate::ColorOpenTag()) +
                                     ColorUtils::ColorToHex(engine::Color32::From(letterColor), true) + ">") +
                    guide + engine::Utf::ToUtf16(UTextCreate::ColorCloseTag()) + rest,
                4, {0.5f, 0.5f});
    const engine::Vec2 at =
        wide ? engine::Vec2{0.0f, -size.y / 2.0f + p + box.y / 2.0f} : engine::Vec2{size.x / 4.0f, 0.0f};
    label->Object().SetLocalPosition({at.x, at.y, -1.0f});
}

void TaskWriteFirstLetterScript::BuildSlate(engine::Object& parent, engine::Vec2 size)
{
    LetterTiles::Look look;
    look.collection = "ButtonIconCollection";
    look.sprite = "circleR40";
    look.face = slateColor;
    look.text = guideColor;
    engine::Object& board = LetterTiles::Create(parent, "slate", guide, size, look);
    board.SetLocalPosition({0.0f, 0.0f, -1.0f});
    // The guide fills the slate, past the tiles' usual cap: a letter to trace with a finger.
    if (IPelText* letter = LetterTiles::Text(board); letter && !guide.empty())
    {
        letter->FontSize(0.75f * size.y);
        letter->SetOutline(guideRimColor, guideRimShare);
    }
    slate = engine::Handle<engine::Object>(&board);
    slateSize = size;
}

void TaskWriteFirstLetterScript::Update()
{
    if (!IsPlayable()) return;
    UpdateHelper(!writing);
    engine::Object* board = slate.Get();
    if (!board) return;
    const engine::Vec3 at = PointerInScene();
    if (InputS::GetMouseButtonDown(0) && LetterTiles::Contains(*board, at))
    {
        writing = true;
        lastPoint = at;
        Dot(at);
        StopHintHelper();
    }
    else if (writing && InputS::GetMouseButton(0))
    {
        // Dots half a dot apart along the way from the last one.
        const engine::Vec2 way{at.x - lastPoint.x, at.y - lastPoint.y};
        const float length = std::hypot(way.x, way.y);
        const float step = 0.5f * DotSide();
        const int count = static_cast<int>(length / step);
        for (int k = 1; k <= count; ++k)
        {
            const float t = static_cast<float>(k) * step / length;
            Dot({lastPoint.x + way.x * t, lastPoint.y + way.y * t, at.z});
        }
        if (count > 0)
        {
            inkLength += static_cast<float>(count) * step;
            lastPoint = {lastPoint.x + way.x * static_cast<float>(count) * step / length,
                         lastPoint.y + way.y * static_cast<float>(count) * step / length, at.z};
        }
    }
    if (InputS::GetMouseButtonUp(0)) writing = false;
    if (!answered && inkLength >= doneLength * PelluviaController::padding)
    {
        answered = true;
        SetSelectedAnswCount(1);
        NotifyOnNewAnswerGiven(true, false);
    }
}

void TaskWriteFirstLetterScript::Dot(engine::Vec3 at)
{
    engine::Object* board = slate.Get();
    if (!board || dots >= maxDots || !LetterTiles::Contains(*board, at)) return;
    engine::Object& dot = GetWorld().CreateObject("ink", board);
    const engine::Vec3 origin = board->Position();
    const float scale = std::max(board->LossyScale().x, 1e-6f);
    // In front of the guide letter, which lies at the slate's face.
    dot.SetLocalPosition({(at.x - origin.x) / scale, (at.y - origin.y) / scale, -2.0f});
    ToolkitSprites::AddFace(dot, "ButtonIconCollection", "circleR40", engine::Vec2(DotSide() / scale),
                            inkColor);
    ++dots;
}

bool TaskWriteFirstLetterScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    const engine::Object* board = slate.Get();
    if (!hand || !board) return true;
    // A stroke down the guide's left side and along its foot, the first lines of most letters,
    // so the ink lands on the guide; a slate without a measurable guide takes its middle half.
    const engine::Vec3 c = board->Position();
    engine::Vec2 middle{c.x, c.y};
    engine::Vec2 half{0.25f * slateSize.x, 0.25f * slateSize.y};
    if (IPelText* letter = LetterTiles::Text(*board); letter && !guide.empty())
    {
        const TextBox glyph = letter->GetPhraseBounds(0, 0);
        const engine::Object* holder = letter->Object().Parent();
        if (!glyph.IsEmpty() && holder)
        {
            const engine::Vec3 at = holder->Position();
            middle = {at.x + glyph.center.x, at.y + glyph.center.y};
            // The box holds the letter's side bearings too: a fifth in from its sides and a
            // seventh from its top and bottom, the stroke lies on the ink of a stem or a foot.
            half = {0.3f * glyph.size.x, 0.35f * glyph.size.y};
        }
    }
    hand->AnimHelperPath({{middle.x - half.x, middle.y + half.y, c.z},
                          {middle.x - half.x, middle.y - half.y, c.z},
                          {middle.x + half.x, middle.y - half.y, c.z}},
                         true, HandHelper::LessIfTest(0.6f));
    return true;
}

} // namespace pelluvia
