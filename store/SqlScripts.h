#pragma once

#include <QString>
#include <QVector>

namespace fb {
class Connection;
struct ConnectionParams;
class Transaction;
} // namespace fb

// The SQL the program carries (store/sql, embedded as Qt resources under ":/sql"): the base
// schema and the numbered upgrade packages. The file format is described in
// store/sql/README.md.
namespace sqlscripts {

// One statement of a script.
struct ScriptStatement {
    QString sql;
    // Template file (store/sql/templates) whose text is bound to the parameter "parametr";
    // empty for a statement without a bound value.
    QString paramFile;
    QString origin; // script file name and line where the statement starts, for messages

    bool hasParam() const { return !paramFile.isEmpty(); }
};

// An upgrade package: its number and its statements, in order.
struct Package {
    int number = 0;
    QVector<ScriptStatement> statements;

    // Packages that place rows after the highest template ID carry {maxid+N} in their text.
    bool usesMaxTemplateId() const;
};

// Splits a script into statements. A line holding only "^" ends a statement; a line
// "--@param FILE" before a statement binds that template; other comment lines before a
// statement are dropped. Throws std::runtime_error on a malformed directive.
QVector<ScriptStatement> parseScript(const QString& text, const QString& origin = {});

// A template file as the database stores it: CR LF between lines, no line end after the last.
QString loadTemplate(const QString& fileName);

// Every package the program carries, in the order they run (by number).
QVector<Package> packages();

// The statements of the base schema, file after file.
QVector<ScriptStatement> baseStatements();

// Statements that change metadata; their effect is visible to later statements only after
// a commit.
bool isDdl(const QString& sql);

// The statement text with {maxid+N} replaced by maxId + N.
QString fillPlaceholders(QString sql, int maxId);

// Prepares and runs one statement in the transaction, binding its template when it has one.
void executeStatement(fb::Transaction& transaction, const ScriptStatement& statement,
                      const QString& sql);

// Installs the base schema on an empty database, committing after every metadata change.
// Throws fb::Error (with the failing statement's line) when a statement fails.
void installBaseSchema(fb::Connection& connection);

// Creates a new database file with the base schema (what "tavo-db create" makes); a file whose
// schema could not be installed is dropped again, so no half-built database is left.
void createBaseDatabase(const fb::ConnectionParams& params);

} // namespace sqlscripts
