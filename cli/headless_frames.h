#pragma once
// The command line's data file, frame by frame: each frame the options select is read,
// committed to the scene as the window would show it, and every output is written for
// it (export names and the parameter file name with the frame number put in).

#include <functional>
#include <string>

#include "cli/command_line.h"
#include "model/message.h"

/// Prints one line of progress (the messages before it already shown).
using ProgressLine = std::function<void(const std::string&)>;

/// Loads the frames of o.dataFile that o selects and writes o's outputs for each.
/// Messages go into messages, and show() is called after each step to print them.
/// In a batch (o.batch()) each frame of the task's block is announced by line() before
/// it is read: "frame K of T: OUT, OUT (exists)", K counting the frames of the whole
/// selection from 1 (every task's block, so that all tasks count alike; the frame's
/// number in the file is the one in the output names), T the selection's size, and
/// "(exists)" after an output --skip-existing leaves alone.
/// Returns 0 when every frame of the block was loaded and every output written, else 1.
int loadFramesAndWrite(const CommandLine& o, Messages& messages, const std::function<void()>& show,
                       const ProgressLine& line);
