#include "store/SqlScripts.h"

#include "store/fb/Error.h"
#include "store/fb/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace sqlscripts {

namespace {

const QString kRoot = QStringLiteral(":/sql/");

QString readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Brak pliku " + path).toStdString());
    return QString::fromUtf8(file.readAll());
}

const QRegularExpression& placeholderPattern() {
    static const QRegularExpression pattern(QStringLiteral("\\{maxid\\+(\\d+)\\}"));
    return pattern;
}

} // namespace

bool Package::usesMaxTemplateId() const {
    return std::any_of(statements.begin(), statements.end(), [](const ScriptStatement& s) {
        return s.sql.contains(placeholderPattern());
    });
}

QVector<ScriptStatement> parseScript(const QString& text, const QString& origin) {
    QVector<ScriptStatement> result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    ScriptStatement current;
    QStringList body;
    auto fail = [&](int line, const QString& what) {
        throw std::runtime_error(
            QStringLiteral("%1:%2: %3").arg(origin).arg(line).arg(what).toStdString());
    };
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int lineNo = i + 1;
        if (line.trimmed() == QLatin1String("^")) {
            if (body.isEmpty()) {
                if (current.hasParam())
                    fail(lineNo, QStringLiteral("--@param bez instrukcji"));
                continue;
            }
            current.sql = body.join(QLatin1Char('\n'));
            while (!current.sql.isEmpty() && current.sql.back().isSpace())
                current.sql.chop(1);
            result.push_back(current);
            current = ScriptStatement();
            body.clear();
            continue;
        }
        if (body.isEmpty()) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            if (trimmed.startsWith(QLatin1String("--@param"))) {
                const QString file = trimmed.mid(8).trimmed();
                if (file.isEmpty() || current.hasParam())
                    fail(lineNo, QStringLiteral("niepoprawne --@param"));
                current.paramFile = file;
                continue;
            }
            if (trimmed.startsWith(QLatin1String("--")))
                continue;
            current.origin = QStringLiteral("%1:%2").arg(origin).arg(lineNo);
        }
        body << line;
    }
    bool unfinished = false;
    for (const QString& line : body)
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1String("--")))
            unfinished = true;
    if (unfinished || current.hasParam())
        fail(lines.size(), QStringLiteral("instrukcja bez końcowego ^"));
    return result;
}

QString loadTemplate(const QString& fileName) {
    QString text = readResource(kRoot + QStringLiteral("templates/") + fileName);
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QVector<Package> packages() {
    QVector<Package> result;
    const QDir dir(kRoot + QStringLiteral("packages"));
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files);
    for (const QString& file : files) {
        bool ok = false;
        const int number = QFileInfo(file).completeBaseName().toInt(&ok);
        if (!ok)
            continue;
        Package package;
        package.number = number;
        package.statements =
            parseScript(readResource(dir.filePath(file)), QStringLiteral("packages/") + file);
        result.push_back(package);
    }
    std::sort(result.begin(), result.end(),
              [](const Package& a, const Package& b) { return a.number < b.number; });
    return result;
}

QVector<ScriptStatement> baseStatements() {
    QVector<ScriptStatement> result;
    const QDir dir(kRoot + QStringLiteral("base"));
    QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files);
    files.sort();
    for (const QString& file : files)
        result += parseScript(readResource(dir.filePath(file)), QStringLiteral("base/") + file);
    return result;
}

bool isDdl(const QString& sql) {
    static const QRegularExpression firstWord(QStringLiteral("^\\s*([A-Za-z]+)"));
    const QString word = firstWord.match(sql).captured(1).toUpper();
    static const QStringList ddl{
        QStringLiteral("CREATE"),   QStringLiteral("ALTER"), QStringLiteral("DROP"),
        QStringLiteral("RECREATE"), QStringLiteral("SET"),   QStringLiteral("DECLARE"),
        QStringLiteral("COMMENT"),  QStringLiteral("GRANT"), QStringLiteral("REVOKE")};
    return ddl.contains(word);
}

QString fillPlaceholders(QString sql, int maxId) {
    const QRegularExpression& pattern = placeholderPattern();
    QRegularExpressionMatch match;
    while ((match = pattern.match(sql)).hasMatch())
        sql.replace(match.capturedStart(), match.capturedLength(),
                    QString::number(maxId + match.captured(1).toInt()));
    return sql;
}

void executeStatement(fb::Transaction& transaction, const ScriptStatement& statement,
                      const QString& sql) {
    fb::Statement st(transaction.connection(), transaction);
    // Only a statement with a bound value is parsed for parameters; trigger and procedure
    // bodies use ":name" of their own.
    if (statement.hasParam()) {
        st.prepare(sql, fb::ParamMode::Named);
        st.setParam(QStringLiteral("parametr"), loadTemplate(statement.paramFile));
    } else {
        st.prepare(sql, fb::ParamMode::Raw);
    }
    st.execute();
}

void installBaseSchema(fb::Connection& connection) {
    const QVector<ScriptStatement> statements = baseStatements();
    fb::Transaction transaction(connection);
    transaction.start();
    for (const ScriptStatement& statement : statements) {
        try {
            executeStatement(transaction, statement, statement.sql);
            if (isDdl(statement.sql))
                transaction.commitRetaining();
        } catch (const fb::Error& error) {
            try {
                transaction.rollback();
            } catch (const fb::Error&) {
            }
            throw fb::Error(statement.origin + QStringLiteral(": ") + error.message(),
                            error.fullText(), error.sqlCode(), error.exceptionName());
        }
    }
    transaction.commit();
}

void createBaseDatabase(const fb::ConnectionParams& params) {
    fb::Connection connection;
    connection.setParams(params);
    connection.createDatabase();
    try {
        installBaseSchema(connection);
    } catch (...) {
        try {
            connection.dropDatabase();
        } catch (const fb::Error&) {
        }
        throw;
    }
    connection.close();
}

} // namespace sqlscripts
