#pragma once

#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine
{
class Texture;
}

namespace pelluvia
{

class TaskWriteFirstLetter;

// The screen of write_first_letter tasks: the title asks for a letter; between the title and the
// navigation bar a card shows the model's word with its picture (left of the slate in a wide
// window, above it in a tall one) and its first letter in colour, and a white slate holds that
// letter large and pale as the guide the child traces over with a finger. A press on the slate
// leaves round dots of ink along the finger, in front of the guide, no more than maxDots in
// all; once the ink of all strokes together is doneLength padding units long the task is done.
// Nothing judges the letter. The idle hand writes a stroke over the guide. Without a word the
// letter is one of the app language's alphabet, chosen by the task's id, with that letter's first
// picture; without an alphabet, the first letter of the title. A picture that does not load
// leaves the card with the word or letter only; the slate stands blank only when nothing gives
// a letter. Sizes are scene units.
class TaskWriteFirstLetterScript final : public LetterTaskScreen
{
public:
    static constexpr int maxDots = 4000;
    static constexpr float doneLength = 6.0f;

    void Update() override;
    bool AnimHelper() override;

    engine::Object* Slate() const { return slate.Get(); }
    // The card with the word (or letter) and its picture; null without a letter.
    engine::Object* WordCard() const { return wordCard.Get(); }
    // The guide letter on the slate; empty only when nothing gives a letter.
    const std::u16string& GuideLetter() const { return guide; }
    int Dots() const { return dots; }
    // The ink drawn so far, in scene units.
    float InkLength() const { return inkLength; }

protected:
    void CreateScreen() override;

private:
    // Sets guide to an alphabet letter (or the title's first letter); returns its picture's
    // path, empty without one.
    std::string ChooseAlphabetLetter(const TaskWriteFirstLetter& model);
    // Builds the screen once the picture at `path` has loaded or failed; at once without one.
    void LoadPicture(const std::string& path);
    void Build(const std::shared_ptr<engine::Texture>& picture);
    void BuildSlate(engine::Object& parent, engine::Vec2 size);
    // Sets the work area's box to the room between the title and the navigation bar, which the
    // screen fills: full width, `room` high round the height `middle` (scene units).
    void TakeTheRoom(float middle, float room);
    void BuildWordCard(engine::Object& parent, engine::Vec2 size,
                       const std::shared_ptr<engine::Texture>& picture);
    // A dot at the scene point, when it lies on the slate and dots are left.
    void Dot(engine::Vec3 at);

    engine::Handle<engine::Object> slate;
    engine::Handle<engine::Object> wordCard;
    std::u16string guide;
    // What follows the guide letter in the word; empty without a word.
    std::u16string rest;
    engine::Vec2 slateSize{0.0f};
    bool writing = false;
    engine::Vec3 lastPoint{0.0f};
    int dots = 0;
    float inkLength = 0.0f;
    bool answered = false;
};

} // namespace pelluvia
