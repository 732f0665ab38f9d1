#pragma once

#include "content/tasks/FbImage.h"
#include "content/tasks/TaskWithResult.h"
#include "content/tasks/animFrame.h"
#include "content/tasks/wordGroup.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The model of "unjumble" tasks (also the older "unjumble_letters"): letters, words, images,
// traffic and code-lock variants. The letters variant in the words view needs a text, the
// traffic variant its word groups and closed brackets; without them the reading fails.
class TaskUnjumble final : public TaskWithResult
{
public:
    enum class UnjumbleView
    {
        Letters = 0,
        Words = 1,
        Images = 2,
        Traffic = 3,
        Codelock = 4,
    };
    enum class View
    {
        Words = 0,
        Inline = 1,
    };

    std::string ThumbnailAlias() const override;
    bool UpdateFromJson(const engine::Json& node) override;

    // Fills the traffic word groups from `text`; false for a bracket left open.
    bool SetWordGroups();

    UnjumbleView unjumble = UnjumbleView::Letters;
    View view = View::Words;
    // As written (variants without a text); the picture variant without a text takes its
    // pictures' words.
    std::vector<std::string> words;
    std::u16string text;
    std::string jumbledText;
    std::vector<FbImage> fbImages;
    bool autoForward = false;
    // "traffic" or "codelock" from "additional_data"."type".
    std::string additionalType;
    std::vector<animFrame> animFrames;
    bool notScaleSpine = false;
    std::vector<wordGroup> wordGroups;
    bool keepAnswersOrder = false;
    bool gameMode = false;
    bool verticalMode = false;
    bool cleanDuplicates = false;
};

} // namespace pelluvia
