// What each message of the module does, for the reference page: argument
// names, one sentence, and what it sends where with an example line. Keyed
// by message name; the page lists the messages the classes register and
// asks this table for each. Read-only data, any thread.
#pragma once

namespace hostra::tool {

struct MessageNote {
    const char *message;
    const char *arguments; // names as a user writes them: "X Y [FLAGS]"; "" for none
    const char *does;      // one sentence
    const char *sends;     // outlet and an example line of output; "" when it sends nothing
};

// The note of a message, or NULL when the table has none.
const MessageNote *message_note(const char *message);
// The note of a message of one of the host's own boxes (host_box_notes.cpp),
// or NULL.
const MessageNote *host_box_note(const char *class_name, const char *message);

} // namespace hostra::tool
