#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace engine
{
class AudioClip;
class AudioSource;
} // namespace engine

namespace pelluvia
{

// A developer test of downloaded audio: on its first frame, when the object's audio source has
// no clip, it downloads sourcePath (OGG Vorbis when it ends in "ogg", else MPEG), logging the
// bytes received every frame, then plays the clip and logs its figures. A tap on the object
// stops a playing clip and plays a stopped one. The clip lives as long as the component. Main
// thread only.
class AudioTest final : public engine::Component
{
public:
    // A voice-over of the staging content server's test lesson; set by the test scene.
    std::string sourcePath = "https://stage.pelluvia.org/lessons/audios/99/en/voice_99_1.ogg";

    ~AudioTest() override;

    void Start() override;
    void OnMouseUpAsButton() override;

    engine::AudioSource* Source() const;
    engine::AudioClip* Clip() const { return clip.get(); }

private:
    engine::Routine Download(std::string path);
    void Play();

    std::unique_ptr<engine::AudioClip> clip;
};

} // namespace pelluvia
