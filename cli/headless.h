#pragma once
// The command line without a window:
//   zelto [--param IN.zlp] [--axes] [--export OUT]... [--write-param OUT.zlp]
//         [--format NAME] [--frame N | --frames A:B[:STEP]] [--task-index I --task-count N]
//         [--skip-existing] [--cell] ... DATAFILE

/// Runs the command line; returns the exit status (0 ok, 1 failure, 2 usage error).
int runHeadless(int argc, char** argv);
