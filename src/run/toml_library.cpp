// The parser and the rest of toml++'s compiled part, once for the program.
#define TOML_IMPLEMENTATION
#include "run/toml_library.h"
