// Subscribers: object_attach_byptr / object_detach_byptr and object_notify.
// Each server keeps its clients and each client its servers, so freeing
// either side leaves no dangling link. One process-wide lock guards the
// lists; it is never held while a client's notify routine runs.
#include "api/system/host_record.h"
#include "api/objects/object_records.h"

#include <algorithm>
#include <new>

namespace hostra {

namespace {

// Records who listens to whom as a pair of mirrored lists, subscribers on the server and servers
// on the client, and delivers messages along them. Attach, detach and release change both sides
// under the one lock, so the lists agree whenever it is free. object_notify copies the subscribers
// under the lock, then calls each client's routine without it, so a routine may itself attach,
// detach or notify.
std::mutex &links_mutex()
{
    static auto *m = new std::mutex();
    return *m;
}

void erase_one(std::vector<t_object *> &v, t_object *o)
{
    auto it = std::find(v.begin(), v.end(), o);
    if (it != v.end())
        v.erase(it);
}

// Reads the record without creating one, unlike object_record, so release, detach and notify add
// no record to an object that never had a link.
ObjectRecord *existing_record(t_object *x) { return static_cast<ObjectRecord *>(x->o_host); }

} // namespace

void subscribers_release(t_object *x)
{
    std::lock_guard<std::mutex> guard(links_mutex());
    ObjectRecord *rec = existing_record(x);
    if (!rec)
        return;
    // The loop walks this object's subscribers while editing the clients' servers lists, so the
    // list being walked is not changed, even when an object is attached to itself.
    for (t_object *client : rec->subscribers)
        if (ObjectRecord *c = existing_record(client))
            erase_one(c->servers, x);
    for (t_object *server : rec->servers)
        if (ObjectRecord *s = existing_record(server))
            erase_one(s->subscribers, x);
    rec->subscribers.clear();
    rec->servers.clear();
}

} // namespace hostra

t_err object_attach_byptr(void *client, void *server)
{
    if (!client || !server)
        return ERR_INVALID_PTR;
    // Both records are made before the lock is taken; a failure here leaves no link behind.
    hostra::ObjectRecord *c = hostra::object_record(client);
    hostra::ObjectRecord *s = hostra::object_record(server);
    if (!c || !s)
        return ERR_OUT_OF_MEM;
    auto *client_ob = static_cast<t_object *>(client);
    auto *server_ob = static_cast<t_object *>(server);
    std::lock_guard<std::mutex> guard(hostra::links_mutex());
    if (std::find(s->subscribers.begin(), s->subscribers.end(), client_ob) != s->subscribers.end())
        return ERR_NONE; // attached once, notified once
    // Room on both sides first: a link is recorded on both or neither.
    try {
        hostra::reserve_one_more(s->subscribers);
        hostra::reserve_one_more(c->servers);
    } catch (const std::bad_alloc &) {
        return ERR_OUT_OF_MEM;
    }
    // Neither push can throw now that room is reserved, so the two lists cannot end up half
    // updated.
    s->subscribers.push_back(client_ob);
    c->servers.push_back(server_ob);
    return ERR_NONE;
}

t_err object_detach_byptr(void *client, void *server)
{
    if (!client || !server)
        return ERR_INVALID_PTR;
    auto *client_ob = static_cast<t_object *>(client);
    auto *server_ob = static_cast<t_object *>(server);
    std::lock_guard<std::mutex> guard(hostra::links_mutex());
    hostra::ObjectRecord *c = hostra::existing_record(client_ob);
    hostra::ObjectRecord *s = hostra::existing_record(server_ob);
    if (!c || !s)
        return ERR_GENERIC;
    // A pair that was not attached still gives ERR_NONE, because erase_one ignores a missing
    // entry; ERR_GENERIC means that one side has no record at all.
    hostra::erase_one(s->subscribers, client_ob);
    hostra::erase_one(c->servers, server_ob);
    return ERR_NONE;
}

t_err object_notify(void *x, t_symbol *msg, void *data)
{
    if (!x || !msg)
        return ERR_INVALID_PTR;
    auto *server = static_cast<t_object *>(x);
    hostra::check_no_lock_held("object_notify", server);
    std::vector<t_object *> clients;
    {
        std::lock_guard<std::mutex> guard(hostra::links_mutex());
        // The copy fixes who is told in this round: with clients A and B, a client C attached by
        // A's routine waits for the next notification.
        if (hostra::ObjectRecord *rec = hostra::existing_record(server))
            clients = rec->subscribers;
    }
    t_symbol *sendername = object_classname(server);
    using notify_routine = t_err (*)(void *, t_symbol *, t_symbol *, void *, void *);
    for (t_object *client : clients) {
        // A client detached (or freed) by an earlier client is skipped.
        bool still_attached;
        {
            std::lock_guard<std::mutex> guard(hostra::links_mutex());
            hostra::ObjectRecord *rec = hostra::existing_record(server);
            still_attached = rec && std::find(rec->subscribers.begin(), rec->subscribers.end(),
                                              client) != rec->subscribers.end();
        }
        if (!still_attached)
            continue;
        // Looked up for each client by its own class; one without a notify routine is passed over.
        if (method m = object_getmethod(client, gensym("notify")))
            hostra::fn_cast<notify_routine>(m)(client, sendername, msg, server, data);
    }
    // The host hears of a modification after the clients have been told, even when there are none.
    if (msg == common_symbols_gettable()->s_modified)
        hostra::report_modified(server);
    return ERR_NONE;
}
