#pragma once
// The machine identifier shown (masked) in the about box: an MD5 digest of
// the processor identification and the system UUID, stable per machine.

#include <QString>

// Processor identification function 1, EDX then EAX, as 16 upper-case hex
// digits; a fixed text of zeros where the instruction is not available.
QString cpuIdText();

// The rule on its own: MD5 (lower-case hex) of processorId followed by
// systemUuid; cpuIdText() unhashed when both are empty.
QString machineIdFromParts(const QString &processorId, const QString &systemUuid);

QString machineId();
