// The save store tool (`lagoon prefs list|get|set|delete`).
#include "app/prefs_tool.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/base/decimal.h"
#include "engine/base/log.h"
#include "engine/prefs/prefs_store.h"

namespace lagoon {
namespace {

// Carries out one command on the save store. The words are checked in full first; then "list" and
// "get" read the entries straight from the file, while "set" and "delete" open a store through
// StoreSession, change it and save it. StoreSession passes the store's log lines on to the error
// stream after opening and after each save. Keys and listed strings go through the quoting
// helpers, so control characters in them do not reach the terminal raw.
constexpr const char* kPrefsUsage =
    "usage: lagoon prefs [--data-dir DIR] COMMAND\n"
    "commands:\n"
    "  list                                  print every key as: KEY TYPE VALUE\n"
    "  get KEY                               print the value stored under KEY\n"
    "  set KEY VALUE --int|--float|--string  store VALUE under KEY and save\n"
    "  delete KEY                            remove KEY and save\n";

// Returns the bad-usage exit code, so a caller can report and leave in one statement.
int Usage(std::ostream& err, std::string_view problem) {
  err << "prefs: " << problem << "\n" << kPrefsUsage;
  return 2;
}

// Length of the valid UTF-8 sequence at `at`, or 0 when the byte there does not start one.
size_t Utf8Length(std::string_view text, size_t at) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
  // tests below.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  uint32_t code = 0;
  // The bytes 0xc0 and 0xc1 could only begin overlong two-byte forms, so they are left out here.
  // That is why the overlong test further down has no case for length 2.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    // ASCII bytes end up here as well; JsonQuoted deals with those before it asks for a length.
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read. The
  // subtraction needs `at` to lie inside the text.
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0u) != 0x80u) return 0;
    // Each continuation byte adds six bits. For e2 82 ac the code goes from 0x2 to 0x82 to 0x20ac.
    code = (code << 6) | (byte(at + i) & 0x3fu);
  }
  // Overlong means that a shorter sequence could hold the same code: e0 80 80 decodes to 0, below
  // the three-byte minimum of 0x800.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  // The upper limit is still needed with a lead byte of 0xf4: f4 90 80 80 decodes to 0x110000.
  if (overlong || surrogate || code > 0x10ffff) return 0;
  return length;
}

void AppendEscape(std::string& out, unsigned value) {
  // Room for the backslash, the "u", four digits and the terminator, seven bytes in all. Values
  // must stay at or below 0xffff.
  char buffer[8];
  std::snprintf(buffer, sizeof(buffer), "\\u%04x", value);
  out += buffer;
}

// JSON string text, safe on any terminal. Bytes that are not UTF-8 become \udcXX, the usual
// lossless stand-in for a raw byte, so no two stored strings print the same.
std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  // The loop has no step of its own because one round may use up one byte or a whole sequence.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      AppendEscape(out, c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const size_t length = Utf8Length(text, i); length == 0) {
      AppendEscape(out, 0xdc00u | c);
    } else if (length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
      AppendEscape(out, static_cast<unsigned char>(text[i + 1]));  // C1 controls
      i += 2;
      continue;
    } else {
      // Other valid sequences are copied unchanged, so accented letters and Japanese text stay
      // readable.
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
  }
  out += '"';
  return out;
}

// Plain keys print as they are; anything with spaces, quotes or odd bytes is quoted, so each
// line of `list` still splits into three fields.
std::string KeyText(std::string_view key) {
  // An empty key is quoted too, as it would otherwise leave its field in the line blank.
  bool plain = !key.empty();
  for (const char ch : key) {
    const auto c = static_cast<unsigned char>(ch);
    // Non-ASCII bytes count as odd even in valid UTF-8. A quote or backslash also forces quoting,
    // so a plain key cannot be mistaken for a quoted one.
    plain = plain && c > 0x20 && c < 0x7f && c != '"' && c != '\\';
  }
  return plain ? std::string(key) : JsonQuoted(key);
}

const char* TypeName(PrefsType type) {
  switch (type) {
    case PrefsType::Int: return "int";
    case PrefsType::Float: return "float";
    case PrefsType::String: return "string";
  }
  // Reached only by a value outside the three named types.
  return "?";
}

bool ParseInt(std::string_view text, int32_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A number too large for 32 bits, such as 2147483648, comes back as an error code; trailing
  // characters show as an end pointer short of the end.
  return !text.empty() && ec == std::errc() && ptr == end;
}

bool ParseFloat(std::string_view text, float& value) { return ParseDecimal(text, value); }

// The store's own log lines (a file moved aside, a failed save) are the user's diagnostics.
class StoreSession {
 public:
  StoreSession(const std::filesystem::path& file, std::ostream& err)
      : err_(err), store_(PrefsStore::Open(file, log_)) {
    // Shows what opening the store logged before the caller uses the store.
    Flush();
  }

  PrefsStore& store() { return *store_; }

  void Flush() {
    // Counted over every line ever written: the log keeps only its newest lines.
    const auto& lines = log_.Lines();
    const uint64_t first_kept = lines.Dropped();
    // Lines dropped before they were shown cannot be printed any more, so the count jumps to the
    // oldest one kept. With 5 shown, 8 dropped and 20 in total, it continues at 8 and prints
    // indexes 0 to 11.
    if (shown_ < first_kept) shown_ = first_kept;
    for (; shown_ < lines.Total(); ++shown_) err_ << lines[static_cast<size_t>(shown_ - first_kept)] << "\n";
  }

  bool Save() {
    const Status saved = store_->Save();
    // Flushed before the result is tested, so the store's own lines come ahead of the general
    // message below.
    Flush();
    if (!saved) err_ << "prefs: could not save " << store_->File().string() << "\n";
    return saved.Ok();
  }

 private:
  std::ostream& err_;
  // Must stay declared above the store: members are built in this order, and opening the store
  // needs a finished log.
  Log log_;
  std::unique_ptr<PrefsStore> store_;
  // Counts lines from the very first one logged, dropped ones included, so it is not an index into
  // the kept lines.
  uint64_t shown_ = 0;
};

// The pointer leads into the caller's vector and holds only while that vector lives unchanged.
// Null means no entry has the key.
const PrefsEntry* FindEntry(const std::vector<PrefsEntry>& entries, std::string_view key) {
  for (const PrefsEntry& entry : entries) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

// A command line read and checked: the store's folder, the command and what follows it,
// and for set the value in its type.
struct PrefsCommand {
  std::filesystem::path data_dir;
  std::string name;
  std::vector<std::string> rest;
  PrefsType set_type = PrefsType::String;
  int32_t int_value = 0;
  float float_value = 0.0f;
};

// Set's type flag and its value in that type; 0, or the tool's exit code after the message.
int ParseSetValue(PrefsCommand& command, std::ostream& err) {
  const std::vector<std::string>& rest = command.rest;
  const std::string& flag = rest[2];
  if (flag == "--int") {
    command.set_type = PrefsType::Int;
  } else if (flag == "--float") {
    command.set_type = PrefsType::Float;
  } else if (flag == "--string") {
    command.set_type = PrefsType::String;
  } else {
    return Usage(err, "set needs --int, --float or --string, not " + JsonQuoted(flag));
  }
  const std::string& text = rest[1];
  if (command.set_type == PrefsType::Int && !ParseInt(text, command.int_value)) {
    err << "prefs: " << JsonQuoted(text) << " is not a whole number in the int range, for key "
        << KeyText(rest[0]) << "\n";
    return 1;
  }
  if (command.set_type == PrefsType::Float && !ParseFloat(text, command.float_value)) {
    err << "prefs: " << JsonQuoted(text) << " is not a finite float, for key " << KeyText(rest[0]) << "\n";
    return 1;
  }
  return 0;
}

// Everything is checked before the store is touched, so bad usage never creates a file.
// 0, or the tool's exit code after the message.
int ParseCommand(const std::vector<std::string>& args, PrefsCommand& command, std::ostream& err) {
  size_t at = 0;
  if (at < args.size() && args[at] == "--data-dir") {
    if (at + 1 >= args.size() || args[at + 1].empty()) return Usage(err, "--data-dir needs a folder");
    command.data_dir = args[at + 1];
    at += 2;
  }
  if (at >= args.size()) return Usage(err, "no command given");
  command.name = args[at];
  command.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end());

  size_t wanted = 0;
  if (command.name == "list") {
    wanted = 0;
  } else if (command.name == "get" || command.name == "delete") {
    wanted = 1;
  } else if (command.name == "set") {
    wanted = 3;
  } else {
    return Usage(err, "unknown command " + JsonQuoted(command.name));
  }
  if (command.rest.size() != wanted) return Usage(err, "wrong number of arguments for " + command.name);
  return command.name == "set" ? ParseSetValue(command, err) : 0;
}

// list and get. Reading never writes: a missing or unreadable store is reported, not created
// or moved.
int RunRead(const PrefsCommand& command, const std::filesystem::path& file, std::ostream& out,
            std::ostream& err) {
  const Result<std::vector<PrefsEntry>> entries = PrefsStore::Read(file);
  if (!entries) {
    err << "prefs: cannot read " << entries.Error() << "\n";
    return 1;
  }
  if (command.name == "list") {
    for (const PrefsEntry& entry : *entries) {
      const std::string value = entry.type == PrefsType::String ? JsonQuoted(entry.text) : entry.text;
      out << KeyText(entry.key) << " " << TypeName(entry.type) << " " << value << "\n";
    }
    return 0;
  }
  const PrefsEntry* entry = FindEntry(*entries, command.rest[0]);
  if (entry == nullptr) {
    err << "prefs: no key " << KeyText(command.rest[0]) << " in " << file.string() << "\n";
    return 1;
  }
  out << entry->text << "\n";
  return 0;
}

// set and delete, each saved at once.
int RunWrite(const PrefsCommand& command, const std::filesystem::path& file, std::ostream& err) {
  StoreSession session(file, err);
  PrefsStore& store = session.store();
  if (store.InMemoryOnly()) {
    err << "prefs: cannot use " << file.string() << "\n";
    return 1;
  }
  const std::string& key = command.rest[0];
  if (command.name == "delete") {
    if (!store.HasKey(key)) {
      err << "prefs: no key " << KeyText(key) << " in " << file.string() << "\n";
      return 1;
    }
    store.DeleteKey(key);
    return session.Save() ? 0 : 1;
  }
  switch (command.set_type) {
    case PrefsType::Int: store.SetInt(key, command.int_value); break;
    case PrefsType::Float: store.SetFloat(key, command.float_value); break;
    case PrefsType::String: store.SetString(key, command.rest[1]); break;
  }
  return session.Save() ? 0 : 1;
}

}  // namespace

int RunPrefsTool(const std::vector<std::string>& args, const std::filesystem::path& default_data_dir,
                 std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << kPrefsUsage;
    return 0;
  }
  PrefsCommand command;
  command.data_dir = default_data_dir;
  if (const int code = ParseCommand(args, command, err); code != 0) return code;
  const std::filesystem::path file = command.data_dir / kPrefsFileName;
  if (command.name == "list" || command.name == "get") return RunRead(command, file, out, err);
  return RunWrite(command, file, err);
}

}  // namespace lagoon
