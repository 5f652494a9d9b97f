#pragma once
// The command line without a window:
//   zelto [--param IN.zlp] [--axes] [--export OUT]... [--write-param OUT.zlp] DATAFILE

/// True when the arguments ask for headless work (any option starting with "--").
bool wantsHeadless(int argc, char** argv);

/// Runs the command line; returns the exit status (0 ok, 1 failure, 2 usage error).
int runHeadless(int argc, char** argv);
