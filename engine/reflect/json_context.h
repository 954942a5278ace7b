#pragma once
// The JSON value types and the contexts that field codecs read and write through.
//
// Reading works on `Json` (keys sorted, so look-ups stay cheap on large input); writing builds an
// `OrderedJson`, whose members keep the order in which fields are declared.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Where a codec is inside the value being read or written, e.g. "m_levels[2].m_rating".
class JsonPath {
  public:
    void PushMember(std::string_view name);
    void PushIndex(std::size_t index);
    void PushKey(std::string_view key);  // a map key: m_map["key"]
    void Pop();
    std::string ToString() const;

  private:
    struct Segment {
        enum class Kind { Member, Index, Key } kind;
        std::string text;
        std::size_t index = 0;
    };
    std::vector<Segment> segments_;
};

// State shared by every codec of one read: the path, the first failure, and a slot for whatever the
// caller needs to resolve (object references, assets) while loading.
struct JsonReadContext {
    JsonPath path;
    std::string error;
    void* user = nullptr;

    // Records "path: message" unless a failure is already recorded; always returns false.
    bool Fail(std::string_view message);
};

// State shared by every codec of one write.
struct JsonWriteContext {
    JsonPath path;
    std::string error;
    void* user = nullptr;

    bool Fail(std::string_view message);
};

// A map key as a path segment, to tell it apart from a member name.
struct JsonKey {
    std::string_view key;
};

// Pushes one path segment for the lifetime of the scope.
class JsonPathScope {
  public:
    JsonPathScope(JsonPath& path, std::string_view member) : path_(path) { path_.PushMember(member); }
    JsonPathScope(JsonPath& path, std::size_t index) : path_(path) { path_.PushIndex(index); }
    JsonPathScope(JsonPath& path, JsonKey key) : path_(path) { path_.PushKey(key.key); }
    ~JsonPathScope() { path_.Pop(); }
    JsonPathScope(const JsonPathScope&) = delete;
    JsonPathScope& operator=(const JsonPathScope&) = delete;

  private:
    JsonPath& path_;
};

// Human-readable name of a JSON value's kind, for failure texts ("expected a string, found an array").
std::string_view JsonKindName(const Json& value);

}  // namespace engine
