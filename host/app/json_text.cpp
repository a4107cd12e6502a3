// parse_json: a SAX handler that builds the ordered value. An open object
// gathers its members aside (searched from the front while few, through an
// index once many) and moves them into the ordered map when it closes, so no
// insert searches many keys and no member is copied; an open array gathers
// its elements aside too and gets them in one allocation of the right size.
// The gathering vectors of each depth are kept for the next container
// there, so a file of many small arrays allocates each array once.
#include "json_text.h"

#include "api/flat_index.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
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
    Builder(json *root, int max_nesting, const std::string &text, const ArrayTap *tap)
        : root_(root), max_nesting_(max_nesting), text_(text), tap_(tap)
    {
    }

    bool null() { return place(json(nullptr)); }
    bool boolean(bool v) { return place(json(v)); }
    bool number_integer(json::number_integer_t v) { return place(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return place(json(v)); }
    bool number_float(json::number_float_t v, const std::string &) { return place(json(v)); }
    bool string(std::string &v) { return place(json(std::move(v))); }
    bool binary(json::binary_t &v) { return place(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(false); }
    bool start_array(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string &k)
    {
        Frame &f = frames_[depth_ - 1];
        std::size_t at = f.members.size();
        if (at < index_from) {
            for (std::size_t i = 0; i < at; i++)
                if (f.members[i].first == k) {
                    at = i;
                    break;
                }
        } else {
            if (f.index.size() == 0)
                reindex(f);
            at = f.find(k);
        }
        if (at == f.members.size()) {
            f.members.emplace_back(std::move(k), json());
            if (f.index.size() != 0)
                f.add_to_index(at);
        }
        f.slot = &f.members[at].second;
        f.key_at = at;
        return true;
    }

    bool parse_error(std::size_t position, const std::string &,
                     const nlohmann::detail::exception &ex)
    {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = ex.what();
        std::size_t at = what.find(" at line ");
        if (at != std::string::npos) {
            error_ = what.substr(at + 4);
            return false;
        }
        // Other errors ("[json.exception.out_of_range.406] number overflow
        // parsing '1e400'") carry no place: count it from the position.
        std::size_t tag = what.find("] ");
        if (what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
            what = what.substr(tag + 2);
        std::size_t end = std::min(position, text_.size());
        std::size_t line = 1, line_start = 0;
        for (std::size_t i = 0; i < end; i++)
            if (text_[i] == '\n') {
                line++;
                line_start = i + 1;
            }
        error_ = "line " + std::to_string(line) + ", column " + std::to_string(end - line_start) +
                 ": " + what;
        return false;
    }

    const std::string &error() const { return error_; }

private:
    static constexpr std::size_t index_from = 16; // keys an object has before it gets an index

    // An open container. An object's index holds the positions of its
    // members, so that it stays good when the members move.
    struct Frame {
        json *value = nullptr; // where the container goes when it closes
        bool is_array = false;
        bool holds_containers = false;
        std::vector<json> elements;                        // arrays: gathered until closed
        std::vector<std::pair<std::string, json>> members; // objects: gathered until closed
        FlatIndex<std::size_t> index; // over members' keys, once many
        json *slot = nullptr;  // objects: where the next value goes
        std::size_t key_at = 0; // objects: the member of the last key

        static std::size_t hash(std::string_view key) { return std::hash<std::string_view>()(key); }

        // The position of the member of key, or members.size() when none.
        std::size_t find(std::string_view key) const
        {
            const std::size_t *at = index.find(
                hash(key), [&](std::size_t position) { return members[position].first == key; });
            return at ? *at : members.size();
        }

        void add_to_index(std::size_t position)
        {
            index.insert(hash(members[position].first), position);
        }
    };

    static void reindex(Frame &f)
    {
        for (std::size_t i = 0; i < f.members.size(); i++)
            f.add_to_index(i);
    }

    // Where the next value goes: the root, the end of the open array, or the
    // member of the last key.
    json *target(json &&value)
    {
        if (depth_ == 0) {
            *root_ = std::move(value);
            return root_;
        }
        Frame &f = frames_[depth_ - 1];
        if (f.is_array) {
            f.elements.push_back(std::move(value));
            return &f.elements.back();
        }
        *f.slot = std::move(value);
        return f.slot;
    }

    bool place(json &&value)
    {
        target(std::move(value));
        return true;
    }

    // The container is made when it closes, at its size; until then its
    // place holds null.
    bool open(bool is_array)
    {
        if (static_cast<int>(depth_) >= max_nesting_) {
            error_ = "nested more than " + std::to_string(max_nesting_) + " levels deep";
            return false;
        }
        if (depth_ > 0)
            frames_[depth_ - 1].holds_containers = true;
        json *value = target(json());
        if (depth_ == frames_.size())
            frames_.emplace_back();
        Frame &f = frames_[depth_++];
        f.value = value;
        f.is_array = is_array;
        f.holds_containers = false;
        f.slot = nullptr;
        return true;
    }

    bool close()
    {
        Frame &f = frames_[--depth_];
        if (!f.is_array) {
            *f.value = json::object();
            members &m = storage(*f.value);
            m.reserve(f.members.size());
            for (auto &[k, v] : f.members)
                m.emplace_back(std::move(k), std::move(v));
            f.members.clear();
            f.index.clear();
        } else if (!tapped(f)) {
            *f.value = json::array();
            json::array_t &a = f.value->get_ref<json::array_t &>();
            a.reserve(f.elements.size());
            for (json &v : f.elements)
                a.push_back(std::move(v));
        }
        f.elements.clear();
        return true;
    }

    // True when the tap took the array of frame f (closing at depth_).
    bool tapped(Frame &f)
    {
        if (!tap_ || f.holds_containers || depth_ != 2 * tap_->path.size())
            return false;
        for (std::size_t i = 0; i < tap_->path.size(); i++) {
            const Frame &object = frames_[2 * i];
            if (object.is_array || !frames_[2 * i + 1].is_array ||
                object.members[object.key_at].first != tap_->path[i])
                return false;
        }
        return tap_->take(f.elements, f.value);
    }

    json *root_;
    int max_nesting_;
    const std::string &text_;
    const ArrayTap *tap_;
    // One per depth reached, the open ones first; a deque, so that opening a
    // deeper one never moves the gathered values that open containers point at.
    std::deque<Frame> frames_;
    std::size_t depth_ = 0;
    std::string error_;
};

} // namespace

bool parse_json(const std::string &text, int max_nesting, json *out, std::string *error,
                const ArrayTap *tap)
{
    json result;
    Builder builder(&result, max_nesting, text, tap);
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

void release_json(json &value)
{
    // Innermost first, so that the type's own destructor meets only empty
    // containers (it copies every container's elements aside to free them
    // without recursion, which costs an allocation per array).
    if (value.is_array()) {
        for (json &element : value.get_ref<json::array_t &>())
            if (element.is_structured())
                release_json(element);
        value.get_ref<json::array_t &>().clear();
    } else if (value.is_object()) {
        for (auto &member : storage(value))
            if (member.second.is_structured())
                release_json(member.second);
        storage(value).clear();
    }
    value = json();
}

void append_member(json &object, std::string key, json value)
{
    storage(object).emplace_back(std::move(key), std::move(value));
}

} // namespace hostra::app
