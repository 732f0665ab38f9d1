#pragma once

#include "content/tasks/prSpine.h"

#include <vector>

namespace pelluvia
{

class SystemScene;

// Loads the animated characters a system scene asks for (SystemScene::charactersAsked): for
// each character its atlas pages, atlas text and skeleton JSON from the lesson's files, scaled
// so that the skeleton's reference height (1024 when none is given) fills the screen's height,
// built by a SpineLoader on the scene's object; then hands the objects to the scene
// (SetSpineGO), in the order asked, null for one that could not be loaded (logged with why).
// A path that leaves the data folder ("..", a backslash) is not read; files that have not
// arrived after 120 s (scaled time) count as missing. The scene may be gone when the files
// arrive: then nothing is built.
class SystemSceneCharacters final
{
public:
    SystemSceneCharacters() = delete;

    static void Load(SystemScene& scene, const std::vector<prSpine>& characters);
};

} // namespace pelluvia
