#pragma once
// How to use: opens the manual page beside the program (the build folder) or in the
// installed doc folder, or says where it belongs.

#include <string>

/// "man/home.html" in the folder that holds the program, or else home.html in the
/// installed doc folder when that one is readable.
std::string manualPagePath(const std::string& programFolder);

/// The installed doc folder relative to the installed program's folder, for example
/// "../share/doc/zelto".
std::string installedManualFolder();

/// The text shown when the page cannot be read.
std::string manualMissingText(const std::string& pagePath);

/// The text shown when no viewer could show the page.
std::string manualNoViewerText(const std::string& pagePath);

/// Opens the page with the desktop's viewer when it is readable, otherwise shows the
/// view-owned message box captioned "Zelto"; so does a viewer that cannot be started.
void openManualPage(const std::string& pagePath);
