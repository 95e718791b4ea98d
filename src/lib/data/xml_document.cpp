// TMXmlDocument: reading tags leniently, writing the tree back with TAB indents, key paths.
#include "lib/data/xml_document.hpp"

#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/word_table.hpp"
#include "lib/data/sjis_stepping.hpp"
#include "lib/text/letter_case.hpp"

namespace sora {
namespace {

// Every delimiter the reader looks for lies below 0x40, where no trail byte
// of a double-byte character can fall, so the text is scanned byte by byte;
// a stray lead byte then cannot swallow the "<" or quote after it.

constexpr std::string_view::size_type npos = std::string_view::npos;

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

std::string_view TrimRightBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

struct Tag {
  std::string name;
  std::vector<TMXmlAttribute> attributes;
};

// Past the end mark of a comment or character data, looked for from pos.
std::size_t SkipTo(std::string_view text, std::size_t pos, std::string_view mark) {
  const std::size_t end = text.find(mark, pos);
  return end == npos ? text.size() : end + mark.size();
}

void ReadAttributes(std::string_view text, std::size_t& pos, Tag& tag) {
  std::size_t p = pos;
  for (;;) {
    p = SkipBlanks(text, p);
    if (p >= text.size()) break;
    if (text[p] == '>') {
      ++p;
      break;
    }
    const std::size_t name_start = p;
    while (p < text.size() && text[p] != '=' && text[p] != '>') ++p;
    const std::string_view name = TrimRightBlanks(text.substr(name_start, p - name_start));
    if (p < text.size() && text[p] == '=') {
      p = SkipBlanks(text, p + 1);
      std::string_view value;
      if (p < text.size() && text[p] == '"') {
        const std::size_t close = text.find('"', p + 1);
        if (close == npos) throw EXmlSyntax(Format(msg::kXmlAttributeNotClosed, name));
        value = text.substr(p + 1, close - p - 1);
        p = close + 1;
      } else {
        const std::size_t value_start = p;
        while (p < text.size() && !IsBlank(text[p]) && text[p] != '/' && text[p] != '>' && text[p] != '?') ++p;
        value = text.substr(value_start, p - value_start);
      }
      tag.attributes.push_back({std::string(name), std::string(value)});
    } else if (name == "?" || name == "/") {
      // The "?" of a declaration and the "/" of an empty element written
      // with a blank before it belong to the tag's name.
      tag.name += name;
    } else {
      throw EXmlSyntax(Format(msg::kXmlBadAttribute, name));
    }
  }
  pos = p;
}

// Reads the tag at text[pos] == '<'; pos ends after its '>', or at the end of
// the text for a tag that is never closed.
Tag ReadTag(std::string_view text, std::size_t& pos) {
  Tag tag;
  const std::size_t name_start = pos + 1;
  std::size_t p = name_start;
  while (p < text.size() && text[p] != '>' && !IsBlank(text[p])) ++p;
  tag.name = text.substr(name_start, p - name_start);
  // A comment or character data ends at its own mark, so a ">" inside it
  // does not end it early and spill the rest into the document as text.
  if (tag.name.starts_with("!--")) {
    pos = SkipTo(text, name_start + 3, "-->");
    return tag;
  }
  if (tag.name.starts_with("![CDATA[")) {
    pos = SkipTo(text, name_start + 8, "]]>");
    return tag;
  }
  // A processing instruction other than the declaration is skipped whole;
  // its pseudo-attributes need not follow the attribute rules.
  if (tag.name.starts_with('?') && ToLowerText(tag.name) != "?xml") {
    pos = SkipTo(text, name_start, "?>");
    return tag;
  }
  if (p >= text.size() || text[p] == '>') {
    pos = p < text.size() ? p + 1 : p;
    return tag;
  }
  if (tag.name.starts_with('!')) {
    pos = SkipTo(text, p, ">");
    return tag;
  }
  pos = p;
  ReadAttributes(text, pos, tag);
  return tag;
}

bool IsVoidHtmlElement(std::string_view name) { return name == "br" || name == "hr" || name == "meta" || name == "img"; }

std::vector<std::string> LoweredKey(std::string_view key) {
  std::vector<std::string> parts = SplitKeyPath(key);
  for (std::string& part : parts) part = ToLowerText(part);
  return parts;
}

bool NameMatches(const TMXmlNode& node, const std::string& lowered) {
  return node.kind == XmlNodeKind::Element && ToLowerText(node.name) == lowered;
}

TMXmlNode* FirstChildNamed(const TMXmlNode& parent, const std::string& lowered) {
  for (TMXmlNode* child : parent.children)
    if (NameMatches(*child, lowered)) return child;
  return nullptr;
}

// --- Writing ---------------------------------------------------------------------

std::string Head(const TMXmlNode& element) {
  std::string head = "<" + element.name;
  for (const TMXmlAttribute& attribute : element.attributes)
    head.append(" ").append(attribute.name).append("=\"").append(attribute.value).append("\"");
  return head;
}

std::string CloseTag(const TMXmlNode& element) { return "</" + element.name + ">"; }

bool HasChildLines(const TMXmlNode& node) {
  return node.kind == XmlNodeKind::Element && !node.children.empty() &&
         !(node.children.size() == 1 && node.children[0]->kind == XmlNodeKind::Text);
}

// A node that is written without lines of children: a text, an empty
// element, or an element holding exactly one text.
std::string FlatForm(const TMXmlNode& node) {
  if (node.kind == XmlNodeKind::Text) return node.value + "\r\n";
  if (node.children.empty()) return Head(node) + "/>\r\n";
  return Head(node) + ">" + node.children[0]->value + CloseTag(node);
}

// Appends every line of text, each after depth TABs and ended by CR LF.
// Lines end at CR LF, CR or LF; a line end at the very end closes the last
// line rather than starting an empty one.
void AppendLines(std::string& out, std::size_t depth, std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == npos) end = text.size();
    out.append(depth, '\t').append(text.substr(start, end - start)).append("\r\n");
    if (end == text.size()) break;
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
}

// The children of an element, each line indented one TAB deeper than its
// parent's.  Iterative, so depth costs no stack.
void AppendChildren(std::string& out, const TMXmlNode& element) {
  struct Frame {
    const TMXmlNode* node;
    std::size_t next;
  };
  std::vector<Frame> stack{{&element, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    const std::size_t depth = stack.size();  // the depth of top's children
    if (top.next == top.node->children.size()) {
      const TMXmlNode* done = top.node;
      stack.pop_back();
      if (!stack.empty()) AppendLines(out, depth - 1, CloseTag(*done));
      continue;
    }
    const TMXmlNode& child = *top.node->children[top.next++];
    if (!HasChildLines(child)) {
      AppendLines(out, depth, FlatForm(child));
      continue;
    }
    AppendLines(out, depth, Head(child) + ">");
    stack.push_back({&child, 0});
  }
}

}  // namespace

TMXmlDocument::TMXmlDocument() {
  nodes_.emplace_back();
  root_ = &nodes_.back();
  root_->name = "XMLDocument";
}

TMXmlNode* TMXmlDocument::NewNode(XmlNodeKind kind, TMXmlNode& parent) {
  TMXmlNode& node = nodes_.emplace_back();
  node.kind = kind;
  node.parent = &parent;
  parent.children.push_back(&node);
  return &node;
}

TMXmlNode* TMXmlDocument::AddElement(TMXmlNode& parent, std::string name) {
  TMXmlNode* node = NewNode(XmlNodeKind::Element, parent);
  node->name = std::move(name);
  return node;
}

TMXmlNode* TMXmlDocument::AddText(TMXmlNode& parent, std::string text) {
  TMXmlNode* node = NewNode(XmlNodeKind::Text, parent);
  node->value = std::move(text);
  return node;
}

void TMXmlDocument::Parse(std::string_view text) {
  nodes_.resize(1);
  root_->children.clear();
  root_->attributes.clear();
  Version = "1.0";
  Encoding = "Shift_JIS";
  Modified = false;

  // A declaration first makes an XML document; anything else is HTML, read
  // again from the start.
  std::size_t pos = SkipBlanks(text, 0);
  Html = true;
  if (pos < text.size() && text[pos] == '<') {
    std::size_t after = pos;
    const Tag first = ReadTag(text, after);
    if (ToLowerText(first.name) == "?xml?") {
      for (const TMXmlAttribute& attribute : first.attributes) {
        const std::string name = ToLowerText(attribute.name);
        if (name == "version") Version = attribute.value;
        if (name == "encoding") Encoding = attribute.value;
      }
      if (Encoding != "Shift_JIS") throw EXmlSyntax(std::string(msg::kXmlNotShiftJis));
      Html = false;
      pos = after;
    }
  }
  if (Html) pos = 0;

  TMXmlNode* current = root_;
  std::size_t depth = 0;
  for (;;) {
    pos = SkipBlanks(text, pos);
    if (pos >= text.size()) break;
    if (text[pos] != '<') {
      std::size_t end = text.find('<', pos);
      if (end == npos) end = text.size();
      const std::string_view body = TrimControl(text.substr(pos, end - pos));
      if (!body.empty()) AddText(*current, std::string(body));
      pos = end;
      continue;
    }
    Tag tag = ReadTag(text, pos);
    // Comments, DOCTYPE and processing instructions carry nothing the
    // commands read; a processing instruction taken as an element would
    // swallow the rest of the document as its children.
    if (tag.name.starts_with('!') || tag.name.starts_with('?')) continue;
    if (tag.name.starts_with('/')) {
      const std::string_view closing = std::string_view(tag.name).substr(1);
      // A closing tag that does not match the open element is ignored.
      if (ToLowerText(closing) != ToLowerText(current->name)) continue;
      if (current == root_) throw EXmlSyntax(Format(msg::kXmlTagMismatch, closing));
      current = current->parent;
      --depth;
      continue;
    }
    std::string name = Html ? ToLowerText(tag.name) : std::move(tag.name);
    bool stays_closed = false;
    if (name.ends_with('/')) {
      name.pop_back();
      stays_closed = true;
    }
    if (Html && IsVoidHtmlElement(name)) stays_closed = true;
    TMXmlNode* element = AddElement(*current, std::move(name));
    element->attributes = std::move(tag.attributes);
    if (stays_closed) continue;
    if (depth == kMaxDepth) throw EXmlSyntax(Format(msg::kXmlTooDeep, static_cast<std::int64_t>(kMaxDepth)));
    current = element;
    ++depth;
  }
}

std::string TMXmlDocument::WriteNode(const TMXmlNode& node) const {
  if (!HasChildLines(node)) return FlatForm(node);
  std::string out = Head(node) + ">\r\n";
  AppendChildren(out, node);
  out += CloseTag(node) + "\r\n";
  return out;
}

std::string TMXmlDocument::Write() const {
  std::string out;
  if (!Html) out = "<?xml version=\"" + Version + "\" encoding=\"" + Encoding + "\"?>\r\n";
  for (const TMXmlNode* node : root_->children) out += WriteNode(*node) + "\r\n";
  return out;
}

std::vector<TMXmlNode*> TMXmlDocument::FindAll(std::string_view key) {
  std::vector<TMXmlNode*> level{root_};
  for (const std::string& part : LoweredKey(key)) {
    std::vector<TMXmlNode*> next;
    for (const TMXmlNode* node : level)
      for (TMXmlNode* child : node->children)
        if (NameMatches(*child, part)) next.push_back(child);
    level = std::move(next);
  }
  return level;
}

TMXmlNode* TMXmlDocument::FindFirst(std::string_view key) {
  TMXmlNode* node = root_;
  for (const std::string& part : LoweredKey(key))
    if (!(node = FirstChildNamed(*node, part))) return nullptr;
  return node;
}

TMXmlNode* TMXmlDocument::FindOrCreate(std::string_view key) {
  TMXmlNode* node = root_;
  for (const std::string& part : SplitKeyPath(key)) {
    TMXmlNode* found = FirstChildNamed(*node, ToLowerText(part));
    node = found ? found : AddElement(*node, part);
  }
  return node;
}

std::string TMXmlDocument::LeafPaths() const {
  std::string out;
  struct Frame {
    const TMXmlNode* node;
    std::size_t next;
    std::size_t path_length;  // of the path before this node's name
  };
  std::string path;
  std::vector<Frame> stack{{root_, 0, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.node->children.size()) {
      path.resize(top.path_length);
      stack.pop_back();
      continue;
    }
    const TMXmlNode& child = *top.node->children[top.next++];
    if (child.children.empty()) {
      out.append(path).append(child.name).append("\r\n");
      continue;
    }
    stack.push_back({&child, 0, path.size()});
    path.append(child.name).append("\\");
  }
  return out;
}

}  // namespace sora
