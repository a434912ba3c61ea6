// Arbitrary report streams into the reply receiver: the reply buffer must
// never be overrun and every handled reply must have passed its check.

#include "device/DataCommunication.h"
#include "device/DeviceFrame.h"
#include "device/GlobalConstants.h"
#include "device/ReplyHeader.h"
#include "fuzz/QuietQt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A fresh receiver per input, on the heap, so an overrun of its reply
    // buffer (its last member) leaves the object and is caught.
    auto rx = std::make_unique<DataCommunication>();
    // Accepted version replies queue read-alls; keep the queue from growing.
    g_sendQueue.clear();
    g_progressTags.clear();
    for (size_t at = 0; at < size; at += LinkConfig::reportDataSize) {
        const size_t n = std::min<size_t>(LinkConfig::reportDataSize, size - at);
        std::memset(g_inputReport, 0, sizeof g_inputReport);
        std::memcpy(g_inputReport + 1, data + at, n);
        const bool handled = rx->takeReport();
        if (rx->assembledBytes() > DataCommunication::ReplyBufferSize)
            std::abort();
        if (handled) {
            const ReplyHeader h = g_replyHeader;
            if (h.length + 13 > DataCommunication::ReplyBufferSize)
                std::abort();
            // The storing side indexes only what the bounds check lets through.
            if (replyHeaderInBounds(h) && (h.unit < 1 || h.unit > 2 || h.group > 6))
                std::abort();
            volatile uint8_t sink = 0;
            for (int i = 0; i < h.length; ++i)
                sink = sink ^ rx->replyPayload()[i];
        }
        for (uint8_t b : g_inputReport)
            if (b != 0)
                std::abort();
    }
    return 0;
}
