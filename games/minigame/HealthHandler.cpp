/*
 * Keeps one process-wide health number in step with a text and a heart picture on the HUD, and
 * ends the game when it falls below zero. Awake has to run first, because it fills the shared
 * handles that the static calls draw through. Without them Init returns early, while AddPoints
 * still changes the number.
 */
#include "games/minigame/HealthHandler.h"

#include "games/minigame/AudioClips.h"
#include "games/minigame/BtnHelper.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/MainController.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/World.h"
#include "engine/render/ClippedSprite.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia::Korvel2d
{

IPelText* HealthHandler::CreateCounterText(engine::Object& object, float shiftX)
{
    IPelText* text = UTextCreate::CreateUiTextGO(&object, "ScoreText", true);
    if (!text) return nullptr;
    text->Init({3.0f, 1.0f}, 1.0f, engine::Color(1.0f), u"", 5, {1.0f, 0.5f});
    // White reads on the light sky, the pink heart and the yellow score panel only on a dark
    // rim of its own: a soft shadow left the number faint on all three.
    text->SetOutline(HexToColor("#4A3426"), counterRimShare);
    // With the heart's shift of -2 the number stands at x = 1.6 - 2 = -0.4; a text that is no
    // component keeps the place it was created at.
    if (auto* component = dynamic_cast<engine::Component*>(text))
        component->GetObject().SetLocalPosition(counterTextPosition + engine::Vec3{shiftX, 0.0f, 0.0f});
    return text;
}

void HealthHandler::Awake()
{
    shared.heartUpSpr = GetObject().GetComponent<engine::ClippedSprite>();
    shared.text = dynamic_cast<engine::Component*>(CreateCounterText(GetObject(), heartPanelShift));
}

void HealthHandler::Show()
{
    if (IPelText* text = IPelText::OfComponent(shared.text)) text->SetText(std::to_string(shared.points));
}

void HealthHandler::Init(int point)
{
    // A negative point leaves the running count alone.
    if (point < 0 || !IPelText::OfComponent(shared.text)) return;
    shared.points = point;
    Show();
    if (engine::ClippedSprite* heart = shared.heartUpSpr.Get()) heart->clipRect = {0.0f, 0.0f, 1.0f, 1.0f};
}

void HealthHandler::AddPoints(int count)
{
    if (count < 0)
        if (AudioClips* clips = state.audioClips.Get()) PlayOneShot(clips->clip_Ouch.Get());
    shared.points += count;
    if (shared.points >= 0)
    {
        Show();
        // 100 points fill the heart: 45 give a width of 0.45, and 130 stay at 1.
        if (engine::ClippedSprite* heart = shared.heartUpSpr.Get())
            heart->clipRect.width = std::clamp(static_cast<float>(shared.points) * 0.01f, 0.0f, 1.0f);
        return;
    }
    // Lost: the player glides back to its start, then the game ends.
    CharacterSettings* player = state.playerChSet.Get();
    // With no player to glide, the game ends at once.
    if (!player)
    {
        if (MainController* controller = state.mainController.Get()) controller->ExitFromGame();
        return;
    }
    engine::Object& o = player->GetObject();
    const engine::Vec3 start = state.playerStartPos;
    engine::Vec3 p = o.LocalPosition();
    p.z = -4.0f;
    o.SetLocalPosition(p);
    // The glide lasts 2 s, so its end goes through a handle in case the player is gone by then;
    // the start's own depth returns only there.
    const engine::Handle<engine::Object> playerHandle(&o);
    o.GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .LocalMove(o, {start.x, start.y, -4.0f}, 2.0f)
        .OnComplete(
            [playerHandle, start]
            {
                BtnHelper::btnsList.clear();
                if (engine::Object* moved = playerHandle.Get()) moved->SetLocalPosition(start);
                if (MainController* controller = state.mainController.Get()) controller->ExitFromGame();
            });
}

} // namespace pelluvia::Korvel2d
