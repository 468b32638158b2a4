#include "compare/compare_program.h"

int main(int argc, char** argv) { return vardel::compare::RunCompare(argc, argv); }
