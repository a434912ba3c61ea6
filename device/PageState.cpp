/*
 * Defines the pages' shared view state and puts it back to its start values on request. Each start
 * value stands both in the definition and in resetPageState, so the two must be changed together.
 */
#include "device/PageState.h"

#include <cstring>

int g_currentOutputChannel = 0;
int g_currentInputChannel = 0;
int g_eqGainStep = 1;
int g_linkModeShown = 0;
int g_selectedEqBand = 0;
int g_mixerSelectedColumn = 0;
quint8 g_delayDistanceMode = 0;
int g_delayUnit = 4;
int g_outputDistance[kOutputCount];
int g_outputDistanceBackup[kOutputCount];
int g_delayGroupMode = 3;

void resetPageState()
{
    g_currentOutputChannel = 0;
    g_currentInputChannel = 0;
    g_eqGainStep = 1;
    g_linkModeShown = 0;
    g_selectedEqBand = 0;
    g_mixerSelectedColumn = 0;
    g_delayDistanceMode = 0;
    g_delayUnit = 4;
    g_delayGroupMode = 3;
    std::memset(g_outputDistance, 0, sizeof g_outputDistance);
    std::memset(g_outputDistanceBackup, 0, sizeof g_outputDistanceBackup);
}
