#pragma once

#include "content/tasks/prSpine.h"

#include <vector>

namespace pelluvia
{

class SystemScene;

// Loads the animated characters a system scene asks for (SystemScene::charactersAsked) through
// a SpineTask on the scene's object: atlas pages, atlas text and skeleton JSON from the
// lesson's files, each scaled so that its reference height spans the screen height (scale 1
// without one, for a background of 1024 x 1024). Then hands the built objects to the scene
// (SetSpineGO) in the order asked (null for one that could not be built), or none when a file
// could not be had, lies outside the data folder or did not arrive in 120 s (logged). Nothing
// is handed to a scene that is gone by then.
class SystemSceneCharacters final
{
public:
    SystemSceneCharacters() = delete;

    static void Load(SystemScene& scene, const std::vector<prSpine>& characters);
};

} // namespace pelluvia
