// A small shared library for the DLL-call tests: one function per parameter and result type.
#include <cstdint>
#include <cstdio>

extern "C" {

// Every parameter type at once; the result says what arrived.
const char* fixture_all(std::uint16_t word, std::uint32_t dword, int boolean, int integer, const char* text) {
  static char seen[128];
  std::snprintf(seen, sizeof seen, "%u %u %d %d %s", word, dword, boolean, integer, text);
  return seen;
}

std::uint16_t fixture_word(std::uint16_t value) { return static_cast<std::uint16_t>(value + 1); }
std::uint32_t fixture_dword(std::uint32_t value) { return value ^ 0x80000000U; }
int fixture_bool(int value) { return value; }
const char* fixture_upper(char* text) {
  for (char* p = text; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  return text;
}
int fixture_count = 0;
void fixture_bump(void) { ++fixture_count; }
int fixture_bumped(void) { return fixture_count; }
}
