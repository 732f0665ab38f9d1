/*
 * Runs the application's wiring as one fixed sequence of static calls. Storage and content come
 * first, then widgets, audio and scores, the task folders, games, player and home, and last the
 * shell's connections and the developer tools. It keeps no state: the owner is passed through to
 * the Connect calls, and the order of the lines is the order of connection.
 */
#include "shell/AppWiring.h"

#include "audio/AudioWiring.h"
#include "content/ContentWiring.h"
#include "devtools/BibleRefReport.h"
#include "devtools/DevtoolsWiring.h"
#include "engagement/EngagementFlow.h"
#include "games/GamesWiring.h"
#include "games/minigame/MiniGameWiring.h"
#include "engagement/EngagementScreens.h"
#include "home/HomeWiring.h"
#include "player/AdditionalLessonPanel.h"
#include "player/PlayerWiring.h"
#include "scores/ScoresWiring.h"
#include "shell/DeepLinkShellWiring.h"
#include "shell/EngagementShellWiring.h"
#include "shell/HomeShellWiring.h"
#include "shell/Main.h"
#include "shell/MiniGameShellWiring.h"
#include "shell/ShellScreens.h"
#include "shell/ShellWiring.h"
#include "shell/SocialShellWiring.h"
#include "social/ChatWiring.h"
#include "storage/StorageWiring.h"
#include "tasks/choice/ChoiceWiring.h"
#include "tasks/drawing/DrawingWiring.h"
#include "tasks/letters/LettersWiring.h"
#include "tasks/media/MediaWiring.h"
#include "tasks/media/reading/MediaReadingWiring.h"
#include "tasks/framework/FrameworkWiring.h"
#include "tasks/stories/StoriesWiring.h"
#include "tasks/toolkit/ToolkitWiring.h"
#include "tasks/words/WordsWiring.h"
#include "ui/widgets/UiWiring.h"

namespace pelluvia
{

// A new folder's call belongs after those of the folders whose events it listens to, not simply at
// the end.
void AppWiring::Connect(const engine::Instance& owner)
{
    StorageWiring::Connect(owner);
    ContentWiring::Connect(owner);
    UiWiring::Connect(owner);
    AudioWiring::Connect(owner);
    ScoresWiring::Connect(owner);
    ToolkitWiring::Connect(owner);
    FrameworkWiring::Connect(owner);
    ChoiceWiring::Connect(owner);
    LettersWiring::Connect(owner);
    DrawingWiring::Connect(owner);
    StoriesWiring::Connect(owner);
    WordsWiring::Connect(owner);
    MediaWiring::Connect(owner);
    GamesWiring::Connect(owner);
    MiniGameWiring::Connect(owner);
    MediaReadingWiring::Connect(owner);
    PlayerWiring::Connect(owner);
    // Connects only the panel's downloads, separately from the player's general wiring above.
    AdditionalLessonPanel::ConnectDownloads(owner);
    HomeWiring::Connect(owner);
    HomeShellWiring::Connect(owner);
    EngagementFlow::Connect(owner);
    ShellWiring::Connect(owner);
    DeepLinkShellWiring::Connect(owner);
    SocialShellWiring::Connect(owner);
    MiniGameShellWiring::Connect(owner);
    ChatWiring::Connect(owner);
    EngagementShellWiring::Connect(owner);
    // The two screen registrations take no owner, so unlike the Connect calls they are not given
    // its lifetime.
    ShellScreens::RegisterScreens();
    EngagementScreens::RegisterScreens();
    BibleRefReport::Connect(owner);
    DevtoolsWiring::Connect(owner);
    // Passes two members of Main as arguments, so the shell's requests and the developer tools
    // meet here.
    DevtoolsWiring::ConnectShellHooks(owner, Main::logConsoleRequested, Main::autoTestSwitchRequested);
}

} // namespace pelluvia
