#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class IPelText;
class PelSprite;
class ScrollingHandler;

// The app's modal dialog, one at a time, every state static: the standard dialog (a panel
// sliding in from the top or the left with an icon, a picture or a list of objects to choose
// from, a title, a description and text buttons) and the popup, check-box and rating kinds.
// One DialogM component sits on each dialog object and polls the buttons every frame.
//
// Geometry is in scene units: p = PelluviaController::padding, SW, SH the screen size; dialogs
// sit at z = dialogPosZ. While a dialog is shown the running task is held paused (onScenePause)
// and a half-transparent overlay behind it swallows taps. Texts come translated from the
// caller. Without a world the dialog keeps its state and content only (headless callers and
// tests), and closing completes at once. Main thread only.
class DialogM final : public PelluviaController
{
public:
    enum class Type
    {
        Default = 0,
        Popup = 1,
        Checkbox = 2,
        Rating = 3,
    };

    // One row of the check-box dialog: id is the stem of the row's object name and the flag
    // handed back; state is the row's check when the dialog opens.
    struct CbDialogItem
    {
        std::string id;
        std::string text;
        bool state = false;
    };

    using ButtonHandler = std::function<void(int buttonId)>;
    using ListHandler = std::function<void(int buttonId, int selectedItem)>;

    // The texts of the dialog shown last (Show and UpdateContent).
    struct Content
    {
        std::string type;
        std::string title;
        std::string description;
        std::vector<std::string> buttonTitles;
        bool fromTop = false;
    };

    // The running task is to pause (true) or to resume (false). The modal widgets (this dialog
    // of every kind and the input dialog) hold it paused while they are up: each hold raises
    // true once and false once when it ends, however the widget goes (closed, destroyed with its
    // screen, or replaced), so a subscriber may count holds. The task framework subscribes.
    static inline engine::Signal<bool> onScenePause;
    // A standard dialog was shown: the pointing hand stops. The task framework subscribes.
    static inline engine::Signal<> handStopRequested;

    // ---- the standard dialog ----
    // Shows the dialog with the icon "icon-" + type, one button per title (ids 0, 1, ...), from
    // the top or the left; a standard dialog already shown gets the new content in place (its
    // icon stays). verticalAlignment non-zero stacks the buttons. Returns true.
    static bool Show(std::string_view type, std::string_view title, std::string_view description,
                     std::vector<std::string> buttonTitles, bool fromTop, int verticalAlignment = 0,
                     bool isVertScroll = false);
    // The same with one object, a list of objects to choose from, or a picture instead of the
    // icon. The objects move into the dialog and go with it.
    static bool Show(engine::Object* customObj, std::string_view title, std::string_view description,
                     std::vector<std::string> buttonTitles, bool fromTop, int verticalAlignment = 0);
    static bool Show(std::vector<engine::Object*> customObjList, std::string_view title,
                     std::string_view description, std::vector<std::string> buttonTitles, bool fromTop,
                     int verticalAlignment, bool isVertScroll);
    static bool Show(std::shared_ptr<engine::Texture> iconTexture, std::string_view title,
                     std::string_view description, std::vector<std::string> buttonTitles, bool fromTop,
                     int verticalAlignment = 0);

    // Lays the content out again; returns the dialog's size ((0, 0) without a dialog object).
    // updateDialogPosition tweens the size and the re-centring over 0.2 s.
    static engine::Vec2 UpdateContent(std::string_view title, std::string_view description,
                                      const std::vector<std::string>& buttonTitles,
                                      bool updateDialogPosition);
    static engine::Vec2 UpdateContent(engine::Object* customObj, std::string_view title,
                                      std::string_view description,
                                      const std::vector<std::string>& buttonTitles,
                                      bool updateDialogPosition);
    static engine::Vec2 UpdateContent(std::vector<engine::Object*> customObjList, std::string_view title,
                                      std::string_view description,
                                      const std::vector<std::string>& buttonTitles,
                                      bool updateDialogPosition);
    static engine::Vec2 UpdateContent(std::shared_ptr<engine::Texture> iconTexture, std::string_view title,
                                      std::string_view description,
                                      const std::vector<std::string>& buttonTitles,
                                      bool updateDialogPosition);

    // ---- the special kinds (ignored while a dialog is shown) ----
    // A message dropping in from above for `duration` seconds; callback(true) once it has left.
    static void CreatePopup(engine::Object* parentTrf, engine::Vec2 size, std::string_view msg,
                            float duration, std::function<void(bool)> callback);
    // One labelled check box per item and an OK button (id -1): onCheckbox(checked, id) on every
    // toggle, onOkBtn(the button's object name) on OK.
    static void CreateCheckBoxDialog(engine::Object* parentTrf, const std::vector<CbDialogItem>& cbItems,
                                     std::function<void(bool, std::string)> onCheckbox,
                                     std::function<void(std::string)> onOkBtn);
    // Rows of rating widgets (objects moved into the panel; a null entry leaves its row empty)
    // under optional row titles, and the close (-1), feedback (1) and OK (2) buttons, reported
    // through SubscribeToButtonClick. customZpos 0 means dialogPosZ. False while a dialog is shown.
    static bool CreateRating(engine::Object* parentTrf, const std::vector<engine::Object*>& ratings,
                             const std::vector<std::string>& ratingTitles, std::string_view title,
                             bool hideFeedbackBtn, float customZpos);

    // ---- answers and closing ----
    // One handler at a time; each replaces the other kind. While one is set the dialog stays
    // open after a press and the handler closes it.
    static void SubscribeToButtonClick(ButtonHandler handler);
    static void SubscribeToButtonClick(ListHandler handler);
    // Closes the dialog (Destroy).
    static void UnSubscribeToButtonClick();
    // Starts closing: handlers cleared, list index -1, task resumed, a shown dialog slides out
    // in 0.35 s and is then removed, its overlay fades in 0.3 s. Nothing while closing is blocked.
    static void Destroy();
    // Removes the dialog and its overlay at once.
    static void DestroyInstance();
    static bool isShown();
    static const Content& Shown();
    static Type CurrentType() { return state._type; }

    // For callers that poll: the id of the first button released since the last poll (the
    // dialog then closes), else -1.
    static int ButtonsUpdate();
    // A press of the button with that id, as the per-frame step handles a released button:
    // the handler runs, or, without one, the dialog closes. Nothing when no dialog is shown.
    static void ButtonPressed(int buttonId);

    // The list object nearest the centre of the view, at most one item step from it (-1 without
    // a list or when none is that close); setting an index of the list scrolls that object to
    // the centre in 0.3 s (other indices are ignored).
    static int SelectedItemNum();
    static void SetSelectedItemNum(int value);

    // While true, Destroy does nothing (start-up and deep links around their dialogs).
    static bool IsPreventDestroy() { return state.isPreventDestroy; }
    static void SetPreventDestroy(bool value) { state.isPreventDestroy = value; }
    // Faster slide and lighter, faster overlay (deep links); cleared by DestroyInstance.
    static void SetAcceleratedAnim(bool value) { state.acceleratedAnim = value; }
    // Description length above which the small font is used (100 at start).
    static void SetCharCountTr(int value) { state.charCountTr = value; }

    // The parts, for callers that lay out beside the dialog and for tests.
    static engine::Object* DialogObject();
    static const std::vector<engine::Handle<ButtonS_UI>>& Buttons() { return state.buttons; }
    static PelSprite* Overlay();
    static bool IsHidding() { return state.isHidding; }

    // Pauses (true) or resumes the running task through onScenePause, once per hold.
    static void SetScenePause(bool value);

    // No dialog, no handlers, closing allowed, the task not held (tests).
    static void ResetForTests();

    void Update() override;
    void OnDestroy() override;

private:
    struct State
    {
        bool shown = false;
        engine::Handle<engine::Object> oDialog;
        std::vector<engine::Handle<ButtonS_UI>> buttons;
        engine::Vec3 initPos{0.0f};
        bool showFromTop = false;
        engine::Handle<ScrollingHandler> iconsScroller;
        bool isHidding = false;
        bool acceleratedAnim = false;
        bool isPreventDestroy = false;
        Type _type = Type::Default;
        engine::TweenHandle overlayTw;
        bool isVerticalScroll = false;
        std::vector<engine::Handle<engine::Object>> customObjs;
        std::shared_ptr<engine::Texture> customIcon;
        ButtonHandler callback;
        ListHandler listCallback;
        engine::Handle<PelSprite> dialogOverlay;
        bool _verticalAlignment = false;
        std::string iconType;
        int charCountTr = 100;
        float customObjsStep = 180.0f;
        int _selectedItemNum = -1;
        engine::Handle<PelSprite> popupOverlay;
        // Shown without a world: state and content only.
        bool headless = false;
        bool taskPaused = false;
        engine::TweenHandle slideTw;
        Content content;
    };
    static State state;

    static bool MainShow(std::string_view type, std::string_view title, std::string_view description,
                         std::vector<std::string> buttonTitles, bool fromTop, bool verticalAlignment,
                         bool isVertScroll);
    static void InitDialog(std::string_view type, std::string_view title, std::string_view description,
                           const std::vector<std::string>& buttonTitles, bool fromTop,
                           bool verticalAlignment);
    void InitInstance(std::string_view type, std::string_view title, std::string_view description,
                      const std::vector<std::string>& buttonTitles, bool verticalAlignment);
    static void UpdateContentConditions(std::string_view title, std::string_view description,
                                        const std::vector<std::string>& buttonTitles);
    static void CleanDialog();
    static float ArrangeObjs(engine::Object& dialog, float width);
    static int Modal_Update();
    static void DestroyOverlay();
    static void DestroyIfHidding();
    static void OnShow() { SetScenePause(true); }
    static void OnButtonReleased(int buttonId);
    static void SetContent(std::string_view type, std::string_view title, std::string_view description,
                           const std::vector<std::string>& buttonTitles, bool fromTop);

    void PopupWindow(engine::Vec2 size, std::string_view msg, float duration,
                     std::function<void(bool)> callback);
    engine::Routine PopupIe(float delay);
    void ClosePopup(bool completed);
    void CheckboxWindow(const std::vector<CbDialogItem>& cbItems, engine::Vec2 size,
                        std::function<void(bool, std::string)> onCheckbox,
                        std::function<void(std::string)> onOkBtn);
    void RatingDlg(const std::vector<engine::Object*>& ratings, const std::vector<std::string>& ratingTitles,
                   std::string_view title, bool hideFeedbackBtn, float z);

    std::function<void(bool)> popupAction;
};

} // namespace pelluvia
