#pragma once
// Copy to ClipBoard: the 70 mm picture as an enhanced metafile, with SVG and PNG
// renderings of the same picture in the same clipboard entry. Each format is rendered
// only when a program asks for it, from the scene as it was at the copy.

/// Runs the open / empty / set / close sequence with its three messages.
void copyPictureToClipboard();
