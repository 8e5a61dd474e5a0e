#pragma once

class TMainParts;

// The program body of VekS: the single-instance guard, the 35 windows in their order, the
// message loop. Returns the program's exit status.
int RunVekS(int argc, char** argv, TMainParts& parts);
