#include "operators/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void initSodium() {
    // Safe to call more than once; it only fails when the system has no source of randomness.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

} // namespace

QString PasswordHash::hash(const QString& password) {
    initSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Brak pamięci do zabezpieczenia hasła");
    const QString result = QString::fromLatin1(out);
    sodium_memzero(out, sizeof out);
    return result;
}

bool PasswordHash::looksLikeHash(const QString& stored) {
    if (!stored.startsWith(QLatin1String("$argon2")) || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    initSodium();
    const QByteArray bytes = stored.toLatin1();
    // -1 means "not a hash string of this library"; 0 and 1 are hashes (current or older limits).
    return crypto_pwhash_str_needs_rehash(bytes.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool PasswordHash::matches(const QString& stored, const QString& typed) {
    if (!looksLikeHash(stored))
        return stored == typed;
    const QByteArray hashBytes = stored.toLatin1();
    const QByteArray typedBytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hashBytes.constData(), typedBytes.constData(),
                                    static_cast<unsigned long long>(typedBytes.size())) == 0;
}
