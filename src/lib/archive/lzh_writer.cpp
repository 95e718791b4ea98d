// The LZH writer: an -lh5- compressor (LZSS over an 8 KB window, one Huffman code set per block) and level-2 headers.
#include "lib/archive/lzh_writer.hpp"

#include <algorithm>
#include <array>
#include <queue>
#include <vector>

#include "lib/files/file_system.hpp"

namespace sora {

namespace {

// The window is 2^13 = 8192 bytes, so a distance minus one needs at most 13 bits; this fixes
// kPositionCodes at 14, one per bit length from 0 through 13.
constexpr int kDictionaryBits = 13;
constexpr std::size_t kWindow = std::size_t{1} << kDictionaryBits;
constexpr std::size_t kMaxMatch = 256;
constexpr std::size_t kMinMatch = 3;
// There are 256 literal bytes plus the match lengths 3 through 256, which map to symbols 256
// through 509.
constexpr int kLiteralLengthCodes = 256 + kMaxMatch - kMinMatch + 1;  // 510
constexpr int kPositionCodes = kDictionaryBits + 1;                    // 14
// Symbols 0, 1 and 2 stand for zero runs, and 3 through 18 stand for code lengths 1 through 16
// (length + 2).
constexpr int kLengthCodes = 19;                                        // codes of the code lengths
// These are the widths of the count fields: 9 bits hold up to 510 literal/length symbols, 5 bits
// up to 19 length codes, and 4 bits up to 14 positions.
constexpr int kLiteralLengthBits = 9;
constexpr int kLengthCodeBits = 5;
constexpr int kPositionBits = 4;
constexpr int kMaxCodeLength = 16;
// A block's token count is written in 16 bits, so a block holds at most 65535 tokens.
constexpr std::size_t kBlockCodes = 65535;
// This is how many earlier positions of one hash chain are compared before the search keeps the
// best match found so far.
constexpr int kChainLimit = 48;

// Bits are written most significant first, as the decoder reads them.
class BitWriter {
 public:
  // Appends the low count bits of value, highest first; e.g. Put(3, 5) appends 1, 0, 1. A count of
  // zero writes nothing, which lets a symbol whose code length is 0 be emitted at no cost.
  void Put(int count, unsigned value) {
    for (int i = count - 1; i >= 0; --i) {
      current_ = static_cast<unsigned char>((current_ << 1) | ((value >> i) & 1U));
      if (++filled_ == 8) {
        out_.push_back(static_cast<char>(current_));
        current_ = 0;
        filled_ = 0;
      }
    }
  }
  // Pads the last partial byte with zero bits on the right and hands over the buffer, leaving the
  // writer empty.
  std::string Finish() {
    if (filled_ > 0) out_.push_back(static_cast<char>(current_ << (8 - filled_)));
    filled_ = 0;
    return std::move(out_);
  }

 private:
  std::string out_;
  unsigned char current_ = 0;
  int filled_ = 0;
};

// One code of the stream: a literal byte (< 256) or a match (256 + length -
// 3) with its distance - 1.
struct Token {
  std::uint16_t symbol;
  std::uint16_t distance;
};

// Greedy parse: at each position the longest match in the window (at least 3 bytes) is taken, else
// one literal. head maps a three-byte hash to the latest position with it. previous, indexed by
// position modulo the window, links each position to the earlier one with the same hash, so a
// chain is walked newest first.
std::vector<Token> FindMatches(std::string_view data) {
  std::vector<Token> tokens;
  tokens.reserve(data.size() / 2 + 1);
  constexpr std::size_t kHashSize = std::size_t{1} << 15;
  std::vector<std::int64_t> head(kHashSize, -1);
  std::vector<std::int64_t> previous(kWindow, -1);
  auto hash_at = [&](std::size_t i) {
    return ((static_cast<unsigned char>(data[i]) << 10) ^ (static_cast<unsigned char>(data[i + 1]) << 5) ^
            static_cast<unsigned char>(data[i + 2])) & (kHashSize - 1);
  };
  auto insert = [&](std::size_t i) {
    // The last two positions have no three bytes to hash and are never inserted.
    if (i + kMinMatch > data.size()) return;
    const std::size_t h = hash_at(i);
    // A slot is overwritten only by a position kWindow later. While a candidate lies within the
    // window, that later position is not yet inserted, so the link read from the slot is still the
    // candidate's own.
    previous[i & (kWindow - 1)] = head[h];
    head[h] = static_cast<std::int64_t>(i);
  };
  std::size_t i = 0;
  while (i < data.size()) {
    std::size_t best_length = 0;
    std::size_t best_distance = 0;
    if (i + kMinMatch <= data.size()) {
      // A match stops at 256 bytes or at the end of the data. It may run on past i into the bytes
      // being matched.
      const std::size_t limit = std::min(kMaxMatch, data.size() - i);
      std::int64_t candidate = head[hash_at(i)];
      for (int chain = 0; candidate >= 0 && chain < kChainLimit; ++chain) {
        const std::size_t distance = i - static_cast<std::size_t>(candidate);
        // Distances of 8192 or more cannot be encoded, and older chain entries lie farther still,
        // so the walk ends here.
        if (distance >= kWindow) break;
        const char* a = data.data() + candidate;
        const char* b = data.data() + i;
        std::size_t length = 0;
        while (length < limit && a[length] == b[length]) ++length;
        if (length > best_length) {
          best_length = length;
          best_distance = distance;
          // A match of the full limit cannot be beaten.
          if (length == limit) break;
        }
        candidate = previous[static_cast<std::size_t>(candidate) & (kWindow - 1)];
      }
    }
    if (best_length >= kMinMatch) {
      // For example, a 5-byte match at distance 100 becomes symbol 258 with distance 99.
      tokens.push_back({static_cast<std::uint16_t>(256 + best_length - kMinMatch),
                        static_cast<std::uint16_t>(best_distance - 1)});
      // Every covered position is hashed so that later matches can start inside this one.
      for (std::size_t k = 0; k < best_length; ++k) insert(i + k);
      i += best_length;
    } else {
      tokens.push_back({static_cast<unsigned char>(data[i]), 0});
      insert(i);
      ++i;
    }
  }
  return tokens;
}

// Huffman code lengths of at most kMaxCodeLength bits.  When the tree grows
// deeper the counts are halved (keeping every used symbol) and the tree is
// built again; a real Huffman tree is always a complete code, which the
// decoder insists on.
std::vector<int> CodeLengths(std::vector<std::uint64_t> counts) {
  const std::size_t n = counts.size();
  for (;;) {
    // Leaves are 0..n-1 and merged nodes are numbered from n. At most n-1 merges occur, so 2n
    // slots suffice.
    std::vector<int> parent(2 * n, -1);
    using Node = std::pair<std::uint64_t, int>;
    // This is a min-heap on count; equal counts pop the smaller index first.
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    for (std::size_t s = 0; s < n; ++s)
      if (counts[s] > 0) queue.push({counts[s], static_cast<int>(s)});
    int next = static_cast<int>(n);
    // With one used symbol nothing is merged and its depth is 0, which is why callers treat a
    // single symbol separately.
    while (queue.size() > 1) {
      const Node a = queue.top();
      queue.pop();
      const Node b = queue.top();
      queue.pop();
      parent[static_cast<std::size_t>(a.second)] = next;
      parent[static_cast<std::size_t>(b.second)] = next;
      queue.push({a.first + b.first, next++});
    }
    std::vector<int> lengths(n, 0);
    int deepest = 0;
    for (std::size_t s = 0; s < n; ++s) {
      if (counts[s] == 0) continue;
      int depth = 0;
      for (int node = static_cast<int>(s); parent[static_cast<std::size_t>(node)] >= 0;
           node = parent[static_cast<std::size_t>(node)])
        ++depth;
      lengths[s] = depth;
      deepest = std::max(deepest, depth);
    }
    if (deepest <= kMaxCodeLength) return lengths;
    // (count + 1) / 2 keeps every nonzero count at least 1, e.g. 1 stays 1 and 5 becomes 3. No
    // symbol is dropped, while the spread of the counts, and so the depth, shrinks.
    for (auto& count : counts)
      if (count > 0) count = (count + 1) / 2;
  }
}

// Canonical codes: shorter codes first, equal lengths in symbol order.
std::vector<unsigned> CanonicalCodes(const std::vector<int>& lengths) {
  // count[len] holds how many symbols have each length. count[0] is cleared so that unused symbols
  // do not shift the codes. For example, lengths {1, 2, 2} give next[1] = 0 and next[2] = (0 + 1)
  // << 1 = 2, so the codes are 0, 10 and 11.
  std::array<unsigned, kMaxCodeLength + 2> count{};
  for (int length : lengths) ++count[static_cast<std::size_t>(length)];
  count[0] = 0;
  std::array<unsigned, kMaxCodeLength + 2> next{};
  unsigned code = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    code = (code + count[static_cast<std::size_t>(length - 1)]) << 1;
    next[static_cast<std::size_t>(length)] = code;
  }
  std::vector<unsigned> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s] > 0) codes[s] = next[static_cast<std::size_t>(lengths[s])]++;
  return codes;
}

// Counts the symbols with a nonzero count and leaves the last such index in *only, which is the
// single one when the result is 1. *only is left untouched when no symbol is used.
int UsedSymbols(const std::vector<std::uint64_t>& counts, int* only) {
  int used = 0;
  for (std::size_t s = 0; s < counts.size(); ++s)
    if (counts[s] > 0) {
      ++used;
      *only = static_cast<int>(s);
    }
  return used;
}

// Gives the number of significant bits of distance - 1: 0 for 0, 1 for 1, 3 for 5 (101), and at
// most 13 for 8191.
int PositionSymbol(unsigned distance) {
  int bits = 0;
  while (distance > 0) {
    ++bits;
    distance >>= 1;
  }
  return bits;
}

// A table of code lengths (the length codes or the positions): the count,
// then each length in 3 bits with longer ones continued in unary; after
// the third entry of the length codes, 2 bits skip up to three zeros.
void WriteLengthTable(BitWriter& out, const std::vector<int>& lengths, int count_bits, int special) {
  // Trailing zero lengths are not written; the count tells the decoder where the table ends.
  int n = static_cast<int>(lengths.size());
  while (n > 0 && lengths[static_cast<std::size_t>(n - 1)] == 0) --n;
  out.Put(count_bits, static_cast<unsigned>(n));
  int i = 0;
  while (i < n) {
    const int length = lengths[static_cast<std::size_t>(i++)];
    // Lengths 0..6 take 3 bits. Longer ones write 111, then one more 1 for each step past 7, then
    // a closing 0; e.g. 7 is 1110 and 8 is 11110.
    if (length <= 6)
      out.Put(3, static_cast<unsigned>(length));
    else
      out.Put(length - 3, (1U << (length - 3)) - 2);
    // Only the length-code table passes 3; positions pass -1, which never matches. After the third
    // entry, the zeros at indexes 3..5 (stopping at n) are skipped, and their number is written in
    // 2 bits.
    if (i == special) {
      while (i < 6 && i < n && lengths[static_cast<std::size_t>(i)] == 0) ++i;
      out.Put(2, static_cast<unsigned>(i - 3));
    }
  }
}

// The literal/length code lengths, written with the length codes: 0 is one
// zero, 1 + 4 bits 3..18 zeros, 2 + 9 bits 20 or more, n + 2 a length n.
template <class Emit>
void ForEachLengthCode(const std::vector<int>& lengths, Emit emit) {
  int n = static_cast<int>(lengths.size());
  while (n > 0 && lengths[static_cast<std::size_t>(n - 1)] == 0) --n;
  int i = 0;
  while (i < n) {
    const int length = lengths[static_cast<std::size_t>(i++)];
    if (length != 0) {
      emit(length + 2, 0, 0);
      continue;
    }
    int run = 1;
    while (i < n && lengths[static_cast<std::size_t>(i)] == 0) {
      ++i;
      ++run;
    }
    // One or two zeros are written singly.
    if (run <= 2) {
      for (int k = 0; k < run; ++k) emit(0, 0, 0);
    } else if (run <= 18) {
      emit(1, 4, static_cast<unsigned>(run - 3));
    } else if (run == 19) {
      emit(0, 0, 0);
      emit(1, 4, 15);
    } else {
      // 9 bits cover runs from 20 up to 531, more than the 510 symbols.
      emit(2, kLiteralLengthBits, static_cast<unsigned>(run - 20));
    }
  }
}

// The tokens are counted first because both code tables are built from this block's own counts.
// The output order is the token count, the literal/length code (sent through the code-length
// code), the position code, then the tokens.
void WriteBlock(BitWriter& out, const Token* tokens, std::size_t count) {
  std::vector<std::uint64_t> symbol_counts(kLiteralLengthCodes, 0);
  std::vector<std::uint64_t> position_counts(kPositionCodes, 0);
  for (std::size_t k = 0; k < count; ++k) {
    ++symbol_counts[tokens[k].symbol];
    if (tokens[k].symbol >= 256) ++position_counts[static_cast<std::size_t>(PositionSymbol(tokens[k].distance))];
  }
  out.Put(16, static_cast<unsigned>(count));

  int only_symbol = 0;
  std::vector<int> symbol_lengths(kLiteralLengthCodes, 0);
  // With one used symbol no tree is built. The table goes out as count 0 plus the single value,
  // and symbol_lengths stays all zero, so each token's symbol then costs zero bits.
  if (UsedSymbols(symbol_counts, &only_symbol) == 1) {
    out.Put(kLengthCodeBits, 0);
    out.Put(kLengthCodeBits, 0);
    out.Put(kLiteralLengthBits, 0);
    out.Put(kLiteralLengthBits, static_cast<unsigned>(only_symbol));
  } else {
    symbol_lengths = CodeLengths(symbol_counts);
    std::vector<std::uint64_t> length_counts(kLengthCodes, 0);
    // This is a dry run of the same encoding that only counts which code-length symbols occur, so
    // that their own code exists before anything is written.
    ForEachLengthCode(symbol_lengths, [&](int code, int, unsigned) { ++length_counts[static_cast<std::size_t>(code)]; });
    int only_length = 0;
    std::vector<int> length_lengths(kLengthCodes, 0);
    std::vector<unsigned> length_codes(kLengthCodes, 0);
    if (UsedSymbols(length_counts, &only_length) == 1) {
      out.Put(kLengthCodeBits, 0);
      out.Put(kLengthCodeBits, static_cast<unsigned>(only_length));
    } else {
      length_lengths = CodeLengths(length_counts);
      length_codes = CanonicalCodes(length_lengths);
      WriteLengthTable(out, length_lengths, kLengthCodeBits, 3);
    }
    // The decoder reads this count and then exactly that many lengths, zero runs included.
    int n = kLiteralLengthCodes;
    while (n > 0 && symbol_lengths[static_cast<std::size_t>(n - 1)] == 0) --n;
    out.Put(kLiteralLengthBits, static_cast<unsigned>(n));
    ForEachLengthCode(symbol_lengths, [&](int code, int extra_bits, unsigned extra) {
      const auto c = static_cast<std::size_t>(code);
      // When only one length code is used, length_lengths is all zero and only the extra bits
      // appear.
      out.Put(length_lengths[c], length_codes[c]);
      if (extra_bits > 0) out.Put(extra_bits, extra);
    });
  }
  const std::vector<unsigned> symbol_codes = CanonicalCodes(symbol_lengths);

  int only_position = 0;
  std::vector<int> position_lengths(kPositionCodes, 0);
  // A block of literals only uses no positions and is sent like a single one, with position symbol
  // 0.
  if (UsedSymbols(position_counts, &only_position) <= 1) {
    out.Put(kPositionBits, 0);
    out.Put(kPositionBits, static_cast<unsigned>(only_position));
  } else {
    position_lengths = CodeLengths(position_counts);
    WriteLengthTable(out, position_lengths, kPositionBits, -1);
  }
  const std::vector<unsigned> position_codes = CanonicalCodes(position_lengths);

  for (std::size_t k = 0; k < count; ++k) {
    const Token& token = tokens[k];
    out.Put(symbol_lengths[token.symbol], symbol_codes[token.symbol]);
    if (token.symbol < 256) continue;
    const int p = PositionSymbol(token.distance);
    out.Put(position_lengths[static_cast<std::size_t>(p)], position_codes[static_cast<std::size_t>(p)]);
    // The top bit of distance - 1 is implied by p, so only the p - 1 bits below it follow; e.g. 5
    // (101) gives p = 3 and extra bits 01.
    if (p > 1) out.Put(p - 1, token.distance & ((1U << (p - 1)) - 1));
  }
}

// Appends the low bytes of value, least significant first; higher bytes are dropped.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A level-2 extended header: its type, its data, and room for the size of
// the next one (filled in by the caller).
void PutExtension(std::string& header, unsigned char type, std::string_view data) {
  // The size counts this two-byte field, the type byte and the data. The field sits where the
  // preceding part's next-size field belongs.
  PutLe(header, 3 + data.size(), 2);
  header.push_back(static_cast<char>(type));
  header.append(data);
}

}  // namespace

std::string CompressLh5(std::string_view bytes) {
  // The whole input is tokenized first, then cut into blocks of at most 65535 tokens. Empty input
  // gives no tokens and an empty stream.
  const std::vector<Token> tokens = FindMatches(bytes);
  BitWriter out;
  for (std::size_t start = 0; start < tokens.size(); start += kBlockCodes)
    WriteBlock(out, tokens.data() + start, std::min(kBlockCodes, tokens.size() - start));
  return out.Finish();
}

std::uint16_t LzhCrc16(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      unsigned value = i;
      // This builds the reflected table (bits shifted out lowest first). The function-local static
      // makes it run once, on the first call.
      for (int k = 0; k < 8; ++k) value = (value & 1) ? (value >> 1) ^ 0xA001U : value >> 1;
      t[i] = static_cast<std::uint16_t>(value);
    }
    return t;
  }();
  unsigned crc = 0;
  // The CRC starts at 0, so empty input gives 0.
  for (const char c : bytes) crc = (crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(c)) & 0xFF];
  return static_cast<std::uint16_t>(crc);
}

bool LzhWriter::AddFolder(std::string_view sjis_name, std::time_t mtime, unsigned mode) {
  return AddMember(sjis_name, true, {}, mtime, mode);
}

bool LzhWriter::AddFile(std::string_view sjis_name, std::string_view bytes, std::time_t mtime, unsigned mode) {
  return AddMember(sjis_name, false, bytes, mtime, mode);
}

bool LzhWriter::AddMember(std::string_view sjis_name, bool folder, std::string_view bytes, std::time_t mtime,
                          unsigned mode) {
  // The folder part goes into its own extension with 0xFF between names;
  // "/" never occurs inside a Shift-JIS character, so splitting at it is safe.
  std::string folder_part;
  std::string file_part(sjis_name);
  // A folder's whole name goes into the folder extension with a trailing "/", and no file-name
  // extension is written; e.g. "a/b" gives "a/b/".
  if (folder) {
    folder_part = file_part + "/";
    file_part.clear();
  } else if (const std::size_t slash = file_part.rfind('/'); slash != std::string::npos) {
    folder_part = file_part.substr(0, slash + 1);
    file_part.erase(0, slash + 1);
  }
  std::replace(folder_part.begin(), folder_part.end(), '/', '\xFF');

  std::string data;
  std::string_view method = folder ? "-lhd-" : "-lh5-";
  if (!folder) {
    data = CompressLh5(bytes);
    // Empty input compresses to an empty string, which is not smaller than the original, so empty
    // files are stored as -lh0-.
    if (data.size() >= bytes.size()) {
      method = "-lh0-";  // stored: compression would not make it smaller
      data.assign(bytes);
    }
  }
  std::string header;
  PutLe(header, 0, 2);  // the whole header's size, filled in below
  header.append(method);
  PutLe(header, data.size(), 4);
  PutLe(header, folder ? 0 : bytes.size(), 4);
  // Only the low 32 bits of the time are kept.
  PutLe(header, static_cast<std::uint64_t>(mtime) & 0xFFFFFFFFU, 4);
  // Level-2 headers always carry 0x20 here; readers recognise the format by it.
  header.push_back('\x20');
  header.push_back('\x02');
  // This is the CRC of the uncompressed bytes, or 0 for a folder.
  PutLe(header, folder ? 0 : LzhCrc16(bytes), 2);
  header.push_back('M');
  std::string mode_bytes;
  // The file-type bits (040000 for a folder, 0100000 for a file) are joined with mode's permission
  // bits, masked to 07777.
  PutLe(mode_bytes, (folder ? 0040000U : 0100000U) | (mode & 07777U), 2);
  // The header's own CRC comes first; it is computed over the whole
  // header with its field still zero.
  const std::size_t crc_at = header.size() + 3;
  PutExtension(header, 0x00, std::string_view("\0\0", 2));
  if (!file_part.empty()) PutExtension(header, 0x01, file_part);
  if (!folder_part.empty()) PutExtension(header, 0x02, folder_part);
  PutExtension(header, 0x50, mode_bytes);
  // This is the last next-size field; zero ends the list of extensions.
  PutLe(header, 0, 2);  // no further extension
  // An oversized header returns false before anything is written, since the size field has only
  // two bytes.
  if (header.size() > 0xFFFF) return false;
  header[0] = static_cast<char>(header.size() & 0xFF);
  header[1] = static_cast<char>(header.size() >> 8);
  // The CRC covers the whole header after the size is filled in, while the CRC field still holds
  // zeros.
  const std::uint16_t header_crc = LzhCrc16(header);
  header[crc_at] = static_cast<char>(header_crc & 0xFF);
  header[crc_at + 1] = static_cast<char>(header_crc >> 8);
  // The data is written only if the header was written.
  return WriteAll(fd_, header) && WriteAll(fd_, data);
}

// A zero byte where the next header's size would begin ends the archive, so this goes after the
// last member.
bool LzhWriter::Finish() { return WriteAll(fd_, std::string_view("\0", 1)); }

}  // namespace sora
