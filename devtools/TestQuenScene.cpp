/*
 * Combines text file helpers for the data folder with a small scene that logs its start and runs a
 * timed progress counter. The helpers resolve paths through InsideDataFolder, so reading and
 * writing accept the same ones. The counter depends on timerEnable alone.
 */
#include "devtools/TestQuenScene.h"

#include "app/DeveloperBuild.h"
#include "app/Dbg.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/text/Utf.h"

#include <cmath>

namespace pelluvia
{
namespace
{
std::optional<engine::FileSystem::Path> InsideDataFolder(std::string_view relativePath)
{
    // Leading slashes name the data folder's root, as the app's storage paths do.
    while (!relativePath.empty() && relativePath.front() == '/')
        relativePath.remove_prefix(1);
    // Without the slashes "//notes/a.txt" is resolved as "notes/a.txt". An empty result makes the
    // callers give up before touching a file.
    return engine::FileSystem::ResolveInside(engine::FileSystem::DataFolder(), relativePath);
}
} // namespace

std::optional<std::string> TestQuenScene::ReadTextFile(std::string_view relativePath)
{
    if constexpr (!kDeveloperBuild) return std::nullopt;
    const auto file = InsideDataFolder(relativePath);
    if (!file) return std::nullopt;
    return engine::FileSystem::ReadText(*file);
}

bool TestQuenScene::WriteTextFile(std::string_view relativePath, std::string_view text)
{
    if constexpr (!kDeveloperBuild) return false;
    const auto file = InsideDataFolder(relativePath);
    if (!file) return false;
    // Lets a file be written into a subfolder that does not exist yet.
    engine::FileSystem::CreateFolders(file->parent_path());
    return engine::FileSystem::WriteText(*file, text);
}

std::u16string TestQuenScene::CollectLetters(std::string_view relativePath)
{
    const std::u16string text = engine::Utf::ToUtf16(ReadTextFile(relativePath).value_or(""));
    std::u16string letters;
    // Keeps the first of each: "abca" gives "abc".
    for (char16_t c : text)
        if (letters.find(c) == std::u16string::npos) letters.push_back(c);
    return letters;
}

void TestQuenScene::Awake()
{
    if constexpr (!kDeveloperBuild) return;
    Dbg::Log("Test scene loaded.");
}

void TestQuenScene::Start()
{
    if constexpr (!kDeveloperBuild) return;
    engine::Object& spine = GetWorld().CreateObject("TestSpine", &GetObject());
    spine.SetLocalPosition({0.0f, 0.0f, -50.0f});
    // The packed test skeleton is engine data of the developers' scene, not shipped with the app.
    Dbg::Log(std::string("TestSpine waits for ") + std::string(skeletonResource));
}

void TestQuenScene::Update()
{
    if (!timerEnable) return;
    rate += static_cast<float>(GetWorld().GetTime().deltaTime);
    // A long frame runs several steps: 0.016 s at 0.005 s a step gives three and carries about
    // 0.001 over. targetTime must stay above zero, or the loop would not end.
    while (rate >= targetTime)
    {
        rate -= targetTime;
        iCountProgress += 5;
        // A counter of 5 has a logarithm of about 1.6, rounded down to 1, so the fill is 0.99; at
        // 20 it is 0.98.
        fillAmount = 1.0f - std::floor(std::log(static_cast<float>(iCountProgress))) / 100.0f;
    }
}

} // namespace pelluvia
