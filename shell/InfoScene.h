#pragma once

#include "ui/scrolling/ScrollArea.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class Templates;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class InfoScene;

// The app's information menu over the home screen: a rounded panel "InfoScene" with a column of
// labelled buttons (about, how to play, share, rate, teacher statistics, support us), a row of
// social-network icons and the home button. Every address it opens in the system browser (the
// social pages and the teacher statistics) is behind the parental gate: the menu asks for the
// gate through gateAsked and opens the address only when OnGateResult reports a passed gate.
//
// Layout in scene units (PelluviaController: W, H, padding p); the panel sits at z -200 under
// the Objects root. Destroyed by the buttons that replace it or by the screen system.
class InfoScene final : public ScrollArea
{
public:
    // What the gate protects.
    enum class GateTarget
    {
        Social,
        TeacherStats,
    };

    // The menu asks for the parental gate (header and note translated): the gate's owner shows
    // it and answers with scene.OnGateResult(passed, target, name). Without a subscriber nothing
    // opens.
    static inline engine::Signal<InfoScene&, GateTarget, const std::string& /*name*/,
                                 const std::string& /*header*/, const std::string& /*note*/>
        gateAsked;

    // The stored template of a social icon frame.
    static constexpr std::string_view frameTemplatePath = "Prefabs/Collections/FrameCollection";
    // The menu's object templates (the social icon frame of FrameCollection).
    static void RegisterTemplates(engine::Templates& templates);

    // Builds the menu under the Objects root; nullptr without a world.
    static engine::Object* CreateSceneInstance(std::string_view sTitle);

    void InitScene();
    // Share, rate and support are enabled only when the prompt scene they open is downloaded.
    void EnableSysSceneButtons();
    void CreateSocialButtons(float posY);
    void OnClickSocialBtns(const std::string& name);
    // The gate's answer: a passed gate opens the social page of `name` (when it is still one of
    // socialNames) or the teacher statistics.
    void OnGateResult(bool passed, GateTarget target, const std::string& name);

    // The social names of this app language: the server string "socialPagesList" (its ".ru"
    // form for Russian) split at commas without empty entries, else the default four.
    static std::vector<std::string> SocialNames();
    // x of icon i of n in a row of width a with icons of size s (a single icon is centred).
    static float SocialIconX(int i, int n, float a, float s);

    engine::Handle<ButtonS_UI> butShare;
    engine::Handle<ButtonS_UI> butRate;
    engine::Handle<ButtonS_UI> supportUsBtn;
    engine::Handle<ButtonS_UI> butStat;
    std::vector<std::string> socialNames;

protected:
    void OnClickHomeBtn(int id) override;

private:
    void AskGate(GateTarget target, const std::string& name);
};

} // namespace pelluvia
