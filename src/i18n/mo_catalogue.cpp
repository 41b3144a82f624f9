#include "i18n/mo_catalogue.h"

#include <cstring>

namespace kestrova {
namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;

uint32_t Swap(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) | (value << 24);
}

// The text up to its first NUL: a plural entry's first form, or its English singular.
std::string_view FirstPart(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

uint32_t MoCatalogue::Word(size_t offset) const {
  uint32_t value = 0;
  std::memcpy(&value, bytes_.data() + offset, sizeof value);
  return swapped_ ? Swap(value) : value;
}

std::string_view MoCatalogue::Original(uint32_t index) const {
  const size_t entry = originals_ + 8 * size_t{index};
  return bytes_.substr(Word(entry + 4), Word(entry));
}

std::string_view MoCatalogue::Translation(uint32_t index) const {
  const size_t entry = translations_ + 8 * size_t{index};
  return bytes_.substr(Word(entry + 4), Word(entry));
}

std::optional<MoCatalogue> MoCatalogue::Read(std::string_view bytes) {
  MoCatalogue catalogue;
  catalogue.bytes_ = bytes;
  if (bytes.size() < 28) return std::nullopt;
  const uint32_t magic = catalogue.Word(0);
  if (magic == kSwappedMagic) {
    catalogue.swapped_ = true;
  } else if (magic != kMagic) {
    return std::nullopt;
  }
  catalogue.count_ = catalogue.Word(8);
  catalogue.originals_ = catalogue.Word(12);
  catalogue.translations_ = catalogue.Word(16);
  // Every table and every text inside the bytes, the texts NUL-terminated.
  for (const uint32_t table : {catalogue.originals_, catalogue.translations_}) {
    if (table > bytes.size() || (bytes.size() - table) / 8 < catalogue.count_) return std::nullopt;
    for (uint32_t i = 0; i < catalogue.count_; ++i) {
      const uint32_t length = catalogue.Word(table + 8 * size_t{i});
      const uint32_t offset = catalogue.Word(table + 8 * size_t{i} + 4);
      if (offset >= bytes.size() || bytes.size() - offset <= length ||
          bytes[offset + length] != '\0') {
        return std::nullopt;
      }
    }
  }
  // msgfmt writes the English in order, which the search relies on.
  for (uint32_t i = 1; i < catalogue.count_; ++i) {
    if (!(catalogue.Original(i - 1) < catalogue.Original(i))) return std::nullopt;
  }
  // The header is the translation of the empty text.
  if (catalogue.count_ > 0 && catalogue.Original(0).empty()) {
    const std::string_view header = catalogue.Translation(0);
    const size_t plural = header.find("plural=");
    catalogue.zero_is_singular_ =
        plural != std::string_view::npos && header.substr(plural).rfind("plural=(n > 1)", 0) == 0;
  }
  return catalogue;
}

const char* MoCatalogue::Find(std::string_view key, unsigned long n) const {
  if (key.empty()) return nullptr;
  uint32_t low = 0;
  uint32_t high = count_;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    // A plural entry's English is "singular\0plural": it is found by its singular.
    const std::string_view original = Original(middle);
    const std::string_view singular = FirstPart(original);
    if (singular == key) {
      std::string_view forms = Translation(middle);
      if (forms.empty()) return nullptr;
      if (singular.size() < original.size()) {
        const bool plural = zero_is_singular_ ? n > 1 : n != 1;
        if (plural) {
          const size_t end = forms.find('\0');
          if (end == std::string_view::npos) return nullptr;
          forms.remove_prefix(end + 1);
        }
      }
      return forms.data();
    }
    // The table is ordered by the whole English; a singular that is a prefix
    // of the key orders before it either way.
    if (original < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

}  // namespace kestrova
