#pragma once
// The 16 x 15 toolbar pictures and the application icon, drawn in code.

#include <QIcon>

/// The button picture of a toolbar command id (a null icon for other ids).
QIcon toolbarIcon(int id);

/// The application icon: three overlapping atoms.
QIcon applicationIcon();
