/*
 * Holds the program's single transport and lets a path through to the backend's openMatched only
 * after the ids have been checked. The backend is created on the first call of current() unless
 * one was installed before.
 */
#include "device/HidTransport.h"

#include "device/HidapiTransport.h"
#include "device/LinkConfig.h"

namespace {
std::unique_ptr<HidTransport> &installed()
{
    static std::unique_ptr<HidTransport> transport;
    return transport;
}
} // namespace

HidTransport::~HidTransport() = default;

HidResult HidTransport::open(const QString &path)
{
    for (const HidDeviceInfo &info : enumerate()) {
        if (info.path == path)
            return matchesProduct(info) ? openMatched(path) : HidResult::NotMatching;
    }
    return HidResult::NotMatching;
}

bool HidTransport::matchesProduct(const HidDeviceInfo &info)
{
    return info.vendorId == LinkConfig::vendorId && info.productId == LinkConfig::productId
           && info.releaseNumber == LinkConfig::releaseNumber;
}

HidTransport *HidTransport::current()
{
    if (!installed())
        installed() = std::make_unique<HidapiTransport>();
    return installed().get();
}

void HidTransport::install(std::unique_ptr<HidTransport> transport)
{
    // Destroys the previous transport, so pointers obtained earlier from current() must no longer
    // be used.
    installed() = std::move(transport);
}
