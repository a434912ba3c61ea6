#include "device/DiagnosticLog.h"

// Debug lines are off by default; info and above pass.
Q_LOGGING_CATEGORY(lcHarlo, "harlo", QtInfoMsg)
