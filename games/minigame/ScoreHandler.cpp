/*
 * Keeps a points total and mirrors it in a counter text. Awake creates that text, and the static
 * Init and AddPoints reach it through the shared record.
 */
#include "games/minigame/ScoreHandler.h"

#include "games/minigame/AudioClips.h"
#include "games/minigame/HealthHandler.h"
#include "ui/text/IPelText.h"

namespace pelluvia::Korvel2d
{

void ScoreHandler::Awake()
{
    shared.text = dynamic_cast<engine::Component*>(HealthHandler::CreateCounterText(GetObject()));
}

void ScoreHandler::Init(int point)
{
    auto* text = dynamic_cast<IPelText*>(shared.text.Get());
    // Without a text the total stays unset too, so Init takes effect only after Awake has run.
    if (point < 0 || !text) return;
    shared.points = point;
    text->SetText(std::to_string(point));
}

void ScoreHandler::AddPoints(int count)
{
    if (count < 0)
        if (AudioClips* clips = state.audioClips.Get()) PlayOneShot(clips->clip_Ouch.Get());
    shared.points += count;
    if (shared.points >= 0)
        if (auto* text = dynamic_cast<IPelText*>(shared.text.Get()))
            text->SetText(std::to_string(shared.points));
}

} // namespace pelluvia::Korvel2d
