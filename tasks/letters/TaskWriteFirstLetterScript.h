#pragma once

#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace pelluvia
{

// The screen of write_first_letter tasks, whose model holds only the common keys: the title asks
// for a letter, and the screen between the title and the navigation bar holds a white slate the
// child writes it on with a finger. A press on the slate leaves round dots of ink along the
// finger, no more than maxDots in all; once the ink of all strokes together is doneLength
// padding units long the task is done. Nothing judges the letter: the model holds no answer.
// The idle hand writes a short stroke across the slate. Sizes are scene units.
class TaskWriteFirstLetterScript final : public LetterTaskScreen
{
public:
    static constexpr int maxDots = 4000;
    static constexpr float doneLength = 6.0f;

    void Update() override;
    bool AnimHelper() override;

    engine::Object* Slate() const { return slate.Get(); }
    int Dots() const { return dots; }
    // The ink drawn so far, in scene units.
    float InkLength() const { return inkLength; }

protected:
    void CreateScreen() override;

private:
    void BuildSlate(engine::Object& parent, engine::Vec2 size);
    // A dot at the scene point, when it lies on the slate and dots are left.
    void Dot(engine::Vec3 at);

    engine::Handle<engine::Object> slate;
    engine::Vec2 slateSize{0.0f};
    bool writing = false;
    engine::Vec3 lastPoint{0.0f};
    int dots = 0;
    float inkLength = 0.0f;
    bool answered = false;
};

} // namespace pelluvia
