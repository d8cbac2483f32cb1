// sorvane-scan: the program is RunSorvaneScan.
#include "gap_check/SorvaneScanCommand.h"

int main(int argc, char** argv)
{
    return gapscan::RunSorvaneScan(argc, argv);
}
