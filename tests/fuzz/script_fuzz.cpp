// Whole scripts: preparation, the label scan and the run, in the sandbox.
#include <stdexcept>

#include "core/exec/particles.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/preparation.hpp"
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"

SORA_FUZZ_TARGET(script) {
  sora::fuzz::Sandbox sandbox;
  sora::TSoraBase& base = sandbox.Base();
  try {
    const std::string& text = base.KeepText(sora::Prepare(base, sora::fuzz::AsText(data, size)));
    sora::ScanLabels(base, text, base.ScriptPath);
    sora::CollectParticles(base);
    base.CurPos = text.c_str();
    sora::RunLoop(sandbox.Form());
  } catch (const std::exception&) {
  }
  return 0;
}
