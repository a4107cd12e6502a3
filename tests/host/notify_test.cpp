// Subscribers and object_notify.
#include "host_fixture.h"

using namespace host_test;

namespace {

// Checks who hears a notice sent with object_notify, and how detaching and freeing change that.
// Boxes of a small test class append each notice to a string vector lent by the test. Once a
// client is attached to a server, a notice from the server runs client_notify on it, and the test
// compares the vector with the expected lines. What the host itself reports lands in the fixture's
// events. The vectors belong to the test body and must outlive the notices written to them.
struct Client {
    t_object ob;
    std::vector<std::string> *log;
};

t_err client_notify(Client *x, t_symbol *, t_symbol *msg, void *sender, void *data)
{
    // A null sender or data pointer leaves out its suffix, so "again" sent with null data is
    // logged as "again from sender".
    x->log->push_back(std::string(msg->s_name) + (sender ? " from sender" : "") +
                      (data ? " with data" : ""));
    return ERR_NONE;
}

t_class *client_class()
{
    static t_class *c = [] {
        t_class *k =
            class_new("test.client", nullptr, nullptr, sizeof(Client), nullptr, A_GIMME, 0);
        class_addmethod(k, hostra::fn_cast<method>(client_notify), "notify", A_CANT, 0);
        return k;
    }();
    return c;
}

Client *client_new(std::vector<std::string> *log)
{
    auto *x = static_cast<Client *>(object_alloc(client_class()));
    x->log = log;
    return x;
}

class Notify : public HostTest {};

TEST_F(Notify, SubscribersGetEachNoticeUntilDetached)
{
    std::vector<std::string> a_log, b_log;
    // The server shares a_log with a, so the single line expected there also shows that the server
    // does not receive its own notice.
    Client *server = client_new(&a_log);
    Client *a = client_new(&a_log);
    Client *b = client_new(&b_log);
    object_attach_byptr(a, server);
    object_attach_byptr(a, server); // attached once, notified once
    object_attach_byptr(b, server);
    int data = 0;
    object_notify(server, gensym("changed"), &data);
    EXPECT_EQ(a_log, (std::vector<std::string>{"changed from sender with data"}));
    EXPECT_EQ(b_log, (std::vector<std::string>{"changed from sender with data"}));

    object_detach_byptr(a, server);
    object_notify(server, gensym("again"), nullptr);
    EXPECT_EQ(a_log.size(), 1u);
    EXPECT_EQ(b_log.back(), "again from sender");

    // A freed client is no longer notified.
    object_free(b);
    object_notify(server, gensym("third"), nullptr);
    EXPECT_EQ(b_log.size(), 2u);
    // Ordinary notices leave no host event, unlike the s_modified notice in the next test.
    EXPECT_TRUE(events.empty());
    object_free(server);
    object_free(a);
}

TEST_F(Notify, ModifiedNoticeReachesTheHostAfterSubscribers)
{
    std::vector<std::string> log;
    Client *server = client_new(&log);
    Client *client = client_new(&log);
    object_attach_byptr(client, server);
    object_notify(server, common_symbols_gettable()->s_modified, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"modified from sender"}));
    EXPECT_EQ(events, (std::vector<std::string>{"modified"}));

    // Freeing the server detaches its client: freeing the client later is safe.
    object_free(server);
    object_free(client);
}

TEST_F(Notify, NoticeWithALockHeldIsReported)
{
    std::vector<std::string> log;
    Client *server = client_new(&log);
    t_systhread_mutex m = nullptr;
    systhread_mutex_new(&m, 0);
    systhread_mutex_lock(m);
    object_notify(server, gensym("x"), nullptr);
    systhread_mutex_unlock(m);
    EXPECT_EQ(events, (std::vector<std::string>{"error box: mutex held across object_notify"}));
    systhread_mutex_free(m);
    object_free(server);
}

} // namespace
