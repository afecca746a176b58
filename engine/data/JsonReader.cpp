#include "engine/data/JsonReader.h"

#include <unordered_map>

namespace engine {

namespace {

// Objects with more keys than this look duplicates up in a hash index instead of comparing key by key.
constexpr size_t LINEAR_KEY_LIMIT = 16;

class Builder : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string error;

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool value) override { return Put(Json(value)); }
    bool number_integer(number_integer_t value) override { return Put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)); }
    bool string(string_t& value) override { return Put(Json(std::move(value))); }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        Frame& frame = stack_.back();
        auto& entries = static_cast<Json::object_t::Container&>(frame.value->get_ref<Json::object_t&>());
        if (auto found = Find(frame, entries, name)) {
            pendingSlot_ = &entries[*found].second;
            return true;
        }
        if (!frame.index.empty() || entries.size() == LINEAR_KEY_LIMIT) {
            if (frame.index.empty()) {
                for (size_t i = 0; i < entries.size(); ++i) {
                    frame.index.emplace(entries[i].first, i);
                }
            }
            frame.index.emplace(name, entries.size());
        }
        entries.emplace_back(std::move(name), Json());
        pendingSlot_ = &entries.back().second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        if (error.empty()) {
            error = Describe(position, e.what());
        }
        return false;
    }

private:
    struct Frame {
        Json* value;
        std::unordered_map<std::string, size_t> index;
    };
    std::vector<Frame> stack_;
    Json* pendingSlot_ = nullptr;

    static std::optional<size_t> Find(const Frame& frame, const Json::object_t::Container& entries,
                                      const std::string& name) {
        if (!frame.index.empty()) {
            auto it = frame.index.find(name);
            return it == frame.index.end() ? std::nullopt : std::optional<size_t>(it->second);
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].first == name) {
                return i;
            }
        }
        return std::nullopt;
    }

    static std::string Describe(size_t position, const std::string& what) {
        // The library's text starts with its own tag ("[json.exception.parse_error.101] "): the player's log
        // does not need it.
        const size_t tagEnd = what.find("] ");
        return "not valid JSON (at byte " + std::to_string(position) +
               "): " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2));
    }

    // Where the next value goes: the root, the end of the open list, or the slot of the key just read.
    Json* Slot() {
        if (stack_.empty()) {
            return &root;
        }
        Json& container = *stack_.back().value;
        if (container.is_array()) {
            auto& items = container.get_ref<Json::array_t&>();
            items.emplace_back();
            return &items.back();
        }
        return pendingSlot_;
    }

    bool Put(Json&& value) {
        *Slot() = std::move(value);
        return true;
    }

    bool Open(Json&& container) {
        if (stack_.size() >= static_cast<size_t>(JsonReader::MAX_DEPTH)) {
            error = "nested deeper than " + std::to_string(JsonReader::MAX_DEPTH) + " levels";
            return false;
        }
        Json* slot = Slot();
        *slot = std::move(container);
        stack_.push_back({slot, {}});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }
};

} // namespace

std::optional<Json> JsonReader::Parse(std::string_view text, std::string& error) {
    Builder builder;
    bool complete = false;
    try {
        complete = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        builder.error = e.what();
    }
    if (!complete) {
        error = builder.error.empty() ? std::string("not valid JSON") : builder.error;
        return std::nullopt;
    }
    return std::move(builder.root);
}

} // namespace engine
