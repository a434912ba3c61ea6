#pragma once
// What the pages are showing and how: the current channels, the highlighted
// band, the mixer's column and the delay page's units and distances. Kept
// beside the parameter image, never sent to the device nor stored in a file;
// initParameterImage starts them over.

#include "device/ParameterImage.h"

extern int g_currentOutputChannel;
extern int g_currentInputChannel;
extern int g_eqGainStep;
extern int g_linkModeShown;
extern int g_selectedEqBand;
extern int g_mixerSelectedColumn;
extern quint8 g_delayDistanceMode;
// The delay page's state, shared with the strips and the reserve widgets.
extern int g_delayUnit;                          // 4 ms, 5 cm, 6 inch (the NumSpin display modes)
extern int g_outputDistance[kOutputCount];       // distance-mode distances, in delay steps
extern int g_outputDistanceBackup[kOutputCount]; // what a distance-mode reset saved
extern int g_delayGroupMode;                     // last mode of assignDelayLinkGroups, 3 none

// Their start values; a step of initParameterImage.
void resetPageState();
