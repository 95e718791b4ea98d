// TMXmlDocument: a lenient reader and a simple writer for small XML and HTML texts in Shift-JIS.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

enum class XmlNodeKind : std::uint8_t { Element = 1, Attribute = 2, Text = 3 };

struct TMXmlAttribute {
  std::string name;
  std::string value;
};

struct TMXmlNode {
  XmlNodeKind kind = XmlNodeKind::Element;
  std::string name;   // empty for text
  std::string value;  // the text of a text node
  TMXmlNode* parent = nullptr;
  std::vector<TMXmlNode*> children;          // in document order
  std::vector<TMXmlAttribute> attributes;    // in document order
};

// A syntax error of the document; what() is the message for the script.
class EXmlSyntax : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document owns its nodes in one list, so that freeing a deeply nested
// tree never recurses.  Neither reading nor writing touches entities: "&"
// and "<" in texts and values stay as they are.
class TMXmlDocument {
 public:
  TMXmlDocument();
  TMXmlDocument(const TMXmlDocument&) = delete;
  TMXmlDocument& operator=(const TMXmlDocument&) = delete;

  // Elements may nest this deep.  Every level indents each line below it by
  // one TAB when written, so without a bound a few kilobytes of unclosed
  // tags would be written back as gigabytes.
  static constexpr std::size_t kMaxDepth = 1000;

  // Replaces the tree with the one read from text.  Throws EXmlSyntax.
  void Parse(std::string_view text);
  // The whole document: the declaration line unless it is HTML, then every
  // top-level node followed by CR LF.
  std::string Write() const;
  // One node as Write writes each top-level node, without the CR LF after it.
  std::string WriteNode(const TMXmlNode& node) const;

  // Key paths are element names separated by "\", matched ignoring letter
  // case; empty parts are skipped, so an empty key is the root itself.
  std::vector<TMXmlNode*> FindAll(std::string_view key);
  TMXmlNode* FindFirst(std::string_view key);
  TMXmlNode* FindOrCreate(std::string_view key);
  // The path of every leaf in document order, each followed by CR LF.
  std::string LeafPaths() const;

  TMXmlNode& Root() { return *root_; }
  TMXmlNode* AddElement(TMXmlNode& parent, std::string name);
  TMXmlNode* AddText(TMXmlNode& parent, std::string text);

  std::string Version = "1.0";
  std::string Encoding = "Shift_JIS";
  bool Html = false;
  bool Modified = false;

 private:
  TMXmlNode* NewNode(XmlNodeKind kind, TMXmlNode& parent);

  std::deque<TMXmlNode> nodes_;
  TMXmlNode* root_ = nullptr;
};

}  // namespace sora
