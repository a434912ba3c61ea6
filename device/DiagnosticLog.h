#pragma once
// The program's diagnostic lines: off unless asked for, e.g.
//   QT_LOGGING_RULES=harlo.debug=true HarloControl
// Warnings a user must see stay on qWarning().

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHarlo)
