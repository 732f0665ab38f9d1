/*
 * Raises the test text as feedback and, when asked, requests its sending; the failure callback
 * holds the scene by handle.
 */
#include "devtools/TestFeedbackScene.h"

#include "app/Dbg.h"

namespace pelluvia
{

void TestFeedbackScene::Prepare()
{
    feedbackTextSet.Raise(testText);
}

void TestFeedbackScene::OnSynchronize()
{
    const engine::Handle<BackendTestScene> self(*this);
    Request(
        Call::SendFeedback, [] { Dbg::Log("Feedback send."); },
        [self](int, const std::string& message)
        { ReportFailure(self, "Some error occurred while senf feedback.", message); });
}

} // namespace pelluvia
