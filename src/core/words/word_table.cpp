// THash and THashSo.
#include "core/words/word_table.hpp"

#include <stdexcept>

#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/okurigana.hpp"

namespace sora {

std::uint8_t HashOf(std::string_view name) {
  unsigned sum = 0;
  for (char c : name) {
    if (c == '\0') break;
    sum += static_cast<unsigned char>(c);
  }
  return static_cast<std::uint8_t>(sum & 0xFF);
}

std::string_view TrimControl(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

int THash::Add(std::unique_ptr<THashNode> word) {
  if (!word) return -1;
  if (!buckets_) buckets_ = std::make_unique<std::array<Bucket, 256>>();
  Bucket& bucket = (*buckets_)[HashOf(word->Name)];
  for (auto& slot : bucket) {
    if (slot->Name != word->Name) continue;
    if (slot->Reserved) throw std::runtime_error(Format(msg::kReservedWord, word->Name));
    slot = std::move(word);
    return count_;
  }
  bucket.push_back(std::move(word));
  return ++count_;
}

THashNode* THash::FindExact(std::string_view name) const {
  if (!buckets_) return nullptr;
  for (const auto& word : (*buckets_)[HashOf(name)])
    if (word->Name == name) return word.get();
  return nullptr;
}

THashNode* THash::Find(std::string_view name, bool normalise) const {
  if (name.empty() || !buckets_) return nullptr;
  if (normalise) {
    if (THashNode* word = FindExact(StripOkurigana(name))) return word;
  }
  return FindExact(name);
}

bool THash::DeleteExact(std::string_view name) {
  if (!buckets_) return false;
  Bucket& bucket = (*buckets_)[HashOf(name)];
  for (auto it = bucket.begin(); it != bucket.end(); ++it) {
    if ((*it)->Name != name) continue;
    bucket.erase(it);
    --count_;
    return true;
  }
  return false;
}

int THash::Delete(std::string_view name, bool normalise) {
  bool removed = false;
  if (normalise) removed = DeleteExact(StripOkurigana(name));
  removed = DeleteExact(name) || removed;
  return removed ? count_ : -1;
}

void THash::Clear() {
  buckets_.reset();
  count_ = 0;
}

std::vector<THashNode*> THash::AllWords() const {
  std::vector<THashNode*> words;
  words.reserve(count_);
  if (!buckets_) return words;
  for (const auto& bucket : *buckets_)
    for (const auto& word : bucket) words.push_back(word.get());
  return words;
}

std::string THash::NamesText() const {
  std::string text;
  for (const THashNode* word : AllWords()) {
    text += word->Name;
    text += "\r\n";
  }
  return std::string(TrimControl(text));
}

std::string THash::PairsText() const {
  std::string text;
  for (const THashNode* word : AllWords()) {
    text += word->Name;
    text += '=';
    text += word->GetValue();
    text += "\r\n";
  }
  return std::string(TrimControl(text));
}

void THash::LoadPairs(std::string_view text) {
  // Splits off the first line; the rest follows its CR LF.
  auto take_line = [&text]() {
    const std::size_t end = text.find("\r\n");
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    return line;
  };
  while (!text.empty()) {
    const std::string_view first = take_line();
    const std::size_t eq = first.find('=');
    std::string name(first.substr(0, eq));
    std::string value(eq == std::string_view::npos ? std::string_view() : first.substr(eq + 1));
    while (!text.empty()) {
      const std::string_view rest_before = text;
      const std::string_view line = take_line();
      if (line.empty()) break;
      if (line.find('=') != std::string_view::npos) {
        text = rest_before;
        break;
      }
      value += "\r\n";
      value += line;
    }
    Add(std::make_unique<THashNode>(std::move(name), std::move(value), 0, false));
  }
}

std::string THash::ValueOf(std::string_view name, bool normalise) const {
  const THashNode* word = Find(name, normalise);
  return word ? word->GetValue() : std::string();
}

THashNode* THashSo::FindScoped(std::string_view name, bool normalise) const {
  for (auto it = Scopes.rbegin(); it != Scopes.rend(); ++it)
    if (THashNode* word = (*it)->Find(name, normalise)) return word;
  return Find(name, normalise);
}

void THashSo::PushScope() { Scopes.push_back(std::make_unique<THash>()); }

void THashSo::PopScope() {
  if (!Scopes.empty()) Scopes.pop_back();
}

int THashSo::AddLocal(std::unique_ptr<THashNode> word) {
  if (Scopes.empty()) return Add(std::move(word));
  return Scopes.back()->Add(std::move(word));
}

}  // namespace sora
