/*
 * Hashes the device identifier anew on every call and stores nothing itself.
 */
#include "settings/SessionUtils.h"

#include "app/DeviceInfo.h"

#include "engine/io/Hash.h"

namespace pelluvia
{

std::string SessionUtils::DeviceHash()
{
    return engine::Hash::Sha256Hex(DeviceInfo::DeviceUniqueIdentifier());
}

} // namespace pelluvia
