#pragma once
// The JSON record serializer: a reflected record (or any type with a JsonCodec) to compact JSON text
// and back.
//
//     std::string text, error;
//     if (!engine::TryToJson(saveData, text, error)) { ... }
//     if (!engine::TryFromJson(text, saveData, error)) { ... }
//
// Writing runs the before-write hooks on the record itself (they may change it, e.g. flatten maps
// into lists), then writes members by name in declaration order, with no whitespace.
//
// Reading overwrites the record member by member: stored members replace the values, members
// missing from the text keep what the record holds (its constructor values for a fresh record),
// unknown members are ignored; after-read hooks run, nested records first. The read goes into a copy
// of the record that replaces it only when everything was read, so a failed read leaves the record
// as it was. A record that cannot be copied is read with TryFromJsonInPlace instead.
//
// Input is refused above kMaxJsonBytes or kMaxJsonDepth (engine/io/limits.h), and so is output, so
// that whatever is written reads back (floats are written in their shortest round-trip form and
// read back to the same value, the largest finite one included). Nothing throws:
// failures return false with the text in `error`.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/reflect/json_codec.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Parses text within the size and depth limits.
bool TryParseJson(std::string_view text, Json& out, std::string& error);

// Compact text of a built value; fails on text that is not valid UTF-8 and on a value past the
// reader's size or depth limit.
bool TryDumpJson(const OrderedJson& value, std::string& out, std::string& error);

template <class T>
bool TryToJson(T& record, std::string& out, std::string& error) {
    JsonWriteContext context;
    OrderedJson value;
    if (!JsonCodec<T>::Write(record, value, context)) {
        error = context.error;
        return false;
    }
    return TryDumpJson(value, out, error);
}

// Reads a parsed value into `record` in place: on a failure the members read before the failing one
// keep their new values. The failure is in context.error.
template <class T>
bool ReadJsonInPlace(const Json& value, T& record, JsonReadContext& context) {
    return JsonCodec<T>::Read(value, record, context);
}

// Reads a parsed value into a copy of `record` and commits the copy on success.
template <class T>
bool ReadJson(const Json& value, T& record, JsonReadContext& context) {
    static_assert(std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>,
                  "TryFromJson reads into a copy of the record; read a record that cannot be copied "
                  "with TryFromJsonInPlace");
    T copy = record;
    if (!JsonCodec<T>::Read(value, copy, context)) return false;
    record = std::move(copy);
    return true;
}

template <class T>
bool TryFromJson(const std::string& text, T& record, std::string& error) {
    Json value;
    if (!TryParseJson(text, value, error)) return false;
    JsonReadContext context;
    if (ReadJson(value, record, context)) return true;
    error = context.error;
    return false;
}

// As TryFromJson, without the copy: a parse failure leaves the record untouched, but a member of the
// wrong type fails after the members before it were read. Callers throw such a record away.
template <class T>
bool TryFromJsonInPlace(const std::string& text, T& record, std::string& error) {
    Json value;
    if (!TryParseJson(text, value, error)) return false;
    JsonReadContext context;
    if (ReadJsonInPlace(value, record, context)) return true;
    error = context.error;
    return false;
}

}  // namespace engine
