#pragma once

#include "content/tasks/TaskDummy.h"

#include <string>

namespace pelluvia
{

// The model of "mini_game" tasks: the dummy file tables plus the mini-game's name and the
// hashes of its bundles.
class TaskMiniGame final : public TaskDummy
{
public:
    std::string ThumbnailAlias() const override { return "tn_minigame"; }
    bool UpdateFromJson(const engine::Json& node) override;

    std::string miniGameNameStr;
    // Per platform prefix: the SHA-256 (64 lower-case hex digits) that the bundle of the
    // "binary" file of that key must have ("sha256" of the entry); a bundle without one is
    // not played.
    FileTable bundleHashes;
};

} // namespace pelluvia
