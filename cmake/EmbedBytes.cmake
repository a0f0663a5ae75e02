# cmake -DINPUT=<file> -DOUTPUT=<source> -DSYMBOL=<Namespace::Name> -P EmbedBytes.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "::[^:]+$" "" namespace "${SYMBOL}")
string(REGEX REPLACE "^.*::" "" name "${SYMBOL}")
file(WRITE ${OUTPUT}.tmp
  "// Generated from ${INPUT}.\n#include <cstddef>\n#include <span>\n\nnamespace ${namespace} {\n\n"
  "namespace {\nconst unsigned char kBytes[] = {${bytes}};\n}\n\n"
  "std::span<const std::byte> ${name}() {\n    return std::as_bytes(std::span(kBytes));\n}\n\n}\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
