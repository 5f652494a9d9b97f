#pragma once
// The About box: icon, version line, a three-line notice and OK.

#include <QDialog>

class CAboutDlg final : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

/// The version line of the About box.
inline constexpr const char* kAboutVersionText = "Zelto Version 1.1.4";
/// The three-line notice of the About box.
inline constexpr const char* kAboutNotice =
    "A fast viewer for sets of atoms.\nFree to use, copy and change.\nNo warranty of any kind.";
