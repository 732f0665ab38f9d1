#include "devtools/TestScene.h"

#include "app/DeveloperBuild.h"
#include "app/Dbg.h"

namespace pelluvia
{

void TestScene::Start()
{
    if constexpr (!kDeveloperBuild) return;
    Dbg::Log("Test scene loaded.");
}

} // namespace pelluvia
