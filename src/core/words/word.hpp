// THashNode: one word of the word table (command, label, variable, part, DLL function, dictionary).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/words/csv_table.hpp"

namespace sora {

class THash;

enum WordKind : std::uint8_t {
  kCommandWord = 0,
  kUnusedCallableWord = 1,  // never made; callable wherever kinds are tested
  kLabelWord = 2,
  kVariableWord = 3,
  kPartWord = 4,
  kDllWord = 5,
  kDictionaryWord = 6,
};

constexpr bool IsCallableKind(std::uint8_t kind) {
  return kind == kCommandWord || kind == kUnusedCallableWord || kind == kLabelWord || kind == kDllWord;
}

// What a word refers to besides its value: a label's entry position in its
// prepared text, a dictionary (shared between a word and its copies), or the
// entry address of a DLL function.
struct WordRef {
  const char* position = nullptr;
  std::shared_ptr<THash> dictionary;
  void* entry = nullptr;
};

class THashNode {
 public:
  THashNode(std::string name, std::string value, std::string argTemplate, std::string typeTag,
            std::uint8_t kind, std::int32_t number, WordRef ref, bool reserved);
  // A variable word: kind 3, no template, no type tag.
  THashNode(std::string name, std::string value, std::int32_t level, bool reserved);
  ~THashNode();

  THashNode(const THashNode&) = delete;
  THashNode& operator=(const THashNode&) = delete;

  // The value as text: the serialised table view when one exists.
  std::string GetValue() const;
  // The stored text, without looking at the table view.
  const std::string& Value() const;
  // The stored text, shared rather than copied: it stays as it is while the
  // word goes on to change.
  std::shared_ptr<const std::string> SharedValue() const;
  // Stores a new value and drops the table view.
  void SetValue(std::string text);
  // The same with a copy of text, written over the old text where the word
  // has it to itself.
  void CopyValue(std::string_view text);
  // Appends to the value in place (the table view, if any, is written out
  // first).  Linear over many appends unless another word shares the text.
  void AppendValue(std::string_view text);
  // Takes the other word's value without copying it: both words share one
  // text until either of them changes.
  void ShareValue(const THashNode& other);
  // Copies everything but the name from another word (単語コピー, and そ
  // standing for the part used last).
  void CopyAttributes(const THashNode& other);
  // Guesses the type tag from the value (used for values read from INI files).
  void GuessTypeTag();

  // Stores a whole number below 10^15 in magnitude (what NumberToText writes
  // as plain digits and StrToValue reads back exactly).  Its text is written
  // only when something reads the value as text, so arithmetic that keeps a
  // counter or a sum in a variable does not write and read digits each step.
  void SetWholeNumber(std::int64_t number);
  // The whole number the value stands for, when its text is the plain digits
  // of one (as SetWholeNumber leaves it, or "17", "-5", "0"); the number
  // read from such a text is kept until the value changes.  False for a
  // table view and for any other text.
  bool WholeNumber(long double& number) const;
  // The same number as a 64-bit integer.
  bool WholeInteger(std::int64_t& number) const;

  // The table view of the value (rows and cells of its CSV text), built from
  // Value on first use and kept until the value is replaced, so indexed reads
  // do not parse the text again.
  TCsvDb& TableView();
  // Replaces the table view with a table computed elsewhere; the word's
  // value then reads as that table.
  void SetTable(TCsvDb table);

  // Row r as one CSV line, and the cell in column c of row r; empty text
  // outside the table.
  std::string ReadRow(int row);
  std::string ReadCell(int column, int row);
  // Replace row r (the text is read as one CSV row) or one cell.  The table
  // grows with empty rows and cells as needed; a negative index throws
  // std::out_of_range.
  void WriteRow(int row, std::string_view text);
  void WriteCell(int column, int row, std::string_view text);

  std::string Name;
  std::string Template;
  std::string TypeTag;
  std::uint8_t Kind;
  std::int32_t Number;
  WordRef Ref;
  std::unique_ptr<TCsvDb> Table;
  bool Reserved;

 private:
  // What number_ says of the value: nothing, the value itself (its text not
  // written yet), or the number its text's digits stand for.
  enum class NumberState : std::uint8_t { None, TextPending, Known };

  // The text for the words that share it; null for an empty value.  A shared
  // text is never changed: a word that changes it takes its own copy first.
  // Written on first read while the number stands for the value.
  mutable std::shared_ptr<std::string> value_;
  // Whole numbers below 10^15 only, so an integer holds them exactly.
  mutable std::int64_t number_ = 0;
  mutable NumberState number_state_ = NumberState::None;
  // The text, ready to be changed by this word alone.
  std::string& OwnValue();
  // Writes the pending number's digits into value_.
  void WritePendingText() const;
};

}  // namespace sora
