#pragma once

#include <QString>

class TDM;

// The rules about operators (table km_uzyt) that login and the users editor share. They work
// through the data module's scratch query and show nothing; database errors propagate.
namespace OperatorRules {

// The "Niedozwolone hasło." rule: a password that is not blank is refused when it already is the
// password of any row of km_uzyt, the edited operator's own row included. Stored values are
// hashes, so the typed text is checked against each of them; it never reaches the SQL text.
bool PasswordTaken(TDM& dm, const QString& typed);

// Whether a row of km_uzyt other than `id` has the administrator flag.
bool OtherAdministratorExists(TDM& dm, int id);

// Replaces the stored password of operator `id` by the hash of `password` and commits with
// retaining.
void StorePassword(TDM& dm, int id, const QString& password);

} // namespace OperatorRules
