#include "plot/locale_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace vardel::plot {

Charset LocaleCharset() {
  std::setlocale(LC_CTYPE, "");  // the character set only: numbers stay as C writes them
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0 ? Charset::kUtf8
                                                                  : Charset::kAscii;
}

}  // namespace vardel::plot
