#pragma once

#include "lists/DialogTemplate.h"

class QLineEdit;
class QPlainTextEdit;

// "Wzorzec wydruku": a print template's name and its text, edited as plain text.
class TEdycjaDrukF : public TDialogTemplateF {
    Q_OBJECT
public:
    explicit TEdycjaDrukF(QWidget* owner = nullptr);

    QLineEdit* edNazwa = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QAction* actOtworz = nullptr;

    // Replaces the text with the lines of a file (UTF-8, or Windows-1250 when it is not UTF-8).
    bool LoadFile(const QString& path);
};
