#include "errors/error_codes.h"

namespace vardel {

std::string_view ErrorText(int code) {
  switch (code) {
#define VARDEL_ERROR_CASE(name, number, text) \
  case number:                                \
    return text;
    VARDEL_ERROR_TABLE(VARDEL_ERROR_CASE)
#undef VARDEL_ERROR_CASE
    default:
      return "Unprintable error";
  }
}

}  // namespace vardel
