# Turns a text file into a C++ source defining corvane::EmbeddedDefaultIni.
file(READ ${IN} content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
file(WRITE ${OUT} "#include <cstddef>\nnamespace corvane {\nextern const unsigned char EmbeddedDefaultIni[] = {${bytes} 0};\nextern const std::size_t EmbeddedDefaultIniSize = sizeof(EmbeddedDefaultIni) - 1;\n}\n")
