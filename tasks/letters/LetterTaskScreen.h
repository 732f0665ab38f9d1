#pragma once

#include "tasks/framework/TaskScript.h"

#include <functional>
#include <string>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// The common frame of the letter and word screens: the creation waits for the first frame when
// the screen's object is not yet under the task's object (a behaviour adds the screen before it
// parents the object), then CreateScreen binds the task and asks for the areas. Input is taken
// only while IsPlayable. Sizes are scene units.
class LetterTaskScreen : public TaskScript
{
public:
    void InitOnAwake() override;
    void Start() override;
    // Stores the flag only: the screen's per-frame step reads it.
    void SetPause(bool value) override { pause_ = value; }

protected:
    // Binds the task model (a failed check logs a warning and calls Quit) and asks for the areas.
    virtual void CreateScreen() = 0;
    // Loaded, not paused and not stored as done when the task was opened.
    bool IsPlayable() const;
    // True in the frame the finger is lifted, and for a held drag (`holding`) once the button is
    // no longer down: a lift that came while the screen was paused would otherwise leave the
    // dragged piece following the pointer for good.
    static bool PointerLifted(bool holding);
    // The nearest object whose collider lies under the pointer (InputS), or null.
    engine::Object* HitUnderPointer() const;
    // The pointer's scene position at the depth of the screen's plane (x, y only are meaningful).
    engine::Vec3 PointerInScene() const { return posDrag; }
    // Ends a task whose data cannot be shown: the warning, then Quit.
    void Refuse(const std::string& warning);
    // The sound player's success or failure clip, once; nothing without a player.
    static void PlaySuccess();
    static void PlayFailure();
    // One of the bell clips at random.
    static void PlayBell();
    // `score` diamonds to the task, to the diamond panel when one is shown, and a "+score" flight
    // from the scene position; nothing for 0 or less.
    void PayDiamonds(int score, engine::Vec3 from);
    // Whether `a` and `b` hold the same letters, each as often (a stored word still fits its
    // jumble).
    static bool IsAnagram(std::u16string a, std::u16string b);
    // Runs `then` once the alphabet of the app language is read: at once when it is, else when
    // the alphabet document of `language` (the lesson's back-end language) has arrived or
    // failed to, which leaves the alphabet without letters and, when `reportFailure`, shows the
    // download message. Never after the screen is gone.
    void WithAlphabet(const std::string& language, bool reportFailure, std::function<void()> then);

private:
};

} // namespace pelluvia
