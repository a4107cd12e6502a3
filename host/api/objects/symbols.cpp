// The symbol table: one t_symbol per text, made on first use and kept for
// the life of the process, so symbols compare by pointer. gensym takes one
// mutex; callers on hot paths intern once and keep the pointer.
#include "api/internal.h"

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

struct SymbolCell {
    t_symbol symbol;
    std::string text; // s_name points into it; a deque never moves its cells
};

struct SymbolTable {
    std::mutex lock;
    std::deque<SymbolCell> cells;
    std::unordered_map<std::string_view, t_symbol *> by_text;
};

// Never destroyed: symbols outlive every static destructor.
SymbolTable &table()
{
    static SymbolTable *t = new SymbolTable();
    return *t;
}

} // namespace

t_symbol *gensym(const char *text)
{
    std::string_view key = text ? text : "";
    SymbolTable &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.by_text.find(key);
    if (it != t.by_text.end())
        return it->second;
    SymbolCell &cell = t.cells.emplace_back();
    cell.text.assign(key);
    cell.symbol.s_name = cell.text.c_str();
    cell.symbol.s_thing = nullptr;
    t.by_text.emplace(std::string_view(cell.text), &cell.symbol);
    return &cell.symbol;
}

t_symbol *gensym_tr(const char *text) { return gensym(str_tr(text)); }

const char *str_tr(const char *text) { return text; }
