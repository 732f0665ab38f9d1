#pragma once

#include "devtools/BackendTestScene.h"

#include <string_view>

namespace pelluvia
{

// The developer test scene of feedback (BackendTestScene): on its first frame the pending
// feedback's text becomes testText; "Synchronize" sends it (Feedback::Send); success logs
// "Feedback send.", a failure shows its message as the status and warns.
class TestFeedbackScene final : public BackendTestScene
{
public:
    static constexpr std::string_view testText = "new test Feedback";

protected:
    void Prepare() override;
    void OnSynchronize() override;
};

} // namespace pelluvia
