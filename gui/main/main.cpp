// VekS: the desktop program of the river-bed modelling system.

#include "TVeksParts.h"
#include "VekSProgram.h"

int main(int argc, char** argv)
{
    TVeksParts parts;
    return RunVekS(argc, argv, parts);
}
