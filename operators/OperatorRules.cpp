#include "operators/OperatorRules.h"

#include "operators/PasswordHash.h"
#include "store/dm1.h"

namespace OperatorRules {

bool PasswordTaken(TDM& dm, const QString& typed) {
    if (typed.trimmed().isEmpty())
        return false;
    TWIbQuery* q = dm.Qr;
    q->Close();
    q->ClearSql();
    q->AddSqlLine(QStringLiteral("select haslo from km_uzyt"));
    q->Open();
    bool taken = false;
    for (; !q->Eof() && !taken; q->Next())
        taken = PasswordHash::matches(q->FieldByName(QStringLiteral("HASLO"))->AsString(), typed);
    q->Close();
    return taken;
}

bool OtherAdministratorExists(TDM& dm, int id) {
    TWIbQuery* q = dm.Qr;
    q->Close();
    q->ClearSql();
    q->AddSqlLine(QStringLiteral("select * from km_uzyt where (administrator=\"T\") and (id<>") +
                  QString::number(id) + QLatin1Char(')'));
    q->Open();
    const bool exists = !q->IsEmpty();
    q->Close();
    return exists;
}

void StorePassword(TDM& dm, int id, const QString& password) {
    const QString hashed = PasswordHash::hash(password);
    TWIbQuery* q = dm.Qr;
    q->Close();
    q->ClearSql();
    q->AddSqlLine(QStringLiteral("update km_uzyt set haslo=:HASLO where id=:ID"));
    q->SetParam(QStringLiteral("HASLO"), hashed);
    q->SetParam(QStringLiteral("ID"), id);
    try {
        q->ExecSQL();
        dm.Ibt.commitRetaining();
    } catch (...) {
        q->SetParam(QStringLiteral("HASLO"), QVariant());
        try {
            dm.Ibt.rollbackRetaining();
        } catch (const std::exception&) {
        }
        throw;
    }
    // The scratch query keeps its parameters; the hash has no business staying there.
    q->SetParam(QStringLiteral("HASLO"), QVariant());
}

} // namespace OperatorRules
