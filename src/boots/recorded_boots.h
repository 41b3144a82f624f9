// Boots and what a system's record tells of each, kept side by side: the
// login records' readers give both, and leaving a boot out leaves its facts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "boots/boot_history.h"
#include "core/boot_facts.h"

namespace kestrova {

struct RecordedBoots {
  std::vector<Boot> boots;
  std::vector<BootFacts> facts;  // one for each of `boots`, same order
};

// `recorded` without the boots WithoutCurrentBoot drops.
inline RecordedBoots WithoutCurrentBoot(const RecordedBoots& recorded, int64_t boot_instant) {
  RecordedBoots past;
  for (size_t i = 0; i < recorded.boots.size(); ++i) {
    if (WithoutCurrentBoot({recorded.boots[i]}, boot_instant).empty()) continue;
    past.boots.push_back(recorded.boots[i]);
    past.facts.push_back(recorded.facts[i]);
  }
  return past;
}

}  // namespace kestrova
