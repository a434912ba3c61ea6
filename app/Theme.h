#pragma once

// Installs theme n (0 Default, 1 GrayTheme) for the whole application.
void applyTheme(int themeNumber);
