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

// A developer test of streamed audio: on its first frame, when the object's audio source has
// no clip, it streams sourcePath (OGG Vorbis when it ends in "ogg", else MPEG), logging the
// bytes received every frame until the clip can play, then plays it and logs its figures. A tap
// on the object stops a playing clip and plays a stopped one. PlayStreamAudio streams an MPEG
// file with its progress logged every 60 frames, waiting (in frames) for 12 % of it, then for
// the clip, then for the end of the download. The clips live as long as the component. Main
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

    // Started by a test scene; no app code calls it.
    engine::Routine PlayStreamAudio(std::string path);
    engine::AudioClip* StreamedClip() const { return streamClip.get(); }

private:
    engine::Routine Download(std::string path);
    void Play();

    std::unique_ptr<engine::AudioClip> clip;
    std::unique_ptr<engine::AudioClip> streamClip;
};

} // namespace pelluvia
