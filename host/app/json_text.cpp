// parse_json: a SAX handler that builds the ordered value with one index of
// keys per open object, so no insert searches the keys already read.
#include "json_text.h"

#include <unordered_map>
#include <vector>

namespace hostra::app {

namespace {

using members = json::object_t::Container; // the ordered map's storage

members &storage(json &object)
{
    return static_cast<members &>(object.get_ref<json::object_t &>());
}

class Builder {
public:
    Builder(json *root, int max_nesting) : root_(root), max_nesting_(max_nesting) {}

    bool null() { return place(json(nullptr)); }
    bool boolean(bool v) { return place(json(v)); }
    bool number_integer(json::number_integer_t v) { return place(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return place(json(v)); }
    bool number_float(json::number_float_t v, const std::string &) { return place(json(v)); }
    bool string(std::string &v) { return place(json(std::move(v))); }
    bool binary(json::binary_t &v) { return place(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string &k)
    {
        Frame &f = frames_.back();
        members &m = storage(*f.value);
        auto [it, fresh] = f.keys.try_emplace(k, m.size());
        if (fresh) {
            m.emplace_back(std::move(k), json());
            f.slot = &m.back().second;
        } else {
            f.slot = &m[it->second].second;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &ex)
    {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = ex.what();
        std::size_t at = what.find(" at line ");
        error_ = at == std::string::npos ? what : what.substr(at + 4);
        return false;
    }

    const std::string &error() const { return error_; }

private:
    struct Frame {
        json *value;
        std::unordered_map<std::string, std::size_t> keys; // objects only
        json *slot = nullptr;                              // objects: where the next value goes
    };

    // Where the next value goes: the root, the end of the open array, or the
    // member of the last key.
    json *target(json value)
    {
        if (frames_.empty()) {
            *root_ = std::move(value);
            return root_;
        }
        Frame &f = frames_.back();
        if (f.value->is_array()) {
            f.value->get_ref<json::array_t &>().push_back(std::move(value));
            return &f.value->get_ref<json::array_t &>().back();
        }
        *f.slot = std::move(value);
        return f.slot;
    }

    bool place(json value)
    {
        target(std::move(value));
        return true;
    }

    bool open(json container)
    {
        if (static_cast<int>(frames_.size()) >= max_nesting_) {
            error_ = "nested more than " + std::to_string(max_nesting_) + " levels deep";
            return false;
        }
        frames_.push_back(Frame{target(std::move(container)), {}, nullptr});
        return true;
    }

    bool close()
    {
        frames_.pop_back();
        return true;
    }

    json *root_;
    int max_nesting_;
    std::vector<Frame> frames_;
    std::string error_;
};

} // namespace

bool parse_json(const std::string &text, int max_nesting, json *out, std::string *error)
{
    json result;
    Builder builder(&result, max_nesting);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &builder);
    } catch (const std::exception &e) { // out of memory while building
        *error = e.what();
        return false;
    }
    if (!ok) {
        *error = builder.error();
        return false;
    }
    *out = std::move(result);
    return true;
}

void append_member(json &object, std::string key, json value)
{
    storage(object).emplace_back(std::move(key), std::move(value));
}

} // namespace hostra::app
