#pragma once
// sorvane-scan FILE...: the counter-gap scan from the command line. Prints the report lines as
// the checker window shows them, one per line on standard output (or one JSON object per file
// with --json, or nothing with --quiet), and gives the worst status of its files: 0 when the
// count never breaks, 1 when a report has a gap, 2 when a scan, the arguments or the output
// of the report fail, or memory runs out.

namespace gapscan {

// The whole program, apart from main so that a test build can run it under a heap limit.
int RunSorvaneScan(int argc, char** argv);

}  // namespace gapscan
