#pragma once
// The command line's data file, frame by frame: each frame the options select is read,
// committed to the scene as the window would show it, and every output is written for
// it (export names and the parameter file name with the frame number put in).

#include <functional>

#include "app/command_line.h"
#include "model/message.h"

/// Loads the frames of o.dataFile that o selects and writes o's outputs for each.
/// Messages go into messages, and show() is called after each step to print them.
/// Returns 0 when every selected frame was loaded and every output written, else 1.
int loadFramesAndWrite(const CommandLine& o, Messages& messages, const std::function<void()>& show);
