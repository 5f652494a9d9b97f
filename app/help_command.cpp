/*
 * Looks for the manual in two places relative to the program's folder and hands the page to the
 * desktop's viewer. A page that cannot be read and a viewer that fails each end in a message box
 * that names the path.
 */
#include "app/help_command.h"

#include <fstream>

#include "platform/platform.h"

std::string installedManualFolder() { return ZELTO_MANUAL_FROM_PROGRAM; }

std::string manualPagePath(const std::string& programFolder) {
  std::string folder = programFolder;
  // An empty folder stays empty, giving the relative "man/home.html" and not "/man/home.html";
  // "/opt/z" becomes "/opt/z/".
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string beside = folder + "man/home.html";
  const std::string installed = folder + installedManualFolder() + "/home.html";
  // The page beside the program wins when both can be read, and is also the answer when neither
  // can.
  if (!std::ifstream(beside).is_open() && std::ifstream(installed).is_open()) return installed;
  return beside;
}

std::string manualMissingText(const std::string& pagePath) {
  return "Manual file not found.\nIt must be " + pagePath + ".\n" +
         "- Obtain it from Zelto home page, if you want.\n"
         "- You can make it by yourself or modify it as you like !  because it is in usual hyper "
         "text format. \n"
         "- Of course, the help file is not essential for this application at all.";
}

std::string manualNoViewerText(const std::string& pagePath) {
  return "No program to show HTML pages was found.\nThe manual is " + pagePath + "\n- Open it with any web browser.";
}

void openManualPage(const std::string& pagePath) {
  if (std::ifstream(pagePath).is_open()) {
    // The path is captured by copy, so the callback does not depend on the caller's string still
    // existing.
    platform().shellOpen(pagePath, [pagePath] {
      platform().messageBox(Message{MessageKind::ViewOwned, "Zelto", manualNoViewerText(pagePath)});
    });
    return;
  }
  platform().messageBox(Message{MessageKind::ViewOwned, "Zelto", manualMissingText(pagePath)});
}
