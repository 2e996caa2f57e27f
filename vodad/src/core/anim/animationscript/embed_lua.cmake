# cmake -DINPUT=file.lua -DOUTPUT=file.cpp -DSYMBOL=kName -P embed_lua.cmake
# Writes the Lua source as a C++ string constant and its length.
file(READ "${INPUT}" content)
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n"
  "extern const char ${SYMBOL}[];\n"
  "extern const size_t ${SYMBOL}Size;\n"
  "const char ${SYMBOL}[] = R\"vodad_lua(${content})vodad_lua\";\n"
  "const size_t ${SYMBOL}Size = sizeof(${SYMBOL}) - 1;\n")
