#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class Object;
class SlicedSprite;
class World;
} // namespace engine

namespace pelluvia
{

class ButtonS;
class IPelText;

// The texts of the last box shown, for owners and tests.
struct MessageBoxShown
{
    std::string hint;
    std::string title;
    int effectMode = 0;
    std::string subhint;
    bool isProtected = false;
};

// The class-wide state of MessageBox: the width of the box last initialised and the root
// objects of every existing box.
struct MessageBoxState
{
    float dialogWidth = 0.0f;
    std::vector<engine::Handle<engine::Object>> instances;
    MessageBoxShown lastShown;
    int shownCount = 0;
};

// A short text over the current screen, taken away again with an animation, in two views: the
// message box (slides in from the left and sits in the middle) and the message panel (moves
// between positions its caller gives, for task hints). Both show an optional title, the text,
// an optional grey sub-hint, an OK button and, when the text's last line is a price
// ("\n" + number + "#d#"), a diamond with that number. A tap anywhere else or on OK closes it.
// Several may exist; all are listed, later ones lie 3 units nearer the viewer, and protected ones
// survive DestroyAll(false).
//
// Units: scene units, p = PelluviaController.padding, the box's pivot is its top edge. The show
// and hide effects are the toolkit's item effects (effectWanted); without a listener the box
// moves straight to its place. Main thread only.
class MessageBox final : public PelluviaController
{
public:
    using Shown = MessageBoxShown;

    // A message box: start and end at the origin, no mode string, button "OK".
    static MessageBox* Show(std::string_view hint, std::string_view title, int iEffectMode,
                            std::string_view subhint, bool isProtected);
    // A message panel; an empty button name hides its button.
    static MessageBox* ShowAsPanel(std::string_view hint, engine::Vec2 startPos, engine::Vec2 endPos,
                                   std::string_view title, std::string_view modeStr,
                                   std::string_view buttonName, int iEffectMode);
    static MessageBox* CreateObj(std::string_view hint, engine::Vec2 startPos, engine::Vec2 endPos,
                                 std::string_view title, std::string_view modeStr, int iEffectMode,
                                 std::string_view buttonName, bool isPanelView, std::string_view subhint,
                                 bool isProtected);
    // The default templates "Prefabs/Common/MessageBox" and "MessagePanel": a sliced root, an OK
    // button "ButtonHintOk" and a touch-swallowing child "ClickProtection2d".
    static engine::Object& BuildTemplate(engine::World& world, bool isPanelView);

    // Runs a show (appearance true) or hide effect of a box: a listener that runs it sets handled
    // and calls EffectEnded on the box at the end of a hide.
    static inline engine::Signal<MessageBox&, engine::Vec3, int, float, bool, bool&> effectWanted;

    // Shows an existing box again with the effect.
    void ShowInstance(int effectMode);
    // Hides it; at the end OnClose(modeStr) and the object is destroyed. Called again while the
    // box slides out it does nothing.
    void HideInstance();
    // The end of a hide effect: OnClose(modeStr) on the box still standing, then its object is
    // destroyed.
    void EffectEnded();
    static void HideAllPanel();
    static void DestroyAll(bool destroyProtected);
    static int isInstances();
    bool IsShown() const { return isShown; }
    bool IsPanelView() const { return isPanelView; }
    bool IsProtected() const { return isProtected; }
    int InstanceId() const { return intanceId; }
    // The diamond price found in the hint (0 without one).
    int Price() const { return price; }
    engine::Vec3 StartPosition() const { return startPosition; }
    engine::Vec3 EndPosition() const { return endPosition; }
    IPelText* Hint() const { return hint; }
    static float DialogWidth() { return state.dialogWidth; }

    void SubscribeOnCloseEvent(std::function<void(const std::string&)> callback)
    {
        OnClose = std::move(callback);
    }
    void SubscribeOnClickOkEvent(std::function<void(const std::string&)> callback)
    {
        OnClickOk = std::move(callback);
    }

    // The price line of a hint: the hint without it followed by "\n#", and the price.
    static std::pair<std::string, int> SplitPrice(std::string_view hintText);

    static const Shown& LastShown() { return state.lastShown; }
    static int ShownCount() { return state.shownCount; }
    static void ResetForTests();

    float effectDuration = 0.5f;

    void Update() override;
    void OnDestroy() override;

private:
    using State = MessageBoxState;
    static inline State state;

    void Init(int id);
    void ShowInstance(std::string_view hintText, engine::Vec2 startPos, engine::Vec2 endPos,
                      std::string_view title, std::string_view modeStr, int iEffectMode,
                      std::string_view buttonName, std::string_view subhint);
    void RunEffect(engine::Vec3 target, bool appearance);

    engine::Handle<engine::SlicedSprite> dialogSprite;
    std::vector<engine::Handle<ButtonS>> buttonsInp;
    engine::Vec3 startPosition{0.0f};
    engine::Vec3 endPosition{0.0f};
    float padding2 = 0.0f;
    int intanceId = 0;
    int _effMode = 0;
    bool isShow = false;
    bool isPanelView = false;
    std::string _modeStr;
    bool isShown = false;
    bool isProtected = false;
    bool hiding = false;
    int price = 0;
    IPelText* hint = nullptr;
    engine::Handle<engine::Object> diamondObject;
    std::function<void(const std::string&)> OnClose;
    std::function<void(const std::string&)> OnClickOk;
};

} // namespace pelluvia
