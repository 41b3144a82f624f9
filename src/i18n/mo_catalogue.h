// A compiled catalogue (the .mo form msgfmt writes) read in place: the
// Windows program carries one per language in its resources and looks texts
// up by their English.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrova {

class MoCatalogue {
 public:
  // The catalogue in `bytes`, which must outlive it; nullopt when they are
  // not a whole catalogue with its texts in order.
  static std::optional<MoCatalogue> Read(std::string_view bytes);

  // The translation of `key` ("context\x04text" for a text with a context),
  // or nullptr when the catalogue lacks it or leaves it empty. A text with
  // plural forms gives the form for `n`.
  const char* Find(std::string_view key, unsigned long n = 1) const;

 private:
  MoCatalogue() = default;
  std::string_view Original(uint32_t index) const;
  std::string_view Translation(uint32_t index) const;
  uint32_t Word(size_t offset) const;

  std::string_view bytes_;
  bool swapped_ = false;
  uint32_t count_ = 0;
  uint32_t originals_ = 0;
  uint32_t translations_ = 0;
  // Which plural form a count takes: French counts 0 as singular.
  bool zero_is_singular_ = false;
};

}  // namespace kestrova
