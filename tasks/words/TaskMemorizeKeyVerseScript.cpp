#include "tasks/words/TaskMemorizeKeyVerseScript.h"

#include "app/PelluviaController.h"
#include "tasks/framework/HandHelper.h"
#include "ui/CustomKeyboard.h"
#include "ui/InputS.h"
#include "ui/MKVLetterScript.h"
#include "ui/TextByLetters.h"

#include "engine/core/Object.h"

#include <algorithm>

namespace pelluvia
{

std::vector<engine::Object*> TaskMemorizeKeyVerseScript::SetColoredButtonArea(engine::Object& area,
                                                                              engine::Vec2 size)
{
    const float p = PelluviaController::padding;
    const TextByLetters* verseBoard = Board();
    std::u16string letters = verseBoard ? verseBoard->missingLetters : std::u16string();
    // Without decoys the keys stand as given: a blank cell at the end takes the erase key.
    if (!addRandomLetter) letters.push_back(u' ');
    CustomKeyboard* keyboard = CustomKeyboard::CreateInstance(
        &area, CustomKeyboard::KeybType::ColoredCircle, letters, addRandomLetter, size * 0.95f,
        addRandomLetter ? CustomKeyboard::BackSpcPos::Default : CustomKeyboard::BackSpcPos::InEnd, false,
        {p, p}, -1);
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

void TaskMemorizeKeyVerseScript::OnCreateVerseLetters()
{
    if (TextByLetters* verseBoard = Board())
    {
        verseBoard->SubscribeOnSetLetter(*this, [this](bool right)
                                         { counter = right ? counter + 1 : std::max(0, counter - 1); });
        verseBoard->EnableCursor(true);
    }
}

CustomKeyboard* TaskMemorizeKeyVerseScript::Keyboard() const
{
    engine::Object* object = keyboardObj.Get();
    return object ? object->GetComponent<CustomKeyboard>() : nullptr;
}

engine::Object* TaskMemorizeKeyVerseScript::KeyFor(std::u16string_view letter) const
{
    const CustomKeyboard* keyboard = Keyboard();
    if (!keyboard) return nullptr;
    for (engine::Object* key : keyboard->GetButtonsObjs())
        if (key && CustomKeyboard::KeyLetter(*key) == letter) return key;
    return nullptr;
}

void TaskMemorizeKeyVerseScript::OnLetter(const std::u16string& letter, int index)
{
    TextByLetters* verseBoard = Board();
    if (!verseBoard || IsDone()) return;
    verseBoard->OnMouseUpButton(letter, index);
    const int before = SelectedAnswCount();
    CheckAllWords(false);
    if (IsDone())
    {
        additionalPoints = std::max(additionalPoints, counter);
        engine::Object* key = index >= 0 ? KeyFor(letter) : nullptr;
        Diamonds(counter, key ? key->Position() : GetObject().Position());
        SaveResult();
    }
    else if (SelectedAnswCount() != before)
        SaveResult();
}

void TaskMemorizeKeyVerseScript::OnFrame()
{
    if (TextByLetters* verseBoard = Board()) verseBoard->UpdateThis();
    if (CustomKeyboard* keyboard = Keyboard()) keyboard->UpdateThis(InputS::mousePosition());
}

bool TaskMemorizeKeyVerseScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    const TextByLetters* verseBoard = Board();
    engine::Object* cell = verseBoard ? Cell(verseBoard->currentLetterIndex) : nullptr;
    const MKVLetterScript* letter = cell ? cell->GetComponent<MKVLetterScript>() : nullptr;
    engine::Object* key = letter ? KeyFor(letter->text) : nullptr;
    if (!key)
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    if (hand)
        hand->AnimHelper(key->Position(), key->Position(), engine::Vec3(0.0f), "move1(0.6);click(0.4);",
                         true);
    return true;
}

} // namespace pelluvia
