#pragma once

#include "content/tasks/FbImage.h"
#include "content/tasks/TaskWithResult.h"
#include "content/tasks/prSpine.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The model of "fill_blanks" tasks (also the older "fill_blanks_with_images"): blanks of a
// text filled with picture words, or the text shown read-only in the text reader.
class TaskFillBlanks final : public TaskWithResult
{
public:
    std::string ThumbnailAlias() const override { return textReader ? "tn_text_reader" : "tn_fill_blanks"; }
    bool UpdateFromJson(const engine::Json& node) override;

    // As written, with its blanks.
    std::u16string text;
    std::vector<FbImage> fbImages;
    // The data has an "images" list (fbImages may still be empty: a list of none, or of spines).
    bool hasImagesList = false;
    std::vector<prSpine> prSpines;
    // Only right answers are accepted while the difficulty level is at most this; -1 never.
    int onlyRightAnswersLevelUpTo = -1;
    bool textReader = false;
    float fontSizeMultiplyer = 1.0f;
};

} // namespace pelluvia
