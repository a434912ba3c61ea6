#include "channels/EditCore.h"

#include "device/ChannelModel.h"

#include <algorithm>

QVector<int> linkedOutputsIn(const int *groups, int n)
{
    QVector<int> out;
    if (!groups || n < 0 || n >= kOutputCount || groups[n] == 0)
        return out;
    for (int i = 0; i < kOutputCount; ++i) {
        if (i == n || groups[i] != groups[n])
            continue;
        const int member = isBridged(i, true) ? i - 1 : i;
        if (member == n || out.contains(member))
            continue;
        out.append(member);
    }
    std::sort(out.begin(), out.end());
    return out;
}

QVector<int> linkedOutputs(int n)
{
    return linkedOutputsIn(g_outputLinkGroup, n);
}
