/*
 * Identifies the message class by the address of a private byte, and creates and deletes messages.
 */
#include "core/ui/windowmessage.h"

namespace {
const char sMessageClass = 0;
}

intptr_t TMessage::ClassId() { return reinterpret_cast<intptr_t>(&sMessageClass); }

TMessage* CreateNamedMessage(int kind, str name) { return new TMessage(kind, name); }

void DeleteMessage(TMessage* message) { delete message; }
