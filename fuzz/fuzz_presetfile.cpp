// The preset-file reader on arbitrary bytes: unscramble, JSON, checks, store.
// Every input is read as a file's bytes and, scrambled first, as the plain
// text of a file (so mutations of the JSON keep their alignment), each as a
// single scene and as a complete device. A failed read must leave the
// parameter data exactly as it was; a successful one must not touch the
// read-only part of the system blocks. Nothing is written to disk.

#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "presets/PresetFileCodec.h"
#include "fuzz/QuietQt.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace {

struct Snapshot {
    ParameterImage work;
    ParameterImage shadow;
    SystemBlock system[2];
    SystemBlock shadowSystem[2];
    ParameterImage store[2][kPresetSlots];
};

Snapshot g_pristine;

void capture(Snapshot &s)
{
    s.work = g_workImage;
    s.shadow = g_shadowImage;
    std::memcpy(s.system, g_systemBlocks, sizeof s.system);
    std::memcpy(s.shadowSystem, g_shadowSystemBlocks, sizeof s.shadowSystem);
    std::memcpy(s.store, g_presetStore, sizeof s.store);
}

void restore()
{
    g_workImage = g_pristine.work;
    g_shadowImage = g_pristine.shadow;
    std::memcpy(g_systemBlocks, g_pristine.system, sizeof g_systemBlocks);
    std::memcpy(g_shadowSystemBlocks, g_pristine.shadowSystem, sizeof g_shadowSystemBlocks);
    std::memcpy(g_presetStore, g_pristine.store, sizeof g_presetStore);
}

bool same(const void *a, const void *b, size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

bool unchanged()
{
    return same(&g_workImage, &g_pristine.work, sizeof g_workImage)
        && same(&g_shadowImage, &g_pristine.shadow, sizeof g_shadowImage)
        && same(g_systemBlocks, g_pristine.system, sizeof g_systemBlocks)
        && same(g_shadowSystemBlocks, g_pristine.shadowSystem, sizeof g_shadowSystemBlocks)
        && same(g_presetStore, g_pristine.store, sizeof g_presetStore);
}

// Unit 1's read-only area is never written; unit 2's only by the 106-byte
// copy from unit 1.
bool readOnlyAreasKept()
{
    const int ro = SystemByte::ReadOnlyArea;
    return same(g_systemBlocks[0].bytes + ro, g_pristine.system[0].bytes + ro, kSystemBlockSize - ro)
        && same(g_systemBlocks[1].bytes + kSystemBlockCopied, g_pristine.system[1].bytes + kSystemBlockCopied,
                kSystemBlockSize - kSystemBlockCopied);
}

PresetFileCodec &codec()
{
    static PresetFileCodec *const instance = [] {
        initParameterImage();
        setMsgBoxHook([](const QString &, int, int, int) { return MsgBoxOutcome{}; });
        capture(g_pristine);
        return new PresetFileCodec;
    }();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PresetFileCodec &reader = codec();
    const QByteArray asFile = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QByteArray asText = PresetFileCodec::scramble(asFile);
    for (const QByteArray *bytes : {&asFile, &asText}) {
        for (const bool single : {true, false}) {
            g_cascadePresent = !single && (size & 1);
            if (reader.loadBytes(*bytes, single)) {
                if (!readOnlyAreasKept())
                    __builtin_trap();
                restore();
            } else if (!unchanged()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
