#pragma once
// The drawing choices of the session that neither the scene nor the parameter file
// keeps: shaded spheres, and leaving hidden atoms out of the classic vector files.

struct PictureSettings {
  /// Spheres lit from the upper left instead of flat discs: window, print, PNG, SVG, PDF
  /// and the clipboard's PNG and SVG (PostScript, EMF and Ngraph stay flat).
  bool shaded = false;
  /// Leave hidden atoms out of PostScript, EMF, Ngraph, print and the clipboard's
  /// metafile (SVG and PDF always leave them out).
  bool leaveOutHidden = false;
};

/// The session's settings.
PictureSettings& pictureSettings();
