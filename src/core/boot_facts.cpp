#include "core/boot_facts.h"

#include <array>
#include <utility>

namespace kestrova {
namespace {

constexpr std::array<std::pair<BootEnd, std::string_view>, 4> kEndWords{{
    {BootEnd::kClean, "clean"},
    {BootEnd::kUnclean, "unclean"},
    {BootEnd::kRunning, "running"},
    {BootEnd::kUnknown, "unknown"},
}};

constexpr std::array<std::pair<BootType, std::string_view>, 4> kTypeWords{{
    {BootType::kCold, "cold"},
    {BootType::kFastStartup, "fast_startup"},
    {BootType::kHibernateResume, "hibernate_resume"},
    {BootType::kUnknown, ""},
}};

template <typename Value, size_t N>
std::string_view WordOf(const std::array<std::pair<Value, std::string_view>, N>& words,
                        Value value) {
  for (const auto& [v, word] : words) {
    if (v == value) return word;
  }
  return words.back().second;
}

template <typename Value, size_t N>
std::optional<Value> ValueOf(const std::array<std::pair<Value, std::string_view>, N>& words,
                             std::string_view word) {
  for (const auto& [v, w] : words) {
    if (w == word) return v;
  }
  return std::nullopt;
}

}  // namespace

std::string_view BootEndWord(BootEnd end) { return WordOf(kEndWords, end); }
std::optional<BootEnd> BootEndFromWord(std::string_view word) { return ValueOf(kEndWords, word); }
std::string_view BootTypeWord(BootType type) { return WordOf(kTypeWords, type); }
std::optional<BootType> BootTypeFromWord(std::string_view word) {
  return ValueOf(kTypeWords, word);
}

}  // namespace kestrova
