// Placeholder translation unit until the interpreter's sources land.
namespace vlua {
const char* Version() { return "Lua 5.0.2"; }
}
