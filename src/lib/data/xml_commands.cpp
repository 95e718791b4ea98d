// XML commands: reading texts and attributes by key path, changing them, cutting out elements, listing paths.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/words/word_table.hpp"
#include "lib/data/xml_document.hpp"
#include "lib/text/letter_case.hpp"

namespace sora {

namespace {

// Every command reads its document afresh; a syntax error becomes the
// script error with the reader's message.
void Load(TfrmSora& f, TMXmlDocument& document, std::string_view text) {
  // Only EXmlSyntax becomes the script error; any other exception passes through unchanged.
  try {
    document.Parse(text);
  } catch (const EXmlSyntax& error) {
    RaiseScriptError(f.Base(), error.what());
  }
}

// The lines of a text: CR LF, CR or LF end a line; empty lines are skipped.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // A CR LF pair leaves an empty piece between CR and LF, which the end > start test skips. For
    // example, "a\r\nb" gives "a" and "b".
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Arguments are popped last first. Each element on the key path adds its direct text children
// joined together and then CR LF, so an element with no text adds an empty line. The joined text
// then goes through TrimControl.
void cmd_xml_get_text(TfrmSora& f) {
  const std::string key = PopArg(f);
  const std::string text = PopArg(f);
  TMXmlDocument document;
  Load(f, document, text);
  std::string result;
  for (const TMXmlNode* element : document.FindAll(key)) {
    for (const TMXmlNode* child : element->children)
      if (child->kind == XmlNodeKind::Text) result += child->value;
    result += "\r\n";
  }
  SetTextResult(f, std::string(TrimControl(result)));
}

// FindOrCreate adds any missing elements of the path. Only the first text child is replaced; any
// later ones stay, and the result is the whole document rewritten.
void cmd_xml_set_text(TfrmSora& f) {
  std::string value = PopArg(f);
  const std::string key = PopArg(f);
  const std::string text = PopArg(f);
  TMXmlDocument document;
  Load(f, document, text);
  TMXmlNode* element = document.FindOrCreate(key);
  TMXmlNode* target = nullptr;
  for (TMXmlNode* child : element->children)
    if (child->kind == XmlNodeKind::Text) {
      target = child;
      break;
    }
  if (target)
    target->value = std::move(value);
  else
    document.AddText(*element, std::move(value));
  document.Modified = true;
  SetTextResult(f, document.Write());
}

// Only the first element on the path is read, one name=value line per attribute; when no element
// matches, the result is empty.
void cmd_xml_get_attributes(TfrmSora& f) {
  const std::string key = PopArg(f);
  const std::string text = PopArg(f);
  TMXmlDocument document;
  Load(f, document, text);
  std::string result;
  if (const TMXmlNode* element = document.FindFirst(key))
    for (const TMXmlAttribute& attribute : element->attributes)
      result.append(attribute.name).append("=").append(attribute.value).append("\r\n");
  SetTextResult(f, std::move(result));
}

// Every existing attribute is cleared first. Names are then compared case-insensitively only among
// lines of this call, so "A=1" then "a=2" leave one attribute A=2. A line without "=" gives its
// whole text as the name and an empty value.
void cmd_xml_set_attributes(TfrmSora& f) {
  const std::string lines = PopArg(f);
  const std::string key = PopArg(f);
  const std::string text = PopArg(f);
  TMXmlDocument document;
  Load(f, document, text);
  TMXmlNode* element = document.FindOrCreate(key);
  element->attributes.clear();
  for (const std::string_view line : LinesOf(lines)) {
    const std::size_t equals = line.find('=');
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
    const std::string lowered = ToLowerText(name);
    TMXmlAttribute* same = nullptr;
    for (TMXmlAttribute& attribute : element->attributes)
      if (ToLowerText(attribute.name) == lowered) same = &attribute;
    if (same)
      same->value = value;
    else
      element->attributes.push_back({std::string(name), std::string(value)});
  }
  document.Modified = true;
  SetTextResult(f, document.Write());
}

// The first matching element is written with its children by WriteNode; no match gives an empty
// text.
void cmd_xml_extract(TfrmSora& f) {
  const std::string key = PopArg(f);
  const std::string text = PopArg(f);
  TMXmlDocument document;
  Load(f, document, text);
  const TMXmlNode* element = document.FindFirst(key);
  SetTextResult(f, element ? document.WriteNode(*element) : std::string());
}

void cmd_xml_paths(TfrmSora& f) {
  const std::string text = PopArg(f);
  TMXmlDocument document;
  Load(f, document, text);
  SetTextResult(f, document.LeafPaths());
}

// Each row holds a command's name, its argument pattern, its id and its handler.
const CommandDef kRows[] = {
    {"XMLテキストデータ取得"_sj, "?の,?を"_sj, CmdId::XmlGetText, cmd_xml_get_text},
    {"XMLテキストデータ設定"_sj, "?の,?に,?を"_sj, CmdId::XmlSetText, cmd_xml_set_text},
    {"XML属性データ取得"_sj, "?の,?を"_sj, CmdId::XmlGetAttribute, cmd_xml_get_attributes},
    {"XML属性データ設定"_sj, "?の,?に,?を"_sj, CmdId::XmlSetAttribute, cmd_xml_set_attributes},
    {"XML切り出し"_sj, "?から,?の"_sj, CmdId::XmlExtract, cmd_xml_extract},
    {"XMLパス形式で取得"_sj, "?を"_sj, CmdId::XmlGetByPath, cmd_xml_paths},
};

}  // namespace

// A const object at namespace scope has internal linkage by default; this declaration gives
// kXmlFamily external linkage so other files can name it.
extern const CommandFamily kXmlFamily;
const CommandFamily kXmlFamily{"XML"_sj, kRows};

}  // namespace sora
