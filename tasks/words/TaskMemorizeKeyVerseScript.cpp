#include "tasks/words/TaskMemorizeKeyVerseScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/LessonResult.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"
#include "settings/Localization.h"
#include "tasks/framework/BestResult.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/CustomKeyboard.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/MKVLetterScript.h"
#include "ui/drawing/TaskUtilsLetters.h"
#include "ui/widgets/TextByLetters.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace pelluvia
{

std::u16string TaskMemorizeKeyVerseScript::KeyLetters(std::u16string_view verse, std::u16string_view missing,
                                                      std::u16string_view remaining, bool decoys,
                                                      std::mt19937& random)
{
    std::u16string pool = TextUtils::GetNotDuplicateLetters(verse);
    std::erase_if(pool,
                  [missing](char16_t c)
                  {
                      return missing.find(c) != std::u16string_view::npos || TextUtils::IsApostropheMark(c) ||
                             TextUtils::IsDashMark(c);
                  });
    // Without missing letters every letter of the verse is a key and none is left for decoys.
    if (missing.empty()) return pool;
    std::u16string keys(missing);
    // The board also hides every letter the remaining letters leave out: such a letter gets a
    // key too, or its cell could never be filled and the task never finished.
    if (!remaining.empty())
    {
        std::u16string kept;
        for (char16_t c : pool)
            (remaining.find(c) == std::u16string_view::npos ? keys : kept) += c;
        pool = std::move(kept);
    }
    if (!decoys || pool.empty()) return keys;
    const int draws = 8 - static_cast<int>(keys.size());
    for (int draw = 0; draw < draws; ++draw)
    {
        // The pool's last letter is never drawn; a pool of one letter gives that letter.
        const int last = std::max(0, static_cast<int>(pool.size()) - 2);
        const auto at = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, last)(random));
        keys.insert(keys.begin(), pool[at]);
        if (pool.size() > 2) pool.erase(at, 1);
    }
    return keys;
}

std::vector<engine::Object*> TaskMemorizeKeyVerseScript::SetColoredButtonArea(engine::Object& area,
                                                                              engine::Vec2 size)
{
    const float p = PelluviaController::padding;
    const TextByLetters* verseBoard = Board();
    const std::u16string letters =
        verseBoard ? KeyLetters(verseBoard->VerseFormattedStr(), verseBoard->missingLetters,
                                verseBoard->remainingLetters, addRandomLetter, TaskUtilsLetters::Rnd())
                   : std::u16string();
    CustomKeyboard* keyboard =
        CustomKeyboard::CreateInstance(&area, CustomKeyboard::KeybType::ColoredCircle, letters, true,
                                       size * 0.95f, CustomKeyboard::BackSpcPos::Default, false, {p, p}, -1);
    if (!keyboard) return {};
    keyboard->GetObject().SetLocalPosition({0.0f, 0.0f, -2.0f});
    keyboard->SupscribeOnInputEvents(
        *this,
        [this]
        {
            if (TextByLetters* b = Board()) b->OnMouseDownBtn();
        },
        [this]
        {
            if (TextByLetters* b = Board()) b->OnMouseUpBackSpBtn();
        },
        [this](const std::u16string& letter, int index) { OnLetter(letter, index); });
    keyboardObj = engine::Handle<engine::Object>(&keyboard->GetObject());
    return keyboard->GetButtonsObjs();
}

int TaskMemorizeKeyVerseScript::HiddenLetters(bool unfound) const
{
    const TextByLetters* verseBoard = Board();
    if (!verseBoard) return 0;
    int count = 0;
    for (const engine::Handle<engine::Object>& handle : verseBoard->verseLettersObjs)
    {
        const engine::Object* object = handle.Get();
        const auto* renderer = object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
        const MKVLetterScript* cell = object ? object->GetComponent<MKVLetterScript>() : nullptr;
        // A letter left to read is shown from the start (selected); the others were hidden.
        // Punctuation is never typed, so it is never one of them.
        if (renderer && renderer->Enabled() && cell && !cell->isSelected && !cell->isPunctuation &&
            !(unfound && cell->isMarked))
            ++count;
    }
    return count;
}

void TaskMemorizeKeyVerseScript::CheckAllWords(bool loading)
{
    const int unfound = HiddenLetters(true);
    SetSelectedAnswCount(notSetLetterDefCount - unfound);
    if (unfound == 0)
        Finish(loading);
    else if (SelectedAnswCount() > 0 || !loading)
        NotifyOnNewAnswerGiven(false, loading);
}

void TaskMemorizeKeyVerseScript::OnCreateVerseLetters()
{
    notSetLetterDefCount = HiddenLetters(false);
    if (currentTask) currentTask->SetAnswerStarsCount(notSetLetterDefCount);
    if (TextByLetters* verseBoard = Board())
    {
        verseBoard->SubscribeOnSetLetter(*this, [this](bool right) { OnSetLetterSuccess(right); });
        // A letter the board completes by itself bursts the colour of its key.
        verseBoard->SubscribeOnSetLetterEffect(*this,
                                               [this](char16_t letter)
                                               {
                                                   if (CustomKeyboard* keyboard = Keyboard())
                                                       keyboard->BurstLetterColor(std::u16string(1, letter));
                                               });
        verseBoard->EnableCursor(true);
    }
    if (showCounter) CreateCounter();
}

BestResult* TaskMemorizeKeyVerseScript::CounterWidget() const
{
    return bestResult.Get();
}

void TaskMemorizeKeyVerseScript::CreateCounter()
{
    if (bestResult) return;
    const LessonResult* lessonResult = LessonResult::currentLessonResult.get();
    bestResValue = lessonResult && currentTask ? lessonResult->GetTaskBestResult(currentTask->taskId) : 0;
    std::string label = Localization::Translate("BestResult");
    std::replace(label.begin(), label.end(), '_', ' ');
    BestResult* widget =
        BestResult::Init("0", label + ": " + std::to_string(bestResValue), BestResult::ShowBestResult);
    if (!widget) return;
    bestResult = engine::Handle<BestResult>(widget);
    engine::Object& obj = widget->GetObject();
    obj.SetParent(work ? work->Parent() : &GetObject(), false);
    obj.SetLocalScale(engine::Vec3(brScale));
    // At its resting scale the best result still reads at the widget's own best-result size
    // and keeps a padding and a half clear of the plate's rim, a padding when grown.
    widget->SetBestResultFontSize(BestResult::brFontSize / brScale);
    widget->SetMargin(1.25f * PelluviaController::padding / brScale);
    obj.SetLocalPosition({0.0f, 0.0f, -60.0f});
    std::uniform_int_distribution<int> tiltDegrees(-2, 1);
    const float tilt = static_cast<float>(tiltDegrees(TaskUtilsLetters::Rnd()));
    obj.SetLocalEulerAngles({0.0f, 0.0f, tilt});
    const engine::Vec3 at = obj.Position();
    const float p = PelluviaController::padding;
    counterRestY = PelluviaController::ScreenHeight / 2.0f - bubbleAreaHeight - 3.0f * p;
    counterShownY = counterRestY;
    if (bubbleBottomWorld)
    {
        // The counter hangs half a padding under the title, never over it, and stays a padding
        // clear of the verse card below, measured with its number and best result both shown (its
        // tallest look) and tilted (a corner hangs lower than its edge), at rest and grown.
        widget->SetFlags(BestResult::CounterDefault | BestResult::ShowBestResult);
        const engine::Vec2 size = widget->Size();
        widget->SetFlags(BestResult::ShowBestResult);
        const float angle = std::abs(tilt) * std::numbers::pi_v<float> / 180.0f;
        const float height = size.y * std::cos(angle) + size.x * std::sin(angle);
        const float top = *bubbleBottomWorld - p / 2.0f;
        // The card hangs from its top edge.
        if (const TextByLetters* card = Board(); card && height > 0.0f)
        {
            const float room = top - card->GetObject().Position().y - p;
            if (room > 0.0f)
            {
                shownScale = std::min(1.0f, room / height);
                restScale = std::min(brScale, shownScale);
                obj.SetLocalScale(engine::Vec3(restScale));
            }
        }
        counterRestY = std::min(counterRestY, top - height * restScale / 2.0f);
        counterShownY = std::min(counterRestY, top - height * shownScale / 2.0f);
    }
    obj.SetPosition({at.x, counterRestY, at.z});
    widget->SetBackColor(WordTiles::Or(
        itemFontEffectColor, WordTiles::Or(verseColor, ColorUtils::pelluviaColors[PelluviaColors::Yellow])));
    const engine::Color counterColor =
        WordTiles::Or(verseTextColor, ColorUtils::pelluviaColors[PelluviaColors::Black]);
    widget->SetCounterColor(counterColor);
    widget->SetBestResultColor(counterColor);
}

void TaskMemorizeKeyVerseScript::OnSetLetterSuccess(bool value)
{
    const engine::Object* key = selColorObj.Get();
    const ItemAnim* item = key ? key->GetComponent<ItemAnim>() : nullptr;
    const int gain = item ? item->itemScore + 1 : 0;
    const int before = diamondsReward;
    if (value)
    {
        if (gain >= 1) diamondsReward += gain;
        StopHintHelper();
    }
    else if (diamondsReward >= 1)
        --diamondsReward;
    BestResult* widget = bestResult.Get();
    if (!widget) return;
    if (diamondsReward < 1)
    {
        StopCounterAnim();
        widget->SetFlags(BestResult::ShowBestResult);
        return;
    }
    widget->IncreaseCounter(before, diamondsReward, countSeconds);
    StopCounterAnim();
    incCo = StartRoutine(IncreaseCounter(showSeconds));
}

void TaskMemorizeKeyVerseScript::StopCounterAnim()
{
    if (!incCo.IsRunning()) return;
    incCo.Stop();
    BestResult* widget = bestResult.Get();
    if (!widget) return;
    engine::Object& obj = widget->GetObject();
    GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(obj);
    obj.SetLocalScale(engine::Vec3(restScale));
    const engine::Vec3 at = obj.Position();
    obj.SetPosition({at.x, counterRestY, at.z});
}

engine::Routine TaskMemorizeKeyVerseScript::IncreaseCounter(float delay)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (BestResult* widget = bestResult.Get())
    {
        tweens.Scale(widget->GetObject(), engine::Vec3(shownScale), scaleSeconds);
        tweens.MoveY(widget->GetObject(), counterShownY, scaleSeconds);
        widget->SetFlags(BestResult::CounterDefault | BestResult::ShowBestResult);
    }
    co_await engine::WaitSeconds(delay);
    if (BestResult* widget = bestResult.Get())
    {
        tweens.Scale(widget->GetObject(), engine::Vec3(restScale), scaleSeconds);
        tweens.MoveY(widget->GetObject(), counterRestY, scaleSeconds);
        if (!IsDone())
            widget->SetFlags(BestResult::CounterDefault);
        else if (diamondsReward > bestResValue)
        {
            widget->SetFlags(BestResult::CounterDefault);
            widget->SetCounterText(Localization::Translate("newrecord") + "! " +
                                   std::to_string(diamondsReward));
        }
        else
            widget->SetFlags(BestResult::CounterDefault | BestResult::ShowBestResult);
    }
    incCo = {};
}

CustomKeyboard* TaskMemorizeKeyVerseScript::Keyboard() const
{
    engine::Object* object = keyboardObj.Get();
    return object ? object->GetComponent<CustomKeyboard>() : nullptr;
}

engine::Object* TaskMemorizeKeyVerseScript::KeyFor(std::u16string_view letter, bool fromLast) const
{
    const CustomKeyboard* keyboard = Keyboard();
    if (!keyboard) return nullptr;
    // A pressed key's row and column take new letters that show only halfway through their
    // animation: a key is found by the letter it is taking, so that the hand that points at it
    // now types that letter on release.
    const auto shows = [letter](engine::Object* key)
    {
        const ItemAnim* item = key ? key->GetComponent<ItemAnim>() : nullptr;
        return item ? item->text == letter : key && CustomKeyboard::KeyLetter(*key) == letter;
    };
    const std::vector<engine::Object*> keys = keyboard->GetButtonsObjs();
    if (fromLast)
    {
        const auto found = std::find_if(keys.rbegin(), keys.rend(), shows);
        return found == keys.rend() ? nullptr : *found;
    }
    const auto found = std::find_if(keys.begin(), keys.end(), shows);
    return found == keys.end() ? nullptr : *found;
}

void TaskMemorizeKeyVerseScript::OnLetter(const std::u16string& letter, int index)
{
    TextByLetters* verseBoard = Board();
    if (!verseBoard || IsDone()) return;
    // The released key scores the letter by its colour (before the keyboard recolours it).
    selColorObj = {};
    if (const CustomKeyboard* keyboard = Keyboard())
        for (engine::Object* key : keyboard->GetButtonsObjs())
            if (const ItemAnim* item = key ? key->GetComponent<ItemAnim>() : nullptr;
                item && item->itemId == index)
                selColorObj = engine::Handle<engine::Object>(key);
    verseBoard->OnMouseUpButton(letter, index);
    selColorObj = {};
    const int before = SelectedAnswCount();
    CheckAllWords(false);
    if (IsDone())
    {
        additionalPoints = std::max(additionalPoints, diamondsReward);
        // The counter already showed the sum: it is paid out without a flight of its own.
        Diamonds(diamondsReward, GetObject().Position(), false);
        SaveResult();
    }
    else if (SelectedAnswCount() != before)
        SaveResult();
}

void TaskMemorizeKeyVerseScript::OnFrame()
{
    if (CustomKeyboard* keyboard = Keyboard()) keyboard->UpdateThis(InputS::mousePosition());
}

bool TaskMemorizeKeyVerseScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    const TextByLetters* verseBoard = Board();
    engine::Object* cell = verseBoard ? Cell(verseBoard->currentLetterIndex) : nullptr;
    const MKVLetterScript* letter = cell ? cell->GetComponent<MKVLetterScript>() : nullptr;
    // Turn by turn the last and the first key with the letter, so that repeated hints do not
    // always point at one key.
    engine::Object* key = letter ? KeyFor(letter->text, !isOdd) : nullptr;
    isOdd = !isOdd;
    if (!key)
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    if (hand)
    {
        // The release lower down is no press of the key.
        const std::vector<engine::Object*> keys = Keyboard()->GetButtonsObjs();
        const float height = SizeOf(keys.front()).y * keys.front()->LocalScale().y;
        const engine::Vec3 at = key->Position();
        hand->AnimHelper(at, at, at - engine::Vec3{0.0f, 0.7f * height, 0.0f},
                         "move1(1.0);down(0.5);upreal(0.5);move3(0.5);upfake(0.1);", true);
    }
    return true;
}

} // namespace pelluvia
