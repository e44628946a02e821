#pragma once

#include <QString>

class TDM;

// Changes the documents list makes to a whole document, in the data module's transaction,
// committed (with retaining) when they succeed and rolled back when they fail.

// The refusal of a new number for a document, or an empty text when it may take it: below 1,
// or the number of another document of the same type and numbering period (the year, or the
// month with monthly numbering; suffixes share the sequence).
QString DocumentNumberRefusal(TDM& dm, int docId, int number);
// Gives the document the number (the database rebuilds its full number). Throws the
// database's error after rolling back.
void RenumberDocument(TDM& dm, int docId, int number);

// A copy of a document with its items: a new number of its type for the period of its sale
// date, nothing paid, not closed, not fiscalized, the issuer not carried over.
struct DocumentCopyResult {
    int id = 0;          // 0 when the copy failed; nothing of it remains then
    QString number;      // the new document's number
    QString error;       // the database's message of the failure
};
DocumentCopyResult CopyDocument(TDM& dm, int sourceId);
