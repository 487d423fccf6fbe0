// Reading scene and template files: bounded in size and nesting, parsed into JSON with
// errors that name the file, line and column.
#include "engine/data/json_reader.h"

#include <algorithm>
#include <vector>

#include "engine/base/asset_files.h"
#include "engine/data/scene_loader.h"

namespace lagoon {

namespace {

using Json = nlohmann::ordered_json;

// "FILE:LINE:COL" for the character at `offset` of `text`.
std::string PlaceIn(std::string_view text, size_t offset, const std::string& origin) {
  size_t line = 1;
  size_t column = 1;
  const size_t end = std::min(offset, text.size());
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return origin + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// Builds the document from the parser's events, refusing nesting beyond the limit before
// anything that deep exists: the rest of the loader walks the tree recursively.
class TreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  TreeBuilder(std::string_view text, const std::string& origin) : text_(text), origin_(origin) {}

  Json Take() { return std::move(root_); }

  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override { return Add(value); }
  bool number_float(number_float_t value, const string_t&) override { return Add(value); }
  bool string(string_t& value) override { return Add(std::move(value)); }
  bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  // Syntax errors and numbers beyond a double both get the file, line and column.
  bool parse_error(std::size_t position, const std::string& token, const Json::exception& error) override {
    if (error.id == 406) {  // number overflow: point at where the number starts
      const size_t start = position >= token.size() ? position - token.size() : 0;
      throw LoadFailure(PlaceIn(text_, start, origin_) + ": number out of range: " + token);
    }
    std::string what = error.what();
    if (auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
    throw LoadFailure(PlaceIn(text_, position > 0 ? position - 1 : 0, origin_) + ": not valid JSON: " + what);
  }

 private:
  // Puts a value into the open array or object (or makes it the root); returns where it went.
  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Add(Json value) {
    Place(std::move(value));
    return true;
  }
  bool Open(Json value) {
    if (open_.size() >= kMaxSceneNesting) {
      throw LoadFailure(origin_ + ": arrays and objects nest deeper than " + std::to_string(kMaxSceneNesting) +
                        " levels");
    }
    open_.push_back(Place(std::move(value)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  const std::string& origin_;
  Json root_;
  std::vector<Json*> open_;
  std::string key_;
};

}  // namespace

// Parses JSON text; errors name the line and column.
Json ParseJson(std::string_view text, const std::string& origin) {
  TreeBuilder builder(text, origin);
  Json::sax_parse(text, &builder);
  return builder.Take();
}

// Reads a whole scene or template file through the asset reader, refusing folders, devices and
// files over the limit without reading more than the limit.
Result<std::string> ReadSceneFile(const std::filesystem::path& file) {
  Result<std::vector<uint8_t>> bytes = Assets().Read(file, kMaxSceneFileBytes);
  if (!bytes) return Fail(bytes.Error());
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace lagoon
