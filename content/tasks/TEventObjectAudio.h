#pragma once

#include "content/tasks/TEventObject.h"

#include <string>

namespace pelluvia
{

// An audio clip of a task: the platform's audio file of the element's "audio" member, in the
// lesson's audio folder.
class TEventObjectAudio final : public TEventObject
{
public:
    void UpdateFromJson(Task& t, const engine::Json& obj) override;

    // The lesson's audio folder followed by audioName; empty when the element names no file.
    std::string audioPath;
    std::string audioName;
    std::string title;
};

} // namespace pelluvia
