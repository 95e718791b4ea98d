// Source preparation and the label scan over arbitrary script bytes.
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "core/words/sora_base.hpp"
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"

SORA_FUZZ_TARGET(preparation) {
  sora::TSoraBase base;
  // Cleared so errors collected while running an earlier input do not carry over.
  sora::CollectedErrorText().clear();
  try {
    const std::string& text = base.KeepText(sora::Prepare(base, sora::fuzz::AsText(data, size)));
    sora::ScanLabels(base, text, "fuzz.smk");
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      const std::size_t length = sora::DelimitLiteral(text, pos);
      // A literal found at pos must end inside the text; zero and npos are the two results exempt
      // from that check.
      if (length != 0 && length != std::string::npos && pos + length > text.size()) __builtin_trap();
    }
  } catch (const sora::ESora&) {
  }
  return 0;
}
