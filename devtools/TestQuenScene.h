#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// A developer's scratch test scene: logs "Test scene loaded." when created and hangs a test
// skeleton "TestSpine" at (0, 0, -50) on its first frame. Its helpers have no callers in the
// app: whole text files read and written, the distinct characters of a letters file, and a
// progress demo. File paths name files of the data folder as the app's storage paths do
// ("/notes/a.txt" is under its root); a path that would leave it ("..") is refused and logged.
// Main thread only.
class TestQuenScene final : public engine::Component
{
public:
    static constexpr std::string_view skeletonResource = "Prefabs/Spine/textBoxTest/skeleton";

    engine::Ease easeEffect = engine::Ease::InOutBack;
    // Seconds between two steps of the progress demo.
    float targetTime = 0.005f;
    float timeToComplete = 2.0f;
    int i = 1;
    float rate = 0.0f;
    bool timerEnable = false;
    int iCountProgress = 0;
    // The image fill the progress demo sets: 1 - (whole part of ln(counter)) / 100.
    float fillAmount = 1.0f;

    // The file's text; nullopt when it is missing or the path leaves the data folder.
    static std::optional<std::string> ReadTextFile(std::string_view relativePath);
    // Replaces the file whole; false when it cannot be written or the path leaves the folder.
    static bool WriteTextFile(std::string_view relativePath, std::string_view text);
    // Each character of the file once, in the order of first appearance ("" when unreadable).
    static std::u16string CollectLetters(std::string_view relativePath);

    void Awake() override;
    void Start() override;
    // While the timer is on: every targetTime seconds the counter grows by 5 and the fill follows.
    void Update() override;
};

} // namespace pelluvia
