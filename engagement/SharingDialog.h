#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <memory>

namespace engine
{
class Instance;
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class Envelope;
class PelSprite;

// The panel that slides in from the left when a child shares a picture made in a lesson: the
// picture drops into an envelope again and again, and two buttons offer sharing with friends
// and either sending it to the app's team (a contest) or saving it (the shop mode). The dialog
// shares nothing itself: its buttons raise OnShareFile and OnSendFile for the screen that
// opened it, which runs the parental gate, the share sheet, the upload or the save and then
// calls OnShareEnd (the envelope is sent and the dialog leaves) or Hide. Dismissing it (its
// close button, or a drag sideways) raises OnShareCancel once it has slid out.
//
// One dialog at a time (instance). A Show while the dialog slides out takes the new picture
// and mode. While it exists the running task is paused. Scene units (W, H the screen, p the
// padding unit), seconds; world positions at depth SharingDialogPosZ. Main thread only.
class SharingDialog final : public PelluviaController
{
public:
    static inline engine::Signal<> OnShareFile;
    static inline engine::Signal<> OnSendFile;
    static inline engine::Signal<> OnShareCancel;
    static inline engine::Handle<SharingDialog> instance;

    static void Show(std::shared_ptr<engine::Texture> picture, bool shareFromShopMode);
    static void Hide();
    static bool IsGameObject() { return static_cast<bool>(instance); }
    static void SetPauseForTask(bool value);
    // The opening screens' events reach the dialog and its events reach them, for as long as
    // `owner` lives; the parental gate in front of their shares is shown here too.
    static void Connect(const engine::Instance& owner);

    void OnShareEnd();
    bool IsPositionOfShow() const;

    void Update() override;
    void OnDestroy() override;

    // ---- state (tests) ----
    engine::Vec2 dialogSize{0.0f};
    engine::Vec3 shownPos{0.0f};
    engine::Vec3 hiddenPos{0.0f};
    bool shopMode = false;
    bool slidingOut = false;
    engine::Handle<Envelope> envelope;
    engine::Handle<ButtonS_UI> shareMeButtonScpt, sendMeButtonScpt, closeButtonScpt;
    engine::Handle<engine::Object> panel;

private:
    void Build(std::shared_ptr<engine::Texture> picture, bool shareFromShopMode);
    void ShowPanel(bool show, bool isCancel);
    void StopMoves();
    void Drag();

    engine::Handle<PelSprite> overlay;
    bool dragBegan = false;
    engine::Vec3 mouseDragStarted{0.0f};
    engine::Vec3 dragAreaShift{0.0f};
};

} // namespace pelluvia
