// The XML reader, then the writer and the key look-ups over what it built.
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"
#include "lib/data/xml_document.hpp"

SORA_FUZZ_TARGET(xml) {
  sora::TMXmlDocument document;
  try {
    document.Parse(sora::fuzz::AsText(data, size));
  } catch (const sora::EXmlSyntax&) {
    return 0;
  }
  document.Write();
  document.LeafPaths();
  if (!document.Root().children.empty()) document.FindAll(document.Root().children.front()->name);
  return 0;
}
