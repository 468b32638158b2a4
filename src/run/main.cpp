#include "run/run_program.h"

int main(int argc, char** argv) { return vardel::run::RunProgram(argc, argv); }
