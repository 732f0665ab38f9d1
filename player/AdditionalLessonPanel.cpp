#include "player/AdditionalLessonPanel.h"

#include "app/PelluviaController.h"
#include "content/DownloadLessonAssetsController.h"

namespace pelluvia
{

void AdditionalLessonPanel::ConnectDownloads(const engine::Instance& owner)
{
    DownloadLessonAssetsController::fallbackDisplaysWanted.Subscribe(
        owner,
        [](DownloadLessonAssetsController& job)
        {
            if (!engine::Instance::Resolve(PelluviaController::_LessonScene.RawSlot())) return;
            job.OfferDisplay(iconCtrl.RawSlot());
        });
}

} // namespace pelluvia
