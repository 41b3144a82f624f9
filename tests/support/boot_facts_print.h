// BootFacts in a test's failure message as words and numbers, not bytes.
#pragma once

#include <ostream>

#include "core/boot_facts.h"

namespace kestrova {

inline void PrintTo(const BootFacts& facts, std::ostream* out) {
  const auto number = [&](const auto& value) {
    if (value) {
      *out << *value;
    } else {
      *out << "?";
    }
  };
  *out << "{identity " << facts.identity << ", awake ";
  number(facts.awake_seconds);
  *out << ", asleep ";
  number(facts.asleep_seconds);
  *out << ", sleeps ";
  number(facts.sleeps);
  *out << ", " << BootEndWord(facts.ended) << ", type \"" << BootTypeWord(facts.boot_type)
       << "\", kernel \"" << facts.kernel << "\", reason \"" << facts.end_reason << "\"}";
}

}  // namespace kestrova
