/*
 * Connects the settings layer to the file store by handing Localization's signals handlers, so
 * Localization itself needs no call into Storage. Every subscription is tied to the owner passed
 * in.
 */
#include "storage/StorageWiring.h"

#include "settings/Localization.h"
#include "storage/LocalizationFiles.h"
#include "storage/Storage.h"

namespace pelluvia
{

void StorageWiring::Connect(const engine::Instance& owner)
{
    Localization::storedCopyReading.Subscribe(owner,
                                              [](std::string_view path, std::optional<std::string>& text)
                                              {
                                                  // A missing file leaves the text as the sender set
                                                  // it, while a file that exists but cannot be read
                                                  // turns it into nullopt.
                                                  if (Storage::FileExists(path))
                                                      text = Storage::ReadString(path);
                                              });
    Localization::storedCopyWriting.Subscribe(owner, [](std::string_view path, std::string_view text)
                                              { Storage::WriteString(path, text); });
    Localization::storedCopyDeleting.Subscribe(owner,
                                               [](std::string_view path) { Storage::DeleteFile(path); });
    Localization::flagsInstalling.Subscribe(owner, LocalizationFiles::InstallFlags);
}

} // namespace pelluvia
