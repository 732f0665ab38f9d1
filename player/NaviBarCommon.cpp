/*
 * Carries out the button operations, taps and task-screen requests that are the same for both bar
 * styles. Buttons are reached through Button(), which yields null for a missing one, so the
 * callers that check for null do nothing until a derived bar has filled buttonScripts;
 * SpreadResultRow does not check. Events from the task screens are answered by filling in the
 * asker's struct or by driving the ring, which stays without effect until AttachForwardTimer has
 * stored it in timer. Taps reach DefaultActionOfBothBars, which passes them on as requests or
 * toggles the music.
 */
#include "player/NaviBarCommon.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "player/NaviRequests.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/widgets/LoadingIndicatorQuery.h"

#include "engine/core/Object.h"

namespace pelluvia
{

ButtonS_UI* NaviBarCommon::Button(int index) const
{
    // The range is checked before the cast, because a negative index would turn into a huge
    // unsigned one.
    if (index < 0 || index > 4) return nullptr;
    return buttonScripts[static_cast<std::size_t>(index)].Get();
}

void NaviBarCommon::OnDestroy()
{
    // The slot is cleared only while it still points to this bar, so a bar that has already taken
    // its place stays registered.
    if (PelluviaController::_NavigationBar.Get() == this) PelluviaController::_NavigationBar = {};
}

void NaviBarCommon::ConnectCommonTaskScreens()
{
    TaskScreenEvents::sceneAsked.Subscribe(*this,
                                           [this](TaskScreenEvents::Scene& scene)
                                           {
                                               scene.naviBarExists = true;
                                               scene.hasForwardTimer = timer.Get() != nullptr;
                                               scene.naviBarVisible = isVisible;
                                               // Without a button 1 the field keeps whatever value
                                               // the asker put there.
                                               if (ButtonS_UI* hint = Button(1))
                                                   scene.hintButtonEnabled = hint->Enabled();
                                               scene.hintButtonPos = HintButtonPos();
                                           });
    TaskScreenEvents::forwardTimerChanged.Subscribe(*this,
                                                    [this](float seconds, bool pulse)
                                                    {
                                                        // The cast cuts off the fraction, so 4.9 seconds
                                                        // reach the ring as 4.
                                                        if (CircleTimerScript* ring = timer.Get())
                                                            ring->SetCircleTimer(static_cast<int>(seconds),
                                                                                 pulse, ButtonTypes::NoIcon);
                                                    });
    TaskScreenEvents::forwardTimerPauseRequested.Subscribe(*this,
                                                           [this](bool paused)
                                                           {
                                                               if (CircleTimerScript* ring = timer.Get())
                                                                   ring->SetTimPaused(paused);
                                                           });
    TaskScreenEvents::hintButtonPulseRequested.Subscribe(*this,
                                                         [this](float strength, int loops)
                                                         {
                                                             ButtonS_UI* hint = Button(1);
                                                             if (!hint) return;
                                                             // A loop count of zero or less is the request to
                                                             // stop pulsing.
                                                             if (loops > 0)
                                                                 hint->DoPingPong(strength, loops, true);
                                                             else
                                                                 hint->StopPingPong();
                                                         });
}

void NaviBarCommon::DefaultActionOfBothBars(ButtonTypes type, int index)
{
    switch (type)
    {
    case ButtonTypes::Home:
        // A tap on Home is dropped while the loading indicator is active.
        if (!LoadingIndicatorQuery::IsActive()) TaskScreenEvents::goHomeRequested.Raise();
        break;
    case ButtonTypes::Music:
        // Music is the one case that uses index, since the tapped button itself has to change its
        // look.
        if (ButtonS_UI* button = Button(index)) ToggleMusic(*button);
        break;
    case ButtonTypes::Question:
        NaviRequests::showHintsPanelRequested.Raise();
        break;
    case ButtonTypes::Rewind:
        NaviRequests::goNextLessonRequested.Raise();
        break;
    case ButtonTypes::Settings:
        NaviRequests::showTaskSettingsRequested.Raise();
        break;
    default:
        break;
    }
}

void NaviBarCommon::SetOnErrorMode()
{
    // The two outer buttons stay usable and the three between them are switched off.
    EnableButton(0, true);
    EnableButton(4, true);
    for (int i = 1; i <= 3; ++i)
        EnableButton(i, false);
}

void NaviBarCommon::SetScaleOnDone(bool value)
{
    // The scale goes back to 1 whatever value is; value decides just whether the pulse starts
    // afterwards.
    for (int i : {0, 2, 4})
    {
        if (ButtonS_UI* button = Button(i))
        {
            button->GetObject().SetLocalScale(engine::Vec3(1.0f));
            button->SetScaleDef(1.0f);
        }
    }
    if (value) SetFwdButtonPingPong();
}

void NaviBarCommon::SpreadResultRow(engine::Vec3 lastPlace)
{
    engine::Object& b0 = Button(0)->GetObject();
    engine::Object& b1 = Button(1)->GetObject();
    engine::Object& b2 = Button(2)->GetObject();
    engine::Object& b3 = Button(3)->GetObject();
    const engine::Vec3 p0 = b0.LocalPosition();
    // Button 3 has to be placed first, because the step is measured from its new position. With
    // button 0 at x = -300 and lastPlace.x = 300 the step is 200, which puts button 1 at -100 and
    // button 2 at 100. Both take y and z from button 0, while button 3 keeps those of lastPlace.
    b3.SetLocalPosition(lastPlace);
    const float step = (b3.LocalPosition().x - p0.x) / 3.0f;
    b1.SetLocalPosition({p0.x + step, p0.y, p0.z});
    b2.SetLocalPosition({b1.LocalPosition().x + step, p0.y, p0.z});
}

void NaviBarCommon::EnableButton(int index, bool value)
{
    if (ButtonS_UI* button = Button(index)) button->EnableButtonUI(value);
}

void NaviBarCommon::DisableAllButtons()
{
    for (int i = 0; i < 5; ++i)
        EnableButton(i, false);
}

void NaviBarCommon::DisableFwdButtonTimer()
{
    // A time of -1 is also what AttachForwardTimer gives a ring that has no countdown yet.
    if (CircleTimerScript* ring = timer.Get()) ring->SetCircleTimer(-1, false, ButtonTypes::NoIcon);
}

bool NaviBarCommon::IsFwdButtonEnabled() const
{
    const ButtonS_UI* forward = Button(4);
    return forward && forward->Enabled();
}

void NaviBarCommon::EnableHomeButton()
{
    // Works on button 1, the same one HintButtonScrt returns, and lifts its pause as well as
    // enabling it.
    if (ButtonS_UI* hint = Button(1))
    {
        hint->EnableButtonUI(true);
        hint->SetIsPaused(false);
    }
}

void NaviBarCommon::EnableReplayButton(bool value)
{
    // The button is looked up by type, not by a fixed index, and the search ends at the first
    // match.
    for (int i = 0; i < 5; ++i)
    {
        ButtonS_UI* button = Button(i);
        if (button && button->ButtonType() == ButtonTypes::Replay)
        {
            button->EnableButtonUI(value);
            return;
        }
    }
}

void NaviBarCommon::ToggleMusic(ButtonS_UI& button)
{
    // The two branches order their steps differently: switching on stores the setting before the
    // event goes out, switching off stores it after, so a listener reading the setting during the
    // event would still find the music on.
    if (!button.IsOnLook())
    {
        Settings::SetMusicOn(true);
        button.SetButtonOn(true);
        NaviRequests::musicPlaybackSwitched.Raise(true, true);
    }
    else
    {
        button.SetButtonOff(false);
        NaviRequests::musicPlaybackSwitched.Raise(false, true);
        Settings::SetMusicOn(false);
    }
}

void NaviBarCommon::AttachForwardTimer()
{
    ButtonS_UI* forward = Button(4);
    CircleTimerScript* ring =
        forward ? forward->AttachTimer(1.0f, 16.0f, PelluviaColors::Red, 35.0f) : nullptr;
    // With no forward button, or no ring from it, timer stays empty and the handlers that test it
    // skip their work.
    if (!ring) return;
    ring->SetCircleTimer(-1, false, ButtonTypes::NoIcon);
    // The ring's orange, faint: it reads on the bar's cream and on the faded button alike.
    engine::Color track = ColorUtils::Theme(PelluviaColors::Red);
    track.a = 0.45f;
    ring->ShowCountdownTrack(track);
    timer = *ring;
}

} // namespace pelluvia
