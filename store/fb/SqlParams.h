#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// A statement with its named parameters (":NAME") replaced by positional markers.
struct ParsedSql {
    QString sql;             // the text the server prepares, with "?" in place of each name
    QStringList positions;   // the parameter name (upper-cased) of each "?", in order
};

// Finds ":NAME" markers outside string literals ('...' and, in dialect 1, "...") and comments.
ParsedSql parseNamedParams(const QString& sql);

} // namespace fb
