#pragma once

#include "games/minigame/MCtrl.h"

#include "engine/audio/AudioClip.h"

#include <string>

namespace pelluvia::Korvel2d
{

// What a level object is and says (a friend, a locked friend, a key, a collectable, the exit;
// the player's own settings carry the carried object in `key`). Texts are keys of the game's
// text table. Clips are owned by the level's assets.
class CharacterSettings final : public MCtrl
{
public:
    std::string Text;
    std::string thanksText;
    bool isLocked = false;
    bool isTopFeet = false;
    bool isKey = false;
    bool isPickImmediatly = false;
    engine::Handle<engine::Object> key;
    engine::Handle<engine::AudioClip> helloAudioClip;
    engine::Handle<engine::AudioClip> thanksAudioClip;
    std::string newSpriteName;
    int healthScore = 0;
    int point = 0;
    engine::Handle<engine::AudioClip> newMusicClip;
    float musicVolume = 1.0f;
    bool isWasLocked = false;
    int enterInstanceId = -1;
    engine::Handle<engine::Object> tr;
    float hightObj = 0.0f;

    void Start() override;
};

} // namespace pelluvia::Korvel2d
