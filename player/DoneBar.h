#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <functional>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;

// The done-question bar of the old navigation style: a dark strip, just lower than the
// navigation bar, that slides up over it with a close button on the left and a wide button with
// the question text ("DoneQuestion") on the right. A drawing task subscribes to its events,
// shows it, hides it when it pauses and destroys it with itself (DestroyGO).
//
// Scene units (W, H the safe screen, p the padding unit); slides take 0.6 s. Single instance:
// Instance() creates the object "DoneBar" under the objects root, built hidden below the
// screen. A tap on the question button raises the done event with true, on the close button
// with false, then the bar slides out. While the bar lives it tells the task screens whether it
// is showing (TaskScreenEvents' scene question) and slides out when a task screen asks for it
// (the task-done panel came up). Main thread only.
class DoneBar final : public PelluviaBehaviour
{
public:
    static constexpr float slideDuration = 0.6f;

    static DoneBar* Instance();
    static bool IsInstance();
    // Destroys the bar's object at once.
    static void DestroyGO();
    // A show was asked for and the bar has not finished sliding out since (false without a bar).
    static bool isShowing();

    // Marks the bar as showing and slides it in after `delay` seconds.
    void Show(float delay);
    // Stops the bar's slides and slides it out.
    void Hide();
    // The bar finished sliding in.
    bool isShown() const { return _isShown; }

    // One subscriber each; a later one replaces the earlier.
    void SubscribeToDoneEvent(const engine::Instance& subscriber, std::function<void(bool)> callback);
    void SubscribeToShownEvent(const engine::Instance& subscriber, std::function<void()> callback);

    ButtonS_UI* DoneButtonScrt() const { return doneButtonScrt.Get(); }
    ButtonS_UI* CancelButtonScrt() const { return cancelButtonScrt.Get(); }
    engine::Vec3 HiddenPos() const { return hiddenPos; }
    engine::Vec3 ShownPos() const { return shownPos; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateObj();
    engine::Routine IeShow(float delay);
    void ShowPanel(bool value);

    static inline engine::Handle<DoneBar> instance;

    engine::Handle<ButtonS_UI> doneButtonScrt;
    engine::Handle<ButtonS_UI> cancelButtonScrt;
    engine::Vec3 hiddenPos{0.0f};
    engine::Vec3 shownPos{0.0f};
    bool _isShown = false;
    bool _isShowing = false;
    engine::Signal<bool> OnDoneEvent;
    engine::Signal<> OnShownEvent;
};

} // namespace pelluvia
