/*
 * Supplies the cipher key: the build's own definition, else the default.
 */
#include "game/core/identity.h"

#ifndef ODETTE_ENCRYPTION_KEY
#define ODETTE_ENCRYPTION_KEY "KwelmRoshtav"
#endif

const char* gameidentity::EncryptionKey() { return ODETTE_ENCRYPTION_KEY; }
