#include "import/import_program.h"

int main(int argc, char** argv) { return vardel::import::RunImport(argc, argv); }
