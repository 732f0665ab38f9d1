#pragma once

#include "tasks/words/TaskMemorizeBaseScript.h"

namespace pelluvia
{

class CustomKeyboard;

// Key-verse memorising with the coloured keyboard: the hidden letters of the verse are typed in
// reading order on round coloured keys of those letters (with decoys from the verse when the
// task asks). A right letter adds one to the round counter, a wrong one takes one away (never
// below zero); when the last letter is right the counter is paid out as diamonds.
class TaskMemorizeKeyVerseScript final : public TaskMemorizeBaseScript
{
public:
    CustomKeyboard* Keyboard() const;
    int Counter() const { return counter; }
    // The key showing that letter, or null.
    engine::Object* KeyFor(std::u16string_view letter) const;

protected:
    int BoardView() const override { return 0; }
    std::vector<engine::Object*> SetColoredButtonArea(engine::Object& area, engine::Vec2 size) override;
    void OnCreateVerseLetters() override;
    void OnFrame() override;
    bool HandStep() override;

private:
    void OnLetter(const std::u16string& letter, int index);

    engine::Handle<engine::Object> keyboardObj;
    int counter = 0;
};

} // namespace pelluvia
