/*
 * Forwards both registrations to the scene classes, so a shell screen is added here and the lower
 * layers need no include of it.
 */
#include "shell/ShellScreens.h"

#include "content/TaskScreens.h"
#include "shell/InfoScene.h"
#include "shell/WelcomeScene.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void ShellScreens::RegisterScreens()
{
    TaskScreens::RegisterComponent<WelcomeScene>("WelcomeScene");
}

void ShellScreens::RegisterTemplates(engine::Templates& templates)
{
    InfoScene::RegisterTemplates(templates);
    WelcomeScene::RegisterTemplates(templates);
}

} // namespace pelluvia
