#pragma once
// How to use: opens the manual page beside the program, or says where it belongs.

#include <string>

/// "man/home.html" in the folder that holds the program.
std::string manualPagePath(const std::string& programFolder);

/// The text shown when the page cannot be read.
std::string manualMissingText(const std::string& pagePath);

/// The text shown when no viewer could show the page.
std::string manualNoViewerText(const std::string& pagePath);

/// Opens the page with the desktop's viewer when it is readable, otherwise shows the
/// view-owned message box captioned "Zelto"; so does a viewer that cannot be started.
void openManualPage(const std::string& pagePath);
