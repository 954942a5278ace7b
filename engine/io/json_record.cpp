#include "engine/io/json_record.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/io/limits.h"

namespace engine {

namespace {

// nlohmann's own DOM builder, told to stop (by returning false) at the first container past the
// depth limit, so the limit is counted in the same pass that builds the value. (The public parser
// callback would do the same, at a third more parse time.)
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

  public:
    explicit DepthLimitedBuilder(Json& out) : Base(out, true) {}

    bool start_object(std::size_t elements) { return Open() && Base::start_object(elements); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t elements) { return Open() && Base::start_array(elements); }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }

    bool tooDeep = false;

  private:
    bool Open() {
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
    }
    int depth_ = 0;
};

}  // namespace

bool TryParseJson(std::string_view text, Json& out, std::string& error) {
    if (text.size() > kMaxJsonBytes) {
        error = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(kMaxJsonBytes) + " bytes";
        return false;
    }
    try {
        Json value;
        DepthLimitedBuilder builder(value);
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            error = builder.tooDeep
                        ? "JSON text is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"
                        : "JSON parse failed";
            return false;
        }
        out = std::move(value);
        return true;
    } catch (const Json::exception& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("JSON parse failed: ") + e.what();
    }
    return false;
}

namespace {

// The deepest nesting of containers in `value`, counted as the reader counts it, without recursion.
int JsonDepth(const OrderedJson& value) {
    std::vector<std::pair<const OrderedJson*, int>> pending{{&value, 1}};
    int deepest = 0;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (depth > deepest) deepest = depth;
        for (const OrderedJson& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace

bool TryDumpJson(const OrderedJson& value, std::string& out, std::string& error) {
    // What is written must read back: the reader's limits hold for the writer too.
    if (JsonDepth(value) > kMaxJsonDepth) {
        error = "JSON value is nested deeper than the limit of " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        std::string text = value.dump(-1, ' ', false, OrderedJson::error_handler_t::strict);
        if (text.size() > kMaxJsonBytes) {
            error = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                    std::to_string(kMaxJsonBytes) + " bytes";
            return false;
        }
        out = std::move(text);
        return true;
    } catch (const OrderedJson::exception& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("JSON write failed: ") + e.what();
    }
    return false;
}

}  // namespace engine
