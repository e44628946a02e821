// Password hashes and the plain values of older databases.
#include "operators/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordHash, HashesVerifyOnlyTheirPassword) {
    struct Case {
        const char* password;
        const char* typed;
        bool matches;
    };
    const Case cases[] = {
        {"Tajne1", "Tajne1", true},
        {"Tajne1", "tajne1", false},
        {"Tajne1", "Tajne1 ", false},
        {"", "", true},
        {"", " ", false},
        {"żółw-Łódź", "żółw-Łódź", true},
        {"żółw-Łódź", "zolw-Lodz", false},
        {"a'b\"c; drop table km_uzyt", "a'b\"c; drop table km_uzyt", true},
    };
    for (const Case& c : cases) {
        const QString stored = PasswordHash::hash(QString::fromUtf8(c.password));
        EXPECT_TRUE(PasswordHash::looksLikeHash(stored)) << c.password;
        EXPECT_FALSE(stored.contains(QString::fromUtf8(c.password)) && *c.password) << c.password;
        EXPECT_LE(stored.size(), 128) << "fits the widened column";
        EXPECT_EQ(PasswordHash::matches(stored, QString::fromUtf8(c.typed)), c.matches)
            << c.password << " / " << c.typed;
    }
    // Salted: the same password never gives the same text twice.
    EXPECT_NE(PasswordHash::hash(QStringLiteral("x")), PasswordHash::hash(QStringLiteral("x")));
}

TEST(PasswordHash, OtherStoredValuesArePlainPasswords) {
    struct Case {
        const char* stored;
        const char* typed;
        bool matches;
    };
    // What an older database holds: up to 10 characters as typed, possibly empty.
    const Case cases[] = {
        {"kot123", "kot123", true},
        {"kot123", "KOT123", false},
        {"", "", true},
        {"", "x", false},
        {"$argon2id$", "$argon2id$", true},
        {"$argon2id$v=19$m=65536,t=2,p=1$zepsuty", "$argon2id$v=19$m=65536,t=2,p=1$zepsuty", true},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PasswordHash::looksLikeHash(QString::fromUtf8(c.stored))) << c.stored;
        EXPECT_EQ(PasswordHash::matches(QString::fromUtf8(c.stored), QString::fromUtf8(c.typed)),
                  c.matches)
            << c.stored << " / " << c.typed;
    }
}

} // namespace
