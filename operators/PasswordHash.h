#pragma once

#include <QString>

// Operator passwords are kept as libsodium hashes (Argon2id, interactive limits). A stored value
// that is not such a hash comes from a database of the time before hashing and holds the
// password as it was typed.
class PasswordHash {
public:
    // The hash of a password; throws std::runtime_error when the library cannot make one
    // (out of memory).
    static QString hash(const QString& password);
    // Whether `stored` is a hash this program can check.
    static bool looksLikeHash(const QString& stored);
    // Whether `typed` is the password behind `stored`: checked against the hash, or compared
    // exactly (letter case included) with an old plain value.
    static bool matches(const QString& stored, const QString& typed);
};
