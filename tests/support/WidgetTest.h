#pragma once
// The start of a widget test file, as window tests start through
// SharedWindowTest: called first in initTestCase.

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "widgets/NumSpin.h"

// Design scale, the dark theme (its style sheet is scaled, so after the
// scale) and data errors passed over instead of a prompt.
inline void startWidgetTests()
{
    g_uiScale = 1.0f;
    applyTheme(0);
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
}
