# Writes OUTPUT, a C++ source whose function kelvane::<FUNCTION>(), declared in HEADER, gives the
# bytes of INPUT.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n#include \"${HEADER}\"\n\nnamespace kelvane {\n\nstd::span<const std::uint8_t> ${FUNCTION}() {\n  static constexpr std::uint8_t kBytes[] = {\n    ${bytes}\n  };\n  return kBytes;\n}\n\n}  // namespace kelvane\n")
