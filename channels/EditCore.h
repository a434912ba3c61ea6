#pragma once
// The edit core: rules over the parameter image that strips and pages share
// (link spreading, bridged partners). Plain functions without widgets; each
// caller refreshes only what the functions say they changed.

#include "device/ParameterImage.h"

#include <QVector>

// Outputs other than n that share n's non-zero group in `groups` (one entry
// per output), ascending. A member that is the second of a bridged pair
// stands for its pair's first output (left out when that is n or already
// listed), so a spread never moves a pair twice and the partner copy keeps
// the pair equal.
QVector<int> linkedOutputsIn(const int *groups, int n);

// The one meaning of "linked" for outputs: linkedOutputsIn(g_outputLinkGroup, n).
// With the equaliser kind (g_linkKindEnabled[0]) on these are the EQ-linked outputs.
QVector<int> linkedOutputs(int n);
